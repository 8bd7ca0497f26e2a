// The composers' voice note as a state machine on the test clock: the limit and its rules, tick
// texts, stopping by tap and by the limit, playback with pause, resigning active, deleting, and a
// recorder that cannot start.
#include "platform/AudioFilePlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/AudioSession.h"
#include "platform/DeviceInfo.h"
#include "platform/Dispatcher.h"
#include "platform/MusicPlayer.h"
#include "platform/UserDefaults.h"
#include "posts/GXVoiceNote.h"
#include "services/GXFileManager.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

class GXVoiceNoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(
            QStringLiteral("http://127.0.0.1:9")));
        pf::DeviceInfo::resetForTesting();
        pf::AudioSession::resetForTesting();
        pf::MusicPlayer::resetForTesting();
        pf::AudioFilePlayer::resetForTesting();
        pf::AudioRecorder::failNextStartsForTesting(0);
    }
    void TearDown() override {
        pf::AudioRecorder::failNextStartsForTesting(0);
        context.reset();
    }
    // The panel's texts after each change.
    struct Seen {
        QString button, tip;
        bool tipVisible, deleteVisible;
    };
    static Seen seen(const GXVoiceNote& note) {
        return {note.buttonTitle(), note.tipText(), note.tipVisible(), note.deleteVisible()};
    }

    testing_support::ManualClock clock;
    std::optional<testing_support::ScopedApplicationContext> context;
};

TEST_F(GXVoiceNoteTest, RulesFromUserDefaults) {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    GXVoiceNote note({});
    EXPECT_FALSE(note.loadRules());
    EXPECT_EQ(note.recordTime(), 30);
    defaults.setObject(QStringLiteral("10"), QStringLiteral("audioSeconds"));
    defaults.setObject(QStringLiteral("等级4可录10秒"), QStringLiteral("audioAlert"));
    EXPECT_TRUE(note.loadRules());
    EXPECT_EQ(note.recordTime(), 10);
    EXPECT_EQ(note.alertText(), QStringLiteral("等级4可录10秒"));
    EXPECT_EQ(note.introText(), QString(""));  // absent: empty
    EXPECT_EQ(GXVoiceNote::recorderSettings(), (pf::AudioRecorder::Settings{}));
}

TEST_F(GXVoiceNoteTest, RecordingTicksStopsAndPlays) {
    struct Case {
        const char* name;
        int limit;          // 0: no rules stored
        qint64 tapAfterMs;  // -1: let the limit stop it
        QStringList ticks;  // tip texts of the first ticks
        QString length;     // the tip once stopped
    };
    const Case cases[] = {
        {"default limit runs out", 0, -1, {"录音中, 剩余30秒", "录音中, 剩余29秒"}, "30秒"},
        {"limit of 10 runs out", 10, -1, {"录音中, 剩余10秒", "录音中, 剩余9秒"}, "10秒"},
        {"tapped at 25 left", 0, 5010, {"录音中, 剩余30秒"}, "5秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
        if (c.limit)
            defaults.setObject(QString::number(c.limit), QStringLiteral("audioSeconds"));
        else
            defaults.removeObjectForKey(QStringLiteral("audioSeconds"));
        GXVoiceNote note(GXVoiceNote::Options{true});
        note.loadRules();
        QStringList tips;
        QObject::connect(&note, &GXVoiceNote::changed, [&] {
            if (note.isRecording() && !note.tipText().isEmpty() &&
                (tips.isEmpty() || tips.last() != note.tipText()))
                tips << note.tipText();
        });
        note.tap();
        EXPECT_EQ(note.state(), GXVoiceNote::Recording);
        EXPECT_EQ(note.buttonTitle(), QStringLiteral("点击完成"));
        EXPECT_FALSE(note.deleteVisible());
        EXPECT_TRUE(pf::DeviceInfo::shared().isIdleTimerDisabled());
        EXPECT_EQ(pf::AudioSession::shared().category(), pf::AudioSession::Category::PlayAndRecord);
        if (c.tapAfterMs >= 0) {
            clock.advance(c.tapAfterMs);
            note.tap();
        } else {
            const int limit = c.limit ? c.limit : 30;
            clock.advance(limit * 1000LL);  // the tick at limit + 0.01 s is still to come
            EXPECT_TRUE(note.isRecording());
            EXPECT_EQ(note.tipText(), QStringLiteral("录音中, 剩余1秒"));
            clock.advance(20);
        }
        EXPECT_EQ(note.state(), GXVoiceNote::Ready);
        for (int i = 0; i < c.ticks.size(); ++i) EXPECT_EQ(tips.value(i), c.ticks[i]);
        EXPECT_EQ(seen(note).button, QStringLiteral("点击播放"));
        EXPECT_EQ(note.tipText(), c.length);
        EXPECT_TRUE(note.deleteVisible());
        EXPECT_FALSE(pf::DeviceInfo::shared().isIdleTimerDisabled());
        EXPECT_EQ(pf::AudioSession::shared().category(), pf::AudioSession::Category::Ambient);
        ASSERT_TRUE(QFile::exists(note.recorderFilePath()));

        // The note plays once its file is written (off the window's thread).
        ASSERT_TRUE(testing_support::spinUntil([&] { return !note.isWriting(); }));
        EXPECT_FALSE(note.isBusy());
        // Play, pause and resume: the delete button only while stopped; the end shows the length.
        note.tap();
        EXPECT_EQ(note.buttonTitle(), QStringLiteral("取消播放"));
        EXPECT_FALSE(note.deleteVisible());
        clock.advance(1010);
        EXPECT_TRUE(note.tipText().startsWith(QStringLiteral("播放中, 剩余")));
        note.tap();
        EXPECT_EQ(note.buttonTitle(), QStringLiteral("点击播放"));
        EXPECT_TRUE(note.deleteVisible());
        clock.advance(60000);  // paused: nothing moves
        EXPECT_EQ(note.state(), GXVoiceNote::Ready);
        note.tap();
        clock.advance(60000);
        EXPECT_EQ(note.state(), GXVoiceNote::Ready);
        EXPECT_EQ(note.tipText(), c.length);
        EXPECT_TRUE(note.deleteVisible());

        // Delete: the file and the id go.
        const QString path = note.recorderFilePath();
        note.setRecordid(QStringLiteral("f1"));
        note.remove();
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_FALSE(note.hasNote());
        EXPECT_TRUE(note.recordid().isEmpty());
        EXPECT_EQ(note.buttonTitle(), QStringLiteral("点击录音"));
        EXPECT_FALSE(note.tipVisible());
        clock.advance(2000);
    }
}

TEST_F(GXVoiceNoteTest, ResigningActiveStopsARecordingAndPausesPlayback) {
    GXVoiceNote note(GXVoiceNote::Options{false});
    note.tap();
    clock.advance(3010);
    note.applicationWillResignActive();
    EXPECT_EQ(note.state(), GXVoiceNote::Ready);
    EXPECT_EQ(note.tipText(), QStringLiteral("3秒"));
    EXPECT_TRUE(note.hasNote());
    ASSERT_TRUE(testing_support::spinUntil([&] { return !note.isWriting(); }));
    note.tap();
    EXPECT_EQ(note.state(), GXVoiceNote::Playing);
    clock.advance(1010);
    note.applicationWillResignActive();
    EXPECT_EQ(note.state(), GXVoiceNote::Ready);  // paused
    note.applicationWillResignActive();           // nothing running: nothing happens
    EXPECT_EQ(note.state(), GXVoiceNote::Ready);
    // The comment composer's note never turned the idle timer off.
    EXPECT_FALSE(pf::DeviceInfo::shared().isIdleTimerDisabled());
}

// A note is written off the window's thread: until its file is in place it does not play, and a
// note deleted meanwhile leaves no file once the write ends.
TEST_F(GXVoiceNoteTest, ANoteDeletedWhileItsFileIsWrittenLeavesNoFile) {
    GXVoiceNote note(GXVoiceNote::Options{false});
    note.tap();
    clock.advance(3010);
    note.tap();
    const QString path = note.recorderFilePath();
    ASSERT_TRUE(note.isWriting());
    EXPECT_TRUE(note.isBusy());
    note.tap();  // no playing a file not written yet
    EXPECT_EQ(note.state(), GXVoiceNote::Ready);
    note.remove();
    EXPECT_FALSE(note.hasNote());
    EXPECT_TRUE(testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
    testing_support::spin();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GXVoiceNoteTest, ARecorderThatCannotStartLeavesNoNote) {
    pf::MusicPlayer::shared().setPlaybackStateForTesting(pf::MusicPlayer::PlaybackState::Playing);
    GXVoiceNote note({});
    int failures = 0;
    QObject::connect(&note, &GXVoiceNote::recorderFailed, [&] { ++failures; });
    pf::AudioRecorder::failNextStartsForTesting(1);
    note.tap();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(note.state(), GXVoiceNote::NoNote);
    EXPECT_EQ(note.buttonTitle(), QStringLiteral("点击录音"));
    EXPECT_FALSE(note.hasNote());
    EXPECT_TRUE(note.recorderFilePath().isEmpty());
    EXPECT_FALSE(note.tipVisible());
    // The music the attempt paused plays again.
    ASSERT_FALSE(pf::MusicPlayer::shared().requests().isEmpty());
    EXPECT_EQ(pf::MusicPlayer::shared().requests().last(), pf::MusicPlayer::Request::Play);
    // No partial file is left in the documents folder.
    EXPECT_TRUE(
        QDir(GXFileManager::documentPath()).entryList({QStringLiteral("*.caf")}, QDir::Files).isEmpty());
    // The next attempt records.
    note.tap();
    EXPECT_TRUE(note.isRecording());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
