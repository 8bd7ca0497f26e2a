// The share service: what Sina Weibo and Renren shares and share records carry to the peer, how its
// answers read, and the records themselves.
#include "ShareTestSupport.h"

#include "interfaces/KeyedArchive.h"
#include "sharing/ShareRecords.h"
#include "sharing/SharingService.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

using share_testing::ShareFixture;

namespace {

// Text that does not parse, or is not an object, yields an empty object, so a comparison with
// expected members fails instead of crashing.
QJsonObject json(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// Every line the application logs while installed, the peers' own lines left out.
QMutex logLock;
// Points at a list owned by the running test and is read and written under logLock. Null means
// lines are discarded; it must be null again before that list goes out of scope.
QStringList* capturedLog = nullptr;
// Qt may call a message handler from any thread, hence the lock. The category is put before the
// text so that a test can filter by it.
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& line) {
    QMutexLocker locker(&logLock);
    if (!capturedLog || QByteArray(context.category ? context.category : "").startsWith("campus.peers"))
        return;
    *capturedLog << QString::fromLatin1(context.category ? context.category : "") + ": " + line;
}

// Adds a blocking share call and an object full of awkward characters to the shared fixture.
class ShareServiceTest : public ShareFixture {
protected:
    // Shares and waits for the block; "ok" or the code.
    QString share(int code, const ShareObj& object) {
        // Empty means no answer yet, which works because success and failure both write some text.
        QString result;
        manager().shareTo(code, object, [&](const ShareObj& s) {
            result = s.responseErr ? QString::number(*s.responseErr) : QStringLiteral("ok");
        });
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a timeout the caller gets an empty string, so its own comparison fails too.
        EXPECT_TRUE(testing_support::spinUntil([&] { return !result.isEmpty(); }));
        return result;
    }
    // Each mark in the texts could break a form body or JSON if left raw: & parts fields, = parts
    // name from value, + can be read as a space, % starts an escape, and quotes end a JSON string.
    static ShareObj tricky() {
        ShareObj object;
        object.type = ShareObj::Activity;
        object.owner = "a 7";
        object.title = "春季 运动会";
        object.content = "A&B + C=D 100% \"好\"";
        object.shareLink = "http://share/a7?x=1&y=2";
        object.userId = "10001";
        return object;
    }
};

TEST_F(ShareServiceTest, WeiboAndRenrenSharesCarryCompactJsonFullyEncoded) {
    manager().setCredentialObj(credential(5, "w1"));
    manager().setCredentialObj(credential(0, "r1"));
    struct Case {
        int code;
        QString operation;
        QJsonObject app;
        QString uid;
    };
    // The app members differ by service: Weibo sends a redirectUrl and no appId, Renren an appId
    // and no redirectUrl. The uid shows that each share picks the credential stored under its own
    // code.
    const Case cases[] = {
        {5, "putWeibo",
         QJsonObject{{"appKey", "sina-key"}, {"appSecret", "sina-secret"}, {"redirectUrl", "https://r"}},
         "w1"},
        {0, "shareToRenren",
         QJsonObject{{"appId", "rr-id"}, {"appKey", "rr-key"}, {"appSecret", "rr-secret"}}, "r1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation.toStdString());
        // Drops the previous case's request, so that the count of one and first() refer to this
        // share.
        sharePeer->clear();
        EXPECT_EQ(share(c.code, tricky()), "ok");
        ASSERT_EQ(sharePeer->received().size(), 1);
        const auto got = sharePeer->received().first();
        EXPECT_EQ(got.operation, c.operation);
        EXPECT_EQ(got.zulAT, "app-token");
        EXPECT_EQ(got.partNames(), (QStringList{"appAuthorize", "userAuthorize", "zulAuthorize", "share"}));
        EXPECT_EQ(json(got.part("appAuthorize")), c.app);
        EXPECT_EQ(json(got.part("userAuthorize")),
                  (QJsonObject{{"uid", c.uid}, {"accessToken", "token-" + c.uid}}));
        // No app key registered: an appKey member with the empty text.
        EXPECT_EQ(json(got.part("zulAuthorize")),
                  (QJsonObject{{"appKey", ""}, {"domainKey", "campus-test"}}));
        // The share text arrives intact: spaces, "&", "+", "=", "%", quotes and Chinese.
        const QString shareText = got.part("share");
        EXPECT_FALSE(shareText.contains('\n'));
        // QJsonObject equality ignores member order but not extra members, so this also shows that
        // unset fields such as imageUrl are left out. The Activity type travels as 2.
        EXPECT_EQ(json(shareText), (QJsonObject{{"content", "【春季 运动会】A&B + C=D 100% \"好\""},
                                                {"url", "http://share/a7?x=1&y=2"},
                                                {"owner", "a 7"},
                                                {"userId", "10001"},
                                                {"type", 2}}));
        // Every value fully percent-encoded: the raw body has three separators and no raw text.
        EXPECT_EQ(got.body.count('&'), 3);
        EXPECT_FALSE(got.body.contains(' ') || got.body.contains('+') || got.body.contains('{') ||
                     got.body.contains('"'));
        EXPECT_TRUE(got.body.contains("%E6%98%A5"));  // 春
    }
}

TEST_F(ShareServiceTest, RecordsOfDirectShares) {
    ShareObj bare;  // no texts at all: type is still sent
    // The codes are translated on the way out: this 2 arrives as thirdparty 4, and the 4 below
    // arrives as 1.
    manager().recordDirectShare(2, bare);
    manager().setCredentialObj(credential(4, "o1"));
    manager().recordDirectShare(4, tricky());
    manager().recordDirectShare(5, tricky());  // not a direct share: nothing is sent
    ASSERT_TRUE(testing_support::spinUntil([&] { return sharePeer->received().size() == 2; }));
    // The wait above ends as soon as two requests are in. This extra turn gives a wrongly sent
    // third one the chance to show up before the count is checked again.
    testing_support::spin();
    EXPECT_EQ(sharePeer->received().size(), 2);
    QList<peers::SharePeer::Received> got = sharePeer->received("recordShare");
    // The records may arrive in either order, so they are sorted by thirdparty, highest first:
    // got[0] is the 4 and got[1] the 1. Comparing them as text is enough for single digits.
    std::sort(got.begin(), got.end(),
              [](const auto& a, const auto& b) { return a.part("thirdparty") > b.part("thirdparty"); });
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].partNames(),
              (QStringList{"thirdparty", "appAuthorize", "userAuthorize", "zulAuthorize", "share"}));
    EXPECT_EQ(got[0].part("thirdparty"), "4");
    EXPECT_TRUE(got[0].body.startsWith("thirdparty=4&appAuthorize="));
    EXPECT_TRUE(got[0].body.contains("&userAuthorize=%7B%7D&"));  // WeChat: an empty credential
    // With no texts given, content is still sent as an empty string, while url, owner and userId
    // are left out.
    EXPECT_EQ(json(got[0].part("share")), (QJsonObject{{"content", ""}, {"type", 0}}));
    EXPECT_EQ(got[1].part("thirdparty"), "1");
    EXPECT_EQ(json(got[1].part("userAuthorize")), (QJsonObject{{"uid", "o1"}, {"accessToken", "token-o1"}}));
}

TEST_F(ShareServiceTest, OnlyCodeZeroIsSuccess) {
    using A = peers::SharePeer::Answer;
    struct Case {
        const char* name;
        A answer;
        QString result;
        QByteArray logged;  // the request log's outcome (empty: no answer to name)
    };
    // Every failure reports the same 3, whether the peer refused, sent something unreadable or
    // dropped the connection. Only the request log tells some of them apart, and for a dropped
    // connection its outcome is not compared.
    const Case cases[] = {{"code 0", A::Code0, "ok", "accepted"}, {"code 1", A::Code1, "3", "refused"},
                          {"no code", A::NoCode, "3", "refused"}, {"empty", A::Empty, "3", "refused"},
                          {"junk", A::Junk, "3", "refused"},      {"dropped", A::Dropped, "3", ""}};
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("requests.log"));
    thrift.setRequestLog(log);
    manager().setCredentialObj(credential(5, "w1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sharePeer->setAnswer(c.answer);
        // Cleared for each case, so that the exact list below also proves the delegate heard only
        // one line.
        delegate.heard.clear();
        EXPECT_EQ(share(5, tricky()), c.result);
        EXPECT_EQ(delegate.heard,
                  QStringList{"delegate:share:5:" + (c.result == "ok" ? QString("ok") : c.result)});
        // The log names the answer by what the client made of it.
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Lines from earlier cases stay in the file, so the newest is the last. Without trimming,
        // the final newline would leave an empty last element.
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        const auto line = peers::HttpTestServer::parseLogLine(lines.last());
        ASSERT_TRUE(line) << lines.last().toStdString();
        if (!c.logged.isEmpty()) {
            EXPECT_EQ(line->outcome.toStdString(), "thrift oShareService.putWeibo " + c.logged.toStdString());
        }
    }
    // The service's own operation reports the same as a boolean, once.
    sharePeer->setAnswer(A::Code1);
    QList<bool> heard;
    manager().recordShare(1, AppAuthorize(), UserAuthorize(), ZulAuthorize(), Share(),
                          [&](bool ok) { heard << ok; });
    ASSERT_TRUE(testing_support::spinUntil([&] { return !heard.isEmpty(); }));
    // Gives a second call of the block time to happen; the one-element list below would then no
    // longer match.
    testing_support::spin();
    EXPECT_EQ(heard, QList<bool>{false});
    // Success needs an object whose code is the number zero: 0.0 counts and other members are
    // ignored. The text "0", an array holding 0, and the code 2 all fail.
    for (const QByteArray& body : {QByteArray(R"({"code":0})"), QByteArray(R"({"code":0.0,"x":1})")})
        EXPECT_TRUE(SharingService::isSuccessReply(body));
    for (const QByteArray& body :
         {QByteArray(R"({"code":"0"})"), QByteArray("[0]"), QByteArray(R"({"code":2})")})
        EXPECT_FALSE(SharingService::isSuccessReply(body));
}

TEST_F(ShareServiceTest, NoBodyTokenOrSecretIsLogged) {
    // Everything the module and the HTTP layer may say, the debug log included.
    QLoggingCategory::setFilterRules(QStringLiteral("campus.*=true"));
    manager().enableDebugMode(true);
    QStringList log;
    {
        // The lock is held only for the assignment. The handler takes the same mutex, which is not
        // recursive, so a line logged on this thread while it is held would deadlock.
        QMutexLocker locker(&logLock);
        capturedLog = &log;
    }
    // The previous handler is kept so that it can be put back once the calls under test are over.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    // An authorisation, a stray answer, shares answered well and badly, a record and a profile.
    script().scriptCredential(5, credential(5, "w1"));
    bool authorised = false;
    manager().loginTo(5, [&](const CredentialObj& c) { authorised = !c.err; });
    ASSERT_TRUE(testing_support::spinUntil([&] { return authorised; }));
    // No authorisation is waiting by now. The made-up token starts with token- like the fixture's
    // own, so the search below would find it.
    manager().sinaAuthorizeResponse(0, "token-stray", "w9", QDateTime(), "guess");
    manager().setCredentialObj(credential(0, "r1"));
    EXPECT_EQ(share(5, tricky()), "ok");
    sharePeer->setAnswer(peers::SharePeer::Answer::Code1);
    EXPECT_EQ(share(0, tricky()), "3");
    sharePeer->setAnswer(peers::SharePeer::Answer::Dropped);
    EXPECT_EQ(share(5, tricky()), "3");
    sharePeer->setAnswer(peers::SharePeer::Answer::Code0);
    manager().setCredentialObj(credential(3, "o1"));
    manager().recordDirectShare(4, tricky());
    ASSERT_TRUE(testing_support::spinUntil([&] { return sharePeer->received("recordShare").size() == 1; }));
    // The service's own error text holds a token here, so logging that text as received would be
    // caught.
    thrift.http().reply(
        "GET", "/2/users/show.json",
        peers::HttpTestServer::Reply::raw(R"({"error":"token-w1 expired"})", "application/json"));
    bool profiled = false;
    manager().getUserInfo(5, [&](const QVariant&) { profiled = true; });
    ASSERT_TRUE(testing_support::spinUntil([&] { return profiled; }));
    testing_support::spin();
    qInstallMessageHandler(previous);
    {
        QMutexLocker locker(&logLock);
        capturedLog = nullptr;
    }
    // The filter rules apply to the whole process, so they are reset for the tests that follow.
    QLoggingCategory::setFilterRules(QString());
    // The debug log spoke, of steps only.
    EXPECT_TRUE(log.filter("campus.sharing").size() >= 3) << log.join('\n').toStdString();
    for (const QString& line : log) {
        SCOPED_TRACE(line.toStdString());
        // The list covers credentials, raw pieces of the shared text, its percent-encoded form and
        // the names of body fields, so a leak is found whether the body is logged before or after
        // encoding.
        for (const char* secret : {"token-", "sina-secret", "rr-secret", "app-token", "运动会", "%E6", "A&B",
                                   "appAuthorize", "access_token"})
            EXPECT_FALSE(line.contains(QString::fromUtf8(secret))) << secret;
    }
}

TEST_F(ShareServiceTest, RecordsFlagsDescriptionsAndArchives) {
    Share share;
    EXPECT_FALSE(share.contentIsSet());
    // The type is written even though it was never set, while the unset texts are left out.
    EXPECT_EQ(share.jsonText(), R"({"type":0})");
    share.setContent(QStringLiteral("a \"b\""));
    share.setOwner(std::nullopt);  // an absent value still sets the flag
    share.setType(3);
    EXPECT_TRUE(share.ownerIsSet());
    EXPECT_EQ(share.description(), R"(TShare(content:"a "b"",url:"",imageUrl:"",owner:"",type:3,userId:""))");
    EXPECT_EQ(share.JSONString(), R"({"type":3,"content":"a "b""})");  // by hand, unescaped
    // Unlike JSONString, jsonText escapes the quotes, so the content comes back from a parser
    // unchanged.
    EXPECT_EQ(QJsonDocument::fromJson(share.jsonText()).object().value("content").toString(), "a \"b\"");
    KeyedArchive archive;
    share.encodeWithCoder(archive);
    // Content, owner and type each take one key. Owner has no value, so it is the flag that
    // decides what is archived.
    EXPECT_EQ(archive.keys().size(), 3u);
    Share back;
    back.initWithCoder(archive);
    EXPECT_TRUE(back.contentIsSet() && back.ownerIsSet() && back.typeIsSet());
    EXPECT_FALSE(back.urlIsSet());
    EXPECT_EQ(back.type(), 3);
    // Unsetting leaves the old value readable, so typeIsSet, and not type(), tells whether the
    // field counts.
    share.unsetType();
    EXPECT_FALSE(share.typeIsSet());
    EXPECT_EQ(share.type(), 3);  // only the flag goes
    share.unsetContent();
    EXPECT_FALSE(share.contentIsSet());
    // The constructors take their texts by position, so a swapped pair would still compile. These
    // descriptions pin the order, including domainKey before appKey in ZulAuthorize.
    EXPECT_EQ(AppAuthorize("i", "k", "s", "r").description(),
              R"(TAppAuthorize(appId:"i",appKey:"k",appSecret:"s",redirectUrl:"r"))");
    EXPECT_EQ(UserAuthorize("u", "t", "r").description(),
              R"(TUserAuthorize(uid:"u",accessToken:"t",refreshToken:"r"))");
    EXPECT_EQ(ZulAuthorize("d", "k").description(), R"(TZulAuthorize(domainKey:"d",appKey:"k"))");
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
