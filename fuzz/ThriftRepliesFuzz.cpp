// The clients' reply reading: the first two input bytes choose one recv_ method of a generated client,
// the rest is the reply it reads, through the bounded protocol the call hub uses. A reply is either
// read or refused with a Thrift exception (or a declared service exception); nothing else.
#include "FuzzInput.h"

#include "interfaces/BoundedBinaryProtocol.h"
#include "interfaces/ThriftReplyBuffer.h"

#include "FuzzHeaders.inc"

#include <thrift/TApplicationException.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kLimit = 16 * 1024 * 1024;

using Reader = void (*)(const std::string&);

template <class Client, class Receive>
void receive(const std::string& input, Receive call) {
    auto buffer = std::make_shared<ThriftReplyBuffer>(input);
    auto protocol = std::make_shared<BoundedBinaryProtocol>(buffer, kLimit, kLimit);
    Client client(protocol);
    try {
        call(client);
    } catch (const apache::thrift::TException&) {
        // Refused cleanly.
    } catch (const ThriftDeclaredException&) {
        // A declared service exception, read from the reply.
    }
}

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all = {
#define REPLY(Client, method) \
    [](const std::string& input) { receive<Client>(input, [](Client& c) { (void)c.recv_##method(); }); },
#include "FuzzReplies.inc"
#undef REPLY
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::readWithChosenReader(readers(), data, size);
}
