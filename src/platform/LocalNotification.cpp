/*
 * Sends a notification to the desktop's notification service over D-Bus, or only records it when
 * the application is in front, in test mode or without a reachable service. The service's answer
 * brings an id, kept in _shownIds under the notification's thread; a later notification of that
 * thread replaces the shown one by this id, and a click signal is traced back through it to the
 * thread for the activation callback. A closing signal drops the id again. The signals are
 * subscribed to on one bus at a time, from the first notification with a thread on.
 */
#include "platform/LocalNotification.h"

#include "platform/StandInRecord.h"
#include "platform/TestMode.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace pf {

Q_LOGGING_CATEGORY(lcLocalNotification, "campus.platform.localnotification")

namespace {

// Long texts are cut: a notification is a glance, the window holds the rest.
constexpr int kMaxBodyLength = 200;

// The action a click on the notification itself invokes.
constexpr char kDefaultAction[] = "default";

}  // namespace

// The notification service's signals, for the center: a click (its default action) and a closing.
class LocalNotificationSignals final : public QObject {
    Q_OBJECT
public:
    explicit LocalNotificationSignals(LocalNotificationCenter& center) : _center(center) {}

public slots:
    // An id that is not in _shownIds yields an empty thread, so clicks on notifications not
    // tracked here are ignored. The entry stays after a click; the closing signal removes it.
    void actionInvoked(uint id, const QString& action) {
        if (action != QLatin1String(kDefaultAction)) return;
        const QString thread = _center._shownIds.key(id);
        if (!thread.isEmpty()) _center.activate(thread);
    }
    void notificationClosed(uint id, uint /*reason*/) { _center.forget(id); }

private:
    LocalNotificationCenter& _center;
};

LocalNotificationCenter::LocalNotificationCenter()
    : _signals(std::make_unique<LocalNotificationSignals>(*this)) {}
LocalNotificationCenter::~LocalNotificationCenter() = default;

LocalNotificationCenter& LocalNotificationCenter::shared() {
    static LocalNotificationCenter* center = new LocalNotificationCenter();  // lives for the whole process
    return *center;
}

void LocalNotificationCenter::resetForTesting() {
    LocalNotificationCenter& center = shared();
    center._presented.clear();
    center._testBus.reset();
    center._inFrontOverride.reset();
    center._onActivated = nullptr;
    center._shownIds.clear();
    if (!center._listeningOn.isEmpty()) {
        // The connection is found again by its name, so the subscription can be removed although
        // _testBus is already gone.
        QDBusConnection bus(center._listeningOn);
        center.connectSignals(bus, false);
    }
    center._listeningOn.clear();
}

void LocalNotificationCenter::activate(const QString& thread) {
    if (thread.isEmpty()) return;
    qCDebug(lcLocalNotification) << "notification clicked, thread" << thread;
    if (_onActivated) _onActivated(thread);
}

// The map runs from thread to id, so the id is looked up in reverse. With the entry gone, the
// thread's next notification is sent as a new one.
void LocalNotificationCenter::forget(uint id) {
    const QString thread = _shownIds.key(id);
    if (!thread.isEmpty()) _shownIds.remove(thread);
}

// Disconnecting has to name the same service, path, interface, signal and slot as connecting did,
// so both go through this one table.
void LocalNotificationCenter::connectSignals(QDBusConnection& bus, bool on) {
    const QString service = QString::fromLatin1(kService);
    const QString path = QString::fromLatin1(kPath);
    const struct {
        const char* name;
        const char* slot;
    } signalsHeard[] = {{"ActionInvoked", SLOT(actionInvoked(uint, QString))},
                        {"NotificationClosed", SLOT(notificationClosed(uint, uint))}};
    for (const auto& heard : signalsHeard) {
        const QString name = QString::fromLatin1(heard.name);
        if (on)
            bus.connect(service, path, service, name, _signals.get(), heard.slot);
        else
            bus.disconnect(service, path, service, name, _signals.get(), heard.slot);
    }
}

// The bus is recognised by its name: a repeated call does nothing, and a change of bus ends the
// old subscription before the new one starts.
void LocalNotificationCenter::listenOn(QDBusConnection& bus) {
    if (_listeningOn == bus.name()) return;
    if (!_listeningOn.isEmpty()) {
        QDBusConnection before(_listeningOn);
        connectSignals(before, false);
    }
    connectSignals(bus, true);
    _listeningOn = bus.name();
}

void LocalNotificationCenter::setApplication(const QString& name, const QString& icon,
                                             const QString& desktopEntry) {
    _name = name;
    _icon = icon;
    _desktopEntry = desktopEntry;
}

// A bus set here also lifts the test mode stop in presentLocalNotificationNow(), so calls really
// go out on it; nullopt brings back the session bus and the stop.
void LocalNotificationCenter::setBusForTesting(const std::optional<QDBusConnection>& bus) {
    if (bus) {
        _testBus = std::make_unique<QDBusConnection>(*bus);
    } else {
        _testBus.reset();
    }
}

bool LocalNotificationCenter::inFront() const {
    if (_inFrontOverride) return *_inFrontOverride;
    // The cast gives null in a process without a GUI application, which then counts as not in
    // front.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

LocalNotificationCenter::Route LocalNotificationCenter::presentLocalNotificationNow(
    const LocalNotification& notification) {
    // Each way out passes through here, so the record holds the notification with the route it
    // took.
    const auto done = [&](Route route) {
        recordStandInEntry(_presented, Presented{notification, route});
        return route;
    };
    if (inFront()) return done(Route::InFront);
    if (!_testBus && TestMode::isOn()) return done(Route::Recorded);
    QDBusConnection bus = _testBus ? *_testBus : QDBusConnection::sessionBus();
    const QString service = QString::fromLatin1(kService);
    // isConnected() comes first because interface() is null on an unconnected bus. A failed query
    // yields false and counts as no service.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service).value())
        return done(Route::Recorded);

    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kPath), service,
                                                       QStringLiteral("Notify"));
    QVariantMap hints;
    if (!_desktopEntry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), _desktopEntry);
    const QString appName = _name.isEmpty() ? QCoreApplication::applicationName() : _name;
    // A notification of a thread replaces the one shown for it and opens it when clicked.
    const QString thread = notification.thread;
    // 0 asks for a new notification. If thread "a" was answered with id 7 and is still shown, its
    // next call sends 7.
    const uint replaces = thread.isEmpty() ? 0 : _shownIds.value(thread, 0);
    // Actions go as pairs of key and label; the key is the one actionInvoked() waits for. Without
    // a thread there is nothing to open, so none is offered.
    const QStringList actions =
        thread.isEmpty() ? QStringList()
                         : QStringList{QString::fromLatin1(kDefaultAction), QStringLiteral("打开")};
    // The order and types of the arguments are fixed by the Notify method. The body is cut before
    // it is escaped, so no entity is split: 200 "&" become 1000 characters, all whole. The -1
    // leaves the display time to the service.
    call << appName << replaces << _icon << notification.alertTitle
         << notification.alertBody.left(kMaxBodyLength).toHtmlEscaped() << actions << hints << int(-1);
    call.setAutoStartService(false);
    // Subscribed before the call goes out, so that the signals of this notification are already
    // heard.
    if (!thread.isEmpty()) listenOn(bus);
    // The answer (the notification's id) comes later; the window never waits on the desktop.
    const QDBusPendingCall pending = bus.asyncCall(call);
    // A call that could not be sent is finished at once, with its error; later errors arrive
    // through the watcher.
    if (pending.isFinished() && pending.isError()) {
        qCInfo(lcLocalNotification) << "the notification service refused the call:"
                                    << pending.error().message();
        return done(Route::Recorded);
    }
    auto* watcher = new QDBusPendingCallWatcher(pending, _signals.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, _signals.get(),
                     [this, thread](QDBusPendingCallWatcher* answered) {
                         const QDBusPendingReply<uint> reply = *answered;
                         // Overwrites the thread's earlier id. An error leaves the map as it was
                         // and does not change the route already returned, which only says that
                         // the call was sent.
                         if (!reply.isError() && !thread.isEmpty()) _shownIds.insert(thread, reply.value());
                         answered->deleteLater();
                     });
    return done(Route::DesktopService);
}

}  // namespace pf

#include "LocalNotification.moc"
