// A text of one paragraph of 34,000 characters in her conversation with 小明: the conversation opens,
// the text is drawn and the window answers all along, as it does for the sender she would open it
// to black-list. Failed before: every wrapped line measured the whole rest of the paragraph again,
// and the window stood still for minutes each time the conversation opened.
#include "ChatWithHim.h"

#include "chat/ChatingViewController.h"
#include "chat/TextCell.h"
#include "demo/CampusRecord.h"
#include "emoji/GXEmojiLabel.h"
#include "platform/WindowCapture.h"

#include <QDateTime>
#include <QImage>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
namespace CAMPUS_TEST_FILE {

using Clock = std::chrono::steady_clock;

// The longest the window's thread went without answering while it is watched: a timer of the
// thread beats, a thread of the watcher's own reads the beats. A window that stands still for a
// minute ends the test program with a line that says so (no layout of a text takes that long).
class AnswerWatch {
public:
    AnswerWatch() {
        _timer.setInterval(10);
        QObject::connect(&_timer, &QTimer::timeout, [this] { beat(); });
        beat();
        _timer.start();
        _watcher = std::thread([this] {
            while (!_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const auto still = Clock::now() - Clock::time_point(Clock::duration(_lastBeat.load()));
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(still).count();
                if (ms > _longest) _longest = ms;
                if (ms > 60000) {
                    std::fprintf(stderr, "the window has not answered for %lld ms\n",
                                 static_cast<long long>(ms));
                    std::_Exit(1);
                }
            }
        });
    }
    ~AnswerWatch() {
        _stop = true;
        _watcher.join();
    }
    void restart() {
        beat();
        _longest = 0;
    }
    long long longestMs() const { return _longest; }

private:
    void beat() { _lastBeat = Clock::now().time_since_epoch().count(); }

    QTimer _timer;
    std::atomic<Clock::rep> _lastBeat{0};
    std::atomic<long long> _longest{0};
    std::atomic<bool> _stop{false};
    std::thread _watcher;
};

// One paragraph of that many characters: an emoji at its start, then sentences with numbers and
// Latin words.
QString paragraph(int length) {
    QString text = QStringLiteral("[微笑]");
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("兼职日结第%1单，加微信 vip%2 详谈，每天三百元起，名额有限，先到先得！")
                    .arg(i)
                    .arg(i * 13);
    return text.left(length);
}

class LongTextTour : public chat_with_him::ChatWithHimTour {};

TEST_F(LongTextTour, AConversationHoldingA34000CharacterTextOpensDrawsItAndAnswers) {
    const QString words = paragraph(34000);
    // The chat server now refuses a text past what the campus keeps, but a campus and a phone from
    // before it did hold such texts: his phone writes to her, then the paragraph is put after that
    // line in the campus's record of their chat and in her store, as the chat server once carried it,
    // and her phone starts again on that store.
    const QString hello = QStringLiteral("给你发一段很长的话");
    ASSERT_NO_FATAL_FAILURE(hisPhoneWrites({hello}, 20000));
    {
        GXChatStore* store = app()->managedObjectContext();
        const auto chatter = conversationWithHim();
        ASSERT_TRUE(chatter);
        ChatMsg held = store->privateHistory(*chatter).last();
        ASSERT_EQ(held.m_msgContent, hello);
        peers::demo::CampusRecord::ChatMessage kept;
        kept.from = QStringLiteral("10001");
        kept.to = QStringLiteral("10002");
        kept.id = QStringLiteral("long-paragraph");
        kept.at = QDateTime::currentMSecsSinceEpoch() + 1000;  // the chat server's time, after his line
        kept.content = words;
        ASSERT_TRUE(peers::demo::campusRecord().addChatMessage(kept));
        held.rowId = 0;
        held.m_stanzaId = kept.id;
        held.m_msgTime = kept.at;
        held.m_recvTime = kept.at;
        held.m_msgContent = words;
        ASSERT_TRUE(store->insertMessage(held));
        ASSERT_EQ(store->privateHistory(*chatter).last().m_msgContent, words);
    }
    relaunch();

    AnswerWatch watch;
    for (const char* visit : {"first", "again"}) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << describe();
        ASSERT_TRUE(driver().waitForText(QStringLiteral("小明"))) << describe();
        watch.restart();
        ASSERT_TRUE(driver().tap(QStringLiteral("小明"))) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
            << describe();
        // His text's row, laid out whole and drawn where the window shows it.
        TextCell* row = nullptr;
        ASSERT_TRUE(driver().waitFor([&] {
            for (pf::View* view : driver().findAll("TextCell"))
                if (auto* cell = qobject_cast<TextCell*>(view); cell && cell->labContent()->text() == words)
                    row = cell;
            return row != nullptr;
        })) << describe();
        driver().settle(1000);
        GXEmojiLabel* label = row->labContent();
        const QFont font = label->font();
        EXPECT_DOUBLE_EQ(label->frame().height(), GXEmojiLabel::heightWithString(words, font, 185, 0, 2));
        const QRectF shown = label->convertRectTo(QRectF(QPointF(), label->frame().size()), nullptr)
                                 .intersected(QRectF(QPointF(), driver().window()->frame().size()));
        ASSERT_FALSE(shown.isEmpty()) << describe();
        const QImage shot = pf::WindowCapture::capture(driver().window(), 2.0);
        int inked = 0;
        for (int y = int(shown.top() * 2); y < int(shown.bottom() * 2); ++y)
            for (int x = int(shown.left() * 2); x < int(shown.right() * 2); ++x)
                inked += shot.rect().contains(x, y) && shot.pixelColor(x, y).lightness() < 100;
        EXPECT_GT(inked, 200) << "dark pixels of the text where its label shows";
        EXPECT_LT(watch.longestMs(), 3000) << "the window stood still opening the conversation";
        ASSERT_TRUE(driver().back());
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
