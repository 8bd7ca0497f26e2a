// Process entry: runs the application loop with AppDelegate as the application's delegate.
#include "app/AppDelegate.h"
#include "app/GXSplashController.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/FileDialogImageSource.h"
#include "platform/ImagePicker.h"
#include "platform/ImagePreload.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"
#include "router/GXScreenRegistry.h"
#include "sharing/ShareManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QUrlQuery>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// CAMPUS_SCREENSHOT=<path> writes the window (scale 2) after its first paint and quits;
// CAMPUS_SCREENSHOT_DELAY_MS waits longer first (the main screen follows the splash at 1.5 s).
void scheduleScreenshot() {
    const QString path = qEnvironmentVariable("CAMPUS_SCREENSHOT");
    AppDelegate* app = AppDelegate::app();
    if (path.isEmpty() || !app || !app->window()) return;
    const int delay = qEnvironmentVariableIntValue("CAMPUS_SCREENSHOT_DELAY_MS");
    pf::Window* window = app->window();
    pf::WindowCapture::afterFirstPaint(window, delay, [window, path] {
        const bool ok = pf::WindowCapture::save(window, path);
        std::fprintf(ok ? stdout : stderr, ok ? "Screenshot written to %s\n" : "Could not write %s\n",
                     qPrintable(path));
        QCoreApplication::exit(ok ? 0 : 1);
    });
}

// CAMPUS_FIRST_FRAME=<path> writes the moment of the first painted frame (nanoseconds of the
// real-time clock, as text) and quits: the start benchmark's measure, with no picture to encode.
void scheduleFirstFrameTime() {
    const QString path = qEnvironmentVariable("CAMPUS_FIRST_FRAME");
    AppDelegate* app = AppDelegate::app();
    if (path.isEmpty() || !app || !app->window()) return;
    pf::WindowCapture::afterFirstPaint(app->window(), 0, [path] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        QFile file(path);
        const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        file.write(QByteArray::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec)) > 0;
        if (!ok) std::fprintf(stderr, "Could not write %s\n", qPrintable(path));
        QCoreApplication::exit(ok ? 0 : 1);
    });
}

// CAMPUS_OPEN_SCREEN=<class name>[?name=value&...] opens a registered screen with those values
// over whatever shows 2 s after the launch (the splash has gone then): for looking at one screen
// before the roads to it exist.
void scheduleOpenScreen() {
    const QString spec = qEnvironmentVariable("CAMPUS_OPEN_SCREEN");
    AppDelegate* app = AppDelegate::app();
    if (spec.isEmpty() || !app || !app->window()) return;
    pf::Clock::shared().schedule(
        2000,
        [app, spec] {
            const QString name = spec.section('?', 0, 0);
            QVariantMap values;
            for (const auto& [key, value] : QUrlQuery(spec.section('?', 1)).queryItems(QUrl::FullyDecoded)) {
                values.insert(key, value);
            }
            pf::ViewController* screen = GXScreenRegistry::createScreen(name, values);
            pf::ViewController* top = app->window()->rootViewController();
            if (!screen || !top) {
                std::fprintf(stderr, "CAMPUS_OPEN_SCREEN: no screen %s\n", qPrintable(name));
                delete screen;
                return;
            }
            while (top->presentedViewController()) top = top->presentedViewController();
            auto* nav = new pf::NavigationController(new GXController());
            nav->pushViewController(screen, false);
            top->presentViewController(nav, false);
        },
        app);
}

// CAMPUS_EXERCISE=1 keeps the application busy by itself for long runs (scripts/soak.sh): every
// 10 s it shows the next tab and pulls the list on it down as a finger would; every sixth time (once
// a minute), with CAMPUS_EXERCISE_CHAT=<user code>, it opens the chat with that user instead and
// leaves it 5 s later.
void scheduleExercise() {
    if (qEnvironmentVariableIntValue("CAMPUS_EXERCISE") <= 0) return;
    AppDelegate* app = AppDelegate::app();
    if (!app) return;
    const QString chatWith = qEnvironmentVariable("CAMPUS_EXERCISE_CHAT");
    auto step = std::make_shared<int>(0);
    pf::Clock::shared().repeat(
        10000,
        [app, chatWith, step] {
            GXTabBarController* tabs = app->tabBarCtrl();
            if (!tabs || tabs->viewControllers().isEmpty()) return;
            const int round = (*step)++;
            if (!chatWith.isEmpty() && round % 6 == 5) {
                auto* nav = qobject_cast<pf::NavigationController*>(tabs->selectedViewController());
                if (!nav) return;
                QPointer<pf::ViewController> chat = GXScreenRegistry::pushScreen(
                    nav, QStringLiteral("ChatingViewController"), {{QStringLiteral("userCode"), chatWith}});
                QPointer<pf::NavigationController> from(nav);
                pf::Clock::shared().schedule(
                    5000,
                    [from, chat] {
                        if (from && chat && from->topViewController() == chat) from->popViewController(false);
                    },
                    app);
                return;
            }
            tabs->setSelectedIndex(round % int(tabs->viewControllers().size()));
            pf::ViewController* shown = tabs->selectedViewController();
            if (auto* nav = qobject_cast<pf::NavigationController*>(shown)) {
                nav->popToRootViewController(false);
                shown = nav->topViewController();
            }
            if (!shown || !shown->isViewLoaded()) return;
            for (GXPullRefreshTableView* list : shown->view()->findChildren<GXPullRefreshTableView*>()) {
                if (!list->isVisible() || !list->pullDownEnabled() || !list->table()) continue;
                pf::TableView* table = list->table();
                table->setContentOffset(table->minimumContentOffset());
                table->beginDragForTesting();
                table->dragToForTesting(table->minimumContentOffset() - QPointF(0, 80));
                table->endDragForTesting(false);
                break;
            }
        },
        app);
}

}  // namespace

int main(int argc, char** argv) {
    // The sound, the chat stream and the cipher come from modules of the installation (or the
    // build): without them the program says so and ends. The cipher is loaded, and its functions
    // looked up, by the start's check once the first frame is out, before a password can be typed
    // or sent by the automatic login: a module that does not load, or lacks a function, would have
    // every typed password go unkept. The others wait for their first use.
    pf::Bundle::setRequiredModules(
        {QStringLiteral("campus_sound"), QStringLiteral("campus_chat_stream"),
         QStringLiteral("campus_cipher")},
        {{QStringLiteral("campus_cipher"), {"campus_cipher_aes256cbc", "campus_cipher_random"}}});
    // The program's debug lines are for its developers: they show when the environment asks for
    // them (QT_LOGGING_RULES, or a logging configuration file), whose rules come after these.
    QLoggingCategory::setFilterRules(QStringLiteral("campus.*.debug=false"));
    return pf::applicationMain(argc, argv, [] {
        // Runs from the loop, once the launch has made the window.
        QMetaObject::invokeMethod(QCoreApplication::instance(), scheduleScreenshot, Qt::QueuedConnection);
        QMetaObject::invokeMethod(QCoreApplication::instance(), scheduleFirstFrameTime, Qt::QueuedConnection);
        QMetaObject::invokeMethod(QCoreApplication::instance(), scheduleOpenScreen, Qt::QueuedConnection);
        QMetaObject::invokeMethod(QCoreApplication::instance(), scheduleExercise, Qt::QueuedConnection);
        // Pictures come from a file dialog on the desktop.
        if (!pf::ImagePicker::shared().hasSource())
            pf::ImagePicker::shared().setSource(std::make_unique<pf::FileDialogImageSource>());
        // No platform application runs on the desktop: the share module asks on a consent sheet.
        ShareManager::instance().useDesktopLibraries();
        // The splash picture decodes on a worker thread while the launch sets itself up.
        pf::ImagePreload::start(GXSplashController::launchPicturePath());
        return std::make_unique<AppDelegate>();
    });
}
