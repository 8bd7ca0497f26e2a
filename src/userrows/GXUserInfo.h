#pragma once

#include "session/GXAcademy.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

// The full profile of one user: what the profile editor edits and another user's profile page
// shows. Built from the "data" of a profile reply and held only by the screen showing it.
//
// Text fields keep what the reply sent, numbers as their text (QQ and mobile numbers often come
// as numbers).
class GXUserInfo final {
public:
    QString name;      // "nameUser"
    QString realname;  // "nameSchUser"
    QString code;      // "codeUser"
    QString remark;    // "aliasAttention", the viewer's remark for this user
    QUrl urlHead;      // "userPhoto"
    QImage head;       // the downloaded avatar, filled by the screen
    QString schoolCode;
    QString schoolName;
    QString schoolYear;  // four-digit year of admission
    // Never absent: empty (null code and name) when the reply names none.
    GXAcademy academy;
    QString introduction;
    QString special;  // the major
    QString hometownCode;
    QString hometownName;
    QString birthday;  // "yyyy-MM-dd"
    unsigned sex = 0;  // 0 not given, 1 male, 2 female
    QString qq;
    QString mail;
    QString mobile;
    bool certified = false;  // not in the reply: copied by synchronizeWith
    bool followed = false;   // "isAttention" 1
    QString userCertifyInfo;
    QString urlAuthIcon;

    // A profile of a reply's data; none for a missing or null value or one that is no object.
    static std::optional<GXUserInfo> userinfoFromDic(const QVariant& dictionary);

    // Makes this profile equal to other, field by field; no other (a reply without a profile)
    // empties every field and the department.
    void synchronizeWith(const GXUserInfo* other);

    // "未知" for 0, "男" for 1, "女" otherwise.
    QString strSex() const;
    // The placeholder avatar for the profile's sex.
    QString defaultHead() const;
};
