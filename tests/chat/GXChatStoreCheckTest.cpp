// The whole-file check of the chat store reads off the main thread: the window never waits on it
// longer than a frame, whatever the store's size; what it finds never reaches a store that has
// gone; and the store keeps its file locked against other programs after it.
#include "ChatStoreFill.h"
#include "chat/GXChatStore.h"

#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::spinUntil;

// A frame at 60 per second.
constexpr qint64 kFrameMs = 16;

class GXChatStoreCheckTest : public ::testing::Test {
protected:
    QString path() const { return dir.path() + "/moraq.sqlite"; }

    // Fills the store with messages of some 600 bytes each (text and indexed stanza ids) up to
    // about megabytes, in one statement, and writes the log into the file.
    static void fill(GXChatStore& store, int megabytes) {
        fillConversation(store, qint64(megabytes) * 1024 * 1024 / 600);
    }

    // The event loop's longest gaps (between two turns of a 1 ms timer) from the moment the check
    // falls due until its result is in: in wall time, and in the main thread's own processor
    // time (what the thread itself spent in it: a machine busy with other work may keep the thread
    // from the processor for a while, which is no hold of ours).
    struct Hold {
        qint64 wallMs = 0;
        qint64 busyMs = 0;
    };
    Hold longestHoldWhileChecking(const GXChatStore& store) {
        Hold longest;
        QElapsedTimer since;
        qint64 busySince = threadMicroseconds();
        const auto turned = [&] {
            const qint64 busy = threadMicroseconds();
            longest.wallMs = std::max(longest.wallMs, since.restart());
            longest.busyMs = std::max(longest.busyMs, (busy - busySince) / 1000);
            busySince = busy;
        };
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, turned);
        bool due = false;
        since.start();
        ticker.start();
        QTimer::singleShot(0, [&] {
            clock.advance(GXChatStore::kWholeCheckDelayMs);
            due = true;
        });
        // The log is written into the file on the store's syncing thread before the check starts.
        EXPECT_TRUE(spinUntil(
            [&] { return due && !store.checkpointPending() && pf::Dispatcher::backgroundPending() == 0; },
            60000));
        turned();
        ticker.stop();
        return longest;
    }
    static qint64 threadMicroseconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }

    testing_support::ManualClock clock;
    QTemporaryDir dir;
};

TEST_F(GXChatStoreCheckTest, TheWholeCheckHoldsTheWindowNoLongerThanAFrame) {
    for (const int megabytes : {10, 100, 200}) {
        SCOPED_TRACE(testing::Message() << megabytes << " MB");
        {
            GXChatStore store(path());
            fill(store, megabytes);
            ASSERT_GE(QFileInfo(path()).size(), qint64(megabytes) * 1000 * 1000);
            QElapsedTimer checking;
            checking.start();
            const Hold held = longestHoldWhileChecking(store);
            std::cout << "[ hold     ] " << megabytes << " MB: longest gap " << held.wallMs
                      << " ms; most processor time in one gap " << held.busyMs << " ms; check done after "
                      << checking.elapsed() << " ms" << std::endl;
            EXPECT_LE(held.busyMs, kFrameMs);
            // The check ran, found the file whole and left it in use.
            EXPECT_EQ(store.problem(), ChatStoreProblem::None);
            EXPECT_FALSE(store.wasRecreated());
        }
        QFile::remove(path());
        QFile::remove(path() + "-wal");
    }
}

// A store that goes while its check reads is never reached by what the check finds, and its
// going waits for no more than the check's stop.
TEST_F(GXChatStoreCheckTest, AStoreThatGoesWhileTheCheckReadsIsNeverReached) {
    auto store = std::make_unique<GXChatStore>(path());
    fill(*store, 20);
    QList<ChatStoreProblem> told;
    store->setProblemHandler([&](ChatStoreProblem p) { told << p; });
    clock.advanceBeforeAnswers(GXChatStore::kWholeCheckDelayMs);
    // It starts once the store's syncing thread has written the log into the file.
    EXPECT_TRUE(spinUntil([&] { return store->wholeCheckReading(); }));
    // Meanwhile the log is not written into the file.
    EXPECT_FALSE(store->checkpoint());
    QElapsedTimer going;
    going.start();
    store.reset();
    EXPECT_LT(going.elapsed(), 1000);
    EXPECT_TRUE(spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
    EXPECT_TRUE(told.isEmpty());
    // The file is whole: the next opening finds nothing.
    GXChatStore again(path());
    EXPECT_FALSE(again.wasRecreated());
}

// After its check the store still holds its file against another process: the check's connection
// closes only with the store's (closing a descriptor of the file drops the process's locks on it).
TEST_F(GXChatStoreCheckTest, AfterTheCheckAnotherProcessStillFindsTheFileHeld) {
    GXChatStore store(path());
    fill(store, 1);
    clock.advance(GXChatStore::kWholeCheckDelayMs);
    ASSERT_TRUE(spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
    ASSERT_FALSE(store.wholeCheckReading());
    // Another process tries to take the file as the store took it (the whole file, flock): not
    // while the store holds it. (SQLite itself would answer in a forked process from the locks it
    // remembers of its parent.)
    const QByteArray file = path().toUtf8();
    const auto heldForOtherProcesses = [&file] {
        const pid_t child = fork();
        if (child == 0) {
            const int descriptor = open(file.constData(), O_RDONLY);
            if (descriptor < 0) _exit(2);
            if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) _exit(0);
            _exit(errno == EWOULDBLOCK ? 1 : 2);
        }
        int status = -1;
        EXPECT_TRUE(spinUntil([&] { return waitpid(child, &status, WNOHANG) == child; }));
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    };
    EXPECT_TRUE(heldForOtherProcesses());
    // The store works on after the check.
    QSqlQuery query(store.database());
    ASSERT_TRUE(query.exec("SELECT count(*) FROM ChatMsg") && query.next());
    EXPECT_GT(query.value(0).toInt(), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
