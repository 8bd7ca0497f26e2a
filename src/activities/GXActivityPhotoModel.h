#pragma once

#include <QImage>
#include <QString>

// One photo of an activity: thumbnail and medium-size addresses, decoded pictures once loaded.
struct GXActivityPhotoModel {
    QString mdlMinUrl = QStringLiteral("");     // "minUrl"
    QString mdlMiddleUrl = QStringLiteral("");  // "midUrl"
    QImage mdlImageMin;
    QImage mdlImageMiddle;
};
