#pragma once

// The tours: the real application, made and launched as the process entry does (the shell, its
// application context, the chat session over TLS), on the demo peers of the run command (HTTP,
// Thrift and a real chat server, in this process on free loopback ports), logged in as a demo
// student, walked by a TourDriver. Every tour ends with the checks a student's walk needs: no
// request the peers refused (4xx/5xx) or could not route, no failure toast, no link that opened
// nothing. A failing tour leaves a picture of the screen it stopped on in the tours' output folder.
#include "peers/HttpTestServer.h"
#include "support/TestSupport.h"
#include "support/TourDriver.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace peers {
class ProsodyServer;
class ThriftTestServer;
}  // namespace peers

namespace pf {
class Application;
}

class AppDelegate;

namespace testing_support {

class ScopedApplicationContext;

// The demo peers of this process: made at first use with every demo module installed, in a new
// folder, from the seeds, without the modules' state and the accounts of peers that ran before
// them; every tour stops them as it ends, so the next starts on the campus as the demo starts it.
// A tour also stops any it finds running as it starts: a test that is not a tour leaves them
// running. nullptr (the tour skips) where the chat server cannot run; nullptr with a test failure
// when the peers did not start (the next call tries anew).
struct TourPeers {
    peers::HttpTestServer& http;
    peers::ThriftTestServer& thrift;
    peers::ProsodyServer& chat;
    QString requestLog;  // the peers' request log (HTTP and Thrift, one line per answer)
};
TourPeers* tourPeers();
// Points TMPDIR at a folder of this process's own, where the demo publishes its chat CA once its
// chat server runs: peers running side by side keep theirs, and the test run's folder stays empty.
void useOwnTemporaryFolder();
// Stops the tour peers of this process, if they run (their folder goes unless a restart keeps it);
// the next tourPeers() starts them anew. For a test that installs the demo on peers of its own: the
// demo's modules serve one set of peers at a time.
void stopTourPeers();
// Stops the tour peers as their process stops and starts them again on the same ports and folder:
// they know what their state file kept. nullptr (with a test failure) when they do not start.
// meanwhile, when given, runs while they are stopped, with their folder (the state file
// "state.json" there as the stop left it).
TourPeers* restartTourPeers(const std::function<void(const QString& folder)>& meanwhile = {});
// The demo's modules answer from the servers they were last installed on, and its campus record
// and accounts are the process's: a test that installs the demo on peers of its own, or changes the
// campus for itself, holds one of these meanwhile. It stops the tour peers if they run (their state
// file keeps what the students did) and leaves the record and accounts empty: tourPeers() then
// starts peers of the test's own from the seeds. When it goes, it stops those and starts the tour
// peers again on their ports and folder, as restartTourPeers() does, so that the tours after it
// find them as they were.
class TourPeersSetAside final {
public:
    TourPeersSetAside();
    ~TourPeersSetAside();
    TourPeersSetAside(const TourPeersSetAside&) = delete;
    TourPeersSetAside& operator=(const TourPeersSetAside&) = delete;

private:
    struct Kept;
    std::unique_ptr<Kept> _kept;
};
// Where the tours' processes keep the demo's pictures once encoded (peers::keepDemoPicturesIn), in
// the build folder: a start writes them from there.
QString tourPicturesFolder();
// The body of the tour peers' answer to a request (a form for POST), asked with a demo student's
// session; waits for it within the spin's deadline.
QByteArray askTourPeers(QNetworkAccessManager& manager, const QByteArray& method, const QString& path,
                        const QByteArray& student, const QUrlQuery& fields = {});

class TourTest : public ::testing::Test {
protected:
    TourTest();
    ~TourTest() override;

    // Starts the application logged in as this demo student ("student1", "student2"; empty: no
    // stored login, the login chooser shows), past the splash and the launch notices.
    void SetUp() override;
    void TearDown() override;
    virtual QString student() const { return QStringLiteral("student1"); }
    // Where the application reaches the HTTP peers: their own address, unless the tour puts a
    // server of its own in between (it answers that server's address; asked once the peers run).
    virtual QString httpPeersAddress(const peers::HttpTestServer& peers) { return peers.baseUrl(); }

    TourDriver& driver() { return *_driver; }
    AppDelegate* app() const { return _delegate; }
    peers::HttpTestServer& http();
    ManualClock& clock() { return _clock; }

    // Stops the application and starts it again in the same home (the stored login stays);
    // meanwhile, when given, runs in between, with the application's files closed (a damaged file,
    // a file another program holds).
    void relaunch(const std::function<void()>& meanwhile = {});
    // Stops the application and starts it again in the same home logged in as another demo
    // student, as their phone would: what one student did shows to the other.
    void relaunchAs(const QString& student);
    // Stops the application and the demo peers, starts the peers again (restartTourPeers(), with
    // meanwhile) and then the application in the same home, logged in as this demo student (empty:
    // the stored login stays): what the students did must have outlived both.
    void relaunchWithPeers(const QString& student = {},
                           const std::function<void(const QString& folder)>& meanwhile = {});

    // The requests of this tour, as the peers' request log has them, that were answered with 4xx
    // or 5xx, not routed, dropped, answered with a Thrift exception or a refusal of a service of
    // plain bodies (the share service), or refused in a community envelope (state 0) inside a 200.
    QStringList refusedRequests() const;
    // The picture names the screens of this tour asked for and that found no picture.
    QStringList missingPictures() const;
    // The links and screens that opened nothing during this tour.
    QStringList unresolvedLinks() const { return _unresolved; }
    // The failure toasts (network failure, refusals) seen during this tour.
    QStringList failureToasts() const;
    // The peers' answers during this tour (since its peers started, after a relaunch of the peers),
    // in the order they went out.
    QList<peers::HttpTestServer::Exchange> tourExchanges() const;
    // The body of the peers' last answer (during this tour) to a request for this path (method
    // empty: any), for comparing a screen's rows with the demo data it was given.
    QByteArray peersAnswer(const QByteArray& method, const QString& path) const;
    // The texts under "list" (or the array itself) of that answer's "data", by key.
    QStringList answeredTexts(const QString& path, const QString& key,
                              const QString& listKey = QStringLiteral("list")) const;

    // A failure this tour brings about on purpose: the peers' refusals of this path (empty: none;
    // "/service/<name>" for a Thrift service's exceptions)
    // and the toasts holding this text (empty: none) are not counted by the checks of every tour.
    void expectFailure(const QString& path, const QString& toast);

    // A failure's picture goes here: the tours' output folder, named after the tour.
    static QString screenshotFolder();

private:
    void launch();
    void shutDown();

    ManualClock _clock;
    std::unique_ptr<ScopedApplicationContext> _context;
    std::unique_ptr<pf::Application> _application;
    AppDelegate* _delegate = nullptr;
    std::unique_ptr<TourDriver> _driver;
    int _firstExchange = 0;
    qint64 _firstLogByte = 0;
    QStringList _unresolved;
    QStringList _expectedRefusals;
    QStringList _expectedToasts;
};

}  // namespace testing_support
