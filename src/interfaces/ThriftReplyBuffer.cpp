/*
 * Serves one message from memory and lowers the transport's remaining-size count by what each read
 * hands out. The constructor sets that count to the message's length, so count and read position
 * then move together.
 */
#include "interfaces/ThriftReplyBuffer.h"

#include <thrift/TConfiguration.h>
#include <thrift/transport/TTransportException.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

using apache::thrift::transport::TTransportException;

// The configured limit is the largest int, so that the reset below is not refused for a message
// above Thrift's default limit.
ThriftReplyBuffer::ThriftReplyBuffer(std::string bytes)
    : TVirtualTransport(std::make_shared<apache::thrift::TConfiguration>(std::numeric_limits<int>::max())),
      _bytes(std::move(bytes)) {
    if (_bytes.size() > std::size_t(std::numeric_limits<int>::max())) {
        throw TTransportException(TTransportException::CORRUPTED_DATA, "Message too large");
    }
    resetConsumedMessageSize(long(_bytes.size()));
}

uint32_t ThriftReplyBuffer::read(uint8_t* buffer, uint32_t length) {
    // With 3 bytes left, asking for 8 returns 3, and the next read returns 0.
    const uint32_t count = uint32_t(std::min<std::size_t>(available(), length));
    if (count > 0) {
        std::memcpy(buffer, _bytes.data() + _position, count);
        _position += count;
        countConsumedMessageBytes(count);
    }
    return count;
}

void ThriftReplyBuffer::write(const uint8_t*, uint32_t) {
    throw TTransportException(TTransportException::NOT_OPEN, "A reply buffer is read-only");
}
