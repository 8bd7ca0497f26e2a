#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One pending application to join a circle.
struct GXCircleApplyModel {
    // Filled from one row of the application list with the row's own look-up (no reply getters).
    static GXCircleApplyModel fromRow(const QVariantMap& row);

    QString mdlCodeUser = QStringLiteral("");
    QString mdlNameUser = QStringLiteral("");
    QString mdlImageUrlUser = QStringLiteral("");
    QImage mdlImage;
    QString mdlMessage = QStringLiteral("");
    QString mdlTimeApply = QStringLiteral("");
    int mdlGender = 1;
    bool ceritifed = false;
    QString urlAuthIcon;  // null: not certified
};
