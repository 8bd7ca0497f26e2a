// Every generated structure's reader: the first two input bytes choose the structure, the rest is what
// it reads, through the bounded protocol the call hub uses. A structure that was read writes
// bytes that read again, and its archive form decodes.
#include "FuzzInput.h"

#include "interfaces/BoundedBinaryProtocol.h"
#include "interfaces/KeyedArchive.h"
#include "interfaces/ThriftReplyBuffer.h"

#include "FuzzHeaders.inc"

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TTransportException.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The limits the hub uses for a reply of this size: no more than the input holds.
constexpr int32_t kLimit = 16 * 1024 * 1024;

template <class T>
void readStructure(const std::string& input) {
    auto buffer = std::make_shared<ThriftReplyBuffer>(input);
    BoundedBinaryProtocol in(buffer, kLimit, kLimit);
    T value;
    try {
        value.read(&in);
    } catch (const apache::thrift::TException&) {
        return;  // refused cleanly
    }
    (void)value.description();

    auto out = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    BoundedBinaryProtocol writer(out, kLimit, kLimit);
    value.write(&writer);
    const std::string written = out->getBufferAsString();
    try {
        T again;
        auto reread = std::make_shared<ThriftReplyBuffer>(written);
        BoundedBinaryProtocol rereader(reread, kLimit, kLimit);
        again.read(&rereader);
    } catch (const apache::thrift::TException& e) {
        fuzz::fail("a structure's own bytes read again");
    }

    KeyedArchive archive;
    value.encodeWithCoder(archive);
    const auto decoded = KeyedArchive::fromByteArray(archive.toByteArray());
    fuzz::check(decoded.has_value(), "a structure's archive decodes");
    (void)T::initWithCoder(*decoded);
}

using Reader = void (*)(const std::string&);

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all = {
#define STRUCTURE(Class) &readStructure<Class>,
#include "FuzzStructures.inc"
#undef STRUCTURE
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::readWithChosenReader(readers(), data, size);
}
