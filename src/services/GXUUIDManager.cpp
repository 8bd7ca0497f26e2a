/*
 * Hands out one lasting device identifier, read from the keychain and generated on first use.
 */
#include "services/GXUUIDManager.h"

#include "platform/Keychain.h"

#include <QLoggingCategory>
#include <QUuid>

Q_LOGGING_CATEGORY(lcUUID, "campus.services.uuid")

QString GXUUIDManager::sharedUUID() {
    auto& keychain = pf::Keychain::shared();
    const QString stored = keychain.string(kKeychainItem, kKeychainItem);
    if (!stored.isEmpty()) return stored;
    const QString fresh = generateUUID();
    // A failed write is only logged and the caller still gets an identifier; while nothing is
    // stored, the next call makes a different one.
    if (!keychain.setString(kKeychainItem, kKeychainItem, fresh)) {
        qCWarning(lcUUID) << "the device identifier could not be stored";
    }
    return fresh;
}

QString GXUUIDManager::generateUUID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }
