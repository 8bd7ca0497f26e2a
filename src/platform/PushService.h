#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace pf {

// What the application hears from the push-notification service. Optional methods do nothing.
class PushServiceDelegate {
public:
    virtual ~PushServiceDelegate() = default;
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(const QString& error) {}
    // A payload opened by the user (applicationActive false) or arriving while in use (true).
    virtual void didReceiveRemoteNotification(const QVariantMap& payload, bool applicationActive) {}
};

// The device's push-notification service.
//
// The desktop has none: a registration is recorded and answered only by what a test (or a later
// desktop service) hands in through the deliver methods, on the main thread.
class PushService final {
public:
    // Types of remote notifications, combined as a mask.
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };

    static PushService& shared();
    // Forgets the delegate and the recorded registrations.
    static void resetForTesting();

    // Not owned; it must outlive its registration or be cleared.
    void setDelegate(PushServiceDelegate* delegate) { _delegate = delegate; }
    PushServiceDelegate* delegate() const { return _delegate; }

    void registerForRemoteNotificationTypes(int types);
    // Type masks of every registration asked for, oldest first.
    QList<int> registrationRequests() const { return _requests; }

    // Answers and payloads as the service would hand them in.
    void deliverDeviceToken(const QByteArray& token);
    void deliverRegistrationFailure(const QString& error);
    void deliverRemoteNotification(const QVariantMap& payload, bool applicationActive);

private:
    PushService() = default;
    PushServiceDelegate* _delegate = nullptr;
    QList<int> _requests;
};

}  // namespace pf
