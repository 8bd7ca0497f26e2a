/*
 * Turns pictures and loosely typed values into archive values and back. Each encoder has a decoder
 * that must know the same kinds, so a kind added on one side needs its case on the other.
 */
#include "activityrows/ActivityArchive.h"

#include <QBuffer>

namespace ActivityArchive {

void encodeImage(KeyedArchive& coder, const std::string& key, const QImage& image) {
    if (image.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A picture that cannot be written as PNG leaves the key out, just as a null one does.
    if (image.save(&buffer, "PNG")) coder.encodeObject(key, KeyedArchive::Value::fromText(png.toStdString()));
}

QImage decodeImage(const KeyedArchive& coder, const std::string& key) {
    const KeyedArchive::Value& data = coder.decodeObject(key);
    QImage image;
    if (data.kind() == KeyedArchive::Value::Kind::Text) {
        const std::string bytes = data.toText();
        // The size is passed on because PNG data holds zero bytes, at which a plain C string would
        // end.
        image.loadFromData(QByteArray(bytes.data(), qsizetype(bytes.size())), "PNG");
    }
    return image;
}

KeyedArchive::Value valueFromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Bool:
            return KeyedArchive::Value::fromBool(value.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
            return KeyedArchive::Value::fromInt32(value.toInt());
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
            return KeyedArchive::Value::fromInt64(value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return KeyedArchive::Value::fromDouble(value.toDouble());
        default:
            // Types without a case above are kept as their text and come back as a QString, not as
            // the type they had.
            return KeyedArchive::Value::fromText(value.toString().toStdString());
    }
}

QVariant variantFromValue(const KeyedArchive::Value& value) {
    using Kind = KeyedArchive::Value::Kind;
    switch (value.kind()) {
        case Kind::Bool:
            return value.toBool();
        case Kind::Integer:
            // The narrower types are not restored: a Short comes back as an int, and likewise a
            // Float as a double.
            return value.toInt32();
        case Kind::Int64:
            return qlonglong(value.toInt64());
        case Kind::Double:
            return value.toDouble();
        case Kind::Text:
            return QString::fromStdString(value.toText());
        default:
            return {};
    }
}

}  // namespace ActivityArchive
