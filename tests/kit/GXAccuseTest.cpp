// Reports against a local HTTP server: the fields sent and the toast of each answer.
#include "kit/NoticesTestSupport.h"

#include "kit/GXAccuse.h"

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// The one path both tests use, so the reply set up, the request count and the recorded request
// refer to the same endpoint.
const QString kPath = "/sid/accuseService/vid/postAccuse";

class GXAccuseTest : public NoticesTest {};

// A case passes only if its steps run in order: register the answer, send, see the request arrive,
// let the queue drain, then compare toasts. The refused case also carries "1" yet expects the
// retry text, so the refusal has to win over the payload.
TEST_F(GXAccuseTest, SendsTheReportAndToastsTheAnswer) {
    const QString done = QString::fromUtf8("举报成功，我们将对该信息进行核实后予以处理。");
    const QString again = QString::fromUtf8("我们已收到您的举报，正在处理中。感谢支持！");
    const QString retry = QString::fromUtf8("您的举报未能提交，请重试。");
    const QString network = QString::fromUtf8("网络异常, 请稍后再试");
    struct Case {
        const char* name;
        qint32 type;
        qint32 obj;
        Reply reply;
        QString toast;  // empty: none
    };
    const Case cases[] = {
        {"post reported", 2, GXAccuse::Post, Reply::ok("1"), done},
        {"comment already reported", 1, GXAccuse::Comment, Reply::ok("2"), again},
        {"circle, other answer", 3, GXAccuse::Circle, Reply::ok("3"), QString()},
        {"user, refused", 4, GXAccuse::User, Reply::envelope(0, 1, "no", "1"), retry},
        {"no envelope", 1, GXAccuse::Post, Reply::raw("oops", "text/plain"), retry},
        {"network failure", 1, GXAccuse::Post, Reply::dropped(), network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.advance(5000);  // earlier toasts go away
        flush();
        // Without this the previous case's request would satisfy the wait below at once, and its
        // fields would be compared instead.
        server.clearRecord();
        server.reply("POST", kPath, c.reply);
        GXAccuse::accuseWithType(c.type, c.obj, "obj-77");
        // Qt resends a request once when a reused connection closes under it.
        ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount(kPath) >= 1; }));
        const auto request = server.requests(kPath).first();
        // The call takes the type first, but the object kind travels as "item": the first case
        // sends item = Post and type = 2.
        EXPECT_EQ(request.formFields, (peers::FieldList{{"item", QString::number(c.obj)},
                                                        {"type", QString::number(c.type)},
                                                        {"id", "obj-77"}}));
        // Arrival at the server does not mean the answer was handled. Comparing toasts too early
        // would let the case that expects none pass for the wrong reason.
        ASSERT_TRUE(testing_support::spinUntil(
            [] { return GXHTTPQueue::shared().runningCount() + GXHTTPQueue::shared().waitingCount() == 0; }));
        EXPECT_EQ(toasts(), c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
    }
}

// Qt tells a null string from an empty one, so both are tried. The count is read straight after
// the calls, before a queued request could finish unnoticed.
TEST_F(GXAccuseTest, AnEmptyIdSendsNothing) {
    server.reply("POST", kPath, Reply::ok("1"));
    GXAccuse::accuseWithType(1, GXAccuse::Post, QString());
    GXAccuse::accuseWithType(1, GXAccuse::Post, "");
    EXPECT_EQ(GXHTTPQueue::shared().runningCount() + GXHTTPQueue::shared().waitingCount(), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
