#pragma once

// What the generated classes' headers need: the keyed archive, the protocol by name only and the
// base of the interfaces' declared exceptions. The Thrift runtime's own headers stay in the
// generated sources (through ThriftCodec.h), so including a generated header does not pull them in.
#include "interfaces/KeyedArchive.h"

#include <exception>
#include <string>
#include <utility>

namespace apache::thrift::protocol {
class TProtocol;
}

// The base of every exception an interface declares: what() gives its message, "unknown" until a
// decoded archive sets a reason.
class ThriftDeclaredException : public std::exception {
public:
    explicit ThriftDeclaredException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

protected:
    std::string message_;
};
