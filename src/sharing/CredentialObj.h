#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// A social platform's credential after an authorisation: the user's id on the platform, the
// access token and its expiry, or the error of a failed authorisation (code 0: cancelled, 1:
// failed, 2: a Renren failure or an invalid Renren token).
struct CredentialObj {
    struct Error {
        QString domain = QStringLiteral("ShareSDK");
        int code = 0;
    };
    int type = 0;
    QString accessToken;
    QString userID;
    QDateTime expirationDate;
    std::optional<Error> err;  // never stored

    // The keyed archive of the credential ("accessToken", "userID", "type", "expirationDate").
    QByteArray archived() const;
    // Empty when the bytes are no credential archive.
    static std::optional<CredentialObj> unarchived(const QByteArray& bytes);
};
