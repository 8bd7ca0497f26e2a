#include "support/PeersFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <memory>

using testing_support::HttpTestServer;
using testing_support::spinUntil;

namespace {

struct Outcome {
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
};

class HttpTestServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Sends the request and runs the loop until the reply is complete.
    Outcome run(QNetworkReply* reply) {
        auto outcome = std::make_shared<Outcome>();
        QObject::connect(reply, &QNetworkReply::finished, [reply, outcome] {
            outcome->finished = true;
            outcome->error = reply->error();
            outcome->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            outcome->body = reply->readAll();
            reply->deleteLater();
        });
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
    manager.setCookieJar(new QNetworkCookieJar);

    QNetworkRequest request(server.url("/sid/userService/vid/update?z=1&a=%E5%A5%BD&a=2"));
    request.setRawHeader("user-agent", "iphone");
    request.setRawHeader("Cookie", "screenWidth=640; screenHeight=1136; numVersion=1.0.0; codeProduct=demo");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    const Outcome outcome = run(manager.post(request, "zeta=last+one&alpha=%E5%B0%8F&empty=&alpha=again"));

    ASSERT_EQ(outcome.error, QNetworkReply::NoError);
    const QJsonObject envelope = QJsonDocument::fromJson(outcome.body).object().value("json").toObject();
    EXPECT_EQ(envelope.value("state").toInt(), 1);
    EXPECT_EQ(envelope.value("msg").toString(), QString::fromUtf8("好"));
    EXPECT_EQ(envelope.value("data").toObject().value("id").toInt(), 7);
    EXPECT_EQ(manager.cookieJar()->cookiesForUrl(server.url("/")).value(0).value(), "s-1");

    ASSERT_EQ(server.requestCount(), 1);
    const HttpTestServer::Request recorded = server.lastRequest();
    EXPECT_EQ(recorded.method, "POST");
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
    const QByteArray bytes("\xff\xd8\x00\r\n--not-a-boundary\r\n\xff\xd9", 25);
    file.setBody(bytes);
    multipart->append(field);
    multipart->append(file);
    QNetworkReply* reply = manager.post(QNetworkRequest(server.url("/file/sid/upload")), multipart);
    multipart->setParent(reply);
    ASSERT_EQ(run(reply).error, QNetworkReply::NoError);

    const auto parts = server.lastRequest().parts;
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].name, "type");
    EXPECT_EQ(parts[0].data, "post");
    EXPECT_TRUE(parts[0].fileName.isEmpty());
    EXPECT_EQ(parts[1].name, "file");
    EXPECT_EQ(parts[1].fileName, "a.jpg");
    EXPECT_EQ(parts[1].contentType, "image/jpeg");
    EXPECT_EQ(parts[1].data, bytes);
}

TEST_F(HttpTestServerTest, PlaysASequenceAndKeepsItsLastReply) {
    server.replySequence("GET", "/seq",
                         {HttpTestServer::Reply::ok(1), HttpTestServer::Reply::withStatus(503, "busy"),
                          HttpTestServer::Reply::raw("tail", "text/plain")});
    struct Expected {
        int status;
        QByteArray body;
    };
    const QList<Expected> expected{{200, R"({"json":{"data":1,"msg":"","state":1,"status":1}})"},
                                   {503, "busy"},
                                   {200, "tail"},
                                   {200, "tail"}};
    for (const Expected& row : expected) {
        const Outcome outcome = run(manager.get(QNetworkRequest(server.url("/seq"))));
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(outcome.body, row.body);
    }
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
    EXPECT_GE(server.requestCount("/drop"), 1);

    QNetworkRequest slow(server.url("/slow"));
    slow.setTransferTimeout(50);
    EXPECT_EQ(run(manager.get(slow)).error, QNetworkReply::OperationCanceledError);
}

TEST_F(HttpTestServerTest, HandlersSeeTheRequestAndPrefixesMatchLongestFirst) {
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
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] { seen = reply->rawHeader("X-Seen"); });
    EXPECT_EQ(run(reply).body, "feed 3");
    EXPECT_EQ(seen, "p");
    EXPECT_EQ(run(manager.deleteResource(QNetworkRequest(server.url("/sid/other")))).body, "short DELETE");
}

TEST_F(HttpTestServerTest, ServesFilesInsideItsFolderOnlyAndCountsHits) {
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("fs/user-avatar");
    QFile file(folder.path() + "/fs/user-avatar/123");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("avatar");
    file.close();
    QFile outside(folder.path() + "/secret");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();
    server.serveFiles("/fs/", folder.path() + "/fs");

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(run(manager.get(QNetworkRequest(server.url("/fs/user-avatar/123")))).body, "avatar");
    EXPECT_EQ(server.fileHits("/fs/user-avatar/123"), 2);
    EXPECT_EQ(run(manager.get(QNetworkRequest(server.url("/fs/missing")))).status, 404);
    EXPECT_EQ(run(manager.get(QNetworkRequest(server.url("/fs/%2E%2E/secret")))).status, 404);
}

TEST_F(HttpTestServerTest, WaitsForRequestsFromAnotherThread) {
    EXPECT_FALSE(server.waitForRequests(1, 10));
    manager.get(QNetworkRequest(server.url("/x")));
    EXPECT_TRUE(spinUntil([&] { return server.requestCount() >= 1; }));
    EXPECT_TRUE(server.waitForRequests(1, 10));
}

}  // namespace
