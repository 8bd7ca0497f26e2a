/*
 * Tests a web page screen that gets its content from a profile, a department or an address, and an
 * academic login made of two calls. The page tests answer the profile service with hand-written
 * Thrift messages, while the login test runs a generated processor over a small identity service
 * that records what it receives. Both check the visible result as well as the calls the server
 * saw, so a needless or missing request fails too.
 */
#include "CampusFixture.h"
#include "campus/CampusService.h"
#include "campus/OverviewWebController.h"
#include "interfaces/identity/Identity.h"
#include "interfaces/identity/Profiles.h"
#include "interfaces/identity/Standard.h"
#include "kit/GXNavigationBar.h"
#include "platform/Label.h"
#include "platform/WebView.h"

#include "OIdentityService.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_testing;

namespace {

// A reply of the profile service: field 0 of the result is `value`, written by `writeValue`.
QByteArray profileReply(const std::string& method, std::int32_t seqid,
                        const std::function<void(apache::thrift::protocol::TProtocol&)>& writeValue) {
    using namespace apache::thrift::protocol;
    // The message is written to memory and returned as bytes, which the handler gives back as the
    // body of its answer.
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    TBinaryProtocol out(buffer);
    // The caller's sequence number is echoed so that the reply matches its call.
    out.writeMessageBegin(method, T_REPLY, seqid);
    out.writeStructBegin("result");
    // writeValue writes one whole field, from its begin to its end, but not the stop that closes
    // the result struct; that follows here.
    writeValue(out);
    out.writeFieldStop();
    out.writeStructEnd();
    out.writeMessageEnd();
    return QByteArray::fromStdString(buffer->getBufferAsString());
}

// The identity service of the academic login.
class AcademicIdentity final : public ::Identity::OIdentityServiceNull {
public:
    void login(std::string& token, const ::Identity::TCredential& credential, const int64_t ttl) override {
        std::lock_guard lock(mutex);
        // Recorded before the refusal, so the test can check the credential in both rounds.
        lastCredential = credential;
        lastTtl = ttl;
        if (refuse) {
            ::Type::TZulException error;
            error.__set_code(401);
            error.__set_msg("账号或密码错误");
            // Thrown out of the handler, the exception travels back as the login's result, and its
            // text is what the caller's failure must show.
            throw error;
        }
        // The token is an out parameter; the test looks for this value in the session cookie of
        // the next call.
        token = "academic-session";
    }
    void getSimpleUser(::Identity::OUser& result) override {
        result.__set_id(42);
        result.__set_nickname("小明");
    }
    std::mutex mutex;
    bool refuse = false;
    ::Identity::TCredential lastCredential;
    int64_t lastTtl = 0;
};

class CampusPageTest : public CampusFixture {
protected:
    void SetUp() override {
        CampusFixture::SetUp();
        // Set after the base SetUp, which has started the server. The header gives the method and
        // sequence number that the reply must repeat.
        server.setHandler("oProfileService", [](const QByteArray& message, const HttpTestServer::Request&) {
            ThriftTestServer::Call call;
            ThriftTestServer::readMessageHeader(message, call);
            using namespace apache::thrift::protocol;
            // This method returns a plain string, so field 0 is the string itself; getProfiles
            // returns a struct with the text inside it.
            if (call.method == "getDepartmentInfo") {
                return profileReply(call.method, call.seqid, [](TProtocol& out) {
                    out.writeFieldBegin("success", T_STRING, 0);
                    out.writeString("<p>软件学院</p>");
                    out.writeFieldEnd();
                });
            }
            // Any other method is answered as a profile. Capturing call by reference holds because
            // profileReply runs the lambda before it returns.
            return profileReply(call.method, call.seqid, [&](TProtocol& out) {
                out.writeFieldBegin("success", T_STRUCT, 0);
                out.writeStructBegin("TProfiles");
                // The text is field 2 of the struct. For type 2 the arguments contain a byte of
                // value 2 and the reply has a text; for type 5 the test expects the empty one.
                out.writeFieldBegin("content", T_STRING, 2);
                // Type 2 has a text, any other an empty one.
                out.writeString(call.arguments.contains(char(2)) ? "<p>校园简介</p>" : "");
                out.writeFieldEnd();
                // Ends the inner struct; the stop of the outer result is written by profileReply.
                out.writeFieldStop();
                out.writeStructEnd();
                out.writeFieldEnd();
            });
        });
    }
    // Opens a page on top of the stack and returns it once loaded. The set callback runs before
    // the push, so the page knows its source by the time its view is created.
    OverviewWebController* open(const std::function<void(OverviewWebController&)>& set) {
        auto* page = new OverviewWebController();
        set(*page);
        nav->pushViewController(page, false);
        page->view();
        settle();
        // settle() watches requests and background work, not the web view's own loading, so that
        // is waited for separately.
        spinUntil([&] { return !page->webview()->isLoading(); });
        flush();
        return page;
    }
};

TEST_F(CampusPageTest, TheProfileTheDepartmentOrTheAddressFillsThePage) {
    auto* page = open([&](OverviewWebController& p) { p.setProfileType(2); });
    EXPECT_EQ(page->webview()->plainText().trimmed(), "校园简介");
    // Exactly one call: showing the page must not ask for the profile twice.
    EXPECT_EQ(server.calls("oProfileService", "getProfiles").size(), 1);
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(GXActivity::counter(), 0);

    // An empty text still shows the (empty) page and says there is nothing.
    page = open([&](OverviewWebController& p) { p.setProfileType(5); });
    EXPECT_TRUE(page->webview()->plainText().trimmed().isEmpty());
    // The list is compared whole, so a second toast would fail as well.
    EXPECT_EQ(toasts(), QStringList{"暂无数据"});

    // A department only when there is no profile.
    page = open([&](OverviewWebController& p) { p.setDepartmentId(77); });
    EXPECT_EQ(page->webview()->plainText().trimmed(), "软件学院");
    EXPECT_EQ(server.calls("oProfileService", "getDepartmentInfo").size(), 1);

    // An address: the page's own title when the opener gives none; a link opens a page on top.
    server.http().reply("GET", "/overview.html",
                        Reply::raw("<html><head><title>招生简章</title></head><body>"
                                   "<a href=\"/second.html\">更多</a></body></html>",
                                   "text/html; charset=utf-8"));
    page = open([&](OverviewWebController& p) { p.setUrl(server.baseUrl() + "/overview.html"); });
    EXPECT_EQ(page->navbar()->titleLabel()->text(), "招生简章");
    // Earlier pages stay on the stack, so the depth is measured here and compared relatively
    // instead of with a fixed number.
    const int depth = int(nav->viewControllers().size());
    page->webview()->followLinkForTesting(QUrl(server.baseUrl() + "/second.html"));
    flush();
    ASSERT_EQ(int(nav->viewControllers().size()), depth + 1);
    auto* next = qobject_cast<OverviewWebController*>(nav->topViewController());
    // next is dereferenced below, so a controller of another class has to end the test here.
    ASSERT_TRUE(next);
    EXPECT_EQ(next->url(), server.baseUrl() + "/second.html");
    // The first page keeps its address: the link was handed to a new page and not followed in
    // place.
    EXPECT_EQ(page->webview()->url(), QUrl(server.baseUrl() + "/overview.html"));

    // A page that does not load says so.
    server.http().reply("GET", "/gone.html", Reply::dropped());
    // Drops the toasts left by the steps above, so the next comparison sees only those of the
    // failing page.
    toasts();
    open([&](OverviewWebController& p) { p.setUrl(server.baseUrl() + "/gone.html"); });
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    // A failed load must also take back its progress indicator, or the counter would stay above
    // zero.
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(CampusPageTest, TheAcademicLoginSendsTheCredentialThenAsksForTheUserWithItsSession) {
    auto identity = std::make_shared<AcademicIdentity>();
    // The processor decodes the calls and passes them to identity, which the test keeps a share of
    // to switch the refusal and read the recorded values.
    server.setProcessor("oIdentityService",
                        std::make_shared<::Identity::OIdentityServiceProcessor>(identity));
    const QUrl url(server.serviceUrl("oIdentityService"));
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "accepted");
        identity->refuse = refuse;
        // Forgets the accepted round's calls; otherwise the refused round would count two logins
        // and find a user request that it did not make.
        server.clearRecord();
        // Empty until the callback runs, which keeps "no answer yet" apart from an answer without
        // a user.
        std::optional<std::pair<std::shared_ptr<IdentityOUser>, ServiceFailure>> answer;
        CampusService::academicLogin(root, url, "213120012", "p&ss=1",
                                     [&](std::shared_ptr<IdentityOUser> user, const ServiceFailure& failure) {
                                         answer.emplace(user, failure);
                                     });
        ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(identity->lastCredential.type, CampusService::kAcademicCredentialType);
        EXPECT_EQ(identity->lastCredential.name, "213120012");
        // The ampersand and equals sign would show any escaping or splitting of the password on
        // its way.
        EXPECT_EQ(identity->lastCredential.value, "p&ss=1");
        EXPECT_EQ(identity->lastTtl, CampusService::kAcademicLoginTtlMs);
        const auto login = server.calls("oIdentityService", "login");
        ASSERT_EQ(login.size(), 1);
        EXPECT_TRUE(login.first().header("Cookie").contains("ZUL_AT="));
        // No session exists before the login, so its cookie must be absent, while ZUL_AT is sent
        // from the first call on.
        EXPECT_FALSE(login.first().header("Cookie").contains("ZUL_ST="));
        const auto user = server.calls("oIdentityService", "getSimpleUser");
        if (refuse) {
            // A ServiceFailure is true when the call failed.
            EXPECT_TRUE(answer->second);
            EXPECT_EQ(answer->second.message(), "账号或密码错误");
            // A refusal ends the chain: the user is not asked for without a session.
            EXPECT_TRUE(user.isEmpty());
        } else {
            ASSERT_FALSE(answer->second);
            ASSERT_TRUE(answer->first);
            EXPECT_EQ(answer->first->nickname().value_or(""), "小明");
            ASSERT_EQ(user.size(), 1);
            // The token returned by login has become the session cookie of the second call.
            EXPECT_TRUE(user.first().header("Cookie").contains("ZUL_ST=academic-session"));
            EXPECT_TRUE(user.first().header("Cookie").contains("ZUL_AT="));
        }
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
