/*
 * Checks the circle form and turns its input into the ordered key/value pairs that are sent.
 * validate() works on the number that descriptionCounter() returns, and rangeValue() supplies the
 * text that ends up in Input::range. createFields() and editFields() each begin with their own
 * keys and then share one helper for the category, place, description and range.
 */
#include "circlemodels/GXCircleCreateForm.h"

#include "platform/NSStringExtend.h"

namespace GXCircleCreateForm {

namespace {

// Either the place id or the coordinate pair is sent, never both. A missing category leaves its
// key out, which validate() prevents for a form that passed it.
void appendCategoryAndPlace(Fields& fields, const Input& input, const QString& placeId) {
    if (input.category) fields.append({QStringLiteral("codeCircleCat"), input.category->code});
    if (!placeId.isEmpty()) {
        fields.append({QStringLiteral("idLocation"), placeId});
    } else {
        fields.append({QStringLiteral("latitude"), kNoCoordinate});
        fields.append({QStringLiteral("longitude"), kNoCoordinate});
    }
    fields.append({QStringLiteral("descCircle"), input.description});
    fields.append({QStringLiteral("rangeCircle"), input.range});
}

}  // namespace

// size() counts UTF-16 units, so 150 units give -10.
int descriptionCounter(const QString& description) { return kDescriptionLimit - int(description.size()); }

QString validate(const QString& name, int counter, const std::optional<GXCircleClassification>& category) {
    const QString circle = QStringLiteral("圈子");
    if (name.isEmpty()) return QStringLiteral("请填写%1名称").arg(circle);
    // Ten Chinese characters count 20 and pass; eleven count 22 and fail.
    if (NSStringExtend::countWithTheString(name) > kNameLimit)
        return QStringLiteral("%1名称过长").arg(circle);
    if (counter < 0) return QStringLiteral("%1介绍内容过长哦").arg(circle);
    if (!category || category->name.isEmpty()) return QStringLiteral("请选择%1分类").arg(circle);
    return {};
}

QString rangeValue(const QStringList& choices, const QString& chosen) {
    // A single choice decides before `chosen` is looked at, so even a text at position 0 gives "4"
    // here.
    if (choices.size() == 1) return QStringLiteral("4");
    switch (choices.indexOf(chosen)) {
        case 0:
            return QStringLiteral("1");
        case 1:
            return QStringLiteral("2");
        default:
            return QStringLiteral("4");
    }
}

Fields createFields(const Input& input) {
    Fields fields{{QStringLiteral("nameCircle"), input.name}};
    if (!input.uploadedImageId.isEmpty()) fields.append({QStringLiteral("idImage"), input.uploadedImageId});
    appendCategoryAndPlace(fields, input, QString());
    return fields;
}

Fields editFields(const Input& input, const GXCircleDetailModel& model) {
    Fields fields{{QStringLiteral("idCircle"), model.mdlId}, {QStringLiteral("nameCircle"), input.name}};
    fields.append({QStringLiteral("idImage"),
                   input.uploadedImageId.isEmpty() ? model.mdlIdImage : input.uploadedImageId});
    appendCategoryAndPlace(fields, input, model.mdlIdLocation);
    return fields;
}

}  // namespace GXCircleCreateForm
