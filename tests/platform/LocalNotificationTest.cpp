// Local notifications: recorded always, handed to the desktop's notification service (a fake one
// on a private session bus of its own) only while the application is not in front; a thread's
// newer notification replaces its last, and a click on one reports its thread.
#include "platform/LocalNotification.h"
#include "platform/TestMode.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using pf::LocalNotification;
using pf::LocalNotificationCenter;
using Route = LocalNotificationCenter::Route;

// The notification service as a desktop runs it, keeping every call.
class FakeNotifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app;
        QString icon;
        QString summary;
        QString body;
        QVariantMap hints;
        int timeout = 0;
        uint replaces = 0;
        QStringList actions;
    };
    QList<Call> calls;

public slots:
    // A replaced notification keeps its id; a new one gets the next.
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        calls.append(Call{app, icon, summary, body, hints, timeout, replaces, actions});
        return replaces ? replaces : 100 + uint(calls.size());
    }
};

// A session bus of the test's own: a dbus-daemon on a private socket in a folder of the test's
// (the session configuration's own place is /tmp, whatever TMPDIR says), stopped at the end.
class PrivateBus {
public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !_socketDir.isValid()) return;
        _process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--address=unix:dir=") + _socketDir.path(),
                                QStringLiteral("--print-address=1")});
        if (!_process.waitForStarted(5000)) return;
        testing_support::spinUntil([&] { return _process.canReadLine(); }, 10000);
        _address = QString::fromUtf8(_process.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : _names) QDBusConnection::disconnectFromBus(name);
        _process.terminate();
        if (!_process.waitForFinished(5000)) {
            _process.kill();
            _process.waitForFinished(5000);
        }
    }
    bool isUp() const { return !_address.isEmpty(); }
    QDBusConnection connect(const QString& name) {
        _names << name;
        return QDBusConnection::connectToBus(_address, name);
    }

private:
    QTemporaryDir _socketDir;
    QProcess _process;
    QString _address;
    QStringList _names;
};

class LocalNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::TestMode::setOn(true);
        LocalNotificationCenter::resetForTesting();
        LocalNotificationCenter::shared().setApplication(
            QStringLiteral("校园"), QStringLiteral("/opt/icon.png"), QStringLiteral("org.example.campus"));
    }
    void TearDown() override { LocalNotificationCenter::resetForTesting(); }
};

TEST_F(LocalNotificationTest, InTestModeWithoutABusItIsOnlyRecorded) {
    auto& center = LocalNotificationCenter::shared();
    center.setInFrontForTesting(false);
    const LocalNotification note{QStringLiteral("小红"), QStringLiteral("明天见"), {}};
    EXPECT_EQ(center.presentLocalNotificationNow(note), Route::Recorded);
    center.setInFrontForTesting(true);
    EXPECT_EQ(center.presentLocalNotificationNow(note), Route::InFront);
    const QList<LocalNotificationCenter::Presented> expected{{note, Route::Recorded}, {note, Route::InFront}};
    EXPECT_EQ(center.presented(), expected);
}

TEST_F(LocalNotificationTest, TheDesktopServiceGetsThemWhileTheApplicationIsNotInFront) {
    PrivateBus bus;
    if (!bus.isUp()) GTEST_SKIP() << "dbus-daemon is not installed";
    QDBusConnection client = bus.connect(QStringLiteral("campus-client"));
    ASSERT_TRUE(client.isConnected());
    auto& center = LocalNotificationCenter::shared();
    center.setBusForTesting(client);
    center.setInFrontForTesting(false);

    // No service on the bus yet: recorded only.
    const LocalNotification first{QStringLiteral("通知"), QStringLiteral("你的帖子有新评论"), {}};
    EXPECT_EQ(center.presentLocalNotificationNow(first), Route::Recorded);

    FakeNotifications fake;
    QDBusConnection service = bus.connect(QStringLiteral("campus-notifications"));
    ASSERT_TRUE(service.registerService(QString::fromLatin1(LocalNotificationCenter::kService)));
    ASSERT_TRUE(service.registerObject(QString::fromLatin1(LocalNotificationCenter::kPath), &fake,
                                       QDBusConnection::ExportAllSlots));

    struct Case {
        bool inFront;
        LocalNotification note;
        Route route;
        QString shownBody;  // what the service gets (empty: nothing)
    };
    const Case cases[] = {
        {false,
         {QStringLiteral("小红"), QStringLiteral("明天见"), {}},
         Route::DesktopService,
         QStringLiteral("明天见")},
        // Markup in a peer's text stays text: the service shows it, never follows it.
        {false,
         {QStringLiteral("小红"), QStringLiteral("<img src=\"file:///etc/passwd\"> & <b>hi</b>"), {}},
         Route::DesktopService,
         QStringLiteral("&lt;img src=&quot;file:///etc/passwd&quot;&gt; &amp; &lt;b&gt;hi&lt;/b&gt;")},
        // A long text is cut to 200 characters.
        {false,
         {QStringLiteral("小红"), QString(300, QLatin1Char('x')), {}},
         Route::DesktopService,
         QString(200, 'x')},
        {true, {QStringLiteral("小红"), QStringLiteral("在窗口里已经看到了"), {}}, Route::InFront, {}},
    };
    int expectedCalls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note.alertBody.left(40).toStdString());
        center.setInFrontForTesting(c.inFront);
        EXPECT_EQ(center.presentLocalNotificationNow(c.note), c.route);
        if (c.shownBody.isEmpty()) continue;
        ++expectedCalls;
        ASSERT_TRUE(testing_support::spinUntil([&] { return fake.calls.size() == expectedCalls; }));
        const FakeNotifications::Call& call = fake.calls.last();
        EXPECT_EQ(call.app, QStringLiteral("校园"));
        EXPECT_EQ(call.icon, QStringLiteral("/opt/icon.png"));
        EXPECT_EQ(call.summary, c.note.alertTitle);
        EXPECT_EQ(call.body, c.shownBody);
        EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(),
                  QStringLiteral("org.example.campus"));
        EXPECT_EQ(call.timeout, -1);
    }
    testing_support::spin();
    EXPECT_EQ(fake.calls.size(), expectedCalls);
    EXPECT_EQ(center.presented().size(), 1 + std::size(cases));
}

TEST_F(LocalNotificationTest, AThreadsNotificationReplacesItsLastAndAClickOnItReportsTheThread) {
    PrivateBus bus;
    if (!bus.isUp()) GTEST_SKIP() << "dbus-daemon is not installed";
    QDBusConnection client = bus.connect(QStringLiteral("campus-client"));
    FakeNotifications fake;
    QDBusConnection service = bus.connect(QStringLiteral("campus-notifications"));
    ASSERT_TRUE(service.registerService(QString::fromLatin1(LocalNotificationCenter::kService)));
    ASSERT_TRUE(service.registerObject(QString::fromLatin1(LocalNotificationCenter::kPath), &fake,
                                       QDBusConnection::ExportAllSlots));
    auto& center = LocalNotificationCenter::shared();
    center.setBusForTesting(client);
    center.setInFrontForTesting(false);
    QStringList clicked;
    center.setActivationHandler([&](const QString& thread) { clicked << thread; });

    // What the service hears of each notification, in turn.
    const auto show = [&](const QString& thread) -> const FakeNotifications::Call* {
        const qsizetype before = fake.calls.size();
        EXPECT_EQ(
            center.presentLocalNotificationNow({QStringLiteral("小红"), QStringLiteral("在吗"), thread}),
            LocalNotificationCenter::Route::DesktopService);
        if (!testing_support::spinUntil([&] { return fake.calls.size() > before; })) return nullptr;
        // A thread's notification is known by the id the service answered.
        if (!thread.isEmpty() && !testing_support::spinUntil([&] { return center.shownId(thread) != 0; }))
            return nullptr;
        return &fake.calls.last();
    };
    const auto signal = [&](const char* name, uint id, const QVariant& detail) {
        QDBusMessage message = QDBusMessage::createSignal(
            QString::fromLatin1(LocalNotificationCenter::kPath),
            QString::fromLatin1(LocalNotificationCenter::kService), QString::fromLatin1(name));
        message << id << detail;
        ASSERT_TRUE(service.send(message));
    };
    struct Case {
        const char* thread;
        uint replaces;  // the id of the notification it replaces (0: none)
        bool clickable;
    };
    const Case cases[] = {
        {"u1", 0, true},
        {"u1", 101, true},  // the conversation's newer message replaces the older
        {"u2", 0, true},
        {"", 0, false},  // no thread: nothing to replace or open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("thread ") + c.thread);
        const FakeNotifications::Call* call = show(QString::fromLatin1(c.thread));
        ASSERT_TRUE(call);
        EXPECT_EQ(call->replaces, c.replaces);
        EXPECT_EQ(call->actions.contains(QStringLiteral("default")), c.clickable)
            << call->actions.join(',').toStdString();
    }

    // Clicks: the notification's own action opens its thread; another action or an unknown id
    // opens nothing. The signals arrive in the order sent: the last two clicks heard means all were.
    signal("ActionInvoked", 103, QStringLiteral("dismiss"));
    signal("ActionInvoked", 999, QStringLiteral("default"));
    signal("ActionInvoked", 101, QStringLiteral("default"));
    signal("ActionInvoked", 103, QStringLiteral("default"));
    testing_support::spinUntil([&] { return clicked.size() >= 2; });
    EXPECT_EQ(clicked, (QStringList{"u1", "u2"}));

    // Once closed, the thread's next notification is a new one.
    signal("NotificationClosed", 101, QVariant::fromValue(uint(2)));
    EXPECT_TRUE(testing_support::spinUntil([&] { return center.shownId(QStringLiteral("u1")) == 0; }));
    const FakeNotifications::Call* after = show(QStringLiteral("u1"));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->replaces, 0u);
}

#include "LocalNotificationTest.moc"

}  // namespace CAMPUS_TEST_FILE
}  // namespace
