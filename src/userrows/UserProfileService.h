#pragma once

#include "services/CommunityCall.h"
#include "services/PendingCall.h"
#include "session/GXAcademy.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class ServiceFailure;

// The community requests about a user's profile that several features make, typed. Every call is
// tied to its owner: when the owner goes first the request is cancelled and `done` never runs.
class UserProfileService final {
public:
    // "/schDepartmentList" of a school ("codeSchool"): its departments in reply order. A reply
    // without state or without data is a failure; one without "departmentList" an empty list.
    static void departments(const QObject* owner, const QString& schoolCode,
                            CommunityCall::Done<QList<GXAcademy>> done);

    // Sets the current user's remark for codeUser; an empty alias clears it.
    static PendingCall modifyAlias(const QObject* owner, const QString& codeUser, const QString& alias,
                                   CommunityCall::Done<bool> done);
    // Saves the current user's profile fields, in the order given.
    static void saveUserInfo(const QObject* owner, const QList<QPair<QString, QString>>& fields,
                             CommunityCall::Done<bool> done);

    // The text a screen shows for a refused call: the envelope's "msg", or empty when the reply
    // carried none (no envelope, or a failure below the envelope).
    static QString refusalText(const ServiceFailure& failure);
};
