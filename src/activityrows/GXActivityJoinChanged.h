#pragma once

#include "activityrows/GXActivityListModel.h"

#include <QString>
#include <QVariantMap>

// The student joined an activity or left it on its page: the lists that show the activity count
// its participants as the page does now. Told through GXChangeNotice<GXActivityJoinChanged>.
struct GXActivityJoinChanged {
    static inline const QString kNotice = QStringLiteral("activityjoinchanged");

    QString activityId;
    bool joined = false;
    int participants = -1;  // the page's 参加 count after the change; -1 when it has none

    QVariantMap toInfo() const {
        return {{QStringLiteral("activityid"), activityId},
                {QStringLiteral("joined"), joined},
                {QStringLiteral("participants"), participants}};
    }
    static GXActivityJoinChanged fromInfo(const QVariantMap& info) {
        return {info.value(QStringLiteral("activityid")).toString(),
                info.value(QStringLiteral("joined")).toBool(),
                info.value(QStringLiteral("participants"), -1).toInt()};
    }
    // Writes the count into a row of the same activity; false (untouched) for another activity or
    // a row that shows it already. A value, not a step: a row told twice is counted once.
    bool applyTo(GXActivityListModel& row) const {
        if (activityId.isEmpty() || row.mdlId != activityId || participants < 0) return false;
        if (row.mdlNumParticipant.toString() == QString::number(participants)) return false;
        row.mdlNumParticipant = participants;
        return true;
    }
};
