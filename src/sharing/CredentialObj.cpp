/*
 * Stores a credential as a keyed archive and reads it back; err is left out, so a restored
 * credential carries no error.
 */
#include "sharing/CredentialObj.h"

#include "interfaces/KeyedArchive.h"

QByteArray CredentialObj::archived() const {
    KeyedArchive archive;
    archive.encodeString("accessToken", accessToken);
    archive.encodeString("userID", userID);
    archive.encodeInt32("type", type);
    // The expiry is kept as seconds since the epoch with a fraction: 1500 ms becomes 1.5. An
    // invalid date is written as a null value, which reads back as an invalid date.
    if (expirationDate.isValid())
        archive.encodeDouble("expirationDate", double(expirationDate.toMSecsSinceEpoch()) / 1000.0);
    else
        archive.encodeObject("expirationDate", KeyedArchive::Value());
    return archive.toByteArray();
}

std::optional<CredentialObj> CredentialObj::unarchived(const QByteArray& bytes) {
    const std::optional<KeyedArchive> archive = KeyedArchive::fromByteArray(bytes);
    // archived() writes "type" for every credential, so an archive without it is rejected.
    if (!archive || !archive->containsValueForKey("type")) return std::nullopt;
    CredentialObj credential;
    credential.accessToken = archive->decodeString("accessToken");
    credential.userID = archive->decodeString("userID");
    credential.type = archive->decodeInt32("type");
    const KeyedArchive::Value& date = archive->decodeObject("expirationDate");
    if (!date.isNull())
        credential.expirationDate = QDateTime::fromMSecsSinceEpoch(qint64(date.toDouble() * 1000.0));
    return credential;
}
