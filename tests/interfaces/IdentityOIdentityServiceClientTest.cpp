// The generated service clients over in-memory transports: the bytes of a call, and how a reply
// becomes a result, a declared exception or an application exception.
#include "ThriftTestSupport.h"

#include "interfaces/identity/IdentityService.h"
#include "interfaces/identity/Score.h"

#include <thrift/TApplicationException.h>

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace thrift_test;
using namespace ::apache::thrift::protocol;
using ::apache::thrift::TApplicationException;

namespace {

// A client whose calls go to one memory buffer and whose replies come from another.
class IdentityOIdentityServiceClientTest : public ::testing::Test {
protected:
    // Call this before client(): the input buffer is replaced, and a client made earlier was given
    // the protocol of the old one.
    void reply(const std::function<void(TProtocol&)>& write) { replyBytes(wire(write)); }
    void replyBytes(const std::string& bytes) { _in = std::make_unique<MemoryProtocol>(bytes); }
    // A REPLY message whose result holder carries the fields that body writes.
    void replyWith(const std::function<void(TProtocol&)>& body, const std::string& name = "login",
                   int32_t seqid = 0) {
        // The holder is named Login_result for every method, which does no harm because the binary
        // protocol does not send structure names.
        reply([&](TProtocol& p) {
            p.writeMessageBegin(name, T_REPLY, seqid);
            p.writeStructBegin("Login_result");
            body(p);
            // Ends the holder itself, so a body writes stop bytes only for the structures nested
            // in it.
            p.writeFieldStop();
            p.writeStructEnd();
            p.writeMessageEnd();
        });
    }
    // Clients are cheap and short-lived here; the state that lasts between two of them is in the
    // fixture's buffers.
    IdentityOIdentityServiceClient client() {
        return IdentityOIdentityServiceClient(_in->protocol, _out.protocol);
    }
    // Everything written since the fixture was set up or _out was last replaced, not just the
    // latest call.
    std::string sent() const { return toHex(_out.bytes()); }

    MemoryProtocol _out;
    // Starts as an empty buffer so that tests which only send can still build a client.
    std::unique_ptr<MemoryProtocol> _in = std::make_unique<MemoryProtocol>();
};

// The sum is 19 bytes of header with the seven-letter name, 3 for the argument's field header,
// seven booleans of 4 bytes and two stop bytes: 19 + 3 + 28 + 2 = 52.
TEST_F(IdentityOIdentityServiceClientTest, GetUserCallIsFiftyTwoBytes) {
    client().send_getUser(std::make_shared<IdentityTUserDataOptions>());
    std::string expected = "80 01 00 01 00 00 00 07 67 65 74 55 73 65 72 00 00 00 00 0C 00 01";
    // Each turn adds type 02, the id and a false value; the id is built from a single digit, so
    // this works up to 9.
    for (int n = 1; n <= 7; ++n) expected += " 02 00 0" + std::to_string(n) + " 00";
    expected += " 00 00";
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(_out.bytes().size(), 52u);
}

// A null object or text has no field at all, whereas an empty text is sent with length 0 and a
// zero number with all its bytes. The value 2592000000 does not fit a signed 32-bit integer, so it
// also shows that the full i64 is written.
TEST_F(IdentityOIdentityServiceClientTest, CallsLeaveOutNullObjectsButAlwaysSendNumbers) {
    struct Case {
        const char* name;
        std::function<void(IdentityOIdentityServiceClient&)> call;
        std::string expectedArgs;  // after the message header
    };
    const Case cases[] = {
        {"login with a null credential", [](auto& c) { c.send_login(nullptr, 2592000000LL); },
         "0A 00 02 00 00 00 00 9A 7E C8 00 00"},
        {"isNickNameExists with uid 0 and a null name",
         [](auto& c) { c.send_isNickNameExists(0, std::nullopt); }, "0A 00 01 00 00 00 00 00 00 00 00 00"},
        {"sendCredentialVerifyCode", [](auto& c) { c.send_sendCredentialVerifyCode(nullptr, 60); },
         "08 00 02 00 00 00 3C 00"},
        {"updateAccountPassword with an empty text",
         [](auto& c) { c.send_updateAccountPassword("", std::nullopt); }, "0B 00 01 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        // Each case needs an empty buffer, since the offsets below count from its start, and the
        // client must be made after the replacement.
        _out = MemoryProtocol();
        auto cl = client();
        c.call(cl);
        const std::string bytes = _out.bytes();
        // Twelve bytes are the header with an empty name; the check guards the index and the
        // substr that follow.
        ASSERT_GE(bytes.size(), 12u) << c.name;
        // The last byte of the big-endian name length, enough for names of up to 255 characters.
        const uint32_t nameLength = static_cast<uint8_t>(bytes[7]);
        // Skips version and type, name length, name and sequence id: 17 bytes for login.
        EXPECT_EQ(toHex(bytes.substr(4 + 4 + nameLength + 4)), c.expectedArgs) << c.name;
        EXPECT_EQ(toHex(bytes.substr(0, 4)), "80 01 00 01") << c.name;
    }
}

TEST_F(IdentityOIdentityServiceClientTest, OnewayCallIsSentAsCallAndReadsNothing) {
    replyBytes("");  // reading anything would fail
    client().hitSession();
    // The fourth byte is 01, a call, and not 04, the protocol's own oneway type.
    EXPECT_EQ(sent(), "80 01 00 01 00 00 00 0A " + toHex("hitSession") + " 00 00 00 00 00");
    EXPECT_EQ(_out.bytes().size(), 23u);
}

// A reply is accepted by its message type and the fields of its holder; field 0 is the return
// value.
TEST_F(IdentityOIdentityServiceClientTest, ReplyBecomesResultWhateverItsNameAndSequenceId) {
    replyWith(
        [](TProtocol& p) {
            p.writeFieldBegin("", T_STRING, 0);
            p.writeString("token");
        },
        "somethingElse", 77);
    EXPECT_EQ(client().recv_login(), "token");

    replyWith([](TProtocol& p) {
        p.writeFieldBegin("", T_STRING, 0);
        p.writeString("wins");
        p.writeFieldBegin("", T_STRUCT, 1);
        p.writeFieldStop();
    });
    EXPECT_EQ(client().recv_login(), "wins");  // success beats the exception

    // A returned zero is still a result, because the presence of field 0 decides and not its
    // value.
    replyWith([](TProtocol& p) {
        p.writeFieldBegin("", T_I32, 0);
        p.writeI32(0);
    });
    EXPECT_EQ(client().recv_validateSession(), 0);

    replyWith([](TProtocol& p) {
        p.writeFieldBegin("", T_MAP, 0);
        p.writeMapBegin(T_STRING, T_STRUCT, 0);  // key type on the wire is not compared
    });
    EXPECT_TRUE(client().recv_listCredentials().empty());
}

TEST_F(IdentityOIdentityServiceClientTest, ExceptionReplyRaisesTheServersApplicationException) {
    // Uses reply() rather than replyWith(), since this message type carries the exception
    // structure directly, without a result holder.
    reply([](TProtocol& p) {
        p.writeMessageBegin("login", T_EXCEPTION, 0);
        TApplicationException(TApplicationException::INTERNAL_ERROR, "server broke").write(&p);
        p.writeMessageEnd();
    });
    try {
        client().recv_login();
        FAIL() << "no exception";
    } catch (const TApplicationException& e) {
        EXPECT_EQ(e.getType(), TApplicationException::INTERNAL_ERROR);
        EXPECT_STREQ(e.what(), "server broke");
    }
}

TEST_F(IdentityOIdentityServiceClientTest, EmptyHolderIsMissingResultOnlyForMethodsWithAResult) {
    struct Case {
        const char* method;
        std::function<void(IdentityOIdentityServiceClient&)> recv;
    };
    const Case cases[] = {
        {"login", [](auto& c) { c.recv_login(); }},
        {"getSimpleUser", [](auto& c) { c.recv_getSimpleUser(); }},
        {"isNickNameExists", [](auto& c) { c.recv_isNickNameExists(); }},
    };
    for (const auto& c : cases) {
        // A reply is used up by reading it, so every case gets a new one.
        replyWith([](TProtocol&) {});
        try {
            auto cl = client();
            c.recv(cl);
            // Records the failure and goes on to the next method, where FAIL would leave the test.
            ADD_FAILURE() << c.method << ": no exception";
        } catch (const TApplicationException& e) {
            EXPECT_EQ(e.getType(), TApplicationException::MISSING_RESULT) << c.method;
            // The reply's header says login in every case, so the method name in this text comes
            // from the client.
            EXPECT_EQ(std::string(e.what()), std::string(c.method) + " failed: unknown result");
        }
    }
    // A method without a return value has nothing to miss, so the same empty holder is a success.
    replyWith([](TProtocol&) {});
    EXPECT_NO_THROW(client().recv_logSessionTerminal());
}

TEST_F(IdentityOIdentityServiceClientTest, DeclaredExceptionArrivesWithCodeAndMessage) {
    // Both kinds of method must look at field 1, including the one that returns nothing and could
    // be taken for finished.
    for (bool withResult : {true, false}) {
        replyWith([](TProtocol& p) {
            p.writeFieldBegin("", T_STRUCT, 1);
            p.writeFieldBegin("", T_I32, 1);
            p.writeI32(205);
            p.writeFieldBegin("", T_STRING, 2);
            p.writeString("session expired");
            p.writeFieldStop();
        });
        try {
            auto cl = client();
            if (withResult)
                cl.recv_login();
            else
                cl.recv_logSessionTerminal();
            ADD_FAILURE() << "no exception";
        } catch (const TypeTZulException& e) {
            EXPECT_EQ(e.code(), 205);
            EXPECT_EQ(e.msg(), std::optional<std::string>("session expired"));
            // The reply holds only a code and a message, so this text is supplied by the client's
            // exception class.
            EXPECT_EQ(e.reason(), "unknown");
        }
    }
}

TEST_F(IdentityOIdentityServiceClientTest, BlockingCallSendsThenReceivesOverOneProtocolPair) {
    // The reply has to be in place before the call, because listNewScores() sends and then reads
    // at once on the same thread.
    replyWith([](TProtocol& p) {
        p.writeFieldBegin("", T_STRUCT, 0);
        p.writeFieldBegin("", T_STRING, 1);
        p.writeString("Good");
        p.writeFieldStop();
    });
    ScoreOScoreServiceClient scores(_in->protocol, _out.protocol);
    const auto result = scores.listNewScores();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->comment(), std::optional<std::string>("Good"));
    // Without arguments the body is a single stop byte after the sequence id; 0D is the 13 letters
    // of the name.
    EXPECT_EQ(sent(), "80 01 00 01 00 00 00 0D " + toHex("listNewScores") + " 00 00 00 00 00");
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
