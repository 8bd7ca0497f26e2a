/*
 * Sends requests from a real QNetworkAccessManager to a local HttpTestServer and checks both ends:
 * what the client gets back and what the server recorded, served or logged. A test scripts
 * replies, handlers or folders first, then passes each reply to run(), which spins the loop until
 * it finishes and copies the result into an Outcome. The fixture makes a new server and manager
 * for each test, so routes and request counts start empty.
 */
#include "support/PeersFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::HttpTestServer;
using testing_support::spinUntil;

namespace {

// Values copied out of a reply, so they stay readable after the reply is deleted. A status of 0
// means no HTTP status arrived, as with a dropped connection.
struct Outcome {
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

class HttpTestServerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can count on a
    // started server.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Sends the request and runs the loop until the reply is complete.
    Outcome run(QNetworkReply* reply) {
        // Shared with the lambda because spinUntil can give up before the reply finishes; a late
        // finish then still writes to live memory, not to a dead stack frame.
        auto outcome = std::make_shared<Outcome>();
        QObject::connect(reply, &QNetworkReply::finished, [reply, outcome] {
            outcome->finished = true;
            outcome->error = reply->error();
            outcome->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            outcome->body = reply->readAll();
            outcome->contentType = reply->rawHeader("Content-Type");
            // The reply is still emitting its signal here, so it must not be deleted directly.
            // Callers should not touch it after run().
            reply->deleteLater();
        });
        // EXPECT, since ASSERT cannot be used in a function that returns a value. After a timeout
        // the caller gets a default Outcome, whose error is NoError; the recorded failure is what
        // marks the test.
        EXPECT_TRUE(spinUntil([&] { return outcome->finished; }));
        return *outcome;
    }

    HttpTestServer server;
    QNetworkAccessManager manager;
};

TEST_F(HttpTestServerTest, RecordsAFormPostWithHeadersCookiesAndFieldsInOrder) {
    server.reply(
        "POST", "/sid/userService/vid/update",
        HttpTestServer::Reply::envelope(1, 1, "好", QJsonObject{{"id", 7}}).setCookie("idSession", "s-1"));
    // The manager takes ownership of the jar. It starts empty, so it adds nothing to the Cookie
    // header set below, and the cookie read back later must come from the reply.
    manager.setCookieJar(new QNetworkCookieJar);

    // The key "a" comes twice and after "z": the record has to be a list in sent order, as a
    // sorted map would lose both facts. %E5%A5%BD is the UTF-8 form of 好.
    QNetworkRequest request(server.url("/sid/userService/vid/update?z=1&a=%E5%A5%BD&a=2"));
    // Set in lower case and looked up as "User-Agent" below, so the lookup must ignore case.
    request.setRawHeader("user-agent", "iphone");
    request.setRawHeader("Cookie", "screenWidth=640; screenHeight=1136; numVersion=1.0.0; codeProduct=demo");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // Form decoding turns "last+one" into "last one" and %E5%B0%8F into 小; the field with no value
    // is kept as an empty string, and the second "alpha" stays in last place.
    const Outcome outcome = run(manager.post(request, "zeta=last+one&alpha=%E5%B0%8F&empty=&alpha=again"));

    ASSERT_EQ(outcome.error, QNetworkReply::NoError);
    // The envelope's fields sit one level down, under the key "json".
    const QJsonObject envelope = QJsonDocument::fromJson(outcome.body).object().value("json").toObject();
    EXPECT_EQ(envelope.value("state").toInt(), 1);
    EXPECT_EQ(envelope.value("msg").toString(), QString::fromUtf8("好"));
    EXPECT_EQ(envelope.value("data").toObject().value("id").toInt(), 7);
    EXPECT_EQ(manager.cookieJar()->cookiesForUrl(server.url("/")).value(0).value(), "s-1");

    ASSERT_EQ(server.requestCount(), 1);
    const HttpTestServer::Request recorded = server.lastRequest();
    EXPECT_EQ(recorded.method, "POST");
    // The path is recorded without its query, which is kept apart in queryItems.
    EXPECT_EQ(recorded.path, "/sid/userService/vid/update");
    EXPECT_EQ(recorded.queryItems,
              (peers::FieldList{{"z", "1"}, {"a", QString::fromUtf8("好")}, {"a", "2"}}));
    EXPECT_EQ(recorded.header("User-Agent"), "iphone");
    EXPECT_EQ(recorded.cookies, (peers::HeaderList{{"screenWidth", "640"},
                                                   {"screenHeight", "1136"},
                                                   {"numVersion", "1.0.0"},
                                                   {"codeProduct", "demo"}}));
    EXPECT_EQ(
        recorded.formFields,
        (peers::FieldList{
            {"zeta", "last one"}, {"alpha", QString::fromUtf8("小")}, {"empty", ""}, {"alpha", "again"}}));
    // The raw body stays as sent, next to the decoded fields.
    EXPECT_EQ(recorded.body, "zeta=last+one&alpha=%E5%B0%8F&empty=&alpha=again");
}

TEST_F(HttpTestServerTest, RecordsMultipartPartsInOrder) {
    server.reply("POST", "/file/sid/upload", HttpTestServer::Reply::ok());
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart field;
    field.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"type\"");
    field.setBody("post");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
    file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"a.jpg\"");
    // The length is given because the data holds a zero byte, where a plain string constructor
    // would stop: 5 bytes, 16 of text, 2 for the line break and 2 at the end make 25. The line
    // starting with two dashes looks like a separator, so a parser that splits on dashes alone
    // would cut the file short.
    const QByteArray bytes("\xff\xd8\x00\r\n--not-a-boundary\r\n\xff\xd9", 25);
    file.setBody(bytes);
    multipart->append(field);
    multipart->append(file);
    QNetworkReply* reply = manager.post(QNetworkRequest(server.url("/file/sid/upload")), multipart);
    // The multipart must live as long as the upload reads from it. As a child of the reply it is
    // deleted with it, after run() schedules that.
    multipart->setParent(reply);
    ASSERT_EQ(run(reply).error, QNetworkReply::NoError);

    const auto parts = server.lastRequest().parts;
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].name, "type");
    EXPECT_EQ(parts[0].data, "post");
    // An ordinary field is told from a file by its empty file name.
    EXPECT_TRUE(parts[0].fileName.isEmpty());
    EXPECT_EQ(parts[1].name, "file");
    EXPECT_EQ(parts[1].fileName, "a.jpg");
    EXPECT_EQ(parts[1].contentType, "image/jpeg");
    EXPECT_EQ(parts[1].data, bytes);
}

TEST_F(HttpTestServerTest, PlaysASequenceAndKeepsItsLastReply) {
    // Three replies are scripted and four requests follow: the fourth gets "tail" again.
    server.replySequence("GET", "/seq",
                         {HttpTestServer::Reply::ok(1), HttpTestServer::Reply::withStatus(503, "busy"),
                          HttpTestServer::Reply::raw("tail", "text/plain")});
    struct Expected {
        int status;
        QByteArray body;
    };
    // QJsonObject keeps its keys sorted, so the envelope can be compared as exact text: data, msg,
    // state, status.
    const QList<Expected> expected{{200, R"({"json":{"data":1,"msg":"","state":1,"status":1}})"},
                                   {503, "busy"},
                                   {200, "tail"},
                                   {200, "tail"}};
    for (const Expected& row : expected) {
        const Outcome outcome = run(manager.get(QNetworkRequest(server.url("/seq"))));
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(outcome.body, row.body);
    }
    // The count covers error answers too, so the 503 is one of the four.
    EXPECT_EQ(server.requestCount("/seq"), 4);
    // Unscripted paths answer 404.
    EXPECT_EQ(run(manager.get(QNetworkRequest(server.url("/nothing")))).status, 404);
}

TEST_F(HttpTestServerTest, FailuresReachTheClientAsNetworkErrors) {
    server.reply("GET", "/drop", HttpTestServer::Reply::dropped());
    server.reply("GET", "/slow", HttpTestServer::Reply::ok().delay(400));

    const Outcome dropped = run(manager.get(QNetworkRequest(server.url("/drop"))));
    EXPECT_EQ(dropped.error, QNetworkReply::RemoteHostClosedError);
    EXPECT_EQ(dropped.status, 0);
    // At least one, not exactly one, because the client may send a request again when its
    // connection closes without an answer.
    EXPECT_GE(server.requestCount("/drop"), 1);

    QNetworkRequest slow(server.url("/slow"));
    // The 50 ms limit runs out long before the 400 ms delay, and Qt reports its own abort as a
    // cancelled operation.
    slow.setTransferTimeout(50);
    EXPECT_EQ(run(manager.get(slow)).error, QNetworkReply::OperationCanceledError);
}

TEST_F(HttpTestServerTest, HandlersSeeTheRequestAndPrefixesMatchLongestFirst) {
    // Registered first and for any method, so it also fits the feed request below. The longer
    // prefix must win by its length, not by the order of registration.
    server.handlePrefix("*", "/sid/", [](const HttpTestServer::Request& request) {
        return HttpTestServer::Reply::raw("short " + request.method, "text/plain");
    });
    server.handlePrefix("GET", "/sid/feed/", [](const HttpTestServer::Request& request) {
        return HttpTestServer::Reply::raw("feed " + request.queryItem("page").toUtf8(), "text/plain")
            .header("X-Seen", request.header("X-Probe"));
    });
    QNetworkRequest request(server.url("/sid/feed/list?page=3"));
    request.setRawHeader("X-Probe", "p");
    QNetworkReply* reply = manager.get(request);
    QByteArray seen;
    // Outcome carries no custom headers and the reply may be gone after run(), so the header is
    // picked up as soon as it arrives.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] { seen = reply->rawHeader("X-Seen"); });
    EXPECT_EQ(run(reply).body, "feed 3");
    EXPECT_EQ(seen, "p");
    // This path lies outside the feed prefix, so the short handler answers; its "*" lets DELETE
    // through.
    EXPECT_EQ(run(manager.deleteResource(QNetworkRequest(server.url("/sid/other")))).body, "short DELETE");
}

TEST_F(HttpTestServerTest, ServesFilesInsideItsFolderOnlyAndCountsHits) {
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("fs/user-avatar");
    QFile file(folder.path() + "/fs/user-avatar/123");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("avatar");
    file.close();
    // Lies beside the served "fs" folder, so it exists but must stay out of reach.
    QFile outside(folder.path() + "/secret");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();
    server.serveFiles("/fs/", folder.path() + "/fs");

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(run(manager.get(QNetworkRequest(server.url("/fs/user-avatar/123")))).body, "avatar");
    // Hits are counted per path: two downloads, two hits.
    EXPECT_EQ(server.fileHits("/fs/user-avatar/123"), 2);
    EXPECT_EQ(run(manager.get(QNetworkRequest(server.url("/fs/missing")))).status, 404);
    // %2E%2E decodes to "..", which would lead out of "fs" to a file that does exist; the answer
    // must be the same 404 as for a missing one.
    EXPECT_EQ(run(manager.get(QNetworkRequest(server.url("/fs/%2E%2E/secret")))).status, 404);
}

// Served texts name their encoding when they are UTF-8 (a client would read them as Latin-1
// otherwise); a text in another encoding names none, and pictures keep their type.
TEST_F(HttpTestServerTest, ServedTextsNameTheirEncoding) {
    QTemporaryDir folder;
    // Returns nothing, so ASSERT_TRUE is allowed inside, though it leaves the lambda and not the
    // test. The file is closed, and so flushed, when the lambda ends.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The name has no extension, so the type has to be found from the content.
    write("910001", QStringLiteral("附件内容见学校官方网站。\n").toUtf8());
    // The first byte, 0xb8, can only continue a UTF-8 character, never start one, so this text
    // cannot pass as UTF-8.
    write("gbk", QByteArray("\xb8\xf7\xce\xbb\xcd\xac\xd1\xa7\n"));  // "各位同学" in GBK
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(folder.path() + "/p.png", "PNG");
    server.serveFiles("/fs/", folder.path());
    const struct {
        const char* path;
        QByteArray type;
    } cases[] = {
        {"/fs/910001", "text/plain; charset=utf-8"}, {"/fs/gbk", "text/plain"}, {"/fs/p.png", "image/png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome outcome = run(manager.get(QNetworkRequest(server.url(c.path))));
        EXPECT_EQ(outcome.status, 200);
        EXPECT_EQ(outcome.contentType, c.type);
    }
}

// The request log: one line per answer with its status and the envelope's state; a request
// nothing was scripted for says so. Two servers may share the file.
TEST_F(HttpTestServerTest, TheRequestLogKeepsStatusAndEnvelopeState) {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    // The second argument becomes the server name in each log line, which tells the lines of the
    // two servers apart in the shared file.
    server.setRequestLog(log, "http");
    HttpTestServer other;
    ASSERT_TRUE(other.start());
    other.setRequestLog(log, "other");
    server.reply("POST", "/sid/a", HttpTestServer::Reply::ok(QJsonObject{{"x", 1}}));
    server.reply("POST", "/sid/refused", HttpTestServer::Reply::envelope(0, 1, "拒绝"));
    // The state is a string here instead of a number, and has to be logged as state=1 all the
    // same.
    server.reply("POST", "/sid/text",
                 HttpTestServer::Reply::json(QJsonObject{{"json", QJsonObject{{"state", "1"}}}}));
    // No envelope in this answer, so its line has no state: the outcome stays empty.
    server.reply("GET", "/broken", HttpTestServer::Reply::withStatus(500));
    other.reply("GET", "/page", HttpTestServer::Reply::raw("<p>x</p>", "text/html"));
    auto post = [&](const char* path) {
        QNetworkRequest request(server.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return run(manager.post(request, QByteArray("a=1")));
    };
    // Each call waits for its reply before the next is sent, which fixes the order of the log
    // lines.
    post("/sid/a");
    post("/sid/refused");
    post("/sid/text");
    // The query is not part of the logged path: the line reads just "/broken".
    run(manager.get(QNetworkRequest(server.url("/broken?x=%E4%B8%AD"))));
    run(manager.get(QNetworkRequest(server.url("/nothing"))));
    run(manager.get(QNetworkRequest(other.url("/page"))));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QByteArray& text : file.readAll().split('\n')) {
        // The split leaves an empty piece after the last line break.
        if (text.isEmpty()) continue;
        const auto line = HttpTestServer::parseLogLine(text);
        ASSERT_TRUE(line) << text.toStdString();
        // The "no route" text brings its own leading space because %4 and %5 touch, and an empty
        // outcome leaves a space at the end: an unscripted request becomes "http GET /nothing 404
        // no route ".
        lines << QStringLiteral("%1 %2 %3 %4%5 %6")
                     .arg(line->server, QString::fromLatin1(line->method), line->path)
                     .arg(line->status)
                     .arg(line->routed ? "" : " no route", QString::fromLatin1(line->outcome));
    }
    EXPECT_EQ(lines, (QStringList{"http POST /sid/a 200 state=1", "http POST /sid/refused 200 state=0",
                                  "http POST /sid/text 200 state=1", "http GET /broken 500 ",
                                  "http GET /nothing 404 no route ", "other GET /page 200 "}));
    other.stop();
}

TEST_F(HttpTestServerTest, WaitsForRequestsFromAnotherThread) {
    // Nothing has been sent yet, so the wait must end by itself and return false.
    EXPECT_FALSE(server.waitForRequests(1, 10));
    manager.get(QNetworkRequest(server.url("/x")));
    // The client needs the loop to send its request, so the test spins here first. No reply is
    // scripted for "/x", yet the request counts.
    EXPECT_TRUE(spinUntil([&] { return server.requestCount() >= 1; }));
    // The request is already recorded, so the wait is satisfied from the count.
    EXPECT_TRUE(server.waitForRequests(1, 10));
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
