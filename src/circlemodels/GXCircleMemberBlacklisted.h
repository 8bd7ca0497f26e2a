#pragma once

#include "circlemodels/GXCircleModel.h"

#include <QString>
#include <QVariantMap>

#include <algorithm>

// A manager of a circle put a member on the circle's blacklist, which ends the membership, or
// took a person off it, which gives none back (they may apply or join again). The circle's page
// and its row in 我的圈子 count one member less for the first. Told through
// GXChangeNotice<GXCircleMemberBlacklisted>.
struct GXCircleMemberBlacklisted {
    static inline const QString kNotice = QStringLiteral("circlememberblacklisted");

    QString circleId;
    QString userCode;
    bool blacklisted = false;

    QVariantMap toInfo() const {
        return {{QStringLiteral("circleid"), circleId},
                {QStringLiteral("code"), userCode},
                {QStringLiteral("blacklisted"), blacklisted}};
    }
    static GXCircleMemberBlacklisted fromInfo(const QVariantMap& info) {
        return {info.value(QStringLiteral("circleid")).toString(),
                info.value(QStringLiteral("code")).toString(),
                info.value(QStringLiteral("blacklisted")).toBool()};
    }
    // Counts the change into a model of the same circle (false, untouched, for another circle or a
    // change that moves no count). Only the screen that owns the model applies it.
    bool applyTo(GXCircleModel& model) const {
        if (circleId.isEmpty() || model.mdlId != circleId || !blacklisted) return false;
        model.mdlNumberMember = std::max(0, model.numberOfMembers() - 1);
        return true;
    }
};
