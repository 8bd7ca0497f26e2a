// The bounded protocol over a whole message in memory: lengths that the message can hold read as
// TBinaryProtocol reads them; lengths it cannot hold, or over the limits, fail before anything is
// allocated.
#include "interfaces/BoundedBinaryProtocol.h"
#include "interfaces/ThriftReplyBuffer.h"

#include <gtest/gtest.h>

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TBufferTransports.h>

#include <functional>
#include <memory>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace ::apache::thrift::protocol;
using apache::thrift::transport::TMemoryBuffer;

namespace {

// Builds wire bytes with libthrift's own TBinaryProtocol, often with a length or type that does
// not match what follows, and reads them through a ThriftReplyBuffer and a BoundedBinaryProtocol.
// The first test goes through the direct reads and skips case by case, the second lets libthrift
// read one of its own structures through the protocol, and the third checks the buffer's count of
// bytes left, on which the length checks can rest. A refused read must end in a TProtocolException
// of the expected type.
std::string written(const std::function<void(TProtocol&)>& write) {
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol out(buffer);
    write(out);
    return buffer->getBufferAsString();
}

// Takes an unsigned value so that the cases can write bit patterns such as 0xffffffff, which the
// reader sees as -1.
void writeI32(TProtocol& out, std::uint32_t value) { out.writeI32(std::int32_t(value)); }

// The limits are small so that a message can really carry one element more than allowed. With all
// 1025 bytes of the string present, only the limit can refuse it, not the count of bytes left.
constexpr std::int32_t kStringLimit = 1024;
constexpr std::int32_t kContainerLimit = 512;

TEST(BoundedBinaryProtocolTest, LengthsAreCheckedAgainstTheBytesLeftAndTheLimits) {
    // -1: the read succeeds; otherwise the TProtocolException type expected.
    constexpr int kReads = -1;
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(TProtocol&)> read;
        int failure;
    };
    const auto readString = [](TProtocol& in) {
        std::string s;
        in.readString(s);
    };
    // Only the header is read, never the elements, so a bad count has to be refused here, before a
    // caller could reserve room for it.
    const auto readList = [](TProtocol& in) {
        TType type;
        uint32_t size;
        in.readListBegin(type, size);
    };
    const auto readSet = [](TProtocol& in) {
        TType type;
        uint32_t size;
        in.readSetBegin(type, size);
    };
    const auto readMap = [](TProtocol& in) {
        TType key, value;
        uint32_t size;
        in.readMapBegin(key, value, size);
    };
    const auto readMessage = [](TProtocol& in) {
        std::string name;
        TMessageType type;
        int32_t seqid;
        in.readMessageBegin(name, type, seqid);
    };
    // Skipping takes another path than reading and needs the same checks, even though it stores
    // nothing.
    const auto skipString = [](TProtocol& in) { in.skip(T_STRING); };
    const auto skipList = [](TProtocol& in) { in.skip(T_LIST); };

    const std::string text = written([](TProtocol& out) { out.writeString(std::string(100, 'x')); });
    // The count and the bytes that follow are given separately, so the header can claim more than
    // there is: list(T_I64, 5, 32) announces 5 * 8 = 40 bytes and carries 32.
    const auto list = [](int type, std::uint32_t count, int elementBytes) {
        return written([&](TProtocol& out) {
            out.writeByte(int8_t(type));
            writeI32(out, count);
            // The temporary string lives until the end of this statement, and the memory buffer
            // copies the bytes during the call.
            out.getTransport()->write(
                reinterpret_cast<const uint8_t*>(std::string(elementBytes, '\0').data()),
                uint32_t(elementBytes));
        });
    };
    // An entry needs the sizes of key and value together. For an i32 and an i64 that is 12 bytes,
    // so 24 bytes hold two entries, while three would need 36.
    const auto map = [](int key, int value, std::uint32_t count, int bytes) {
        return written([&](TProtocol& out) {
            out.writeByte(int8_t(key));
            out.writeByte(int8_t(value));
            writeI32(out, count);
            out.getTransport()->write(reinterpret_cast<const uint8_t*>(std::string(bytes, '\0').data()),
                                      uint32_t(bytes));
        });
    };
    // As with the lists, the announced length is independent of the bytes written: 101 announced
    // and 100 present is one too many.
    const auto stringOfLength = [](std::uint32_t length, int bytes) {
        return written([&](TProtocol& out) {
            writeI32(out, length);
            out.getTransport()->write(reinterpret_cast<const uint8_t*>(std::string(bytes, 'y').data()),
                                      uint32_t(bytes));
        });
    };
    // A message without version begins with the length of its name, so the "<!DO" of a page would
    // read as a length of 1008813135. A versioned one begins with 0x8001: 0x80020001 fails on the
    // version, while 0x80010009 passes that and fails on message type 9. Literals with zero bytes
    // inside pass their size, since they would otherwise end at the first zero.
    const Case cases[] = {
        {"a string the message holds", text, readString, kReads},
        {"a string longer than the bytes left", stringOfLength(101, 100), readString,
         TProtocolException::SIZE_LIMIT},
        {"a string over the limit", stringOfLength(kStringLimit + 1, kStringLimit + 1), readString,
         TProtocolException::SIZE_LIMIT},
        {"a negative string length", stringOfLength(0xffffffffu, 4), readString,
         TProtocolException::NEGATIVE_SIZE},
        {"a skipped string is checked too", stringOfLength(1u << 30, 4), skipString,
         TProtocolException::SIZE_LIMIT},
        {"i64 elements the message holds", list(T_I64, 4, 32), readList, kReads},
        {"one i64 element too many", list(T_I64, 5, 32), readList, TProtocolException::SIZE_LIMIT},
        // 2^29 elements of eight bytes wrap to 0 in 32-bit arithmetic.
        {"a count whose byte size wraps 32 bits", list(T_I64, 1u << 29, 8), readList,
         TProtocolException::SIZE_LIMIT},
        {"structures take at least their stop byte", list(T_STRUCT, 16, 16), readList, kReads},
        {"more structures than bytes", list(T_STRUCT, 17, 16), readList, TProtocolException::SIZE_LIMIT},
        {"a count over the limit", list(T_BYTE, kContainerLimit + 1, kContainerLimit + 1), readList,
         TProtocolException::SIZE_LIMIT},
        {"a count of 2^31", list(T_BYTE, 0x80000000u, 8), readList, TProtocolException::NEGATIVE_SIZE},
        {"a set is a list", list(T_I32, 3, 8), readSet, TProtocolException::SIZE_LIMIT},
        {"a skipped list is checked too", list(T_I64, 0x7fffffffu, 8), skipList,
         TProtocolException::SIZE_LIMIT},
        {"map entries the message holds", map(T_I32, T_I64, 2, 24), readMap, kReads},
        {"one map entry too many", map(T_I32, T_I64, 3, 24), readMap, TProtocolException::SIZE_LIMIT},
        {"an HTML page is no message", "<!DOCTYPE html><html></html>", readMessage,
         TProtocolException::INVALID_DATA},
        {"a bad version", written([](TProtocol& out) { writeI32(out, 0x80020001u); }), readMessage,
         TProtocolException::BAD_VERSION},
        {"a versioned message", written([](TProtocol& out) { out.writeMessageBegin("getShop", T_REPLY, 0); }),
         readMessage, kReads},
        {"a message without version", std::string("\0\0\0\x03got\x02\0\0\0\0", 12), readMessage, kReads},
        // Found by fuzzing: type codes that name nothing were held as the protocol's enumerations.
        {"an unknown field type", std::string("\x62\0\x01", 3),
         [](TProtocol& in) {
             // The type byte 0x62 must be refused before it is handed out as a TType; the id after
             // it is well formed, so nothing else can cause the failure.
             std::string name;
             TType type;
             int16_t id;
             in.readFieldBegin(name, type, id);
         },
         TProtocolException::INVALID_DATA},
        {"an unknown element type", list(0x7f, 1, 8), readList, TProtocolException::INVALID_DATA},
        {"an unknown map value type", map(T_I32, 0x62, 1, 8), readMap, TProtocolException::INVALID_DATA},
        {"an unknown message type", written([](TProtocol& out) { writeI32(out, 0x80010009u); }), readMessage,
         TProtocolException::INVALID_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh buffer and protocol, so the bytes one read consumed cannot affect
        // the next.
        auto buffer = std::make_shared<ThriftReplyBuffer>(c.bytes);
        BoundedBinaryProtocol in(buffer, kStringLimit, kContainerLimit);
        if (c.failure == kReads) {
            // Only the absence of an exception is checked here, not the values read.
            EXPECT_NO_THROW(c.read(in));
        } else {
            try {
                c.read(in);
                // ADD_FAILURE records the failure without throwing, so the loop goes on with the
                // remaining cases.
                ADD_FAILURE() << "read without failing";
            } catch (const TProtocolException& e) {
                // Other exceptions, such as a transport error or a failed allocation, are not
                // caught here and fail the test, which is intended: the refusal must come from the
                // protocol's checks.
                EXPECT_EQ(e.getType(), c.failure) << e.what();
            }
        }
    }
}

// Found by fuzzing: an exception reply's structure is read by libthrift, which skips what it does
// not know through the protocol's own skip; that skip must check like every other read.
TEST(BoundedBinaryProtocolTest, LibthriftsOwnStructuresSkipThroughTheChecks) {
    // Field 9 is not one that TApplicationException knows (it has 1 and 2), so its reader skips
    // the field and everything inner writes lands in that skip. No stop bytes follow, because the
    // read has to fail before it would reach them.
    const auto exceptionWith = [](const std::function<void(TProtocol&)>& inner) {
        return written([&](TProtocol& out) {
            out.writeStructBegin("TApplicationException");
            out.writeFieldBegin("unknown", T_STRUCT, 9);
            inner(out);
        });
    };
    // Each case puts its bad value one level down, inside the skipped structure, so the checks
    // must also hold while skip works through nested fields.
    const struct {
        const char* name;
        std::string bytes;
        int failure;
    } cases[] = {
        {"an unknown type code inside a skipped structure",
         exceptionWith([](TProtocol& out) { out.writeByte(0x27); }), TProtocolException::INVALID_DATA},
        {"a string longer than the message inside a skipped structure", exceptionWith([](TProtocol& out) {
             out.writeFieldBegin("text", T_STRING, 1);
             writeI32(out, 1000000);
         }),
         TProtocolException::SIZE_LIMIT},
        {"a list count that wraps inside a skipped structure", exceptionWith([](TProtocol& out) {
             out.writeFieldBegin("list", T_LIST, 1);
             out.writeByte(T_I64);
             writeI32(out, 1u << 29);
         }),
         TProtocolException::SIZE_LIMIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto buffer = std::make_shared<ThriftReplyBuffer>(c.bytes);
        BoundedBinaryProtocol in(buffer, kStringLimit, kContainerLimit);
        apache::thrift::TApplicationException exception;
        try {
            // libthrift runs this read and calls skip on the protocol it is given, so the bounded
            // version must be the one reached through the base class.
            exception.read(&in);
            ADD_FAILURE() << "read without failing";
        } catch (const TProtocolException& e) {
            EXPECT_EQ(e.getType(), c.failure) << e.what();
        }
    }
}

// Follows six bytes to their end. After four are handed out, two may still be asked for but not
// three; a check against the original size would accept three. A read of four then gives the two
// left, and a read at the end gives 0 and does not throw.
TEST(BoundedBinaryProtocolTest, AReplyBufferCountsWhatItHandsOutAndRefusesWriting) {
    using apache::thrift::transport::TTransportException;
    ThriftReplyBuffer buffer(std::string("abcdef"));
    EXPECT_NO_THROW(buffer.checkReadBytesAvailable(6));
    EXPECT_THROW(buffer.checkReadBytesAvailable(7), TTransportException);
    uint8_t out[4];
    EXPECT_EQ(buffer.read(out, 4), 4u);
    EXPECT_NO_THROW(buffer.checkReadBytesAvailable(2));
    EXPECT_THROW(buffer.checkReadBytesAvailable(3), TTransportException);
    EXPECT_EQ(buffer.read(out, 4), 2u);
    EXPECT_EQ(buffer.read(out, 4), 0u);
    EXPECT_EQ(buffer.available(), 0u);
    EXPECT_THROW(buffer.write(out, 1), TTransportException);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
