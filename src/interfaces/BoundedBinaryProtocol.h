#pragma once

#include <thrift/protocol/TBinaryProtocol.h>

#include <cstdint>
#include <memory>
#include <string>

// The binary protocol for messages that come from outside (replies of the Thrift services, any
// input of the parsers). Before anything is allocated, every string, binary and container length
// read from the wire is checked against a fixed limit and against the bytes the transport still
// holds, so a hostile or broken length ("<!DO" of an HTML page read as a size) fails with a
// TProtocolException instead of reserving gigabytes. The transport must keep its remaining message
// size exact (TTransport::checkReadBytesAvailable): ThriftReplyBuffer does, and so does the call
// hub's HTTP transport once a reply is read; TMemoryBuffer does not.
//
// Type codes and message types that name nothing are refused as INVALID_DATA. Otherwise it reads
// like TBinaryProtocol with lenient reading (messages with or without a version header) and writes
// strictly.
class BoundedBinaryProtocol final : public apache::thrift::protocol::TBinaryProtocol {
public:
    // stringLimit and containerLimit > 0: the largest string (bytes) and container (elements) read.
    BoundedBinaryProtocol(std::shared_ptr<apache::thrift::transport::TTransport> transport,
                          std::int32_t stringLimit, std::int32_t containerLimit);

    // The type of a type code read from the wire; a code that names no type is refused
    // (INVALID_DATA) before it is ever held as a TType.
    static apache::thrift::protocol::TType wireType(int8_t code);
    // The smallest number of bytes one value of the wire type takes (an unknown type counts 1).
    static std::int64_t minimumBytes(apache::thrift::protocol::TType type);

    uint32_t readMessageBegin_virt(std::string& name, apache::thrift::protocol::TMessageType& messageType,
                                   int32_t& seqid) override;
    uint32_t readFieldBegin_virt(std::string& name, apache::thrift::protocol::TType& fieldType,
                                 int16_t& fieldId) override;
    uint32_t readString_virt(std::string& str) override;
    uint32_t readBinary_virt(std::string& str) override;
    uint32_t readListBegin_virt(apache::thrift::protocol::TType& elemType, uint32_t& size) override;
    uint32_t readSetBegin_virt(apache::thrift::protocol::TType& elemType, uint32_t& size) override;
    // Skipping goes through the checked readers above (the inherited skip reads with the unchecked
    // ones; libthrift's own structures, such as TApplicationException, skip with it).
    uint32_t skip_virt(apache::thrift::protocol::TType type) override;
    uint32_t readMapBegin_virt(apache::thrift::protocol::TType& keyType,
                               apache::thrift::protocol::TType& valType, uint32_t& size) override;

private:
    // Throws unless `size` string bytes (or elements of `elementBytes` each) fit what is left.
    void checkString(std::int32_t size) const;
    void checkContainer(std::int32_t count, std::int64_t elementBytes) const;
    // Whether the transport still holds that many bytes of the message.
    bool holds(std::int64_t bytes) const;

    std::int32_t _stringLimit;
    std::int32_t _containerLimit;
};
