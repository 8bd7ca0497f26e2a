/*
 * Turns bytes into hexadecimal text and back, and builds the byte strings that tests decode or
 * compare against. A MemoryProtocol pairs one buffer with a binary protocol over it; wire() lets a
 * callback write through a new one and returns what the buffer collected. zeroFieldsHex() puts its
 * bytes together by hand instead, so its expectations do not depend on the protocol's writer.
 */
#include "ThriftTestSupport.h"

#include <cctype>
#include <stdexcept>

namespace thrift_test {

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A plain char may be signed, and 0x80 would then shift to a negative index into digits.
        auto b = static_cast<unsigned char>(bytes[i]);
        if (i) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string fromHex(std::string_view hex) {
    std::string digits;
    for (char c : hex)
        if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() % 2) throw std::invalid_argument("odd number of hexadecimal digits");
    std::string out;
    for (size_t i = 0; i < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

MemoryProtocol::MemoryProtocol()
    : buffer(std::make_shared<::apache::thrift::transport::TMemoryBuffer>()),
      protocol(std::make_shared<::apache::thrift::protocol::TBinaryProtocol>(buffer, 0, 0, false, true)) {}

MemoryProtocol::MemoryProtocol(const std::string& bytes) : MemoryProtocol() {
    // The buffer's copy hands an empty source straight to memcpy.
    if (bytes.empty()) return;
    // COPY gives the buffer its own bytes, so the caller's string need not outlive it.
    buffer->resetBuffer(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                        static_cast<uint32_t>(bytes.size()),
                        ::apache::thrift::transport::TMemoryBuffer::COPY);
}

std::string wire(const std::function<void(TProtocol&)>& write) {
    MemoryProtocol m;
    write(*m.protocol);
    return m.bytes();
}

std::string zeroFieldsHex(std::initializer_list<std::pair<int16_t, TType>> fields) {
    std::string bytes;
    for (const auto& [id, type] : fields) {
        bytes += static_cast<char>(type);
        // The id goes high byte first, so 12 becomes 00 0C.
        bytes += static_cast<char>((id >> 8) & 0xff);
        bytes += static_cast<char>(id & 0xff);
        namespace protocol = ::apache::thrift::protocol;
        // Types not named here count as eight bytes, which fits T_I64 and T_DOUBLE but not strings
        // or containers.
        size_t size = type == protocol::T_BOOL  ? 1
                      : type == protocol::T_I16 ? 2
                      : type == protocol::T_I32 ? 4
                                                : 8;
        bytes.append(size, '\0');
    }
    bytes += '\0';
    return toHex(bytes);
}

}  // namespace thrift_test
