#pragma once

#include "circlemodels/GXCircleClassification.h"
#include "circlemodels/GXCircleDetailModel.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The create-or-edit form of a circle without widgets: its checks and the fields it sends.
namespace GXCircleCreateForm {

inline constexpr int kDescriptionLimit = 140;
inline constexpr int kNameLimit = 20;  // display length: 2 per character outside U+0000..U+00FF
// "No coordinate" as the service spells it.
inline const QString kNoCoordinate = QStringLiteral("-200");

// The characters left for the description (below 0 when too long).
int descriptionCounter(const QString& description);

// The first failing check's toast, or empty when the form may be sent. The place is not checked:
// the form never shows its place row.
QString validate(const QString& name, int descriptionCounter,
                 const std::optional<GXCircleClassification>& category);

// "rangeCircle" from the visibility text among the choices: "4" with one choice, else by
// position first "1", second "2", third "4".
QString rangeValue(const QStringList& choices, const QString& chosen);

using Fields = QList<QPair<QString, QString>>;

struct Input {
    QString name;
    QString description;
    QString range;  // rangeValue()
    std::optional<GXCircleClassification> category;
    QString uploadedImageId;  // empty: no new icon
};

// Create: no place id is known, so the coordinates go as "-200".
Fields createFields(const Input& input);
// Edit: the model's place id, or "-200" coordinates without one; the icon id is always sent.
Fields editFields(const Input& input, const GXCircleDetailModel& model);

}  // namespace GXCircleCreateForm
