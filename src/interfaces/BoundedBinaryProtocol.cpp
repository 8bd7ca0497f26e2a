/*
 * Reads Thrift binary messages while checking type codes and lengths before acting on them. Each
 * reader first takes the raw code or length, then passes it through wireType(), checkString() or
 * checkContainer(), and only then fills the caller's output or reads the body. Both length checks
 * end in holds(), which asks the transport how much of the message is left. Skipped fields take
 * the same route, so a new reader that omits the checks would open a gap for skipped data as well.
 */
#include "interfaces/BoundedBinaryProtocol.h"

#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

#include <limits>

using apache::thrift::protocol::TMessageType;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::protocol::TType;

// The two flags passed to the base select lenient reading and strict writing. The limits are also
// stored here because the checks below compare against these copies.
BoundedBinaryProtocol::BoundedBinaryProtocol(std::shared_ptr<apache::thrift::transport::TTransport> transport,
                                             std::int32_t stringLimit, std::int32_t containerLimit)
    : apache::thrift::protocol::TBinaryProtocol(std::move(transport), stringLimit, containerLimit, false,
                                                true),
      _stringLimit(stringLimit),
      _containerLimit(containerLimit) {}

namespace {

// Checks the code while it is still an integer, so that no TMessageType ever holds a value outside
// its enumerators.
TMessageType messageType(int32_t code) {
    switch (code) {
        case apache::thrift::protocol::T_CALL:
        case apache::thrift::protocol::T_REPLY:
        case apache::thrift::protocol::T_EXCEPTION:
        case apache::thrift::protocol::T_ONEWAY:
            return TMessageType(code);
        default:
            throw TProtocolException(TProtocolException::INVALID_DATA,
                                     "Unknown message type " + std::to_string(code));
    }
}

}  // namespace

TType BoundedBinaryProtocol::wireType(int8_t code) {
    switch (code) {
        case apache::thrift::protocol::T_STOP:
        case apache::thrift::protocol::T_VOID:
        case apache::thrift::protocol::T_BOOL:
        case apache::thrift::protocol::T_BYTE:
        case apache::thrift::protocol::T_DOUBLE:
        case apache::thrift::protocol::T_I16:
        case apache::thrift::protocol::T_I32:
        case apache::thrift::protocol::T_U64:
        case apache::thrift::protocol::T_I64:
        case apache::thrift::protocol::T_STRING:
        case apache::thrift::protocol::T_STRUCT:
        case apache::thrift::protocol::T_MAP:
        case apache::thrift::protocol::T_SET:
        case apache::thrift::protocol::T_LIST:
        case apache::thrift::protocol::T_UTF8:
        case apache::thrift::protocol::T_UTF16:
            return TType(code);
        default:
            throw TProtocolException(TProtocolException::INVALID_DATA,
                                     "Unknown type code " + std::to_string(code));
    }
}

// These are lower bounds that checkContainer() multiplies by the element count: 1000 elements of
// T_I64 need at least 8000 bytes. A figure above the true minimum would refuse valid messages, for
// example 4 is right for a string because an empty one is just its length.
std::int64_t BoundedBinaryProtocol::minimumBytes(TType type) {
    switch (type) {
        case apache::thrift::protocol::T_BOOL:
        case apache::thrift::protocol::T_BYTE:
            return 1;
        case apache::thrift::protocol::T_I16:
            return 2;
        case apache::thrift::protocol::T_I32:
        case apache::thrift::protocol::T_STRING:
            return 4;
        case apache::thrift::protocol::T_I64:
        case apache::thrift::protocol::T_DOUBLE:
            return 8;
        case apache::thrift::protocol::T_LIST:
        case apache::thrift::protocol::T_SET:
            return 5;  // element type and count
        case apache::thrift::protocol::T_MAP:
            return 6;  // key type, value type and count
        default:
            return 1;  // a structure takes at least its stop byte
    }
}

bool BoundedBinaryProtocol::holds(std::int64_t bytes) const {
    // Where long has 32 bits, the cast below would cut off a larger number and could let it pass.
    if (bytes > std::numeric_limits<long>::max()) return false;
    try {
        trans_->checkReadBytesAvailable(long(bytes));
    } catch (const apache::thrift::transport::TTransportException&) {
        // The transport reports a shortage by throwing; turning that into false lets each caller
        // raise a protocol error with its own text.
        return false;
    }
    return true;
}

// The sign is tested first, so the later comparisons see only zero or more. A limit of 0 or less
// switches off the fixed limit, but the length must still fit the bytes left.
void BoundedBinaryProtocol::checkString(std::int32_t size) const {
    if (size < 0) throw TProtocolException(TProtocolException::NEGATIVE_SIZE, "Negative string length");
    if (_stringLimit > 0 && size > _stringLimit) {
        throw TProtocolException(TProtocolException::SIZE_LIMIT, "String length " + std::to_string(size) +
                                                                     " over the limit of " +
                                                                     std::to_string(_stringLimit) + " bytes");
    }
    if (!holds(size)) {
        throw TProtocolException(
            TProtocolException::SIZE_LIMIT,
            "String length " + std::to_string(size) + " larger than the bytes left in the message");
    }
}

// Passing this check does not prove that the elements fit, since they may be larger than their
// minimum; their own reads are checked again as they come. The largest count, 2147483647, with
// eight bytes each gives 17179869176, which needs the 64-bit product.
void BoundedBinaryProtocol::checkContainer(std::int32_t count, std::int64_t elementBytes) const {
    if (count < 0) throw TProtocolException(TProtocolException::NEGATIVE_SIZE, "Negative container size");
    if (_containerLimit > 0 && count > _containerLimit) {
        throw TProtocolException(TProtocolException::SIZE_LIMIT, "Container of " + std::to_string(count) +
                                                                     " elements over the limit of " +
                                                                     std::to_string(_containerLimit));
    }
    // 64-bit: a count near 2^31 times eight bytes must not wrap.
    if (!holds(std::int64_t(count) * elementBytes)) {
        throw TProtocolException(
            TProtocolException::SIZE_LIMIT,
            "Container of " + std::to_string(count) + " elements larger than the bytes left in the message");
    }
}

uint32_t BoundedBinaryProtocol::readMessageBegin_virt(std::string& name, TMessageType& messageType,
                                                      int32_t& seqid) {
    uint32_t result = 0;
    int32_t size = 0;
    result += readI32(size);
    // A versioned header has its top bit set and so reads as a negative number. The upper 16 bits
    // are the version and the lowest byte is the message type: 0x80010001 is version 1 with
    // T_CALL.
    if (size < 0) {
        if ((size & VERSION_MASK) != VERSION_1) {
            throw TProtocolException(TProtocolException::BAD_VERSION, "Not a Thrift message: bad version");
        }
        // The leading :: is needed because the parameter of the same name hides the function.
        messageType = ::messageType(size & 0x000000ff);
        result += readString_virt(name);
        result += readI32(seqid);
        return result;
    }
    // A message without a version header starts with its name's length; anything else (an HTML
    // page, a proxy's text) shows here as a length that the message cannot hold.
    if ((_stringLimit > 0 && size > _stringLimit) || !holds(size)) {
        // The bytes "<!DO" read as the length 1008813135, which ends here unless both the limit
        // and the message allow it.
        throw TProtocolException(TProtocolException::INVALID_DATA, "Not a Thrift message");
    }
    // The length is already consumed and checked, so only the body is read. In this older layout
    // the type follows the name, and it takes a full byte of its own.
    result += readStringBody(name, size);
    int8_t type = 0;
    result += readByte(type);
    messageType = ::messageType(type);
    result += readI32(seqid);
    return result;
}

uint32_t BoundedBinaryProtocol::readFieldBegin_virt(std::string& /*name*/, TType& fieldType,
                                                    int16_t& fieldId) {
    int8_t type = 0;
    uint32_t result = readByte(type);
    fieldType = wireType(type);
    if (fieldType == apache::thrift::protocol::T_STOP) {
        // A stop field has no id on the wire; reading one would eat two bytes of whatever follows
        // the structure.
        fieldId = 0;
        return result;
    }
    return result + readI16(fieldId);
}

uint32_t BoundedBinaryProtocol::readString_virt(std::string& str) {
    int32_t size = 0;
    const uint32_t result = readI32(size);
    // Must stay between the length and the body, because readStringBody() makes room for the size
    // it is given.
    checkString(size);
    return result + readStringBody(str, size);
}

uint32_t BoundedBinaryProtocol::readBinary_virt(std::string& str) { return readString_virt(str); }

uint32_t BoundedBinaryProtocol::readListBegin_virt(TType& elemType, uint32_t& size) {
    int8_t type = 0;
    int32_t count = 0;
    uint32_t result = readByte(type);
    result += readI32(count);
    elemType = wireType(type);
    // Needs the element type resolved first, as the minimum depends on it. The count is known not
    // to be negative afterwards, so the cast to unsigned keeps its value.
    checkContainer(count, minimumBytes(elemType));
    size = uint32_t(count);
    return result;
}

uint32_t BoundedBinaryProtocol::readSetBegin_virt(TType& elemType, uint32_t& size) {
    // Sets and lists have the same header on the wire: element type, then count.
    return readListBegin_virt(elemType, size);
}

uint32_t BoundedBinaryProtocol::readMapBegin_virt(TType& keyType, TType& valType, uint32_t& size) {
    int8_t key = 0;
    int8_t value = 0;
    int32_t count = 0;
    uint32_t result = readByte(key);
    result += readByte(value);
    result += readI32(count);
    keyType = wireType(key);
    valType = wireType(value);
    // Each entry takes at least a key and a value: a map from T_STRING to T_I64 needs 4 + 8 = 12
    // bytes per entry, so 100 entries need 1200.
    checkContainer(count, minimumBytes(keyType) + minimumBytes(valType));
    size = uint32_t(count);
    return result;
}

uint32_t BoundedBinaryProtocol::skip_virt(TType type) {
    // The cast makes the library's skip work on the base class, whose read calls are virtual and
    // therefore land in the overrides above.
    return apache::thrift::protocol::skip(static_cast<apache::thrift::protocol::TProtocol&>(*this), type);
}
