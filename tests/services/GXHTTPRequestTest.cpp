#include "GXHTTPRequestFixture.h"

#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "services/GXHTTPQueue.h"
#include "services/GXServiceRequests.h"
#include "services/WQJSON.h"
#include "support/DiskFault.h"
#include "support/RequestDeadlineCases.h"

#include <QDir>
#include <QFile>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace http_request_test;

TEST_F(GXHTTPRequestTest, HeadersAndCookiesOnTheWire) {
    _server.reply("GET", "/first", Reply::ok().setCookie("stored", "s1"));
    _server.reply("GET", "/second", Reply::ok());
    Outcome first, second;
    run(*make("/first", first), first);
    run(*make("/second", second), second);

    const auto request = _server.request(1);
    ASSERT_EQ(request.headerValues("User-Agent").size(), 1);
    EXPECT_EQ(request.header("User-Agent"), "Iphone");
    const QSizeF points = pf::DeviceInfo::shared().screenSize();
    const double scale = pf::DeviceInfo::shared().screenScale();
    const peers::HeaderList expected{
        {"screenWidth", QByteArray::number(int(points.width() * scale))},
        {"screenHeight", QByteArray::number(int(points.height() * scale))},
        {"numVersion", pf::DeviceInfo::shared().bundleVersion().toUtf8()},
        {"codeProduct", "campus-test"},
        {"stored", "s1"},
    };
    EXPECT_EQ(request.cookies, expected);
    EXPECT_EQ(request.headerValues("Cookie").size(), 1);
    EXPECT_EQ(request.method, "GET");
}

// Found by fuzzing: a stored cookie whose value holds a CR or LF would break the Cookie header.
TEST_F(GXHTTPRequestTest, StoredCookiesThatCannotTravelInAHeaderAreLeftOut) {
    _server.reply("GET", "/n", Reply::ok());
    const QUrl url = _server.url("/n");
    GXHTTPQueue::shared().cookieStore().setCookiesFromUrl(
        QNetworkCookie::parseCookies("good=1\nbad=b\rX-Injected: y"), url);
    Outcome outcome;
    run(*make("/n", outcome), outcome);
    const auto request = _server.lastRequest();
    EXPECT_EQ(request.headerValues("Cookie").size(), 1);
    EXPECT_FALSE(request.header("Cookie").contains("bad"));
    EXPECT_TRUE(request.header("Cookie").contains("good=1"));
    EXPECT_TRUE(request.header("X-Injected").isEmpty());
}

TEST_F(GXHTTPRequestTest, HeadersOfANewRequest) {
    auto request = GXHTTPRequest::requestWithURL(_server.url("/x"));
    EXPECT_TRUE(request->needSessionCheck());
    EXPECT_EQ(request->timeOutSeconds(), 15.0);
    const QList<QPair<QByteArray, QByteArray>> headers{{"user-agent", "iphone"}};
    EXPECT_EQ(request->requestHeaders(), headers);
}

// Requests one after another go over one kept-alive connection, with or without a body, however
// long the pause between them (the bound on an unread reply must not cost the connection).
TEST_F(GXHTTPRequestTest, RequestsInARowShareOneConnection) {
    _server.reply("*", "/data", marked(0, 1, "fine"));
    const struct {
        const char* name;
        bool form;
    } kinds[] = {{"without a body", false}, {"with a form", true}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (int i = 0; i < 10; ++i) {
            Outcome outcome;
            auto request = make("/data", outcome);
            request->setNeedSessionCheck(false);
            if (kind.form) request->setPostValue("1", "page");
            run(*request, outcome);
            EXPECT_EQ(outcome.completions, 1);
            // Whatever the network thread still does after a reply has its time before the next.
            QThread::msleep(30);
        }
    }
    EXPECT_EQ(_server.acceptedConnections(), 1);
}

// A silent server: the request times out on the clock, its aborted reply left unread.
TEST_F(GXHTTPRequestTest, SilentServerTimesOutOnTheClock) {
    QTcpServer silent;  // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    Outcome outcome;
    auto request =
        GXHTTPRequest::requestWithURL(QUrl(QString("http://127.0.0.1:%1/slow").arg(silent.serverPort())));
    attach(*request, outcome);
    request->startAsynchronous();
    ASSERT_TRUE(testing_support::spinUntil([&] { return silent.hasPendingConnections(); }));
    testing_support::spin();
    _clock.advance(14900);
    EXPECT_FALSE(ended(outcome));
    g_logLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    _clock.advance(200);
    const bool timedOut = testing_support::spinUntil([&] { return ended(outcome); });
    qInstallMessageHandler(previous);
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.kind, GXHTTPError::Kind::TimedOut);
    // The aborted reply is not read again: no warning of a closed device.
    for (const QString& line : g_logLines)
        EXPECT_FALSE(line.contains("device not open")) << line.toStdString();
}

TEST_F(GXHTTPRequestTest, AtMostFourRunAtOnce) {
    _server.reply("GET", "/n", Reply::ok());
    std::vector<Outcome> outcomes(6);
    for (auto& outcome : outcomes) make("/n", outcome)->startAsynchronous();
    EXPECT_EQ(GXHTTPQueue::shared().runningCount(), 4);
    EXPECT_EQ(GXHTTPQueue::shared().waitingCount(), 2);
    ASSERT_TRUE(testing_support::spinUntil([&] {
        for (const auto& o : outcomes) {
            if (!ended(o)) return false;
        }
        return true;
    }));
    for (const auto& o : outcomes) EXPECT_EQ(o.completions, 1);
    EXPECT_EQ(_server.requestCount("/n"), 6);
}

// A request that goes at once (the logout) takes none of the queue's four places, whichever comes
// first: started while four run and one waits, it is on the wire beside them and the one waiting
// still waits; hanging on the wire itself, four others started after it are all on the wire with
// it, none waiting.
TEST_F(GXHTTPRequestTest, ARequestThatGoesAtOnceTakesNoPlaceOfTheFour) {
    const struct {
        const char* name;
        bool atOnceFirst;  // the logout is on the wire (and hangs) before the others start
    } cases[] = {{"behind four running and one waiting", false}, {"hanging, before four others", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GXHTTPQueue::resetSharedForTesting();
        _server.reply("GET", "/held", Reply::ok().delay(60000));
        _server.reply("POST", "/logout", c.atOnceFirst ? Reply::ok().delay(60000) : Reply::ok());
        const int heldBefore = _server.requestCount("/held");
        const int logoutsBefore = _server.requestCount("/logout");
        auto owner = std::make_unique<QObject>();
        Outcome logout;
        const auto startLogout = [&] {
            auto atOnce = make("/logout", logout);
            atOnce->setRequestMethod("POST");
            atOnce->setGoesAtOnce(true);
            atOnce->setOwner(owner.get());
            atOnce->startAsynchronous();
        };
        if (c.atOnceFirst) {
            startLogout();
            ASSERT_TRUE(testing_support::spinUntil(
                [&] { return _server.requestCount("/logout") == logoutsBefore + 1; }));
        }
        // Four others, and one more where the logout comes after them.
        const int others = GXHTTPQueue::kMaxConcurrent + (c.atOnceFirst ? 0 : 1);
        Outcome held;
        for (int i = 0; i < others; ++i) {
            auto request = make("/held", held);
            request->setOwner(owner.get());
            request->startAsynchronous();
        }
        ASSERT_TRUE(testing_support::spinUntil(
            [&] { return _server.requestCount("/held") == heldBefore + GXHTTPQueue::kMaxConcurrent; }));
        if (!c.atOnceFirst) startLogout();
        EXPECT_EQ(GXHTTPQueue::shared().runningCount(), GXHTTPQueue::kMaxConcurrent + 1);
        EXPECT_EQ(GXHTTPQueue::shared().waitingCount(), c.atOnceFirst ? 0 : 1);
        if (!c.atOnceFirst) {
            ASSERT_TRUE(testing_support::spinUntil([&] { return ended(logout); }));
            EXPECT_EQ(logout.completions, 1);
            testing_support::spin();
            EXPECT_EQ(GXHTTPQueue::shared().runningCount(), GXHTTPQueue::kMaxConcurrent);
            EXPECT_EQ(GXHTTPQueue::shared().waitingCount(), 1);
        }
        EXPECT_EQ(_server.requestCount("/held"), heldBefore + GXHTTPQueue::kMaxConcurrent);
        owner.reset();
        testing_support::spin();
    }
}

TEST_F(GXHTTPRequestTest, CancelledRequestCallsNothing) {
    _server.reply("GET", "/n", Reply::ok());
    Outcome outcome;
    auto request = make("/n", outcome);
    request->startAsynchronous();
    request->clearDelegatesAndCancel();
    testing_support::spin();
    EXPECT_FALSE(ended(outcome));
}

TEST_F(GXHTTPRequestTest, GoneContextDropsTheBlocks) {
    _server.reply("GET", "/n", Reply::ok());
    Outcome outcome;
    auto context = std::make_unique<QObject>();
    auto request = make("/n", outcome);
    request->setContext(context.get());
    request->startAsynchronous();
    context.reset();
    ASSERT_TRUE(testing_support::spinUntil([&] { return request->complete(); }));
    EXPECT_FALSE(ended(outcome));
}

TEST_F(GXHTTPRequestTest, AGoneOwnerCancelsItsRunningAndWaitingRequests) {
    // Held back until the client gives up, so only a cancel ends these exchanges.
    _server.reply("GET", "/held", Reply::ok().delay(60000));
    _server.reply("GET", "/other", Reply::ok());
    auto owner = std::make_unique<QObject>();
    Outcome owned;
    std::vector<std::shared_ptr<GXHTTPRequest>> requests;
    // Fills every running place and leaves one owned request waiting behind them.
    for (int i = 0; i <= GXHTTPQueue::kMaxConcurrent; ++i) {
        requests.push_back(make("/held", owned));
        requests.back()->setOwner(owner.get());
        requests.back()->startAsynchronous();
    }
    Outcome other;
    auto unowned = make("/other", other);
    unowned->startAsynchronous();
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return _server.requestCount("/held") == GXHTTPQueue::kMaxConcurrent; }));
    EXPECT_EQ(GXHTTPQueue::shared().waitingCount(), 2);

    owner.reset();
    // The running ones are dropped on the wire, the waiting one never goes out, and the request
    // of nobody in particular gets its turn.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return _server.droppedRequests().size() == GXHTTPQueue::kMaxConcurrent && ended(other); }));
    testing_support::spin();
    EXPECT_FALSE(ended(owned));
    EXPECT_EQ(other.completions, 1);
    EXPECT_EQ(_server.requestCount("/held"), GXHTTPQueue::kMaxConcurrent);
    for (const auto& request : requests) EXPECT_FALSE(request->complete());
    EXPECT_EQ(GXHTTPQueue::shared().runningCount() + GXHTTPQueue::shared().waitingCount(), 0);
    EXPECT_EQ(pf::Clock::shared().pendingCount(), 0);  // no time-out left behind
}

TEST_F(GXHTTPRequestTest, DownloadReplacesTheFileOnlyAfterAComplete200) {
    using Step = pf::DurableFile::Step;
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    const struct {
        const char* name;
        Reply reply;
        bool placed;
        std::optional<Step> diskFails = std::nullopt;  // a step of the file's replacement
    } cases[] = {
        {"ok", Reply::raw("new-bytes", "image/png"), true},
        {"notFound", Reply::notFound(), false},
        {"serverError", Reply::withStatus(500, "oops"), false},
        {"dropped", Reply::dropped(), false},
        // A complete reply the disk does not take fails as a file error and keeps the old file.
        {"ok, the file cannot be made", Reply::raw("new-bytes", "image/png"), false, Step::Open},
        {"ok, a write fails", Reply::raw("new-bytes", "image/png"), false, Step::Write},
        {"ok, the flush fails", Reply::raw("new-bytes", "image/png"), false, Step::Flush},
        {"ok, the sync fails", Reply::raw("new-bytes", "image/png"), false, Step::Sync},
        {"ok, the rename fails", Reply::raw("new-bytes", "image/png"), false, Step::Rename},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old-bytes");
        old.close();
        _server.reply("GET", "/file.png", c.reply);
        Outcome outcome;
        auto request = make("/file.png", outcome);
        request->setNeedSessionCheck(false);
        request->setDownloadDestinationPath(path);
        {
            std::optional<testing_support::DiskFault> fault;
            if (c.diskFails) fault.emplace(*c.diskFails, path);
            run(*request, outcome);
        }
        EXPECT_EQ(outcome.completions, c.placed ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.placed ? 0 : 1);
        if (c.diskFails) {
            EXPECT_EQ(outcome.error.kind, GXHTTPError::Kind::File);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.placed ? QByteArray("new-bytes") : QByteArray("old-bytes"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.png"});
    }
}

TEST_F(GXHTTPRequestTest, RepliesOverTheirCapFailAndADownloadKeepsItsFile) {
    useTestConfiguration(_server.baseUrl(), {},
                         {{"jsonreplymaxbytes", "1024"}, {"downloadmaxbytes", "2048"}});
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    const struct {
        const char* name;
        bool download;
        qsizetype bytes;
        bool fits;
    } cases[] = {
        {"reply at the cap", false, 1024, true},        {"reply one byte over", false, 1025, false},
        {"large reply", false, 4 * 1024 * 1024, false}, {"download at the cap", true, 2048, true},
        {"download one byte over", true, 2049, false},  {"large download", true, 4 * 1024 * 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old-bytes");
        old.close();
        const QByteArray body(c.bytes, 'b');
        _server.reply("GET", "/big", Reply::raw(body, "application/octet-stream"));
        Outcome outcome;
        auto request = make("/big", outcome);
        request->setNeedSessionCheck(false);
        if (c.download) request->setDownloadDestinationPath(path);
        run(*request, outcome);

        EXPECT_EQ(outcome.completions, c.fits ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.fits ? 0 : 1);
        if (!c.fits) {
            EXPECT_EQ(outcome.error.kind, GXHTTPError::Kind::TooLarge);
            EXPECT_TRUE(outcome.error.message.contains(c.download ? "2048" : "1024"))
                << outcome.error.message.toStdString();
            EXPECT_TRUE(request->responseData().isEmpty());
        } else if (!c.download) {
            EXPECT_EQ(outcome.body, body);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.download && c.fits ? body : QByteArray("old-bytes"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.png"});
    }
}

TEST_F(GXHTTPRequestTest, MultipartPostCarriesFieldsAndFiles) {
    _server.reply("POST", "/upload", Reply::ok());
    Outcome outcome;
    auto request = make("/upload", outcome);
    request->setPostValue("42", "codeUser");
    request->addData("JPEGDATA", "a.jpg", "image/jpeg", "file");
    run(*request, outcome);
    const auto received = _server.lastRequest();
    ASSERT_NE(received.part("codeUser"), nullptr);
    EXPECT_EQ(received.part("codeUser")->data, "42");
    ASSERT_NE(received.part("file"), nullptr);
    EXPECT_EQ(received.part("file")->data, "JPEGDATA");
    EXPECT_EQ(received.part("file")->fileName, "a.jpg");
}

TEST_F(GXHTTPRequestTest, ServiceRequestHandsOnTheEnvelopeOrTheFailure) {
    _server.reply("POST", "/sid/kivHomeService/vid/hitBestEcom", marked(1, 1, "hit"));
    QString message;
    bool failed = true;
    int calls = 0;
    GXServiceRequests::hitBestEcom({{"id", "7"}},
                                   [&](const WQJSON* envelope, const QVariantMap& fields, bool f) {
                                       ++calls;
                                       failed = f;
                                       message = envelope ? envelope->message() : QString();
                                       EXPECT_EQ(fields.value("id"), "7");
                                   });
    ASSERT_TRUE(testing_support::spinUntil([&] { return calls > 0; }));
    EXPECT_FALSE(failed);
    EXPECT_EQ(message, "hit");
    EXPECT_EQ(_server.lastRequest().formField("id"), "7");
}

// Replies without end: one that trickles a byte at a time keeps the idle time-out from tripping,
// yet the whole-request deadline ends it; one that floods faster than it is read is stopped at its
// cap while the process holds no more than the cap.
TEST_F(GXHTTPRequestTest, ATricklingReplyEndsAtTheRequestDeadline) {
    QTemporaryDir dir;
    for (const auto& c : testing_support::kRequestDeadlineCases) {
        SCOPED_TRACE(c.name);
        _server.clearRecord();
        _server.reply("GET", "/trickle", Reply::trickle(10));
        const QString path = dir.filePath("picture.png");
        Outcome outcome;
        auto request = make("/trickle", outcome);
        request->setNeedSessionCheck(false);
        if (c.download) request->setDownloadDestinationPath(path);
        if (c.idleSeconds > 0) request->setTimeOutSeconds(c.idleSeconds);
        request->startAsynchronous();
        // Every step the request takes in a few bytes, well inside the idle time-out of 15 s. The
        // server counts a byte once it is queued for the wire; only the bytes the request has
        // taken in tell that it was busy when the clock moves on.
        const qint64 step = 5000;
        for (qint64 at = step; at < c.deadlineMs; at += step) {
            const qint64 before = request->receivedBytes();
            ASSERT_TRUE(testing_support::spinUntil([&] { return request->receivedBytes() > before + 1; }))
                << "at " << at << " ms";
            _clock.advance(step);
            ASSERT_FALSE(ended(outcome)) << "ended at " << at << " ms";
        }
        _clock.advance(step);
        ASSERT_TRUE(testing_support::spinUntil([&] { return ended(outcome); }, 2000));
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.error.kind, GXHTTPError::Kind::TimedOut);
        EXPECT_FALSE(QFile::exists(path));
        // The connection is closed, and no timer of the request is left behind.
        ASSERT_TRUE(testing_support::spinUntil([&] { return _server.droppedRequests().size() == 1; }));
        EXPECT_EQ(pf::Clock::shared().pendingCount(request.get()), 0);
    }
}

TEST_F(GXHTTPRequestTest, AFloodReadSlowerThanItComesIsStoppedAtTheCapHoldingNoMore) {
    constexpr qint64 kCap = 4 * 1024 * 1024;
    useTestConfiguration(
        _server.baseUrl(), {},
        {{"jsonreplymaxbytes", QString::number(kCap)}, {"downloadmaxbytes", QString::number(kCap)}});
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    const struct {
        const char* name;
        bool post;
        bool download;
    } cases[] = {{"reply", false, false}, {"reply to a form", true, false}, {"download", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flood starts while the main thread is busy with something else for a moment:
        // whatever the network does meanwhile is not piled up in this process.
        _server.reply("*", "/flood", Reply::flood().delay(100));
        const qint64 sentBefore = _server.streamedBytes();
        const int requestsBefore = _server.requestCount();
        g_logLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        Outcome outcome;
        auto request = make("/flood", outcome);
        request->setNeedSessionCheck(false);
        if (c.post) request->setPostValue("1", "page");
        if (c.download) request->setDownloadDestinationPath(path);
        request->startAsynchronous();
        ASSERT_TRUE(testing_support::spinUntil([&] { return _server.requestCount() > requestsBefore; }));
        const testing_support::PeakMemory memory;
        QThread::msleep(500);
        const qint64 grownWhileBusy = memory.growthBytes();
        EXPECT_GT(_server.streamedBytes(), sentBefore);
        const bool finished = testing_support::spinUntil([&] { return ended(outcome); });
        qInstallMessageHandler(previous);
        ASSERT_TRUE(finished);
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.error.kind, GXHTTPError::Kind::TooLarge);
        EXPECT_TRUE(request->responseData().isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        if (memory.available()) {
            EXPECT_LT(grownWhileBusy, kCap) << "bytes piled up while the reader was busy";
        }
        // The server got rid of no more than the cap and what the sockets' kernel buffers take.
        EXPECT_LT(_server.streamedBytes() - sentBefore, kCap + 16 * 1024 * 1024);
        for (const QString& line : g_logLines)
            EXPECT_FALSE(line.contains("Internal problem")) << line.toStdString();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
