// Shares through the QQ and WeChat libraries, their answers, the tips, and the record of a direct
// share on the share service.
#include "ShareTestSupport.h"

#include "kit/GXTipView.h"
#include "sharing/MenuActionView.h"

#include <QBuffer>
#include <QImage>

namespace {
namespace CAMPUS_TEST_FILE {

using share_testing::ShareFixture;

namespace {

// Makes a picture of one plain colour. PNG keeps that colour exactly and scaling cannot blend it
// with another, so a test can still look for pure red in a thumbnail.
QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The basic share has a title, content and a link but no picture or preview address, so as it
// stands it goes out as text. Tests add imgData or imgUrl when they need a media message.
ShareObj post() {
    ShareObj object;
    object.type = ShareObj::Post;
    object.owner = "p1";
    object.title = "标题";
    object.content = "内容";
    object.shareLink = "http://share/p1";
    object.userId = "10001";
    return object;
}

// Adds a share helper to the common fixture. The block and the delegate write to the same list,
// delegate.heard, which is how a test can compare their order.
class ShareDirectTest : public ShareFixture {
protected:
    // Shares and waits for the block; the block's view of the result ("ok" or the code).
    QString share(int code, const ShareObj& object) {
        // Stays "pending" if the block is never called, which tells an unanswered share from a
        // failed one. Otherwise the result is "ok", a bare code such as "3", or a code and message
        // such as "2:text".
        QString result = "pending";
        manager().shareTo(code, object, [&](const ShareObj& s) {
            result = s.responseErr ? QString::number(*s.responseErr) +
                                         (s.responseMsg.isEmpty() ? "" : ":" + s.responseMsg)
                                   : QStringLiteral("ok");
            delegate.heard << "block";
        });
        // The answer has to arrive during this spin: the block refers to the local result, which
        // is gone once the function returns.
        testing_support::spin();
        return result;
    }
};

TEST(ShareObjTest, MessageIsTheTitleInBracketsThenTheContent) {
    struct Case {
        QString title;
        QString content;
        QString message;
    };
    // The brackets belong to the title: without one they vanish too, and without content they
    // remain on their own.
    const Case cases[] = {{"A", "B", "【A】B"}, {"", "B", "B"}, {"A", "", "【A】"}, {"", "", ""}};
    for (const Case& c : cases) {
        ShareObj object;
        object.title = c.title;
        object.content = c.content;
        EXPECT_EQ(object.getMessage(), c.message);
    }
}

// A QQ share can fail at two points: when the library is asked to send, and when the answer comes
// back. Each row scripts both and checks the code that reaches the block and the delegate.
TEST_F(ShareDirectTest, QQResultsAndAnswers) {
    struct Case {
        const char* name;
        int code;
        int sendResult;
        QString answer;
        QString description;
        QString result;
    };
    // Code 4 goes to QQ and 3 to qzone. Send results 0 and 7 count as sent, and then the answer
    // decides: "0" is success, "-4" is code 1, and "-1" is code 3 without its description. Other
    // send results here fail without an answer: 10000 gives code 2 and 10001 code 3, each with a
    // message, while 42 gives a bare 3.
    const Case cases[] = {
        {"qq sent, answered 0", 4, 0, "0", "", "ok"},
        {"qzone sent (7), answered 0", 3, 7, "0", "", "ok"},
        {"given up", 4, 0, "-4", "the user give up the current operation", "1"},
        {"another answer", 4, 0, "-1", "busy", "3"},
        {"qzone text refused", 3, 10000, "", "", "2:qzone分享不支持text类型分享"},
        {"qzone image refused", 3, 10001, "", "", "3:qzone分享不支持image类型分享"},
        {"another refusal", 4, 42, "", "", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate lives as long as the test, so its list is emptied to leave only this row's
        // entries.
        delegate.heard.clear();
        script().qqSendResult = c.sendResult;
        script().qqAnswerResult = c.answer;
        script().qqAnswerDescription = c.description;
        EXPECT_EQ(share(c.code, post()), c.result);
        // The delegate first, then the block.
        EXPECT_EQ(delegate.heard, (QStringList{QStringLiteral("delegate:share:%1:%2")
                                                   .arg(c.code)
                                                   .arg(c.result == "ok" ? "ok" : c.result.left(1)),
                                               "block"}));
    }
    // The content: a preview address wins over the picture; the picture alone goes as JPEG; with
    // neither a text of the message and the link.
    ShareObj both = post();
    both.imgUrl = "http://fs/1.png";
    both.imgData = png(8, 8);
    script().qqSendResult = 0;
    script().qqAnswerResult = "0";
    share(4, both);
    EXPECT_TRUE(script().lastQQ.news);
    EXPECT_EQ(script().lastQQ.previewImageURL, "http://fs/1.png");
    EXPECT_TRUE(script().lastQQ.previewImageData.isEmpty());
    EXPECT_EQ(script().lastQQ.description, "内容");
    ShareObj picture = post();
    picture.imgData = png(8, 8);
    share(3, picture);
    // These two bytes open every JPEG. The picture was given as PNG, so finding them shows it was
    // encoded again before sending.
    EXPECT_TRUE(script().lastQQ.previewImageData.startsWith("\xff\xd8"));
    share(4, post());
    EXPECT_FALSE(script().lastQQ.news);
    // Title in brackets, content and link are joined with nothing between them.
    EXPECT_EQ(script().lastQQ.text, "【标题】内容http://share/p1");
    const QStringList sends = script().calls.filter("qq.send");
    // Only the last three sends are compared, because the rows of the table above have already
    // logged theirs.
    EXPECT_EQ(sends.mid(sends.size() - 3),
              (QStringList{"qq.send:qq:news", "qq.send:qzone:news", "qq.send:qq:text"}));
}

// WeChat differs from QQ in its codes and in what it sends: a picture makes a media message with a
// thumbnail, and without one the message and link go as text.
TEST_F(ShareDirectTest, WeChatRequestsAndAnswers) {
    struct Case {
        const char* name;
        int code;
        bool picture;
        bool link;
        bool sends;
        int answer;
        QString result;
        QString sent;
    };
    // Code 2 is sent with 0 and code 1 with 1, as the log entries show. Answer -2 becomes code 1
    // and -1 becomes code 3. In the last row the library refuses to send, which gives 3 although
    // the scripted answer is 0.
    const Case cases[] = {
        {"chat text", 2, false, true, true, 0, "ok", "wechat.send:0:text"},
        {"moments media", 1, true, true, true, 0, "ok", "wechat.send:1:media"},
        {"cancelled", 2, false, true, true, -2, "1", "wechat.send:0:text"},
        {"failed", 1, false, true, true, -1, "3", "wechat.send:1:text"},
        {"refused to send", 2, false, false, false, 0, "3", "wechat.send:0:text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script().weChatSends = c.sends;
        script().weChatAnswer = c.answer;
        ShareObj object = post();
        if (c.picture) object.imgData = png(300, 120);
        if (!c.link) object.shareLink.clear();
        EXPECT_EQ(share(c.code, object), c.result);
        EXPECT_EQ(script().calls.last(), c.sent);
        const WeChatMessage& sent = script().lastWeChat;
        if (c.picture) {
            EXPECT_EQ(sent.thumbnail.size(), QSize(100, 100));  // stretched, not kept in proportion
            // Kept in proportion, 300 by 120 would become 100 by 40 and leave this corner empty.
            // Red at (99, 99) shows that the picture fills the whole square.
            EXPECT_EQ(sent.thumbnail.pixelColor(99, 99), QColor(Qt::red));
            EXPECT_EQ(sent.webpageUrl, "http://share/p1");
            EXPECT_EQ(sent.title, "标题");
        } else {
            EXPECT_EQ(sent.text, c.link ? "【标题】内容http://share/p1" : "【标题】内容");
        }
    }
}

// Checks a missing application on both routes, the direct call and the picker. Each gives a tip
// and stops before the library is asked to send.
TEST_F(ShareDirectTest, MissingApplicationsTellAndSendNothing) {
    script().qqInstalled = false;
    script().weChatInstalled = false;
    EXPECT_EQ(share(4, post()), "pending");  // stays pending: no block, no delegate
    EXPECT_TRUE(delegate.heard.isEmpty());
    EXPECT_EQ(takeShareTips(), QStringList{"未安装QQ"});
    // From the picker: the same tip for QQ, WeChat's own for WeChat; nothing is sent.
    std::unique_ptr<MenuActionView> picker(MenuActionView::initWithShareTypes(QList<int>{1, 2, 3, 4}));
    picker->setShareobj(post());
    for (int code : {3, 1}) manager().clickMenuAction(picker.get(), code);
    testing_support::spin();
    EXPECT_EQ(takeShareTips(), (QStringList{"未安装QQ", "未安装微信客户端"}));
    // The filter matches any logged call containing "send", so it covers both the QQ and the
    // WeChat libraries.
    EXPECT_TRUE(script().calls.filter("send").isEmpty());
    EXPECT_TRUE(sharePeer->received().isEmpty());
}

// A share chosen in the picker is reported to the share service once the platform has confirmed
// it. Failed and cancelled ones must leave no record.
TEST_F(ShareDirectTest, DirectSharesAreRecordedAfterSuccessOnly) {
    // Stored as type 3 yet used for codes 3 and 4 alike: the share with code 4 below is recorded
    // with this credential's token and uid.
    manager().setCredentialObj(credential(3, "qq-open"));
    std::unique_ptr<MenuActionView> picker(MenuActionView::initWithShareTypes(QList<int>{1, 2, 3, 4}));
    picker->setShareobj(post());
    struct Case {
        int code;
        int weChatAnswer;
        QString answer;
        QString thirdparty;  // empty: not recorded
    };
    // Each row is the code, the WeChat answer, the QQ answer and the expected thirdparty value.
    // Three of the five succeed: code 4 is recorded as "1", codes 2 and 1 as "4". The failed qzone
    // share and the cancelled moments share are not recorded.
    const Case cases[] = {
        {4, 0, "0", "1"}, {3, 0, "-1", ""}, {2, 0, "0", "4"}, {1, -2, "0", ""}, {1, 0, "0", "4"}};
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        script().weChatAnswer = c.weChatAnswer;
        script().qqAnswerResult = c.answer;
        manager().clickMenuAction(picker.get(), c.code);
        testing_support::spin();
        if (!c.thirdparty.isEmpty()) ++expected;
        // For a row with no record this holds at once, so it cannot catch one that arrives late.
        // The extra spin and the total of 3 after the loop cover that.
        ASSERT_TRUE(testing_support::spinUntil([&] { return sharePeer->received().size() == expected; }));
        if (c.thirdparty.isEmpty()) continue;
        const auto record = sharePeer->received().last();
        EXPECT_EQ(record.operation, "recordShare");
        EXPECT_EQ(record.part("thirdparty"), c.thirdparty);
        // Codes from 3 up are the QQ family and send the user's token and the app key. WeChat has
        // no user token to send, so its user part is an empty object.
        EXPECT_EQ(record.part("userAuthorize"),
                  c.code >= 3 ? R"({"accessToken":"token-qq-open","uid":"qq-open"})" : "{}");
        EXPECT_EQ(record.part("appAuthorize"),
                  c.code >= 3 ? R"({"appKey":"qq-key"})" : R"({"appId":"wx-id"})");
    }
    testing_support::spin();
    EXPECT_EQ(sharePeer->received().size(), 3);
    // A QQ share without a valid credential authorises first.
    manager().deleteThird(3);
    // Scripted under 3, although the login that follows is logged with 4, the code of the share
    // itself. The fourth record shows that the share carried on once authorisation was done.
    script().scriptCredential(3, credential(3, "again"));
    manager().clickMenuAction(picker.get(), 4);
    testing_support::spin();
    EXPECT_EQ(manager().recordedCalls().filter("loginTo:").last(), "loginTo:4");
    EXPECT_TRUE(testing_support::spinUntil([&] { return sharePeer->received().size() == 4; }));
}

TEST_F(ShareDirectTest, CancelTellsTheHandlerAndCallsNoBlock) {
    // Puts the real result hub in place of the fixture's recording delegate, because the hub is
    // what shows the tip checked below.
    ShareManager::registerShareServiceWithDelegate(&ShareHandler::sharedInstance());
    int blocks = 0;
    script().silent = true;
    script().qqSendResult = 0;
    script().qqAnswerResult = "0";
    // A share is under way with QQ when the editor's share is cancelled: the cancel ends neither.
    manager().shareTo(4, post(), [&](const ShareObj& s) {
        ++blocks;
        // The cancel's code 1 must not leak into the QQ share, which ends as a success of its own.
        EXPECT_FALSE(s.responseErr);
    });
    ShareObj object = post();
    manager().cancelShareObject(object);
    // The cancel writes its code into the object passed in, and does so at once, before the main
    // loop has run.
    EXPECT_EQ(object.responseErr, 1);
    EXPECT_EQ(blocks, 0);
    QStringList tips;
    for (pf::View* v : window->subviews())
        if (auto* tip = qobject_cast<GXTipView*>(v)) tips << tip->title();
    EXPECT_EQ(tips, QStringList{"取消分享"});
    // The QQ share's own answer still reaches its block, once.
    testing_support::spin();
    EXPECT_EQ(blocks, 1);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
