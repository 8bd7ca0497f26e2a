#pragma once

#include "circlemodels/GXCircleModel.h"

#include <QString>
#include <QVariantMap>

#include <algorithm>

// A manager of a circle answered applications to join it: those agreed are members now, and none
// of the answered ones waits any more. The circle's page moves its member count and its badge of
// waiting applications, the circle's row in 我的圈子 its member count. Told through
// GXChangeNotice<GXCircleApplicationsDecided>.
struct GXCircleApplicationsDecided {
    static inline const QString kNotice = QStringLiteral("circleapplicationsdecided");

    QString circleId;
    int admitted = 0;       // applicants who became members
    int answered = 0;       // applications answered, agreed or ignored
    bool noneLeft = false;  // every waiting application was answered

    QVariantMap toInfo() const {
        return {{QStringLiteral("circleid"), circleId},
                {QStringLiteral("admitted"), admitted},
                {QStringLiteral("answered"), answered},
                {QStringLiteral("noneleft"), noneLeft}};
    }
    static GXCircleApplicationsDecided fromInfo(const QVariantMap& info) {
        return {
            info.value(QStringLiteral("circleid")).toString(), info.value(QStringLiteral("admitted")).toInt(),
            info.value(QStringLiteral("answered")).toInt(), info.value(QStringLiteral("noneleft")).toBool()};
    }
    // Counts the answer into a model of the same circle (false, untouched, for another circle).
    // Only the screen that owns the model applies it: a count moved twice would be wrong.
    bool applyTo(GXCircleModel& model) const {
        if (circleId.isEmpty() || model.mdlId != circleId) return false;
        model.mdlNumberMember = model.numberOfMembers() + std::max(0, admitted);
        model.mdlNumberApply = noneLeft ? 0 : std::max(0, model.numberOfApply() - std::max(0, answered));
        return true;
    }
};
