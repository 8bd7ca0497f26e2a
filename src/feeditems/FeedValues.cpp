/*
 * Reads loosely typed reply values as numbers, texts, addresses and users, and stores such values
 * in a keyed archive. Input that does not fit gives 0, an empty value or a shorter list. The
 * encoders and decoders work in pairs: decodeVariant() goes by the kind encodeVariant() stored,
 * and the two picture functions share one key inside a nested archive.
 */
#include "feeditems/FeedValues.h"

#include <QBuffer>
#include <QRegularExpression>

namespace FeedValues {

double doubleValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            return value.toDouble();
        case QMetaType::QString: {
            // Matches a number at the start and ignores what follows: "12.5km" gives 12.5, "1e3"
            // gives 1000 and "abc" gives 0.
            static const QRegularExpression number(
                QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)"));
            const QRegularExpressionMatch match = number.match(value.toString());
            return match.hasMatch() ? match.captured().trimmed().toDouble() : 0;
        }
        default:
            return 0;
    }
}

QUrl urlFromValue(const QVariant& value) {
    const QString text = textOf(value);
    if (text.isEmpty()) return {};
    return QUrl(text);
}

bool isNonEmptyList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList && !value.toList().isEmpty();
}

QString textOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QString) return value.toString();
    // 15 digits keep larger numbers out of exponent form: 1234567.0 gives "1234567", where the
    // default of 6 digits would give "1.23457e+06".
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
    if (value.canConvert<QString>()) return value.toString();
    return {};
}

void encodeVariant(KeyedArchive& coder, const std::string& key, const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // Integers of each width share one 64-bit form, so an int 5 comes back from
            // decodeVariant() as a qlonglong 5.
            coder.encodeInt64(key, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            coder.encodeDouble(key, value.toDouble());
            break;
        case QMetaType::Bool:
            coder.encodeBool(key, value.toBool());
            break;
        default:
            // An invalid or null value still writes its key, with a null string.
            coder.encodeString(key, (value.isValid() && !value.isNull()) ? value.toString() : QString());
    }
}

QVariant decodeVariant(const KeyedArchive& coder, const std::string& key) {
    const KeyedArchive::Value& value = coder.decodeObject(key);
    using Kind = KeyedArchive::Value::Kind;
    switch (value.kind()) {
        case Kind::Integer:
        case Kind::Int64:
            return QVariant(qlonglong(value.toInt64()));
        case Kind::Double:
            return QVariant(value.toDouble());
        case Kind::Bool:
            return QVariant(value.toBool());
        case Kind::Text:
            return QVariant(coder.decodeString(key));
        // Kinds that encodeVariant() does not write, such as arrays, give an invalid value.
        default:
            return {};
    }
}

void encodeUrl(KeyedArchive& coder, const std::string& key, const QUrl& url) {
    coder.encodeString(key, url.isEmpty() ? QString() : url.toString());
}

QUrl decodeUrl(const KeyedArchive& coder, const std::string& key) {
    const QString text = coder.decodeString(key);
    return text.isEmpty() ? QUrl() : QUrl(text);
}

void encodeImage(KeyedArchive& coder, const std::string& key, const QImage& image) {
    // For a null picture, or one that cannot be written as PNG, the key is left out of the
    // archive.
    if (image.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return;
    KeyedArchive nested;
    nested.encodeObject(GXUser::kHeadDataKey, KeyedArchive::Value::fromText(png.toStdString()));
    coder.encodeObject(key, KeyedArchive::Value::fromArchive(std::move(nested)));
}

QImage decodeImage(const KeyedArchive& coder, const std::string& key) {
    const KeyedArchive* nested = coder.decodeObject(key).archive();
    if (!nested) return {};
    const std::string bytes = nested->decodeObject(GXUser::kHeadDataKey).toText();
    QImage image;
    // The size is passed along because PNG data contains zero bytes, where a plain C string would
    // end. Bytes that do not decode leave the image null.
    image.loadFromData(QByteArray(bytes.data(), qsizetype(bytes.size())), "PNG");
    return image;
}

QList<GXUser> usersFromList(const QVariant& value) {
    QList<GXUser> users;
    if (!isNonEmptyList(value)) return users;
    for (const QVariant& element : value.toList()) {
        // An element that does not parse is skipped, so positions in the result can differ from
        // those in the reply.
        if (auto user = GXUser::userFromDic(element)) users.append(*user);
    }
    return users;
}

QString truncatedText(const QString& text, int limit) {
    if (text.size() <= limit) return text;
    int cut = limit;
    // With limit 3, "a", "b" and an emoji of two units would be cut inside the emoji, so the cut
    // moves back to 2 and leaves "ab". Reading at(cut) stays in range because the text is longer
    // than the limit.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate()) --cut;
    return text.left(cut);
}

}  // namespace FeedValues
