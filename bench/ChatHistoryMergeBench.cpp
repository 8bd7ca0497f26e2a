// Merging a conversation's history with what the conversation holds, beside the raw SQLite update of
// the same rows, in one run.
//
// A store whose conversation holds 2,000 messages that arrived before it was first opened (its
// history never read); the campus's history of it has the same 2,000, each at the campus's time,
// which every held message takes as its place. Ours: the conversation as its screen opened it
// (loaded), then the history's merge (GXChatConversation::storeHistory) on the calling thread, the
// window's thread in the application, timed in wall time and in the thread's own processor time.
// The floor: a plain SQLite connection to a copy of the same store (the store's settings: the log,
// an exclusive lock, no sync at the commit), one transaction of 2,000 `UPDATE ... SET m_recvTime`
// by row id, with its statement prepared once.
//
// Each side runs five times (the argument sets how many), each on a fresh copy of the store; every
// run is printed, then the best times and the ratio (ours / floor), and the slowest merge beside
// one frame (16.7 ms), what the window's thread has for it. Both sides run in one process: pinned
// with taskset, they share the cores the first line names. A run whose merge left a message out or
// at another time is printed as FAILED and the program exits with status 1.
//
//   taskset -c 5 campus_bench chat_history [runs]
#include "Benches.h"

#include "chat/GXChatConversation.h"
#include "chat/GXChatStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sched.h>
#include <sqlite3.h>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int kMessages = 2000;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr qint64 kStart = 1767225600000;

qint64 threadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

QByteArray coresAllowed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return "unknown";
    QByteArrayList cores;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &set)) cores << QByteArray::number(core);
    }
    return cores.join(',');
}

// The campus's history of the two, oldest first: every third message is the student's own.
QList<GXChatService::HistoryEntry> campusHistory() {
    QList<GXChatService::HistoryEntry> history;
    for (int i = 0; i < kMessages; ++i) {
        GXChatService::HistoryEntry entry;
        entry.type = QStringLiteral("1");
        entry.content = QStringLiteral("第%1条消息：明天下午三点在图书馆二楼见，记得带上笔记。").arg(i);
        entry.timeSendMs = kStart + i * 1000;
        entry.codeSender = i % 3 ? QStringLiteral("u1") : QStringLiteral("me");
        history << entry;
    }
    return history;
}

// The store: each message of the history arrived before the conversation was first opened, timed
// by its sender's clock and received a moment after the campus took it. Answers the row ids.
QList<qint64> makeStore(const QString& path, const QList<GXChatService::HistoryEntry>& history) {
    QList<qint64> rows;
    GXChatStore store(path);
    auto partner = store.newChatter();
    partner->f_id = QStringLiteral("u1");
    partner->f_receiverId = QStringLiteral("me");
    if (!store.saveChatter(*partner)) return {};
    const bool stored = store.transaction([&] {
        for (const auto& entry : history) {
            ChatMsg m;
            m.chatter = partner->rowId;
            m.m_msgType = entry.type;
            m.m_msgContent = entry.content;
            m.m_msgTime = entry.timeSendMs - 10;
            m.m_recvTime = entry.timeSendMs + 5;
            m.m_senderId = entry.codeSender;
            m.m_stanzaId = QStringLiteral("s-%1").arg(rows.size());
            if (!store.insertMessage(m)) return false;
            rows << m.rowId;
        }
        return true;
    });
    if (!stored || !store.checkpoint()) return {};
    return rows;
}

bool copyFresh(const QString& from, const QString& to) {
    for (const char* end : {"", "-wal", "-shm"}) QFile::remove(to + QLatin1String(end));
    return QFile::copy(from, to);
}

struct Run {
    double ms = -1;
    double ownMs = 0;  // the thread's own processor time
};

// The floor: the same rows' times updated by a plain connection, one statement prepared once.
Run floorUpdate(const QString& path, const QList<qint64>& rows,
                const QList<GXChatService::HistoryEntry>& history) {
    Run run;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return run;
    }
    for (const char* setting :
         {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = OFF"})
        sqlite3_exec(db, setting, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "SELECT count(*) FROM ChatMsg", nullptr, nullptr, nullptr);  // the lock taken
    QElapsedTimer timer;
    timer.start();
    const qint64 own = threadMicroseconds();
    sqlite3_stmt* update = nullptr;
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "UPDATE ChatMsg SET m_recvTime = ? WHERE z_id = ?", -1, &update,
                                 nullptr) == SQLITE_OK;
    int changed = 0;
    for (int i = 0; ok && i < rows.size(); ++i) {
        sqlite3_bind_int64(update, 1, history[i].timeSendMs);
        sqlite3_bind_int64(update, 2, rows[i]);
        ok = sqlite3_step(update) == SQLITE_DONE;
        changed += sqlite3_changes(db);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && changed == rows.size()) {
        run.ms = timer.nsecsElapsed() / 1e6;
        run.ownMs = (threadMicroseconds() - own) / 1000.0;
    }
    sqlite3_close_v2(db);
    return run;
}

// Ours: the conversation opened, then its history merged on this thread.
Run merge(const QString& path, const QList<GXChatService::HistoryEntry>& history) {
    Run run;
    GXChatStore store(path);
    const auto partner = store.conversation(QStringLiteral("u1"), QStringLiteral("me"));
    if (!partner) return run;
    GXChatConversation conversation(&store, partner, QStringLiteral("me"));
    if (!conversation.load()) return run;
    QElapsedTimer timer;
    timer.start();
    const qint64 own = threadMicroseconds();
    conversation.storeHistory(history);
    const double ms = timer.nsecsElapsed() / 1e6;
    const double ownMs = (threadMicroseconds() - own) / 1000.0;
    // Every message shown and stored once, at the campus's time.
    const QList<ChatMsg> stored = store.privateHistory(*partner);
    if (!partner->historyRead || conversation.messages().size() != kMessages || stored.size() != kMessages)
        return run;
    for (int i = 0; i < kMessages; ++i) {
        if (stored[i].m_recvTime != history[i].timeSendMs || stored[i].m_msgContent != history[i].content ||
            conversation.messages()[i].m_recvTime != history[i].timeSendMs)
            return run;
    }
    run.ms = ms;
    run.ownMs = ownMs;
    return run;
}

int run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir folder;
    const QString source = folder.path() + QStringLiteral("/source.sqlite");
    const QList<GXChatService::HistoryEntry> history = campusHistory();
    const QList<qint64> rows = makeStore(source, history);
    if (rows.size() != kMessages) {
        std::printf("FAILED: no store could be made\n");
        return 1;
    }
    std::printf(
        "a conversation of %d messages whose history was never read, merged with its history of %d; "
        "cores: %s\n",
        kMessages, kMessages, coresAllowed().constData());
    const QString copy = folder.path() + QStringLiteral("/moraq.sqlite");
    Run bestFloor;
    Run bestOurs;
    double slowest = 0;
    int failed = 0;
    for (int i = 1; i <= runs; ++i) {
        if (!copyFresh(source, copy)) return 1;
        const Run plain = floorUpdate(copy, rows, history);
        if (!copyFresh(source, copy)) return 1;
        const Run ours = merge(copy, history);
        const bool ok = plain.ms >= 0 && ours.ms >= 0;
        std::printf("run %d: floor %.2f ms (own %.2f ms); merge %.2f ms (the thread's own %.2f ms)%s\n", i,
                    plain.ms, plain.ownMs, ours.ms, ours.ownMs, ok ? "" : " FAILED");
        if (!ok) {
            ++failed;
            continue;
        }
        if (bestFloor.ms < 0 || plain.ms < bestFloor.ms) bestFloor = plain;
        if (bestOurs.ms < 0 || ours.ms < bestOurs.ms) bestOurs = ours;
        slowest = std::max(slowest, ours.ms);
    }
    if (bestOurs.ms > 0 && bestFloor.ms > 0) {
        std::printf(
            "history merge of %d messages: floor %.2f ms, merge %.2f ms (best of %d), ratio %.2f; the "
            "slowest merge %.2f ms on the window's thread, %s one frame (%.1f ms)\n",
            kMessages, bestFloor.ms, bestOurs.ms, runs, bestOurs.ms / bestFloor.ms, slowest,
            slowest <= kFrameMs ? "within" : "over", kFrameMs);
    }
    if (failed) std::printf("%d run(s) FAILED\n", failed);
    return failed ? 1 : 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::chatHistoryMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
