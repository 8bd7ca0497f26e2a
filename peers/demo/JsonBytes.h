#pragma once

#include <QByteArray>
#include <QStringList>
#include <QStringView>

namespace peers::demo {

// Compact JSON written straight into bytes, for the state file's long lists (every comment, every
// kept chat message): a tenth of the work of building a QJsonObject for each and encoding the lot,
// which at 50,000 kept took most of a write. What it writes reads back with QJsonDocument as the
// values it was given.
class JsonBytes final {
public:
    explicit JsonBytes(QByteArray& out) : _out(out) {}

    // {"key":"text",...}: an object of text values, then a list of texts, in the order given.
    JsonBytes& beginObject();
    JsonBytes& field(const char* key, QStringView text);
    // A number written as text ("1700000000000"), as the state file keeps times.
    JsonBytes& field(const char* key, qint64 number);
    JsonBytes& field(const char* key, const QStringList& texts);
    JsonBytes& endObject();
    // [ ... ]: the objects between are separated by commas as they begin.
    JsonBytes& beginArray();
    JsonBytes& endArray();

    // A quoted JSON string of text: '"' and '\' and control characters escaped, the rest in UTF-8
    // (half of a surrogate pair, which UTF-8 cannot hold, as U+FFFD).
    static void appendString(QByteArray& out, QStringView text);

private:
    void separate();

    QByteArray& _out;
    // Whether the next value or field in the open array or object is not its first.
    bool _more = false;
};

}  // namespace peers::demo
