#include "platform/LocalNotification.h"

#include "platform/StandInRecord.h"
#include "platform/TestMode.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace pf {

Q_LOGGING_CATEGORY(lcLocalNotification, "campus.platform.localnotification")

namespace {

// Long texts are cut: a notification is a glance, the window holds the rest.
constexpr int kMaxBodyLength = 200;

}  // namespace

LocalNotificationCenter::LocalNotificationCenter() = default;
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
}

void LocalNotificationCenter::setApplication(const QString& name, const QString& icon,
                                             const QString& desktopEntry) {
    _name = name;
    _icon = icon;
    _desktopEntry = desktopEntry;
}

void LocalNotificationCenter::setBusForTesting(const std::optional<QDBusConnection>& bus) {
    if (bus) {
        _testBus = std::make_unique<QDBusConnection>(*bus);
    } else {
        _testBus.reset();
    }
}

bool LocalNotificationCenter::inFront() const {
    if (_inFrontOverride) return *_inFrontOverride;
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

LocalNotificationCenter::Route LocalNotificationCenter::presentLocalNotificationNow(
    const LocalNotification& notification) {
    const auto done = [&](Route route) {
        recordStandInEntry(_presented, Presented{notification, route});
        return route;
    };
    if (inFront()) return done(Route::InFront);
    if (!_testBus && TestMode::isOn()) return done(Route::Recorded);
    QDBusConnection bus = _testBus ? *_testBus : QDBusConnection::sessionBus();
    const QString service = QString::fromLatin1(kService);
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service).value())
        return done(Route::Recorded);

    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kPath), service,
                                                       QStringLiteral("Notify"));
    QVariantMap hints;
    if (!_desktopEntry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), _desktopEntry);
    const QString appName = _name.isEmpty() ? QCoreApplication::applicationName() : _name;
    call << appName << uint(0) << _icon << notification.alertTitle
         << notification.alertBody.left(kMaxBodyLength).toHtmlEscaped() << QStringList() << hints << int(-1);
    // The answer (the notification's id) is not needed; the window never waits on the desktop.
    call.setAutoStartService(false);
    if (!bus.send(call)) {
        qCInfo(lcLocalNotification) << "the notification service refused the call:"
                                    << bus.lastError().message();
        return done(Route::Recorded);
    }
    return done(Route::DesktopService);
}

}  // namespace pf
