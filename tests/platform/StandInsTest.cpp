#include "platform/Analytics.h"
#include "platform/AudioFilePlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/Geocoder.h"
#include "platform/ImagePicker.h"
#include "platform/LocationManager.h"
#include "platform/PositionSource.h"
#include "platform/PushService.h"
#include "platform/SoundDevice.h"
#include "platform/SystemSound.h"
#include "platform/TestMode.h"
#include "platform/URLOpener.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLibrary>

#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

class StandInsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::TestMode::setOn(true);
        resetAll();
    }
    void TearDown() override { resetAll(); }
    static void resetAll() {
        pf::URLOpener::resetForTesting();
        pf::LocationManager::resetForTesting();
        pf::Geocoder::resetForTesting();
        pf::ImagePicker::resetForTesting();
        pf::PushService::resetForTesting();
        pf::Analytics::resetForTesting();
        pf::SystemSound::resetForTesting();
    }
};

TEST_F(StandInsTest, UrlOpenerAnswersBySchemeAndRecordsEveryRequest) {
    auto& opener = pf::URLOpener::shared();
    opener.setCanOpenScheme("weixin", true);
    opener.setCanOpenScheme("HTTPS", false);
    struct Case {
        const char* url;
        bool canOpen;
    };
    const Case cases[] = {
        {"http://campus.example/a", true},    // web addresses by default
        {"https://campus.example/a", false},  // unless a test says no
        {"weixin://app/x", true},             // an injected answer
        {"tel://12345", false},               // everything else: no
        {"file:///etc/passwd", false},
        {"", false},
    };
    QList<QUrl> asked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(opener.canOpenURL(QUrl(c.url)), c.canOpen);
        EXPECT_EQ(opener.openURL(QUrl(c.url)), c.canOpen);
        asked << QUrl(c.url);
    }
    EXPECT_EQ(opener.openedURLs(), asked);
}

struct LocationRecorder : pf::LocationManagerDelegate {
    std::vector<pf::Coordinate> fixes;
    std::vector<QString> errors;
    bool stopOnFix = false;
    void didUpdateToLocation(pf::LocationManager* m, const pf::Coordinate& fix,
                             const pf::Coordinate&) override {
        fixes.push_back(fix);
        if (stopOnFix) m->stopUpdatingLocation();
    }
    void didFailWithError(pf::LocationManager*, const QString& error) override { errors.push_back(error); }
};

TEST_F(StandInsTest, LocationManagerDeliversTheSimulatedFixOrAFailure) {
    LocationRecorder recorder;
    pf::LocationManager manager;
    manager.setDelegate(&recorder);

    manager.startUpdatingLocation();  // no simulated fix: a failure
    testing_support::spin();
    EXPECT_TRUE(recorder.fixes.empty());
    EXPECT_EQ(recorder.errors.size(), 1u);

    const pf::Coordinate campus{30.25, 120.17};
    pf::LocationManager::setSimulatedFix(campus);
    manager.startUpdatingLocation();
    testing_support::spin();
    EXPECT_EQ(recorder.fixes, (std::vector<pf::Coordinate>{campus}));
    EXPECT_EQ(manager.location(), campus);

    recorder.stopOnFix = true;
    pf::LocationManager::deliverFixForTesting({31.0, 121.0});
    pf::LocationManager::deliverFixForTesting({32.0, 122.0});  // stopped: not heard
    EXPECT_EQ(recorder.fixes.size(), 2u);
    EXPECT_EQ(pf::LocationManager::updatingCount(), 0);

    manager.startUpdatingLocation();
    manager.stopUpdatingLocation();  // stopped before the loop ran: nothing arrives
    testing_support::spin();
    EXPECT_EQ(recorder.fixes.size(), 2u);
    EXPECT_EQ(pf::LocationManager::startCount(), 3);
}

// The desktop's position service as a test sets it up: answers with a fix, with an error, at once
// from inside the request, or never; counts the sources alive.
struct FakePositionSource final : pf::PositionSource {
    enum class Reply { Fix, Error, AtOnce, Never };
    struct Shared {
        Reply reply = Reply::Never;
        int alive = 0;
        int requests = 0;
        Answer pending;
    };
    explicit FakePositionSource(Shared& shared) : shared(shared) { ++shared.alive; }
    ~FakePositionSource() override { --shared.alive; }
    void requestFix(int, Answer answer) override {
        ++shared.requests;
        if (shared.reply == Reply::AtOnce) return answer(pf::Coordinate{30.5, 114.3}, QString());
        shared.pending = std::move(answer);
    }
    Shared& shared;
};

// A started manager asks the desktop's position service: its fix or its error reaches the delegate
// from the loop, a service that never answers fails at the deadline, none installed fails at once,
// and a manager stopped meanwhile hears nothing and lets its source go.
TEST_F(StandInsTest, LocationManagerAsksTheDesktopsPositionService) {
    using Reply = FakePositionSource::Reply;
    const pf::Coordinate here{30.5, 114.3};
    const struct {
        const char* name;
        bool installed;
        Reply reply;
        bool stopFirst;
        qint64 waitMs;  // on the clock after the start
        std::vector<pf::Coordinate> fixes;
        int errors;
    } cases[] = {
        {"a fix", true, Reply::Fix, false, 0, {here}, 0},
        {"an error", true, Reply::Error, false, 0, {}, 1},
        {"a fix from inside the request", true, Reply::AtOnce, false, 0, {here}, 0},
        {"no answer, before the deadline",
         true,
         Reply::Never,
         false,
         pf::LocationManager::kFixDeadlineMs - 1,
         {},
         0},
        {"no answer, at the deadline", true, Reply::Never, false, pf::LocationManager::kFixDeadlineMs, {}, 1},
        {"no service installed (each start hears so)", false, Reply::Never, false, 0, {}, 2},
        {"stopped before the fix", true, Reply::Fix, true, pf::LocationManager::kFixDeadlineMs, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ManualClock clock;
        FakePositionSource::Shared shared;
        shared.reply = c.reply;
        pf::PositionSource::setFactoryForTesting([&]() -> std::unique_ptr<pf::PositionSource> {
            if (!c.installed) return nullptr;
            return std::make_unique<FakePositionSource>(shared);
        });
        LocationRecorder recorder;
        {
            pf::LocationManager manager;
            manager.setDelegate(&recorder);
            manager.startUpdatingLocation();
            manager.startUpdatingLocation();      // a second start while asking asks no more
            EXPECT_TRUE(recorder.fixes.empty());  // never from inside the start
            EXPECT_EQ(shared.requests, c.installed ? 1 : 0);
            if (c.stopFirst) manager.stopUpdatingLocation();
            if (shared.pending && c.reply == Reply::Fix) shared.pending(here, QString());
            if (shared.pending && c.reply == Reply::Error) shared.pending(std::nullopt, "no fix");
            clock.advance(c.waitMs);
            testing_support::spin();
            EXPECT_EQ(recorder.fixes, c.fixes);
            EXPECT_EQ(int(recorder.errors.size()), c.errors);
            // The source goes with its answer (or the stop); one still asking stays until then.
            const bool stillAsking =
                c.reply == Reply::Never && c.installed && c.waitMs < pf::LocationManager::kFixDeadlineMs;
            EXPECT_EQ(shared.alive, stillAsking ? 1 : 0);
            if (!c.fixes.empty()) {
                EXPECT_EQ(manager.location(), here);
            }
        }
        EXPECT_EQ(shared.alive, 0);
        pf::PositionSource::setFactoryForTesting({});
    }
}

TEST_F(StandInsTest, GeocoderAnswersFromTheLoopAndDropsAnswersForGoneContexts) {
    pf::Placemark place;
    place.locality = "杭州市";
    place.subLocality = "西湖区";
    place.thoroughfare = "文三路";
    pf::Geocoder::setReverseGeocodeAnswer({place});
    pf::Geocoder geocoder;
    std::vector<QString> answers;
    auto context = std::make_unique<QObject>();
    geocoder.reverseGeocodeLocation({30.0, 120.0}, [&](const QList<pf::Placemark>& p, const QString& e) {
        answers.push_back(p.isEmpty() ? "error:" + e
                                      : p.first().addressDictionary().value("City").toString());
    });
    geocoder.reverseGeocodeLocation(
        {30.0, 120.0}, [&](const QList<pf::Placemark>&, const QString&) { answers.push_back("gone"); },
        context.get());
    context.reset();
    EXPECT_TRUE(answers.empty());
    testing_support::spin();
    EXPECT_EQ(answers, (std::vector<QString>{"杭州市"}));

    pf::Geocoder::resetForTesting();  // default: no place and an error
    geocoder.reverseGeocodeLocation({1.0, 2.0}, [&](const QList<pf::Placemark>& p, const QString& e) {
        answers.push_back(p.isEmpty() && !e.isEmpty() ? "error" : "place");
    });
    testing_support::spin();
    EXPECT_EQ(answers.back(), "error");
    EXPECT_EQ(pf::Geocoder::requests().size(), 1);
}

TEST_F(StandInsTest, ImagePickerServesQueuedAnswersThenCancels) {
    auto& picker = pf::ImagePicker::shared();
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::red);
    picker.enqueuePickForTesting({image, 300000, "a.jpg"});
    picker.enqueueCancelForTesting();
    std::vector<std::optional<qint64>> results;
    auto record = [&](std::optional<pf::PickedImage> p) {
        results.push_back(p ? std::optional<qint64>(p->byteSize) : std::nullopt);
    };
    picker.pickImage(pf::ImageSourceType::PhotoLibrary, record);
    picker.pickImage(pf::ImageSourceType::Camera, record);
    picker.pickImage(pf::ImageSourceType::PhotoLibrary, record);  // nothing queued, no source
    EXPECT_TRUE(results.empty());
    testing_support::spin();
    EXPECT_EQ(results, (std::vector<std::optional<qint64>>{300000, std::nullopt, std::nullopt}));
    EXPECT_EQ(picker.requests().size(), 3);
}

TEST_F(StandInsTest, RecordersKeepTheApplicationsRequestsInOrder) {
    struct PushRecorder : pf::PushServiceDelegate {
        QByteArray token;
        std::vector<QVariantMap> payloads;
        void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& t) override { token = t; }
        void didReceiveRemoteNotification(const QVariantMap& p, bool) override { payloads.push_back(p); }
    } push;
    auto& service = pf::PushService::shared();
    service.setDelegate(&push);
    service.registerForRemoteNotificationTypes(pf::PushService::Badge | pf::PushService::Sound |
                                               pf::PushService::Alert);
    service.deliverRegistrationFailure("no service");  // optional: ignored by this delegate
    service.deliverDeviceToken(QByteArray(32, '\x01'));
    service.deliverRemoteNotification({{"type", "201"}}, false);
    EXPECT_EQ(service.registrationRequests(), (QList<int>{7}));
    EXPECT_EQ(push.token, QByteArray(32, '\x01'));
    ASSERT_EQ(push.payloads.size(), 1u);
    EXPECT_EQ(push.payloads[0].value("type"), "201");

    using Call = pf::Analytics::Call;
    auto& analytics = pf::Analytics::shared();
    analytics.startWithAppKey("key", 0, "channel");
    analytics.beginLogPageView("查看网页");
    analytics.endLogPageView("查看网页");
    EXPECT_EQ(analytics.calls(), (QList<Call>{{Call::Kind::Start, "key", 0, "channel"},
                                              {Call::Kind::PageBegin, "查看网页"},
                                              {Call::Kind::PageEnd, "查看网页"}}));

    using Request = pf::SystemSound::Request;
    pf::SystemSound::shared().playSound("newmessage");
    pf::SystemSound::shared().vibrate();
    EXPECT_EQ(pf::SystemSound::shared().requests(),
              (QList<Request>{{Request::Kind::Sound, "newmessage", "wav"}, {Request::Kind::Vibrate}}));
}

// Every sound the application plays is a resource a desktop can play: a PCM WAVE file under
// sounds/ (the chat reminder, the notice, the list's refresh prompt, the live vote's shake).
TEST_F(StandInsTest, EverySoundTheApplicationPlaysIsAWaveResource) {
    for (const char* name : {"newmessage", "notice", "刷新", "shake"}) {
        SCOPED_TRACE(name);
        const QString path = pf::SystemSound::soundFile(QString::fromUtf8(name), "wav");
        ASSERT_FALSE(path.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(12);
        EXPECT_TRUE(head.startsWith("RIFF"));
        EXPECT_EQ(head.mid(8, 4), QByteArray("WAVE"));
    }
    EXPECT_TRUE(pf::SystemSound::soundFile("missing", "wav").isEmpty());
    EXPECT_TRUE(pf::SystemSound::soundFile("../sounds/newmessage", "wav").isEmpty());
}

// The voice recorder's own maximum on the test clock: one finish report when it is reached, none
// for a stop afterwards; the file keeps the length, which the players read back. In test mode no
// sound device is used, so this holds on a machine without one.
TEST_F(StandInsTest, TheRecorderStopsItselfAtItsMaximumAndReportsOnce) {
    testing_support::ManualClock clock;
    QTemporaryDir dir;
    EXPECT_FALSE(pf::SoundDevice::enabled());
    pf::AudioRecorder recorder(dir.filePath("chatter.caf"));
    QList<bool> reports;
    recorder.setFinished([&](bool ok) { reports << ok; });
    ASSERT_TRUE(recorder.recordForDuration(11));
    EXPECT_FALSE(recorder.recordForDuration(11));  // one recording at a time
    clock.advance(10999);
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_TRUE(reports.isEmpty());
    clock.advance(1);
    EXPECT_FALSE(recorder.isRecording());
    // The report comes once the file is written, off the window's thread.
    EXPECT_TRUE(testing_support::spinUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_FALSE(recorder.isWriting());
    EXPECT_DOUBLE_EQ(recorder.currentTime(), 11);
    clock.advance(5000);
    recorder.stop();
    testing_support::spin();
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_DOUBLE_EQ(pf::AudioFilePlayer::durationOfFile(recorder.path()), 11);
    // The shared player plays it for its length.
    pf::AudioPlayer& player = pf::AudioPlayer::shared();
    player.resetForTesting();
    ASSERT_TRUE(player.play(recorder.path()));
    clock.advance(10999);
    EXPECT_TRUE(player.isPlaying());
    clock.advance(1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.play(dir.filePath("missing.caf")));
    player.resetForTesting();
}

// Sound goes through a module loaded on first use: a process that makes no sound never maps Qt
// Multimedia, and the module gives its engine once loaded.
TEST(SoundModule, QtMultimediaIsMappedOnlyOnceTheModuleLoads) {
    const auto mapsMultimedia = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
    };
    EXPECT_FALSE(mapsMultimedia());
    QLibrary module(QStringLiteral(CAMPUS_TEST_SOUND_MODULE));
    ASSERT_TRUE(module.load()) << qPrintable(module.errorString());
    const auto create = reinterpret_cast<CampusSoundEngine>(module.resolve("campus_sound_engine"));
    ASSERT_NE(create, nullptr);
    EXPECT_NE(create(), nullptr);
    EXPECT_EQ(create(), create());  // one engine a process
    EXPECT_TRUE(mapsMultimedia());
}

// The desktop's position service goes through a module loaded at the first request for a fix: a
// process that asks for none (a start) never maps Qt Positioning, and the module gives its source.
TEST(PositionModule, QtPositioningIsMappedOnlyOnceTheModuleLoads) {
    const auto mapsPositioning = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Positioning");
    };
    EXPECT_FALSE(mapsPositioning());
#ifdef CAMPUS_TEST_POSITION_MODULE
    QLibrary module(QStringLiteral(CAMPUS_TEST_POSITION_MODULE));
    ASSERT_TRUE(module.load()) << qPrintable(module.errorString());
    EXPECT_NE(module.resolve("campus_position_source"), nullptr);
    EXPECT_TRUE(mapsPositioning());
#else
    GTEST_SKIP() << "built without Qt Positioning: no position module";
#endif
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
