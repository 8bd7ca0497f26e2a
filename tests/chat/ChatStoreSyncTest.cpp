// The chat store's waits for the disk: none on the window's thread, and what counts on a commit
// outlasting a power cut waits until it has reached the disk.
#include "ChatSessionSupport.h"
#include "ChatStoreFill.h"
#include "chat/GXChatBody.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXChatStoreSyncer.h"
#include "chat/GXXMPPChatSession.h"

#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/NotificationCenter.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <sqlite3.h>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::spinUntil;

// The system's file layer under a layer that notes which thread asks for each sync (SQLite's own
// syncs: commits and checkpoints), made the default for the test's connections.
struct SyncWatch {
    std::mutex mutex;
    QStringList onWindowsThread;
    int elsewhere = 0;
    QThread* window = nullptr;
    // The syncs of the file itself off the window's thread (a checkpoint's) wait while this is set,
    // up to a deadline; fileSyncsHeld counts those waiting, heldPastDeadline those let go by it.
    std::condition_variable released;
    bool holdFileSyncs = false;
    int fileSyncsHeld = 0;
    int heldPastDeadline = 0;
    // A slow disk: every sync off the window's thread takes this long.
    int slowSyncMs = 0;
};
SyncWatch* watch = nullptr;
sqlite3_vfs* inner = nullptr;

struct WatchedFile {
    sqlite3_file base;
    const char* name;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
WatchedFile* watched(sqlite3_file* file) { return reinterpret_cast<WatchedFile*>(file); }

int watchedSync(sqlite3_file* file, int flags) {
    if (watch) {
        std::unique_lock lock(watch->mutex);
        const QString name = QFileInfo(QString::fromUtf8(watched(file)->name)).fileName();
        if (QThread::currentThread() == watch->window) {
            watch->onWindowsThread << name;
        } else {
            ++watch->elsewhere;
            if (watch->slowSyncMs > 0)
                watch->released.wait_for(lock, std::chrono::milliseconds(watch->slowSyncMs),
                                         [] { return false; });
            if (watch->holdFileSyncs && name.endsWith(QLatin1String(".sqlite"))) {
                ++watch->fileSyncsHeld;
                if (!watch->released.wait_for(lock, std::chrono::seconds(20),
                                              [] { return !watch->holdFileSyncs; }))
                    ++watch->heldPastDeadline;
                --watch->fileSyncsHeld;
            }
        }
    }
    return watched(file)->real()->pMethods->xSync(watched(file)->real(), flags);
}

// Every other call goes through as it is.
sqlite3_io_methods watchedMethods() {
    sqlite3_io_methods m{};
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* f) { return watched(f)->real()->pMethods->xClose(watched(f)->real()); };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return watched(f)->real()->pMethods->xRead(watched(f)->real(), b, n, o);
    };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return watched(f)->real()->pMethods->xWrite(watched(f)->real(), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
        return watched(f)->real()->pMethods->xTruncate(watched(f)->real(), s);
    };
    m.xSync = watchedSync;
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
        return watched(f)->real()->pMethods->xFileSize(watched(f)->real(), s);
    };
    m.xLock = [](sqlite3_file* f, int l) {
        return watched(f)->real()->pMethods->xLock(watched(f)->real(), l);
    };
    m.xUnlock = [](sqlite3_file* f, int l) {
        return watched(f)->real()->pMethods->xUnlock(watched(f)->real(), l);
    };
    m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return watched(f)->real()->pMethods->xCheckReservedLock(watched(f)->real(), r);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return watched(f)->real()->pMethods->xFileControl(watched(f)->real(), op, a);
    };
    m.xSectorSize = [](sqlite3_file* f) {
        return watched(f)->real()->pMethods->xSectorSize(watched(f)->real());
    };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
        return watched(f)->real()->pMethods->xDeviceCharacteristics(watched(f)->real());
    };
    m.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** a) {
        return watched(f)->real()->pMethods->xShmMap(watched(f)->real(), p, s, e, a);
    };
    m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
        return watched(f)->real()->pMethods->xShmLock(watched(f)->real(), o, n, fl);
    };
    m.xShmBarrier = [](sqlite3_file* f) { watched(f)->real()->pMethods->xShmBarrier(watched(f)->real()); };
    m.xShmUnmap = [](sqlite3_file* f, int d) {
        return watched(f)->real()->pMethods->xShmUnmap(watched(f)->real(), d);
    };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return watched(f)->real()->pMethods->xFetch(watched(f)->real(), o, n, p);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return watched(f)->real()->pMethods->xUnfetch(watched(f)->real(), o, p);
    };
    return m;
}

sqlite3_io_methods methods = watchedMethods();

int watchedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* w = watched(file);
    w->base.pMethods = nullptr;
    w->name = name ? name : "";
    const int result = inner->xOpen(inner, name, w->real(), flags, outFlags);
    if (w->real()->pMethods) w->base.pMethods = &methods;
    return result;
}

sqlite3_vfs watchingVfs() {
    inner = sqlite3_vfs_find(nullptr);
    sqlite3_vfs vfs = *inner;
    vfs.zName = "campus-sync-watch";
    vfs.szOsFile = int(sizeof(WatchedFile)) + inner->szOsFile;
    vfs.pAppData = nullptr;
    vfs.xOpen = watchedOpen;
    vfs.xDelete = [](sqlite3_vfs*, const char* n, int d) { return inner->xDelete(inner, n, d); };
    vfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* r) { return inner->xAccess(inner, n, f, r); };
    vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int s, char* o) {
        return inner->xFullPathname(inner, n, s, o);
    };
    vfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return inner->xDlOpen(inner, n); };
    vfs.xDlError = [](sqlite3_vfs*, int n, char* m) { inner->xDlError(inner, n, m); };
    vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return inner->xDlSym(inner, h, s); };
    vfs.xDlClose = [](sqlite3_vfs*, void* h) { inner->xDlClose(inner, h); };
    vfs.xRandomness = [](sqlite3_vfs*, int n, char* o) { return inner->xRandomness(inner, n, o); };
    vfs.xSleep = [](sqlite3_vfs*, int m) { return inner->xSleep(inner, m); };
    vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return inner->xCurrentTime(inner, t); };
    vfs.xGetLastError = [](sqlite3_vfs*, int n, char* m) { return inner->xGetLastError(inner, n, m); };
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return inner->xCurrentTimeInt64(inner, t); };
    vfs.xSetSystemCall = nullptr;
    vfs.xGetSystemCall = nullptr;
    vfs.xNextSystemCall = nullptr;
    return vfs;
}

// The store's syncs of its log held back until let go, or failed.
struct SyncGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    bool fail = false;
    int held = 0;
    int slowMs = 0;  // each sync of the log takes this long (a slow disk)
};

class ChatStoreSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        static sqlite3_vfs vfs = watchingVfs();
        ASSERT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
        seen.window = QThread::currentThread();
        watch = &seen;
        GXChatStoreSyncer::setBeforeSyncForTesting([gate = gate](const QString&) {
            std::unique_lock lock(gate->mutex);
            if (gate->slowMs > 0)
                gate->changed.wait_for(lock, std::chrono::milliseconds(gate->slowMs), [] { return false; });
            ++gate->held;
            gate->changed.wait(lock, [&] { return gate->open; });
            --gate->held;
            return !gate->fail;
        });
    }
    void TearDown() override {
        slowDisk(0);
        setGate(true, false);
        GXChatStoreSyncer::setBeforeSyncForTesting({});
        watch = nullptr;
        // The test's connections are closed: the system's layer is the default again.
        sqlite3_vfs_register(inner, 1);
    }
    void holdFileSyncs(bool hold) {
        std::lock_guard lock(seen.mutex);
        seen.holdFileSyncs = hold;
        seen.released.notify_all();
    }
    int fileSyncsHeld() {
        std::lock_guard lock(seen.mutex);
        return seen.fileSyncsHeld;
    }
    // Every sync of the file and the log takes ms (0: as fast as the disk).
    void slowDisk(int ms) {
        {
            std::lock_guard lock(seen.mutex);
            seen.slowSyncMs = ms;
        }
        std::lock_guard lock(gate->mutex);
        gate->slowMs = ms;
    }
    void setGate(bool open, bool fail) {
        std::lock_guard lock(gate->mutex);
        gate->open = open;
        gate->fail = fail;
        gate->changed.notify_all();
    }
    int held() {
        std::lock_guard lock(gate->mutex);
        return gate->held;
    }
    QString path() const { return dir.path() + "/moraq.sqlite"; }
    // count messages of u1 to me, in one transaction.
    static void write(GXChatStore& store, int first, int count) { writeMessages(store, first, count); }

    testing_support::ManualClock clock;
    QTemporaryDir dir;
    SyncWatch seen;
    std::shared_ptr<SyncGate> gate = std::make_shared<SyncGate>();
};

// A store's whole life (a new file, commits, the idle checkpoint, the whole-file check, its end):
// every sync is made off the window's thread, and what waits for the disk waits for the store's
// syncing thread: held back while its syncs are, told false when one fails.
TEST_F(ChatStoreSyncTest, NoSyncOnTheWindowsThreadAndWhatWaitsForTheDiskWaitsForTheSync) {
    {
        GXChatStore store(path());
        ASSERT_TRUE(store.isPersistent());
        QObject owner;
        std::optional<bool> durable;
        const auto commitAndWait = [&](int first) {
            write(store, first, 10);
            durable.reset();
            store.whenDurable(&owner, [&](bool ok) { durable = ok; });
        };

        commitAndWait(0);
        ASSERT_TRUE(spinUntil([&] { return durable.has_value(); }));
        EXPECT_TRUE(*durable);

        setGate(false, false);
        commitAndWait(10);
        ASSERT_TRUE(spinUntil([&] { return held() > 0; }));
        testing_support::spin();
        EXPECT_FALSE(durable.has_value()) << "told before its commit reached the disk";
        setGate(true, false);
        ASSERT_TRUE(spinUntil([&] { return durable.has_value(); }));
        EXPECT_TRUE(*durable);

        setGate(true, true);
        commitAndWait(20);
        ASSERT_TRUE(spinUntil([&] { return durable.has_value(); }));
        EXPECT_FALSE(*durable) << "a sync that failed told as done";
        setGate(true, false);

        // An owner that has gone hears nothing.
        write(store, 30, 10);
        bool reached = false;
        {
            QObject gone;
            store.whenDurable(&gone, [&](bool) { reached = true; });
        }
        store.whenDurable(&owner, [&](bool ok) { durable = ok; });
        durable.reset();
        ASSERT_TRUE(spinUntil([&] { return durable.has_value(); }));
        EXPECT_FALSE(reached);

        // The idle checkpoint (once no change came for its while) and the whole-file check.
        clock.advance(GXChatStore::kCheckpointIdleMs);
        clock.advance(GXChatStore::kCheckpointIdleMs);
        ASSERT_TRUE(spinUntil([&] { return !store.checkpointPending(); }));
        EXPECT_EQ(QFileInfo(path() + "-wal").size(), 0);
        clock.advance(GXChatStore::kWholeCheckDelayMs);
        ASSERT_TRUE(spinUntil(
            [&] { return !store.checkpointPending() && pf::Dispatcher::backgroundPending() == 0; }));
        write(store, 40, 10);
    }
    {
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.onWindowsThread, QStringList());
        EXPECT_GT(seen.elsewhere, 0);  // the checkpoints' syncs
    }
    // Everything is in the file at the next opening.
    GXChatStore again(path());
    const auto c = again.conversation("u1", "me");
    ASSERT_TRUE(c);
    EXPECT_EQ(again.privateHistory(*c).size(), 50);
}

// A steady stream of messages that arrive one at a time, each committed alone, with the next one's
// batch open whenever the log asks to be written into the file: the log stays within a few times
// SQLite's own checkpoint size (the floor's log, 1,000 pages), its checkpoints run off the window's
// thread, and the window never waits for one: what arrives while the log is being written into the
// file is stored meanwhile (or, during the short last checkpoint of a full log, waits in the session
// for it), every message once and in order.
TEST_F(ChatStoreSyncTest, TheLogStaysBoundedUnderAStreamOfSingleMessages) {
    testing_support::ScopedApplicationContext context(chat_session_testing::chatConfiguration(1));
    chat_session_testing::FakeHost host;
    constexpr int kMessages = 3000;
    // Twice SQLite's own checkpoint size: 1,000 frames of a 4 KiB page and its 24-byte header.
    constexpr qint64 kLogBound = 2 * 1000 * (4096 + 24);
    qint64 peak = 0;
    bool heldChecked = false;
    {
        GXChatStore store(path());
        ASSERT_TRUE(store.isPersistent());
        GXChatInbox inbox(&store);
        inbox.setCurrentUser("me");
        GXXMPPChatSession session(&host);
        session.setStore(&store);
        session.setInbox(&inbox);
        // Counted as the session stores them, without a read of the store (which would take its
        // connection back).
        int routed = 0;
        QObject counting;
        pf::NotificationCenter::defaultCenter().addObserver(&counting, QStringLiteral("chatMsg"), &host,
                                                            [&](const pf::Notification&) { ++routed; });
        const auto receive = [&](int i) {
            const QString body = GXChatBody::toText({{"type", "1"},
                                                     {"message", QStringLiteral("message %1").arg(i)},
                                                     {"timestamp", QString::number(1700000000000LL + i)}});
            // Numbered as a managed stream numbers them: the server keeps each until it is
            // acknowledged.
            session.routeMessage(QStringLiteral("u%1@localhost/phone").arg(i % 5), "me@localhost/iphone",
                                 "chat", body, QStringLiteral("id-%1").arg(i), false, i + 1);
        };
        holdFileSyncs(true);
        for (int i = 0; i < kMessages; ++i) {
            receive(i);
            // One turn of the loop a message: the message's batch is committed in it, and the next
            // message's batch is open before the turn after it.
            QCoreApplication::processEvents();
            peak = std::max(peak, QFileInfo(path() + "-wal").size());
            if (heldChecked || fileSyncsHeld() == 0) continue;
            // A checkpoint waits for the disk on the syncing thread: the window goes on, and what
            // arrives meanwhile is stored at once, but during the short last one of a full log.
            heldChecked = true;
            const bool last = store.fullLogCheckpointPending();
            const int before = routed;
            for (int k = 1; k <= 50; ++k) {
                receive(i + k);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(routed, last ? before : before + 50) << "while the log was being written into the file";
            holdFileSyncs(false);
            i += 50;
        }
        holdFileSyncs(false);
        ASSERT_TRUE(spinUntil([&] { return routed >= kMessages; }))
            << "stored " << routed << " of " << kMessages;
        EXPECT_EQ(routed, kMessages);
        EXPECT_EQ(inbox.unreadTotal(), kMessages);
        QObject owner;
        std::optional<bool> durable;
        store.whenDurable(&owner, [&](bool ok) { durable = ok; });
        ASSERT_TRUE(spinUntil([&] { return durable.has_value(); }));
        EXPECT_TRUE(*durable);
        const auto u1 = store.conversation("u1", "me");
        ASSERT_TRUE(u1);
        const auto history = store.privateHistory(*u1);
        ASSERT_EQ(history.size(), kMessages / 5);
        for (int n = 0; n < history.size(); ++n)
            ASSERT_EQ(history[n].m_msgContent, QStringLiteral("message %1").arg(n * 5 + 1)) << "at " << n;
    }
    RecordProperty("logPeakBytes", QString::number(peak).toStdString());
    EXPECT_LT(peak, kLogBound) << "the log's peak over " << kMessages << " messages, in bytes";
    EXPECT_TRUE(heldChecked) << "no checkpoint ran during the stream";
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.onWindowsThread, QStringList());
    EXPECT_EQ(seen.heldPastDeadline, 0) << "the window waited for a checkpoint's sync";
}

// The window reads and writes the store while a checkpoint runs on the syncing thread: one held at
// its sync of the file (a disk that does not answer; let go by a deadline if the window waits for
// it) does not hold a read or a write of the window's. Then, on a slow disk (each sync 1 s) under a
// steady stream of messages, the window's longest wait over its reads and writes is printed.
TEST_F(ChatStoreSyncTest, TheWindowReadsAndWritesWhileACheckpointRuns) {
    {
        GXChatStore store(path());
        ASSERT_TRUE(store.isPersistent());
        write(store, 0, 50);
        holdFileSyncs(true);
        store.checkpointSoon();
        ASSERT_TRUE(spinUntil([&] { return fileSyncsHeld() > 0; }));
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        bool letGoByDeadline = false;
        std::thread deadline([&] {
            std::unique_lock lock(mutex);
            if (changed.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) return;
            letGoByDeadline = true;
            lock.unlock();
            holdFileSyncs(false);
        });
        const auto c = store.conversation("u1", "me");
        const auto history = c ? store.loadPrivateHistory(*c) : std::nullopt;
        write(store, 50, 1);
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        changed.notify_all();
        deadline.join();
        EXPECT_FALSE(letGoByDeadline) << "the window waited for the checkpoint";
        ASSERT_TRUE(history);
        EXPECT_EQ(history->size(), 50);
        holdFileSyncs(false);
        ASSERT_TRUE(spinUntil([&] { return !store.checkpointPending(); }));
    }
    {
        GXChatStore again(path());
        const auto c = again.conversation("u1", "me");
        ASSERT_TRUE(c);
        EXPECT_EQ(again.privateHistory(*c).size(), 51);
    }
    testing_support::ScopedApplicationContext context(chat_session_testing::chatConfiguration(1));
    chat_session_testing::FakeHost host;
    constexpr int kMessages = 1200;
    constexpr int kSyncMs = 1000;
    GXChatStore store(dir.path() + "/stream.sqlite");
    ASSERT_TRUE(store.isPersistent());
    GXChatInbox inbox(&store);
    inbox.setCurrentUser("me");
    GXXMPPChatSession session(&host);
    session.setStore(&store);
    session.setInbox(&inbox);
    write(store, 0, 1);
    const auto own = store.conversation("u1", "me");
    ASSERT_TRUE(own);
    slowDisk(kSyncMs);
    qint64 longest = 0;
    int checkpoints = 0;
    bool checkpointRan = false;
    QElapsedTimer watch;
    for (int i = 0; i < kMessages; ++i) {
        const QString body = GXChatBody::toText({{"type", "1"},
                                                 {"message", QStringLiteral("message %1").arg(i)},
                                                 {"timestamp", QString::number(1700000000000LL + i)}});
        session.routeMessage(QStringLiteral("u%1@localhost/phone").arg(2 + i % 3), "me@localhost/iphone",
                             "chat", body, QStringLiteral("id-%1").arg(i), false, i + 1);
        // The stream's pace: a message every few milliseconds.
        spinUntil([] { return false; }, 4);
        if (store.checkpointPending() != checkpointRan) {
            checkpointRan = !checkpointRan;
            checkpoints += checkpointRan ? 1 : 0;
        }
        if (i % 20 != 0) continue;
        // The student opens a conversation, and sends a line in it.
        watch.start();
        const auto history = store.loadPrivateHistory(*own);
        write(store, 100000 + i, 1);
        longest = std::max(longest, watch.elapsed());
        ASSERT_TRUE(history);
    }
    slowDisk(0);
    std::cout << "the window's longest wait over " << kMessages / 20 << " reads and writes, with "
              << checkpoints << " checkpoints under a stream of " << kMessages << " messages, each sync "
              << kSyncMs << " ms: " << longest << " ms" << std::endl;
    RecordProperty("windowLongestWaitMs", QString::number(longest).toStdString());
    EXPECT_GT(checkpoints, 0);
}

// What arrives from a stream without stream management (the server forgot it once it was sent)
// while a full log is being written into the file is stored, also when the stream is torn down
// before the checkpoint has ended (a logout, a new login, the end). The checkpoint is held before
// it starts (let go by a deadline).
TEST_F(ChatStoreSyncTest, ArrivalsWithoutStreamManagementOutliveATeardownDuringACheckpoint) {
    testing_support::ScopedApplicationContext context(chat_session_testing::chatConfiguration(1));
    chat_session_testing::FakeHost host;
    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int held = 0;
    };
    auto hold = std::make_shared<Hold>();
    const auto letGo = [hold] {
        std::lock_guard lock(hold->mutex);
        hold->open = true;
        hold->changed.notify_all();
    };
    const std::unique_ptr<void, std::function<void(void*)>> endHold(hold.get(), [letGo](void*) {
        letGo();
        GXChatStoreSyncer::setBeforeCheckpointForTesting({});
    });
    GXChatStoreSyncer::setBeforeCheckpointForTesting([hold](const QString&) {
        std::unique_lock lock(hold->mutex);
        ++hold->held;
        hold->changed.wait_for(lock, std::chrono::seconds(5), [&] { return hold->open; });
        --hold->held;
    });
    const auto heldNow = [hold] {
        std::lock_guard lock(hold->mutex);
        return hold->held;
    };
    {
        GXChatStore store(path());
        ASSERT_TRUE(store.isPersistent());
        GXChatInbox inbox(&store);
        inbox.setCurrentUser("me");
        GXXMPPChatSession session(&host);
        session.setStore(&store);
        session.setInbox(&inbox);
        const auto receive = [&](int i) {
            const QString body = GXChatBody::toText({{"type", "1"},
                                                     {"message", QStringLiteral("arrival %1").arg(i)},
                                                     {"timestamp", QString::number(1700000000000LL + i)}});
            session.routeMessage("u9@localhost/phone", "me@localhost/iphone", "chat", body,
                                 QStringLiteral("arrival-%1").arg(i), false);
        };
        // A log past its checkpoint size: the burst of the first arrival hands its checkpoint over.
        write(store, 0, 1);
        writeMessages(store, 1, 1100, 3000);
        receive(0);
        ASSERT_TRUE(spinUntil([&] { return heldNow() > 0; }));
        for (int i = 1; i <= 5; ++i) {
            receive(i);
            QCoreApplication::processEvents();
        }
        session.teardownStream();
        letGo();
        ASSERT_TRUE(spinUntil([&] { return !store.checkpointPending(); }));
    }
    GXChatStore again(path());
    const auto c = again.conversation("u9", "me");
    ASSERT_TRUE(c);
    QStringList texts;
    for (const ChatMsg& m : again.privateHistory(*c)) texts << m.m_msgContent;
    EXPECT_EQ(texts,
              QStringList({"arrival 0", "arrival 1", "arrival 2", "arrival 3", "arrival 4", "arrival 5"}));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
