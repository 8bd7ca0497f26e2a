#pragma once

// Helpers for the Thrift tests: bytes as hexadecimal text, structures encoded and decoded through
// an in-memory transport with the binary protocol as the application sets it up, and wire
// fixtures written field by field.

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace thrift_test {

using ::apache::thrift::protocol::TProtocol;
using ::apache::thrift::protocol::TType;

// "80 01 00 01" for the bytes 0x80 0x01 0x00 0x01.
std::string toHex(const std::string& bytes);
// Spaces are ignored: "8001 0001" and "80 01 00 01" give the same bytes.
std::string fromHex(std::string_view hex);

// A memory buffer with a binary protocol over it: strict writing on, strict reading off, no limits.
struct MemoryProtocol {
    MemoryProtocol();
    explicit MemoryProtocol(const std::string& bytes);
    std::string bytes() const { return buffer->getBufferAsString(); }

    std::shared_ptr<::apache::thrift::transport::TMemoryBuffer> buffer;
    std::shared_ptr<::apache::thrift::protocol::TBinaryProtocol> protocol;
};

template <class T>
std::string encode(const T& value) {
    MemoryProtocol m;
    value.write(m.protocol.get());
    return m.bytes();
}

// The bytes a freshly made T writes, as hexadecimal text, for tables of cases.
template <class T>
std::function<std::string()> fresh() {
    return [] { return toHex(encode(T())); };
}

template <class T>
T decode(const std::string& bytes) {
    MemoryProtocol m(bytes);
    T value;
    value.read(m.protocol.get());
    return value;
}

// Bytes written by a function on a fresh protocol.
std::string wire(const std::function<void(TProtocol&)>& write);

// The hexadecimal text of fields that carry zero or false (field header and zero value each),
// followed by the field stop.
std::string zeroFieldsHex(std::initializer_list<std::pair<int16_t, TType>> fields);

}  // namespace thrift_test
