#pragma once

#include <QByteArrayView>
#include <QVariantMap>

#include <optional>

// A one-pass reader of a JSON object straight into variants, for reply bodies: the same values
// QJsonDocument::fromJson(...).object().toVariantMap() gives (numbers that are whole and fit in 64
// bits as qlonglong, others as double; null as std::nullptr_t; objects as QVariantMap; arrays as
// QVariantList), without the document in between.
//
// It reads strict JSON only. Anything it is not certain to read the way QJsonDocument does (a
// number outside the strict grammar or the 64-bit range, an escaped surrogate, a raw control
// character, an unknown escape, deep nesting, anything after the object, invalid UTF-8) gives
// nullopt, and the caller reads the body with QJsonDocument instead.
class JsonVariantReader final {
public:
    static std::optional<QVariantMap> readObject(QByteArrayView body);
};
