// The voice-note button on the test clock: one note at a time, pause and go on, the "stopPlayer"
// notice, failed downloads, the counter, the duration text and the system music player.
#include "feeditems/GXAudioButton.h"
#include "peers/HttpTestServer.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AudioFilePlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/Label.h"
#include "platform/MusicPlayer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

// Sets up a clean world for each test. The defaults, the music player, the audio players and the
// download queue are shared by the whole process and would otherwise carry state from one test to
// the next.
class GXAudioButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::UserDefaults::resetStandardForTesting();
        // Without this entry the built-in allowance of 30 seconds applies, which the duration test
        // relies on.
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("audioSeconds");
        pf::MusicPlayer::resetForTesting();
        pf::AudioFilePlayer::resetForTesting();
        GXHTTPQueue::resetSharedForTesting();
        folder = GXFileManager::documentPath() + "/voice";
        // A note left by an earlier test would be opened instead of being missing, so the folder
        // is emptied first.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    void TearDown() override {
        // The shared button is static and stays set after a note has ended. The buttons of the
        // test body are already gone at this point, so the reference is dropped before the pending
        // events are run.
        GXAudioButton::clearShared();
        testing_support::spin();
    }
    // A recording of the given length at a new path.
    QString recording(const QString& name, double seconds) {
        const QString path = folder + "/" + name;
        pf::AudioRecorder recorder(path);
        // 600 seconds is only the upper limit. The real length is how far the clock is moved
        // before stop, so 2.5 seconds are 2500 ms and take no real time.
        EXPECT_TRUE(recorder.recordForDuration(600));
        clock.advance(qint64(seconds * 1000));
        recorder.stop();
        // The file is written off the window's thread.
        EXPECT_TRUE(testing_support::spinUntil([&] { return !recorder.isWriting(); }));
        return path;
    }
    // The path is set before the address, so the file is already known when the address arrives. A
    // null duration leaves the text to the button, which then works it out from the file.
    std::unique_ptr<GXAudioButton> button(const QString& path, const QString& duration = QString()) {
        auto b = std::make_unique<GXAudioButton>(QRectF(0, 0, 90, 30));
        b->setLocalPath(path);
        b->setUrl(QUrl("http://127.0.0.1:9/voice.aac"));
        if (!duration.isNull()) b->setAudioDuraton(duration);
        return b;
    }
    static QString title(const GXAudioButton& b) { return b.labTitle()->text(); }

    // Time moves only through advance, so counters and ends of notes come at exact moments. As a
    // member it outlives the buttons made in the test body.
    testing_support::ManualClock clock;
    QString folder;
};

// Play is a toggle on the same button, but a takeover between two buttons: only one of them can be
// the shared one.
TEST_F(GXAudioButtonTest, OneNoteAtATimePauseAndGoOn) {
    auto first = button(recording("a", 5), "5″");
    auto second = button(recording("b", 8), "8″");
    first->play();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(GXAudioButton::shared(), first.get());
    EXPECT_EQ(title(*first), "00:00") << "the counter shows at once";
    clock.advance(1000);
    // The counter follows the clock while playing, and keeps its value through the pause below.
    EXPECT_EQ(title(*first), "00:01");
    first->play();  // pause
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(title(*first), "00:01");
    first->play();  // go on from the pause, the shared button stays
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(GXAudioButton::shared(), first.get());

    // Starting another note from its beginning stops the first, which loses its player.
    second->play();
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FALSE(first->hasPlayer());
    // A stopped button shows its duration again, unlike a paused one, which keeps the counter.
    EXPECT_EQ(title(*first), "5″");
    EXPECT_EQ(GXAudioButton::shared(), second.get());

    // The notice stops every button.
    pf::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("stopPlayer"));
    // Nothing is spun between the notice and this check, so the button has to stop while the
    // notice is being posted.
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(title(*second), "8″");
}

// The note lasts 2.5 seconds. The counter shows whole seconds played, 1 and then 2, and the third
// advance reaches 3000 ms, which is past the end.
TEST_F(GXAudioButtonTest, TheCounterTheEndAndTheDurationSetWhileCounting) {
    auto note = button(recording("c", 2.5));
    EXPECT_EQ(title(*note), "00:03") << "without a duration text the file's length, rounded up";
    note->play();
    clock.advance(1000);
    EXPECT_EQ(title(*note), "00:01");
    note->setAudioDuraton("3″");
    EXPECT_EQ(title(*note), "00:01") << "the counter keeps the title";
    clock.advance(1000);
    EXPECT_EQ(title(*note), "00:02");
    clock.advance(1000);  // the end of the note
    EXPECT_FALSE(note->isPlaying());
    EXPECT_TRUE(note->hasPlayer()) << "ready again at the start";
    // The text set while counting was stored, not lost; it appears once the counter no longer
    // needs the title.
    EXPECT_EQ(title(*note), "3″");
    EXPECT_EQ(GXAudioButton::shared(), note.get());
}

TEST_F(GXAudioButtonTest, DurationTextIsCappedByTheAllowance) {
    struct Case {
        double seconds;
        QVariant limit;
        QString text;
    };
    // Lengths are rounded up and then capped: 12.3 gives 13, and 59.5 gives 60, shown as a full
    // minute. 45 without a setting is capped at 30, while 75 stays whole under an allowance of 90.
    const QList<Case> cases = {
        {12.3, QVariant(), "00:13"}, {59.5, 60, "01:00"}, {45, QVariant(), "00:30"}, {75, 90, "01:15"}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        if (c.limit.isValid()) {
            pf::UserDefaults::standardUserDefaults().setInteger(c.limit.toInt(), "audioSeconds");
        } else {
            // Removes the limit of the case before. With the 60 of the second case still set, the
            // third would read 00:45 instead of 00:30.
            pf::UserDefaults::standardUserDefaults().removeObjectForKey("audioSeconds");
        }
        EXPECT_EQ(button(recording(QString("d%1").arg(i++), c.seconds))->strDuration(), c.text);
    }
    EXPECT_EQ(button(folder + "/missing")->strDuration(), "00:00");
}

TEST_F(GXAudioButtonTest, MusicPausedForANoteResumesAtEveryStop) {
    // The state has to be set before the note starts, since that is when the button pauses the
    // music and remembers having done so.
    pf::MusicPlayer::shared().setPlaybackStateForTesting(pf::MusicPlayer::PlaybackState::Playing);
    auto note = button(recording("e", 3));
    note->play();
    EXPECT_TRUE(note->isIpodPlaying());
    EXPECT_EQ(pf::MusicPlayer::shared().requests(),
              (QList<pf::MusicPlayer::Request>{pf::MusicPlayer::Request::Pause}));
    note->stopPlayer();
    EXPECT_EQ(pf::MusicPlayer::shared().requests().last(), pf::MusicPlayer::Request::Play);
    // A later note of the same button, started while no music plays, still hands back.
    note->play();
    // Counted after the note has started, so any request made by the start is already included.
    // The clock then passes the 3 seconds of the note, and the growth shows that a natural end
    // hands back the music as stopPlayer does.
    const auto before = pf::MusicPlayer::shared().requests().size();
    clock.advance(4000);
    EXPECT_GT(pf::MusicPlayer::shared().requests().size(), before);
}

// Follows the failure count through its three sources: a file that does not open, a download after
// a tap, and the button's own retries.
TEST_F(GXAudioButtonTest, FailedDownloadsCountAndAFileThatDoesNotOpenIsFetchedAgain) {
    peers::HttpTestServer server;
    ASSERT_TRUE(server.start());
    server.reply("GET", "/missing.aac", peers::HttpTestServer::Reply::notFound());
    QFile bad(folder + "/bad");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a voice note");
    bad.close();
    GXAudioButton note(QRectF(0, 0, 90, 30));
    note.setLocalPath(folder + "/bad");
    note.setUrl(server.url("/missing.aac"));
    EXPECT_EQ(note.failCount(), 1) << "the file did not open";
    EXPECT_FALSE(QFile::exists(folder + "/bad")) << "and went, to be fetched again";
    // The count is 1 before and after, but not by standing still: the tap sets it to 0 and the
    // failed download raises it to 1 again.
    note.play();  // a tap resets the count and downloads
    EXPECT_TRUE(note.activity()->isAnimating());
    // The request is held only while it runs, so its disappearance marks the end of the download.
    ASSERT_TRUE(testing_support::spinUntil([&] { return !note.request(); }));
    EXPECT_EQ(note.failCount(), 1);
    EXPECT_FALSE(note.activity()->isAnimating());
    EXPECT_EQ(server.requestCount("/missing.aac"), 1);
    // The button's own retries stop at five failures (each once the address has waited; a tap
    // before that fails at once, asking nobody).
    for (int i = 0; i < 6; ++i) {
        // Ten minutes are enough for the waiting time of the address, so each pass could really
        // ask the server.
        clock.advance(10 * 60 * 1000);
        // With false the count is kept, as for an automatic retry; a plain play() would reset it
        // each time and the limit would not be reached.
        note.play(false);
        testing_support::spinUntil([&] { return !note.request(); });
        testing_support::spin();
    }
    // The tap left the count at 1 and four passes raise it to 5. The last two of the six passes
    // ask nobody, so the server has seen 1 + 4 = 5 requests.
    EXPECT_EQ(note.failCount(), 5);
    EXPECT_EQ(server.requestCount("/missing.aac"), 5);
    // Only web addresses are fetched.
    GXAudioButton local(QRectF(0, 0, 90, 30));
    local.setLocalPath(folder + "/none");
    local.setUrl(QUrl("file:///etc/hostname"));
    local.play();
    // No request exists directly after the tap, so the address was turned down before anything
    // started, and no file was copied either.
    EXPECT_FALSE(local.request());
    EXPECT_FALSE(QFile::exists(folder + "/none"));
}

// A button can be given another note while it plays, as when its row is reused, and must not go on
// with the old one.
TEST_F(GXAudioButtonTest, ANewAddressStopsAPlayingButton) {
    auto note = button(recording("f", 4));
    note->play();
    ASSERT_TRUE(note->isPlaying());
    // No file exists at the new path, so there is nothing to make a new player from and the button
    // is left without one.
    note->setLocalPath(folder + "/other");
    note->setUrl(QUrl("http://127.0.0.1:9/other.aac"));
    EXPECT_FALSE(note->isPlaying());
    EXPECT_FALSE(note->hasPlayer());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
