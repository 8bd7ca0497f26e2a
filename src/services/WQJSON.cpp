#include "services/WQJSON.h"

#include "services/JsonVariantReader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <optional>

namespace {

bool isContainer(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::QVariantMap || type == QMetaType::QVariantList ||
           type == QMetaType::QVariantHash || type == QMetaType::QStringList;
}

// A number as a 64-bit integer, cut toward zero; 0 when it is not a finite number in range (a
// conversion out of range would be undefined).
std::optional<qint64> wholePart(double number) {
    if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0) {
        return std::nullopt;
    }
    return qint64(number);
}

bool isNullValue(const QVariant& value) {
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

// Integer value of a number or a numeric string; 0 for anything else.
qint64 integerValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        case QMetaType::Double:
        case QMetaType::Float:
            return wholePart(value.toDouble()).value_or(0);
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toLongLong();
        case QMetaType::QString: {
            // Leading integer of the text, the way a numeric string reads as a number.
            const QString text = value.toString().trimmed();
            int end = 0;
            if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
            while (end < text.size() && text[end].isDigit()) ++end;
            return text.left(end).toLongLong();
        }
        default:
            return 0;
    }
}

}  // namespace

std::unique_ptr<WQJSON> WQJSON::wqjsonFromData(const QByteArray& body) {
    if (body.isEmpty()) return nullptr;
    QVariantMap map;
    if (const std::optional<QVariantMap> read = JsonVariantReader::readObject(body)) {
        // The common case: strict JSON read in one pass.
        const QVariant json = read->value(QStringLiteral("json"));
        if (json.typeId() != QMetaType::QVariantMap) return nullptr;
        map = json.toMap();
    } else {
        // Text that is not valid UTF-8 holds no envelope (the JSON reader would replace bad bytes).
        QStringDecoder decoder(QStringDecoder::Utf8);
        (void)decoder.decode(body);
        if (decoder.hasError()) return nullptr;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) return nullptr;
        const QJsonValue json = doc.object().value("json");
        if (!json.isObject()) return nullptr;
        map = json.toObject().toVariantMap();
    }

    auto envelope = std::make_unique<WQJSON>();
    envelope->_state = integerValue(map.value("state")) == 1;
    envelope->_status = integerValue(map.value("status")) == 1;
    envelope->setMessage(WQStringForKey(map, "msg"));
    const QVariant data = map.value("data");
    if (!isNullValue(data)) envelope->_data = data;
    return envelope;
}

QString WQJSON::logDescription() const {
    return QString("\n state : %1   status : %2\n msg : %3")
        .arg(_state ? "1" : "0", _status ? "1" : "0", _message);
}

QString WQJSON::description() const {
    const QString data =
        _data.isValid()
            ? QString::fromUtf8(
                  QJsonDocument::fromVariant(QVariantMap{{"d", _data}}).toJson(QJsonDocument::Compact))
            : QString("(null)");
    return logDescription() + "\n data : " + data;
}

QVariant WQValueForKey(const QVariantMap& dictionary, const QString& key) {
    if (key.isEmpty()) return {};
    const auto it = dictionary.constFind(key);
    if (it == dictionary.constEnd()) return {};
    QVariant value = *it;
    if (value.typeId() == QMetaType::QVariantMap) {
        // Our JSON objects keep their members in key order; that order is the enumeration order.
        const QVariantMap inner = value.toMap();
        if (inner.isEmpty()) return {};
        value = inner.last();
        if (isContainer(value)) return {};
    } else if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        if (list.isEmpty()) return {};
        value = list.last();
        if (isContainer(value)) return {};
    }
    if (isNullValue(value)) return {};
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) return {};
    return value;
}

QString WQStringForKey(const QVariantMap& dictionary, const QString& key) {
    // Most values read this way are strings: read in place, without the copies through QVariant.
    // An empty one counts as absent, as WQValueForKey has it.
    if (!key.isEmpty()) {
        const auto it = dictionary.constFind(key);
        if (it == dictionary.constEnd()) return {};
        if (it->typeId() == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(it->constData());
            return text.isEmpty() ? QString() : text;
        }
    }
    const QVariant value = WQValueForKey(dictionary, key);
    if (!value.isValid()) return {};
    if (value.typeId() == QMetaType::QString) return value.toString();
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? "1" : "0";
    if (value.typeId() == QMetaType::Double) {
        // Whole numbers print without a fraction, as JSON wrote them.
        const double number = value.toDouble();
        const std::optional<qint64> whole = wholePart(number);
        if (whole && number == double(*whole)) return QString::number(*whole);
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    return value.toString();
}
