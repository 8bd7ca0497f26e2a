// Generator shapes beyond the campus modules: nested containers, container and constant defaults,
// enumerations, unions, inherited service methods and a second declared exception.
#include "ThriftTestSupport.h"

#include "interfaces/CodecFixture.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace thrift_test;
using namespace ::apache::thrift::protocol;

namespace {

// Reads a default-constructed object through its getters, with no bytes involved, so a failure
// here points to the initialiser and not to the reading code.
TEST(CodecFixtureTest, DefaultsComeFromListsMapsConstantsAndEnumerations) {
    const FixtureNested nested;
    EXPECT_EQ(nested.names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(nested.counts(), (std::map<std::string, int64_t>{{"x", 1}, {"y", 2}}));
    EXPECT_EQ(nested.limit(), 15);
    // The getter gives a plain int32_t, so the enumerator has to be cast for the comparison.
    EXPECT_EQ(nested.colour(), static_cast<int32_t>(FixtureColour::BLUE));
    EXPECT_EQ(static_cast<int32_t>(FixtureColour::GREEN), 2);
    EXPECT_EQ(nested.greeting(), std::optional<std::string>("hi"));
    EXPECT_DOUBLE_EQ(nested.ratio(), 1.5);
    // A field without a default starts out unset, unlike those above.
    EXPECT_FALSE(nested.byCodeIsSet());
}

// The End calls are left out because they write nothing in the binary protocol; the element counts
// and stop bytes alone mark where things end.
TEST(CodecFixtureTest, ContainersNestedInMapsReadAndWriteBack) {
    const std::string bytes = wire([](TProtocol& p) {
        p.writeStructBegin("Nested");
        p.writeFieldBegin("", T_MAP, 1);
        p.writeMapBegin(T_I32, T_LIST, 2);
        p.writeI32(7);
        p.writeListBegin(T_STRING, 2);
        p.writeString("x");
        p.writeString("y");
        p.writeI32(9);
        // An empty list must come back as key 9 with no elements, not vanish from the map.
        p.writeListBegin(T_STRING, 0);
        p.writeFieldBegin("", T_SET, 2);
        p.writeSetBegin(T_LIST, 1);
        p.writeListBegin(T_I32, 1);
        p.writeI32(3);
        p.writeFieldBegin("", T_LIST, 3);
        p.writeListBegin(T_MAP, 1);
        p.writeMapBegin(T_STRING, T_STRUCT, 1);
        p.writeString("by");
        p.writeFieldBegin("", T_STRING, 1);
        p.writeString("time");
        p.writeFieldStop();
        p.writeFieldBegin("", T_STRUCT, 10);
        p.writeFieldBegin("", T_STRING, 2);
        p.writeString("picked");
        // Closes the structure in field 10; the next stop byte closes the outer one.
        p.writeFieldStop();
        p.writeFieldStop();
    });
    const auto nested = decode<FixtureNested>(bytes);
    // Fatal, because the next line dereferences the value.
    ASSERT_TRUE(nested.byCode());
    EXPECT_EQ(*nested.byCode(), (std::map<int32_t, std::vector<std::string>>{{7, {"x", "y"}}, {9, {}}}));
    EXPECT_EQ(*nested.groups(), (std::set<std::vector<int32_t>>{{3}}));
    ASSERT_EQ(nested.orders()->size(), 1u);
    const auto& order = nested.orders()->front().at("by");
    EXPECT_EQ(order->name(), std::optional<std::string>("time"));
    EXPECT_TRUE(order->ascIsSet());  // an element starts from its defaults
    EXPECT_EQ(nested.choice()->text(), std::optional<std::string>("picked"));
    EXPECT_FALSE(nested.choice()->numberIsSet());

    // Written back and read again, nothing is lost or added.
    const std::string again = encode(nested);
    // The comparison is with the rewritten bytes, not the first ones: fields absent from the input
    // are filled from defaults, such as the order's asc, so the first rewrite is longer than the
    // input.
    EXPECT_EQ(decode<FixtureNested>(again).description(), nested.description());
    EXPECT_EQ(toHex(encode(decode<FixtureNested>(again))), toHex(again));
}

TEST(CodecFixtureTest, InheritedMethodsAndSecondExceptionReachTheClient) {
    MemoryProtocol out;
    MemoryProtocol in(wire([](TProtocol& p) {
        p.writeMessageBegin("echo", T_REPLY, 0);
        p.writeStructBegin("Echo_result");
        // In a result holder id 0 is the return value and the declared exceptions follow from 1,
        // so id 2 selects the second one.
        p.writeFieldBegin("", T_STRUCT, 2);
        p.writeFieldBegin("", T_I32, 1);
        p.writeI32(9);
        p.writeFieldStop();
        p.writeFieldStop();
        p.writeMessageEnd();
    }));
    FixtureOFixtureServiceClient client(in.protocol, out.protocol);
    // A compile-time check that the client can be used as its parent service's type.
    FixtureOBase& base = client;
    (void)base;
    client.send_ping(4);
    // Reads no reply: the only message waiting is the one for echo, and recv_echo() still finds it
    // below.
    client.touch("note");
    try {
        client.recv_echo();
        FAIL() << "no exception";
    } catch (const TypeTZulException& e) {
        EXPECT_EQ(e.code(), 9);
    }
    // Call header, name length 4, the name, sequence id 0, then field 1 as an i32 holding 4 and
    // the stop byte.
    const std::string ping =
        "80 01 00 01 00 00 00 04 " + toHex("ping") + " 00 00 00 00 08 00 01 00 00 00 04 00";
    const std::string touch = "80 01 00 01 00 00 00 05 " + toHex("touch") +
                              " 00 00 00 00 0B 00 01 00 00 00 04 " + toHex("note") + " 00";
    // Both calls lie in one buffer in the order they were sent.
    EXPECT_EQ(toHex(out.bytes()), ping + " " + touch);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
