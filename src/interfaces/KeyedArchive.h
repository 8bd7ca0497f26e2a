#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A keyed archive: values of a few kinds stored under text keys, as generated Thrift classes and
// cached models encode themselves for the file cache. Encoding a key twice keeps the later value.
// The archive turns into bytes (toByteArray) and back (fromByteArray) for storage.
class KeyedArchive final {
public:
    class Value;
    using Array = std::vector<Value>;
    using Dictionary = std::vector<std::pair<Value, Value>>;

    // One archived value: null, a boolean, an integer (up to 32 bits), a 64-bit integer, a double,
    // a text (UTF-8 bytes), an array, a dictionary (key/value pairs in order) or a nested archive.
    class Value {
    public:
        enum class Kind { Null, Bool, Integer, Int64, Double, Text, Array, Dictionary, Archive };

        Value() = default;
        static Value fromBool(bool v) { return Value(Storage(std::in_place_index<1>, v)); }
        static Value fromInt32(int32_t v) { return Value(Storage(std::in_place_index<2>, v)); }
        static Value fromInt64(int64_t v) { return Value(Storage(std::in_place_index<3>, v)); }
        static Value fromDouble(double v) { return Value(Storage(std::in_place_index<4>, v)); }
        static Value fromText(std::string v) { return Value(Storage(std::in_place_index<5>, std::move(v))); }
        static Value fromArray(Array v) { return Value(Storage(std::in_place_index<6>, std::move(v))); }
        static Value fromDictionary(Dictionary v) {
            return Value(Storage(std::in_place_index<7>, std::move(v)));
        }
        static Value fromArchive(KeyedArchive v);

        Kind kind() const { return static_cast<Kind>(_storage.index()); }
        bool isNull() const { return kind() == Kind::Null; }

        // Readers convert between the number kinds; a value of another kind reads as 0, empty or
        // null.
        bool toBool() const;
        int32_t toInt32() const { return static_cast<int32_t>(toInt64()); }
        int64_t toInt64() const;
        double toDouble() const;
        std::string toText() const;
        const Array& array() const;
        const Dictionary& dictionary() const;
        const KeyedArchive* archive() const;  // null unless the kind is Archive

    private:
        using Storage = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, Array,
                                     Dictionary, std::shared_ptr<const KeyedArchive>>;
        explicit Value(Storage s) : _storage(std::move(s)) {}
        Storage _storage;
    };

    void encodeBool(const std::string& key, bool v) { set(key, Value::fromBool(v)); }
    void encodeInt32(const std::string& key, int32_t v) { set(key, Value::fromInt32(v)); }
    void encodeInt64(const std::string& key, int64_t v) { set(key, Value::fromInt64(v)); }
    void encodeDouble(const std::string& key, double v) { set(key, Value::fromDouble(v)); }
    void encodeObject(const std::string& key, Value v) { set(key, std::move(v)); }
    void encodeString(const std::string& key, const QString& v);  // a null QString is archived as null

    bool containsValueForKey(const std::string& key) const;
    // Absent keys read as false, 0, 0.0, a null value or a null QString.
    bool decodeBool(const std::string& key) const;
    int32_t decodeInt32(const std::string& key) const;
    int64_t decodeInt64(const std::string& key) const;
    double decodeDouble(const std::string& key) const;
    const Value& decodeObject(const std::string& key) const;
    QString decodeString(const std::string& key) const;

    // Keys in the order in which they were first encoded.
    std::vector<std::string> keys() const;
    bool isEmpty() const { return _entries.empty(); }

    QByteArray toByteArray() const;
    // Empty when the bytes are not an archive (truncated, another format, nesting beyond a sane
    // depth).
    static std::optional<KeyedArchive> fromByteArray(const QByteArray& bytes);

private:
    void set(const std::string& key, Value v);

    std::vector<std::pair<std::string, Value>> _entries;
    std::map<std::string, size_t> _index;
};
