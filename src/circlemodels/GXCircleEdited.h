#pragma once

#include "circlemodels/GXCircleModel.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

// The owner of a circle saved its name, introduction, icon or who may join: every row and page
// that shows the circle takes the new values at once, without reading the lists again. Told
// through GXChangeNotice<GXCircleEdited>.
struct GXCircleEdited {
    static inline const QString kNotice = QStringLiteral("circleedited");

    QString circleId;
    QString name;
    QString description;
    int range = 0;  // "rangeCircle" as saved; 0 when the form did not say
    QImage icon;    // the new icon as picked; null when the icon stayed

    QVariantMap toInfo() const {
        return {{QStringLiteral("circleid"), circleId},
                {QStringLiteral("name"), name},
                {QStringLiteral("description"), description},
                {QStringLiteral("range"), range},
                {QStringLiteral("icon"), icon}};
    }
    static GXCircleEdited fromInfo(const QVariantMap& info) {
        return {
            info.value(QStringLiteral("circleid")).toString(), info.value(QStringLiteral("name")).toString(),
            info.value(QStringLiteral("description")).toString(), info.value(QStringLiteral("range")).toInt(),
            info.value(QStringLiteral("icon")).value<QImage>()};
    }
    // Writes the saved values into a row or page of the same circle; false (untouched) for another
    // circle or where the model shows them already. Values, not counts: any screen may apply it.
    bool applyTo(GXCircleModel& model) const {
        if (circleId.isEmpty() || model.mdlId != circleId) return false;
        bool changed = false;
        const auto write = [&changed](auto& field, const auto& value) {
            if (field == value) return;
            field = value;
            changed = true;
        };
        write(model.mdlName, name);
        write(model.mdlDescription, description);
        if (range > 0 && model.rangeValue() != range) {
            model.mdlRange = range;
            changed = true;
        }
        // The picked icon stands for the circle's address until the lists are read again.
        if (!icon.isNull() && model.mdlImage != icon) {
            model.mdlImage = icon;
            changed = true;
        }
        return changed;
    }
};
