#pragma once

#include "platform/Image.h"

#include <QByteArray>
#include <QString>

// A reversible transformer between a picture and its PNG data.
class RFImageToDataTransformer final {
public:
    // The class of transformed values.
    static QString transformedValueClass() { return QStringLiteral("NSData"); }
    static bool allowsReverseTransformation() { return true; }
    QByteArray transformedValue(const pf::Image& image) const { return image.pngData(); }
    pf::Image reverseTransformedValue(const QByteArray& data) const { return pf::Image::fromData(data); }
};
