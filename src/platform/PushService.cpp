/*
 * Records registration requests and hands whatever the deliver methods receive straight to the
 * delegate, inside the caller's own call. Nothing is queued: an answer or payload that arrives
 * while no delegate is set is dropped, so the delegate has to be set first.
 */
#include "platform/PushService.h"

#include <QLoggingCategory>

namespace pf {

Q_LOGGING_CATEGORY(lcPush, "campus.platform.push")

PushService& PushService::shared() {
    static PushService* service = new PushService();  // lives for the whole process
    return *service;
}

void PushService::resetForTesting() {
    PushService& s = shared();
    s._delegate = nullptr;
    s._requests.clear();
}

void PushService::registerForRemoteNotificationTypes(int types) {
    qCDebug(lcPush) << "registration for remote notifications, types" << types;
    // Repeated requests aren't merged: asking twice for 5 leaves two entries.
    _requests << types;
}

void PushService::deliverDeviceToken(const QByteArray& token) {
    if (_delegate) _delegate->didRegisterForRemoteNotificationsWithDeviceToken(token);
}

void PushService::deliverRegistrationFailure(const QString& error) {
    if (_delegate) _delegate->didFailToRegisterForRemoteNotificationsWithError(error);
}

void PushService::deliverRemoteNotification(const QVariantMap& payload, bool applicationActive) {
    if (_delegate) _delegate->didReceiveRemoteNotification(payload, applicationActive);
}

}  // namespace pf
