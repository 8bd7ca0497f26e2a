/*
 * Reports a failed start on the standard error and, where someone can see it, in a window with an
 * alert. report() drives the whole sequence: it builds the object on its stack, shows it and runs
 * the event loop until the button, the closing window or the finished picture calls exit().
 */
#include "platform/StartFailure.h"

#include "platform/AlertView.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace pf {

namespace {
// The alert fades in for 0.2 s: a picture waits until it has.
constexpr int kPictureDelayMs = 400;
}  // namespace

const QString& StartFailure::title() {
    static const QString text = QStringLiteral("无法启动");
    return text;
}

const QString& StartFailure::endButtonTitle() {
    static const QString text = QStringLiteral("退出");
    return text;
}

StartFailure::StartFailure(const QString& reason) : _reason(reason) {}

StartFailure::~StartFailure() = default;

QString StartFailure::message() const { return QStringLiteral("安装不完整：\n") + _reason; }

// A second call does nothing, so there is one window and one alert. The filter is installed before
// the window appears, so no close goes unseen.
void StartFailure::show() {
    if (_window) return;
    _window = std::make_unique<Window>();
    _window->setBackgroundColor(Qt::white);
    _window->installEventFilter(this);
    _window->makeKeyAndVisible();
    _alert = new AlertView(title(), message(), this, endButtonTitle());
    _alert->show(_window.get());
}

void StartFailure::clickedButtonAtIndex(AlertView*, int) { QCoreApplication::exit(kExitCode); }

// Only watches: the close event still goes on to the window.
bool StartFailure::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window.get() && event->type() == QEvent::Close) QCoreApplication::exit(kExitCode);
    return QObject::eventFilter(watched, event);
}

int StartFailure::report(const QString& reason) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(reason));
    const QString picture = qEnvironmentVariable("CAMPUS_SCREENSHOT");
    // Must come before exec(): offscreen nobody could press the button, and the loop would not
    // end.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && picture.isEmpty()) return kExitCode;
    StartFailure failure(reason);
    failure.show();
    if (!picture.isEmpty()) {
        // The variable counts as 0 when unset or not a number, so 400 ms is the floor: 100 gives
        // 400, 1000 gives 1000.
        const int delay =
            std::max(kPictureDelayMs, qEnvironmentVariableIntValue("CAMPUS_SCREENSHOT_DELAY_MS"));
        // The raw pointer stays valid in the callback, as failure lives on this stack until exec()
        // has returned.
        Window* window = failure.window();
        WindowCapture::afterFirstPaint(window, delay, [window, picture] {
            const bool ok = WindowCapture::save(window, picture);
            std::fprintf(ok ? stdout : stderr, ok ? "Screenshot written to %s\n" : "Could not write %s\n",
                         qPrintable(picture));
            QCoreApplication::exit(kExitCode);
        });
    }
    // Ended by the button or by closing the window: either way the program did not start.
    QCoreApplication::exec();
    return kExitCode;
}

}  // namespace pf
