/*
 * Runs a pf::Application through its life cycle and compares what its delegate heard, written as
 * one line of text per callback, with the expected order. Steps come from the testing hooks, from
 * moves to and from the background, and from hiding or showing the key window. Push tokens and
 * messages enter through the shared PushService, which is reset around each fixture test so that
 * registrations do not carry over. The last test stands apart: it looks at the process's own
 * memory map to see which image plugins setting the icon has loaded.
 */
#include "platform/Application.h"
#include "platform/PushService.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

// Turns each callback into one line of a list it does not own; the list must outlive the
// application that holds this delegate.
class AppRecordingDelegate : public pf::ApplicationDelegate {
public:
    explicit AppRecordingDelegate(QStringList* log) : _log(log) {}
    bool didFinishLaunching(pf::Application*, const pf::LaunchOptions& o) override {
        // A missing address or type becomes an empty string, so a plain launch() still logs a
        // line: "launch" and two spaces. Tests that do not care about it clear the log first.
        _log->append("launch " + o.url.toString() + " " + o.remoteNotification.value("type").toString());
        return true;
    }
    void willResignActive(pf::Application*) override { _log->append("resign"); }
    void didEnterBackground(pf::Application*) override { _log->append("background"); }
    void willEnterForeground(pf::Application*) override { _log->append("foreground"); }
    void didBecomeActive(pf::Application*) override { _log->append("active"); }
    void willTerminate(pf::Application*) override { _log->append("terminate"); }
    bool openURL(pf::Application*, const QUrl& url, const QString& source) override {
        _log->append("open " + url.toString() + " " + source);
        return true;
    }
    void didRegisterForRemoteNotifications(pf::Application*, const QByteArray& token) override {
        _log->append("token " + token.toHex());
    }
    void didReceiveRemoteNotification(pf::Application* app, const QVariantMap& payload) override {
        // The state is read while the callback runs, so the line shows where the application stood
        // when the message arrived.
        _log->append(
            QString("push %1 %2").arg(payload.value("type").toString()).arg(int(app->applicationState())));
    }

private:
    QStringList* _log;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { pf::PushService::resetForTesting(); }
    void TearDown() override { pf::PushService::resetForTesting(); }
    // Declared before the application on purpose: members are destroyed in reverse order, so the
    // delegate's pointer stays valid until the application is gone.
    QStringList log;
    pf::Application app{std::make_unique<AppRecordingDelegate>(&log)};
};

TEST_F(ApplicationTest, LifeCycleCallbacksInOrderAndOutOfOrderStepsIgnored) {
    EXPECT_EQ(pf::Application::shared(), &app);
    pf::LaunchOptions options;
    options.url = QUrl("campus://post/1");
    options.remoteNotification = {{"type", "201"}};
    app.launch(options);
    EXPECT_EQ(app.applicationState(), pf::Application::State::Active);

    app.fireDidEnterBackgroundForTesting();  // not without resigning first
    app.fireWillResignActiveForTesting();
    EXPECT_EQ(app.applicationState(), pf::Application::State::Inactive);
    app.fireDidBecomeActiveForTesting();
    // From Active this takes two steps, and the log gets "resign" before "background".
    // moveToForeground() below mirrors it with "foreground" and "active".
    app.moveToBackground();
    EXPECT_EQ(app.applicationState(), pf::Application::State::Background);
    app.fireDidBecomeActiveForTesting();  // must come to the foreground first
    app.moveToForeground();
    app.fireWillTerminateForTesting();
    // The second call must add nothing: the expected log holds a single "terminate".
    app.fireWillTerminateForTesting();
    EXPECT_EQ(log, (QStringList{"launch campus://post/1 201", "active", "resign", "active", "resign",
                                "background", "foreground", "active", "terminate"}));
}

TEST_F(ApplicationTest, HidingTheKeyWindowGoesToTheBackground) {
    app.launch();
    pf::Window first;
    pf::Window key;
    key.makeKeyAndVisible();
    // A window is listed from its construction, in order of creation, even though the first one is
    // never shown.
    EXPECT_EQ(app.windows(), (QList<pf::Window*>{&first, &key}));
    EXPECT_EQ(app.keyWindow(), &key);
    log.clear();
    // Hiding the key window alone must walk the application through resigning and into the
    // background; showing it again walks the same way back.
    key.hide();
    EXPECT_EQ(app.applicationState(), pf::Application::State::Background);
    key.show();
    EXPECT_EQ(log, (QStringList{"resign", "background", "foreground", "active"}));
}

TEST_F(ApplicationTest, BadgePushAndOpenedAddressesReachTheDelegate) {
    app.launch();
    int changes = 0;
    QObject::connect(&app, &pf::Application::badgeNumberChanged, [&](int) { ++changes; });
    app.setApplicationIconBadgeNumber(3);
    // Setting the number it already has is no change, and -2 is stored as 0. The signal is
    // therefore expected twice: 0 to 3, then 3 to 0.
    app.setApplicationIconBadgeNumber(3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    app.setApplicationIconBadgeNumber(-2);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(changes, 2);

    log.clear();
    app.registerForRemoteNotifications(pf::Application::Badge | pf::Application::Sound |
                                       pf::Application::Alert);
    // The three kinds arrive as one combined set of flags, 7, in a single request.
    EXPECT_EQ(pf::PushService::shared().registrationRequests(), QList<int>{7});
    pf::PushService::shared().deliverDeviceToken(QByteArray::fromHex("0a0b"));
    app.moveToBackground();
    // Delivered after the move to the background, so the delegate logs state 2 with it.
    pf::PushService::shared().deliverRemoteNotification({{"type", "101"}}, false);
    EXPECT_TRUE(app.deliverOpenURL(QUrl("wx123://pay"), "com.other"));
    EXPECT_EQ(
        log, (QStringList{"token 0a0b", "resign", "background", "push 101 2", "open wx123://pay com.other"}));
}

// The image format plugins this process has mapped (Qt's imageformats folder).
QSet<QString> mappedImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QSet<QString> plugins;
    // Where the map cannot be read the result is an empty set, not an error.
    if (!maps.open(QIODevice::ReadOnly)) return plugins;
    // The name part excludes slashes and blanks, so a match is one file directly in that folder.
    static const QRegularExpression plugin(QStringLiteral("/imageformats/[^/\\s]+\\.so"));
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch found = plugin.match(QString::fromLatin1(line));
        // A library is usually mapped in several segments, one line each; the set folds them into
        // one entry.
        if (found.hasMatch()) plugins.insert(found.captured());
    }
    return plugins;
}

// The program's icon is read before the first frame: by the PNG reader alone, as the file says, so
// the launch maps no image format plugin (Qt's detection asks each plugin, which maps GIF, ICO and
// JPEG and the JPEG library). The icon is the file's picture at its size.
TEST(ApplicationDescription, TheIconIsReadByItsOwnFormatsReaderAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("org.campus.Probe.png");
    // A 16 x 16 PNG of one colour, written as bytes: Qt's own writer would ask the plugins first.
    QFile png(file);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAAGklEQVR42mMQmnb7PyWYYdSAUQNGDRgu"
        "BgAA2lqCH7RdSGMAAAAASUVORK5CYII="));
    // Closing writes out the buffered bytes; describe() opens the file by its path and would
    // otherwise find it incomplete.
    png.close();
    // Other code in this process may have loaded plugins already, so only those added by
    // describe() count.
    const QSet<QString> before = mappedImagePlugins();
    pf::Application::describe(QStringLiteral("校园"), QStringLiteral("org.campus.Probe"), file);
    EXPECT_EQ(mappedImagePlugins() - before, QSet<QString>{});
    const QIcon icon = QGuiApplication::windowIcon();
    // A single size of 16 x 16 shows that the picture was taken as it is, with no scaled versions
    // beside it.
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
    // The picture has one colour, so a pixel from the middle is enough to show it was decoded and
    // not merely measured.
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(0x12, 0x96, 0xdb));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("校园"));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
