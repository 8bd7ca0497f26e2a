#pragma once

#include "circlemodels/GXCircleModel.h"

#include <QString>
#include <QVariantMap>

#include <algorithm>

// A manager of a circle put a member on the circle's blacklist, which ends the membership, or
// took a person off it. The circle's page and its row in 我的圈子 count one member less for the
// first. What the second does to the count is the service's to say (a person may be counted among
// the members again, or not until they join): it is told with the member count the service gave
// after it, which those screens then show. Told through GXChangeNotice<GXCircleMemberBlacklisted>.
struct GXCircleMemberBlacklisted {
    static inline const QString kNotice = QStringLiteral("circlememberblacklisted");

    QString circleId;
    QString userCode;
    bool blacklisted = false;
    int members = -1;  // taken off: the circle's member count the service gave after it; -1 unknown

    QVariantMap toInfo() const {
        return {{QStringLiteral("circleid"), circleId},
                {QStringLiteral("code"), userCode},
                {QStringLiteral("blacklisted"), blacklisted},
                {QStringLiteral("members"), members}};
    }
    static GXCircleMemberBlacklisted fromInfo(const QVariantMap& info) {
        return {info.value(QStringLiteral("circleid")).toString(),
                info.value(QStringLiteral("code")).toString(),
                info.value(QStringLiteral("blacklisted")).toBool(),
                info.value(QStringLiteral("members"), -1).toInt()};
    }
    // Counts the change into a model of the same circle (false, untouched, for another circle or a
    // change that moves no count). A blacklisting moves the count by one: only the screen that owns
    // the model applies it. Taken off the blacklist writes the service's count, as often as told.
    bool applyTo(GXCircleModel& model) const {
        if (circleId.isEmpty() || model.mdlId != circleId) return false;
        if (!blacklisted) {
            if (members < 0 || model.mdlNumberMember.toString() == QString::number(members)) return false;
            model.mdlNumberMember = members;
            return true;
        }
        model.mdlNumberMember = std::max(0, model.numberOfMembers() - 1);
        return true;
    }
};
