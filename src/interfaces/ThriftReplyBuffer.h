#pragma once

#include <thrift/transport/TVirtualTransport.h>

#include <cstdint>
#include <string>

// A read-only transport over one whole message in memory that keeps the transport's remaining
// message size exact, as BoundedBinaryProtocol needs (TMemoryBuffer does not count what it hands
// out). Writing is refused.
class ThriftReplyBuffer final : public apache::thrift::transport::TVirtualTransport<ThriftReplyBuffer> {
public:
    explicit ThriftReplyBuffer(std::string bytes);

    bool isOpen() const override { return true; }
    bool peek() override { return _position < _bytes.size(); }
    void open() override {}
    void close() override {}

    uint32_t read(uint8_t* buffer, uint32_t length);
    void write(const uint8_t* buffer, uint32_t length);
    // The bytes not read yet.
    std::size_t available() const { return _bytes.size() - _position; }

private:
    std::string _bytes;
    std::size_t _position = 0;
};
