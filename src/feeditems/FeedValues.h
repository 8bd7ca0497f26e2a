#pragma once

#include "interfaces/KeyedArchive.h"
#include "users/GXUser.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <string>

// Reply reading and archiving helpers shared by the feed models.
namespace FeedValues {

// The floating-point value: numbers as they are, text from its leading number, anything else 0.
double doubleValue(const QVariant& value);
// A URL from a present, non-empty text (or number); none otherwise.
QUrl urlFromValue(const QVariant& value);
// Whether a reply value is a list with at least one element.
bool isNonEmptyList(const QVariant& value);
// The value's text as the platform prints an object ("%@"): text unchanged, numbers as digits,
// nothing for nil.
QString textOf(const QVariant& value);

// A value kept as the reply gave it (text, integer or floating-point number) round trips.
void encodeVariant(KeyedArchive& coder, const std::string& key, const QVariant& value);
QVariant decodeVariant(const KeyedArchive& coder, const std::string& key);
void encodeUrl(KeyedArchive& coder, const std::string& key, const QUrl& url);
QUrl decodeUrl(const KeyedArchive& coder, const std::string& key);
// A picture as PNG bytes in a nested archive (none for a null picture).
void encodeImage(KeyedArchive& coder, const std::string& key, const QImage& image);
QImage decodeImage(const KeyedArchive& coder, const std::string& key);

// A nested archive of a model that encodes itself.
template <class T>
KeyedArchive::Value archiveOf(const T& model) {
    KeyedArchive nested;
    model.encodeWithCoder(nested);
    return KeyedArchive::Value::fromArchive(std::move(nested));
}
template <class T>
void encodeList(KeyedArchive& coder, const std::string& key, const QList<T>& list) {
    KeyedArchive::Array array;
    for (const T& element : list) array.push_back(archiveOf(element));
    coder.encodeObject(key, KeyedArchive::Value::fromArray(std::move(array)));
}
template <class T>
QList<T> decodeList(const KeyedArchive& coder, const std::string& key) {
    QList<T> list;
    const KeyedArchive::Value& value = coder.decodeObject(key);
    if (value.kind() != KeyedArchive::Value::Kind::Array) return list;
    for (const KeyedArchive::Value& element : value.array()) {
        if (const KeyedArchive* nested = element.archive()) list.append(T::initWithCoder(*nested));
    }
    return list;
}
// A nested model, or none when the key holds no archive.
template <class T>
std::optional<T> decodeNested(const KeyedArchive& coder, const std::string& key) {
    if (const KeyedArchive* nested = coder.decodeObject(key).archive()) return T::initWithCoder(*nested);
    return std::nullopt;
}

// Users of a reply list: every element that parses, in order.
QList<GXUser> usersFromList(const QVariant& value);

// The first `limit` UTF-16 units of a text that has more, never ending inside a character: a cut
// that would split a surrogate pair keeps one unit less.
QString truncatedText(const QString& text, int limit);

}  // namespace FeedValues
