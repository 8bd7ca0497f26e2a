#pragma once

#include "circlemodels/GXCircleDetailModel.h"

#include <QString>
#include <QVariantMap>

// A manager of a circle saved its room's notice: the circle's page runs the new text across its
// room button and the room shows it above its messages. Told through
// GXChangeNotice<GXRoomNoticeChanged>.
struct GXRoomNoticeChanged {
    static inline const QString kNotice = QStringLiteral("roomnoticechanged");

    QString circleId;
    QString content;
    bool shown = false;

    QVariantMap toInfo() const {
        return {{QStringLiteral("circleid"), circleId},
                {QStringLiteral("content"), content},
                {QStringLiteral("shown"), shown}};
    }
    static GXRoomNoticeChanged fromInfo(const QVariantMap& info) {
        return {info.value(QStringLiteral("circleid")).toString(),
                info.value(QStringLiteral("content")).toString(),
                info.value(QStringLiteral("shown")).toBool()};
    }
    // Writes the notice into a model of the same circle; false (the model untouched) for another
    // circle or where the model holds this notice already.
    bool applyTo(GXCircleDetailModel& model) const {
        if (circleId.isEmpty() || model.mdlId != circleId) return false;
        QString text = content;
        // The page's model holds the notice on one line, as the detail reply's is read.
        text.remove(QStringLiteral("\r\n"));
        if (model.contentNotice == text && model.showNotice == shown) return false;
        model.contentNotice = text;
        model.showNotice = shown;
        return true;
    }
};
