/*
 * Turns the applications reply into models and finds or removes entries by the applicant's code.
 */
#include "circles/GXCircleApplyList.h"

QList<std::shared_ptr<GXCircleApplyModel>> GXCircleApplyList::applicationsFromData(const QVariant& data) {
    QList<std::shared_ptr<GXCircleApplyModel>> out;
    if (data.typeId() != QMetaType::QVariantMap) return out;
    const QVariant list = data.toMap().value(QStringLiteral("list"));
    if (list.typeId() != QMetaType::QVariantList) return out;
    // Rows that are not maps are skipped, so the result keeps the reply's order but can be
    // shorter.
    for (const QVariant& row : list.toList())
        if (row.typeId() == QMetaType::QVariantMap)
            out.append(std::make_shared<GXCircleApplyModel>(GXCircleApplyModel::fromRow(row.toMap())));
    return out;
}

qsizetype GXCircleApplyList::indexOfCode(const QString& code) const {
    for (qsizetype i = 0; i < _applications.size(); ++i)
        if (_applications[i]->mdlCodeUser == code) return i;
    return -1;
}

// Returns false when the code is no longer listed, which lets a caller ignore a late answer for a
// row already gone.
bool GXCircleApplyList::removeCode(const QString& code) {
    const qsizetype index = indexOfCode(code);
    if (index < 0) return false;
    _applications.removeAt(index);
    return true;
}
