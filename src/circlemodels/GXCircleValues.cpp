/*
 * Converts the loosely typed values of a reply to plain integers and to archive values, and back,
 * choosing by the type the value holds rather than by what it looks like. A text such as "12" is
 * therefore archived as text and comes back as a QString.
 */
#include "circlemodels/GXCircleValues.h"

#include "users/GXUser.h"

namespace GXCircleValues {

int intValue(const QVariant& value) { return GXUserValues::integerValue(value); }

KeyedArchive::Value archiveValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::QString:
            return KeyedArchive::Value::fromText(value.toString().toStdString());
        case QMetaType::Bool:
            return KeyedArchive::Value::fromBool(value.toBool());
        case QMetaType::Double:
        case QMetaType::Float:
            return KeyedArchive::Value::fromDouble(value.toDouble());
        // Integer types end here and are stored as Int64, so an int of 5 comes back as a qlonglong
        // of 5. A list or map fails the conversion and becomes the default value.
        default: {
            bool ok = false;
            const qlonglong n = value.toLongLong(&ok);
            return ok ? KeyedArchive::Value::fromInt64(n) : KeyedArchive::Value();
        }
    }
}

QVariant variantFromArchive(const KeyedArchive::Value& value) {
    using Kind = KeyedArchive::Value::Kind;
    switch (value.kind()) {
        case Kind::Bool:
            return value.toBool();
        case Kind::Integer:
            return value.toInt32();
        case Kind::Int64:
            return qlonglong(value.toInt64());
        case Kind::Double:
            return value.toDouble();
        case Kind::Text:
            return QString::fromStdString(value.toText());
        // A kind without a case comes back as an invalid QVariant, which archiveValue turns into
        // the default value again.
        default:
            return {};
    }
}

}  // namespace GXCircleValues
