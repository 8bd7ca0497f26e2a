#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "app/GXSysNoticeView.h"
#include "campus/Config.h"
#include "campus/GradeService.h"
#include "demo/CampusRecord.h"
#include "demo/ChatDemo.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "kit/GXActivity.h"
#include "peers/HttpTestServer.h"
#include "peers/ProsodyServer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/DeviceInfo.h"
#include "platform/Dispatcher.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LocalNotification.h"
#include "platform/PushService.h"
#include "platform/Reachability.h"
#include "platform/Render.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXBuildManager.h"
#include "services/GXHTTPQueue.h"
#include "services/ServiceAccess.h"
#include "sharing/ShareManager.h"
#include "support/ScopedApplicationContext.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace testing_support {

namespace {

// The texts of the toasts that say something failed.
const QStringList kFailureWords{QStringLiteral("网络异常"), QStringLiteral("失败"), QStringLiteral("不存在"),
                                QStringLiteral("错误"), QStringLiteral("请先登录")};

// The ports the peers listen on, kept for them while they run and through their restarts: a port
// let go at a stop would be free for any other process until the start takes it again.
struct PeerPorts {
    PortLease http;
    PortLease thrift;
    PortLease chat;
};

struct RunningPeers {
    // The peers' folder: their state file, the chat server's folder (its accounts, certificates,
    // message log and the messages waiting for a student) and the request log. It outlives a restart
    // of the peers, as the run command's state file and the chat folder beside it do.
    std::shared_ptr<QTemporaryDir> data;
    std::shared_ptr<const PeerPorts> ports;
    peers::HttpTestServer http;
    peers::ThriftTestServer thrift;
    std::unique_ptr<peers::ProsodyServer> chat;
    std::unique_ptr<peers::DemoPeers> demo;
    std::unique_ptr<TourPeers> handles;
};

RunningPeers*& runningPeers() {
    static RunningPeers* peers = nullptr;
    return peers;
}

}  // namespace

// Stops the peers while the event loop can still run the relay users' logout. Their folder goes
// with them unless a restart keeps it.
void stopTourPeers() {
    RunningPeers* peers = runningPeers();
    if (!peers) return;
    QElapsedTimer stopping;
    stopping.start();
    const bool lastUser = peers->data.use_count() == 1;
    // The demo's relay users leave with the loop's end, as in the peers executable.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    peers->chat->stop();
    // What the chat server took last goes into the campus, as the peers' process folds it.
    peers::demo::foldChatMessages();
    peers->thrift.stop();
    peers->http.stop();
    // What the students did last is in the state file before its folder may go, as the peers'
    // process writes it when it stops.
    peers::demo::flushCampusState();
    peers::demo::forgetChatServer(*peers->chat);
    delete peers;
    runningPeers() = nullptr;
    if (lastUser) peers::demo::useStateFile({});
    std::printf("[ tour peers ] stopped in %lld ms\n", static_cast<long long>(stopping.elapsed()));
}

namespace {

class TourPeersEnvironment final : public ::testing::Environment {
public:
    // The demo's pictures are the same for every tour: the tours' processes encode them once.
    void SetUp() override { peers::keepDemoPicturesIn(tourPicturesFolder()); }
    void TearDown() override { stopTourPeers(); }
};

[[maybe_unused]] const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TourPeersEnvironment);

// The checked-in configuration (the run command's developer build) moved to this run's ports.
// httpAddress: where the application reaches the HTTP peers.
std::unique_ptr<GXBuildManager> tourConfiguration(RunningPeers& peers, const QString& httpAddress) {
    QFile source(QStringLiteral(CAMPUS_SOURCE_RESOURCES) + "/configurations.json");
    if (!source.open(QIODevice::ReadOnly)) return nullptr;
    QByteArray text = source.readAll();
    text.replace("http://127.0.0.1:18080", httpAddress.toUtf8());
    text.replace("http://127.0.0.1:18090", peers.thrift.baseUrl().toUtf8());
    text.replace("\"15222\"", "\"" + QByteArray::number(peers.chat->clientPort()) + "\"");
    text.replace("\"campus-peers-chat-ca.crt\"", "\"" + peers.chat->caCertificatePath().toUtf8() + "\"");
    const QString path = peers.data->path() + "/configurations.json";
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly) || target.write(text) != text.size()) return nullptr;
    target.close();
    return GXBuildManager::fromFile(path);
}

}  // namespace

QByteArray askTourPeers(QNetworkAccessManager& manager, const QByteArray& method, const QString& path,
                        const QByteArray& student, const QUrlQuery& fields) {
    QNetworkRequest request(tourPeers()->http.url(path));
    request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = method == "GET"
                               ? manager.get(request)
                               : manager.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
    EXPECT_TRUE(spinUntil([reply] { return reply->isFinished(); }));
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

void useOwnTemporaryFolder() {
    const QString tmp = testing_support::temporaryHome() + "/tmp";
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toUtf8());
}

namespace {

TourPeers* startTourPeers(std::shared_ptr<QTemporaryDir> data, std::shared_ptr<const PeerPorts> ports) {
    QElapsedTimer started;
    started.start();
    useOwnTemporaryFolder();

    auto* peers = new RunningPeers;
    peers->data = std::move(data);
    peers->ports = std::move(ports);
    const QString folder = peers->data->path();
    // The request log the end-of-tour checks read, as the run command's peers keep one.
    peers->http.setRequestLog(folder + "/requests.log", QStringLiteral("http"));
    peers->thrift.setRequestLog(folder + "/requests.log");
    peers::ProsodyServer::Options options;
    options.tls = true;
    options.clientPort = peers->ports->chat.port();
    options.folder = folder + "/chat";
    peers->chat = std::make_unique<peers::ProsodyServer>(options);
    // What the students do is kept there, as the run command keeps it. A process of the peers starts
    // with nothing in memory: the campus is what the file kept, or the modules' seeds (whatever an
    // earlier test left in the record goes).
    peers::demo::campusRecord().clear();
    peers::demo::useStateFile(folder + "/state.json");
    peers->demo = std::make_unique<peers::DemoPeers>(
        peers::DemoPeers{peers->http, peers->thrift, *peers->chat, folder, true});
    peers::DemoModule::installAll(*peers->demo);
    const qint64 installed = started.elapsed();
    QString failed;
    if (!peers->ports->http.port() || !peers->ports->thrift.port() || !peers->ports->chat.port()) {
        failed = QStringLiteral("no loopback port could be leased");
    } else if (!peers->http.start(peers->ports->http.port())) {
        failed = QStringLiteral("the HTTP peer did not start");
    } else if (!peers->thrift.start(peers->ports->thrift.port())) {
        failed = QStringLiteral("the Thrift peer did not start");
    } else if (!peers->chat->start()) {
        failed = QStringLiteral("the chat server did not start: ") + peers->chat->errorString();
    }
    if (!failed.isEmpty()) {
        // Nothing keeps these peers: the next try installs the demo again on peers of its own.
        ADD_FAILURE() << "the demo peers did not start: " << failed.toStdString();
        peers::demo::forgetChatServer(*peers->chat);
        delete peers;
        peers::demo::useStateFile({});
        return nullptr;
    }
    peers::DemoModule::serversStarted();
    peers::DemoModule::chatStarted();
    // What a start costs a tour: the demo's modules (their seeds and pictures), then the servers
    // and the chat server.
    std::printf("[ tour peers ] started in %lld ms: the demo's modules %lld ms, the servers %lld ms\n",
                static_cast<long long>(started.elapsed()), static_cast<long long>(installed),
                static_cast<long long>(started.elapsed() - installed));
    peers->handles = std::make_unique<TourPeers>(
        TourPeers{peers->http, peers->thrift, *peers->chat, folder + "/requests.log"});
    runningPeers() = peers;
    return peers->handles.get();
}

}  // namespace

QString tourPicturesFolder() { return QStringLiteral(CAMPUS_TOUR_PICTURES); }

TourPeers* tourPeers() {
    if (RunningPeers* running = runningPeers()) return running->handles.get();
    if (!peers::ProsodyServer::available()) return nullptr;
    // A tour's peers start as the demo peers start: the accounts made on an earlier tour's and the
    // passwords changed there went with those peers (the modules' own state goes at the install).
    peers::demo::forgetCreatedAccounts();
    return startTourPeers(
        std::make_shared<QTemporaryDir>(testing_support::temporaryHome() + "/tour-peers-XXXXXX"),
        std::make_shared<const PeerPorts>());
}

TourPeers* restartTourPeers(const std::function<void(const QString& folder)>& meanwhile) {
    RunningPeers* running = runningPeers();
    if (!running) return tourPeers();
    const std::shared_ptr<QTemporaryDir> data = running->data;
    const std::shared_ptr<const PeerPorts> ports = running->ports;
    stopTourPeers();
    if (meanwhile) meanwhile(data->path());
    // A new process knows only what the state file kept.
    peers::demo::forgetCreatedAccounts();
    return startTourPeers(data, ports);
}

struct TourPeersSetAside::Kept {
    std::shared_ptr<QTemporaryDir> data;
    std::shared_ptr<const PeerPorts> ports;
};

TourPeersSetAside::TourPeersSetAside() {
    RunningPeers* running = runningPeers();
    if (running) {
        _kept = std::make_unique<Kept>(Kept{running->data, running->ports});
        stopTourPeers();
    }
    // Nothing of theirs stays in the process: the peers installed meanwhile start from the seeds,
    // and what they keep goes to a state file of their own.
    peers::demo::useStateFile({});
    peers::demo::forgetCreatedAccounts();
    peers::demo::campusRecord().clear();
}

TourPeersSetAside::~TourPeersSetAside() {
    // The test's own peers go with their folder.
    stopTourPeers();
    peers::demo::useStateFile({});
    peers::demo::forgetCreatedAccounts();
    peers::demo::campusRecord().clear();
    // A new process knows only what the state file kept.
    if (_kept) startTourPeers(_kept->data, _kept->ports);
}

TourTest::TourTest() = default;
TourTest::~TourTest() = default;

peers::HttpTestServer& TourTest::http() { return tourPeers()->http; }

QString TourTest::screenshotFolder() { return QStringLiteral(CAMPUS_TOUR_SHOTS); }

void TourTest::SetUp() {
    // Peers running as a tour starts were left by a test of the process that is not a tour (one
    // that reads and changes the campus through tourPeers() and does not stop them): they hold what
    // it did and the answers it was given. The tour starts on peers of its own, as it does alone.
    stopTourPeers();
    TourPeers* peers = tourPeers();
    // A start that failed has failed the tour already: it ends here, before its body.
    if (!peers && HasFailure()) FAIL() << "no tour without the demo peers";
    if (!peers) GTEST_SKIP() << "the chat server (prosody) cannot run here";
    auto configuration = tourConfiguration(*runningPeers(), httpPeersAddress(peers->http));
    ASSERT_TRUE(configuration) << "no configuration";
    _context =
        std::make_unique<ScopedApplicationContext>(configuration->dictionary(), configuration->options());
    ServiceAccess::setUp();
    // The academic pages' address comes from its own resource: moved to this run's port too.
    Config::shareSingleton().setHost(peers->http.baseUrl() + QStringLiteral("/academic/"));
    pf::PushService::resetForTesting();
    pf::SystemSound::resetForTesting();
    pf::LocalNotificationCenter::resetForTesting();
    pf::Analytics::resetForTesting();
    pf::Reachability::resetForTesting();
    pf::DeviceInfo::resetForTesting();
    ShareManager::instance().resetForTesting();
    // As on the run command: the platforms ask on the desktop's consent sheet.
    ShareManager::instance().useDesktopLibraries();
    GradeService::shareInstance().resetForTesting();
    if (!student().isEmpty()) {
        ASSERT_TRUE(peers::demo::storeLoginForApplication(student().toUtf8()))
            << "no demo student " << student().toStdString();
    } else {
        pf::UserDefaults::standardUserDefaults().setBool(true, "clearlastuser");
    }
    GXScreenRegistry::setUnresolvedObserver([this](const QString& what) { _unresolved << what; });
    _firstExchange = peers->http.exchanges().size();
    _firstLogByte = QFileInfo(peers->requestLog).size();
    pf::Image::clearCache();
    launch();
}

namespace {

// The lines of a shown system notice's text that the window does not draw: the content label holds
// the lines it was measured for, and each line's band of it in the window's picture must hold ink
// of the text.
QStringList undrawnNoticeLines(TourDriver& driver) {
    QStringList undrawn;
    pf::Window* const win = driver.window();
    QImage shown;
    for (pf::View* view : driver.findAll("GXSysNoticeView")) {
        pf::Label* const label = static_cast<GXSysNoticeView*>(view)->labContent();
        if (label->text().isEmpty()) continue;
        if (label->drawn().text != label->text())
            undrawn << QStringLiteral("the notice \"%1\" draws only \"%2\"")
                           .arg(label->text(), label->drawn().text);
        if (shown.isNull()) shown = pf::Render::toImage(win).convertToFormat(QImage::Format_ARGB32);
        const QRectF rect = label->convertRectTo(QRectF(QPointF(), label->frame().size()), win);
        const int lines = std::max(1, int(std::lround(rect.height() / pf::Font::lineHeight(label->font()))));
        const double band = rect.height() / lines;
        for (int line = 0; line < lines; ++line) {
            int ink = 0;
            for (int y = int(std::ceil((rect.top() + line * band) * 2));
                 y < int((rect.top() + (line + 1) * band) * 2); ++y) {
                for (int x = int(std::ceil(rect.left() * 2)); x < int(rect.right() * 2); ++x) {
                    if (!shown.rect().contains(x, y)) continue;
                    const QColor c = shown.pixelColor(x, y);
                    ink += std::max({c.red(), c.green(), c.blue()}) < 100 ? 1 : 0;
                }
            }
            if (ink < 20)
                undrawn << QStringLiteral("line %1 of %2 of the notice \"%3\" is not drawn")
                               .arg(line + 1)
                               .arg(lines)
                               .arg(label->text());
        }
    }
    return undrawn;
}

}  // namespace

void TourTest::launch() {
    _application = std::make_unique<pf::Application>(std::make_unique<AppDelegate>());
    _delegate = AppDelegate::app();
    ASSERT_TRUE(_application->launch({}));
    TourPeers* peers = tourPeers();
    _driver = std::make_unique<TourDriver>(
        _clock, [peers] { return peers->http.requestCount() + peers->thrift.callCount(); },
        [peers] { return peers->http.exchanges().size() >= peers->http.requestCount(); },
        [] {
            const GXHTTPQueue& queue = GXHTTPQueue::shared();
            return queue.runningCount() + queue.waitingCount() + pf::Dispatcher::backgroundPending();
        });
    // The splash hands over to the tabs; the launch notices (the system notices, the upgrade offer)
    // follow the login's replies, one dialog after another.
    _driver->settle(2000);
    const auto noticeShows = [this] {
        return _driver->find(QStringLiteral("知道了")) || _driver->find(QStringLiteral("稍后再说"));
    };
    // A points tip may lie over them for its 3 s first.
    int waitMs = student().isEmpty() ? 1500 : 6000;
    for (int round = 0; round < 6 && _driver->waitFor(noticeShows, waitMs); ++round) {
        // Each notice shows its whole text before it goes.
        _driver->dismissNotices([this] {
            for (const QString& line : undrawnNoticeLines(*_driver)) ADD_FAILURE() << line.toStdString();
        });
        waitMs = 3500;
    }
}

void TourTest::shutDown() {
    _driver.reset();
    _application.reset();
    _delegate = nullptr;
    spin();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }, 5000);
    GXActivity::resetForTesting();
}

void TourTest::relaunch(const std::function<void()>& meanwhile) {
    shutDown();
    if (meanwhile) meanwhile();
    launch();
}

void TourTest::relaunchAs(const QString& student) {
    shutDown();
    ASSERT_TRUE(peers::demo::storeLoginForApplication(student.toUtf8()))
        << "no demo student " << student.toStdString();
    launch();
}

void TourTest::relaunchWithPeers(const QString& student,
                                 const std::function<void(const QString& folder)>& meanwhile) {
    shutDown();
    // The request log stays (its offset with it); the exchanges start anew with the new peers.
    ASSERT_TRUE(restartTourPeers(meanwhile)) << "the demo peers did not start again";
    _firstExchange = 0;
    if (!student.isEmpty()) {
        ASSERT_TRUE(peers::demo::storeLoginForApplication(student.toUtf8()))
            << "no demo student " << student.toStdString();
    }
    launch();
}

void TourTest::TearDown() {
    if (!_context) return;
    if (_driver) {
        // The checks of every tour.
        const auto lines = [](const QStringList& list) { return list.join(QLatin1Char('\n')).toStdString(); };
        EXPECT_TRUE(refusedRequests().isEmpty()) << "requests the peers refused or could not route:\n"
                                                 << lines(refusedRequests());
        EXPECT_TRUE(unresolvedLinks().isEmpty()) << "links that opened nothing:\n"
                                                 << lines(unresolvedLinks());
        EXPECT_TRUE(failureToasts().isEmpty()) << "failure toasts:\n" << lines(failureToasts());
        EXPECT_TRUE(missingPictures().isEmpty()) << "pictures asked for and not found:\n"
                                                 << lines(missingPictures());
        EXPECT_TRUE(_driver->cutLabelsSeen().isEmpty())
            << "labels sized to their text that do not draw all of it:\n"
            << lines(_driver->cutLabelsSeen());
        _driver->look();
        const TourDriver::Looks& looks = _driver->looks();
        std::printf(
            "[ tour looks ] %d looks at %d screens: %d labels, %d pictures; %d overlaps, %d cut "
            "without an ellipsis, %d faint, %d on their placeholder\n",
            looks.looks, int(looks.screens.size()), looks.labels, looks.pictures, int(looks.overlaps.size()),
            int(looks.unellipsized.size()), int(looks.faint.size()), int(looks.loading.size()));
        EXPECT_TRUE(looks.overlaps.isEmpty()) << "text drawn over other text:\n" << lines(looks.overlaps);
        EXPECT_TRUE(looks.unellipsized.isEmpty()) << "text cut without an ellipsis:\n"
                                                  << lines(looks.unellipsized);
        EXPECT_TRUE(looks.faint.isEmpty()) << "text too faint for what lies under it:\n"
                                           << lines(looks.faint);
        EXPECT_TRUE(looks.loading.isEmpty()) << "pictures left on their placeholder:\n"
                                             << lines(looks.loading);
        if (HasFailure()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            QDir().mkpath(screenshotFolder());
            const QString path = QStringLiteral("%1/%2.%3.png")
                                     .arg(screenshotFolder(), QString::fromLatin1(info->test_suite_name()),
                                          QString::fromLatin1(info->name()));
            if (_driver->saveScreenshot(path)) {
                std::printf("[ tour ] picture of the screen it stopped on: %s\n", qPrintable(path));
            }
            std::printf("[ tour ] %s\n", qPrintable(_driver->describe()));
            for (qsizetype i = 0; i < looks.faulty.size(); ++i) {
                const QString look =
                    QStringLiteral("%1/%2.%3.look-%4.png")
                        .arg(screenshotFolder(), QString::fromLatin1(info->test_suite_name()),
                             QString::fromLatin1(info->name()))
                        .arg(i + 1);
                if (looks.faulty.at(i).save(look))
                    std::printf("[ tour ] picture of a screen the looks found fault with: %s\n",
                                qPrintable(look));
            }
        }
    }
    shutDown();
    GXScreenRegistry::setUnresolvedObserver({});
    _context.reset();
    // Every tour starts on peers of its own, as it does when it runs alone: what a tour changed
    // there, and the chat server's offline deliveries an earlier tour's login took, stay with it.
    stopTourPeers();
}

QStringList TourTest::refusedRequests() const {
    QStringList refused;
    QFile log(tourPeers()->requestLog);
    if (!log.open(QIODevice::ReadOnly) || !log.seek(_firstLogByte)) {
        refused << QStringLiteral("the peers' request log %1 cannot be read").arg(log.fileName());
        return refused;
    }
    // The answers go out (and are logged) before the tour's checks run: the driver waits for them.
    for (const QByteArray& text : log.readAll().split('\n')) {
        if (text.trimmed().isEmpty()) continue;
        const auto line = peers::HttpTestServer::parseLogLine(text);
        if (!line) {
            refused << QStringLiteral("unreadable log line: ") + QString::fromUtf8(text);
            continue;
        }
        if (_expectedRefusals.contains(line->path)) continue;
        const bool thriftRefusal =
            line->outcome.startsWith("thrift ") &&
            (line->outcome.endsWith("exception") || line->outcome.endsWith(" refused"));
        if (line->status >= 400 || line->status == 0 || !line->routed || thriftRefusal ||
            line->outcome == "state=0") {
            refused << QStringLiteral("%1 %2 -> %3%4 %5")
                           .arg(QString::fromLatin1(line->method), QString::fromUtf8(line->target))
                           .arg(line->status)
                           .arg(line->routed ? QString() : QStringLiteral(" (no route)"),
                                QString::fromUtf8(line->outcome));
        }
    }
    return refused;
}

QStringList TourTest::missingPictures() const { return pf::Image::missingNames(); }

void TourTest::expectFailure(const QString& path, const QString& toast) {
    if (!path.isEmpty()) _expectedRefusals << path;
    if (!toast.isEmpty()) _expectedToasts << toast;
}

QStringList TourTest::failureToasts() const {
    QStringList failures;
    if (!_driver) return failures;
    for (const QString& toast : _driver->toasts()) {
        if (std::any_of(_expectedToasts.begin(), _expectedToasts.end(),
                        [&](const QString& expected) { return toast.contains(expected); }))
            continue;
        for (const QString& word : kFailureWords) {
            if (toast.contains(word)) {
                failures << toast;
                break;
            }
        }
    }
    return failures;
}

QList<peers::HttpTestServer::Exchange> TourTest::tourExchanges() const {
    const auto exchanges = tourPeers()->http.exchanges();
    return exchanges.mid(std::min<qsizetype>(_firstExchange, exchanges.size()));
}

QByteArray TourTest::peersAnswer(const QByteArray& method, const QString& path) const {
    const auto exchanges = tourPeers()->http.exchanges();
    for (qsizetype i = exchanges.size() - 1; i >= _firstExchange; --i) {
        const auto& exchange = exchanges.at(i);
        if ((method.isEmpty() || exchange.method == method) && exchange.path == path) return exchange.body;
    }
    return {};
}

}  // namespace testing_support

namespace testing_support {

QStringList TourTest::answeredTexts(const QString& path, const QString& key, const QString& listKey) const {
    const QJsonObject root = QJsonDocument::fromJson(peersAnswer({}, path)).object();
    // The community service's envelope: {"json": {"state", "status", "msg", "data"}}.
    const QJsonValue data = root.value(QStringLiteral("json")).toObject().value(QStringLiteral("data"));
    const QJsonArray list = data.isArray() ? data.toArray() : data.toObject().value(listKey).toArray();
    QStringList texts;
    for (const QJsonValue& item : list) {
        const QJsonValue value = item.toObject().value(key);
        texts << (value.isString() ? value.toString() : QString::number(value.toDouble()));
    }
    return texts;
}

}  // namespace testing_support
