/*
 * Turns one row of the application list into a model; a missing or null value becomes an empty
 * text, and keys not read keep their defaults.
 */
#include "circlemodels/GXCircleApplyModel.h"

namespace {

QString applyRowText(const QVariantMap& row, const char* key) {
    const QVariant value = row.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull()) return QStringLiteral("");
    return value.toString();
}

}  // namespace

GXCircleApplyModel GXCircleApplyModel::fromRow(const QVariantMap& row) {
    GXCircleApplyModel apply;
    apply.mdlCodeUser = applyRowText(row, "codeUser");
    apply.mdlNameUser = applyRowText(row, "nameUser");
    apply.mdlImageUrlUser = applyRowText(row, "imageUser");
    apply.mdlMessage = applyRowText(row, "message");
    apply.mdlTimeApply = applyRowText(row, "timeApply");
    const QString icon = applyRowText(row, "userCertifyUrl");
    // The look-up returns a non-null empty text, but null is what marks an uncertified user.
    apply.urlAuthIcon = icon.isEmpty() ? QString() : icon;
    return apply;
}
