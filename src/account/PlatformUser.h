#pragma once

#include <QString>
#include <QtGlobal>

class IdentityOUser;

// The campus platform's user of a platform session, as the campus login and the account completion
// hold it: what the binding check and the account creation send, the greeting and the avatar. Ids
// and times are 64-bit as on the wire; a text the platform left out is a null QString.
struct PlatformUser {
    qint64 id = 0;
    QString idsNo;  // the student number
    QString nickname;
    QString realname;
    qint64 avatar = 0;  // the avatar's file id; 0: none
    int gender = 0;
    qint64 enterDate = 0;  // milliseconds since 1970
    QString specialtyName;
    QString qq;
    QString email;
    qint64 birthday = 0;  // milliseconds since 1970
    QString birthRegionCode;

    static PlatformUser fromWire(const IdentityOUser& wire);
};
