// The carry-over of a damaged chat store beside a plain copy of the same rows, in one run.
//
// A store of some megabytes (100 by default; messages of some 600 bytes, the whole-file check's
// fill) whose messages' sender index has a damaged first page: every row still reads. The store
// finds the damage at a read of the conversation, sets the file aside and carries every row into
// the new file (GXChatStore's carry-over, on a thread of its own), while a 1 ms timer on the main
// thread measures the event loop's longest gap, in wall time and in the main thread's own processor
// time within that gap, from the read until the store tells the student the file was set aside. The floor is
// a plain copy of the same rows: a connection of its own to an empty store of the same schema, the damaged
// file attached, one `INSERT ... SELECT` per table in one transaction, and the log written into the file (as
// the store's own file has it once idle).
//
// Each side runs five times (the second argument sets how many), each on a fresh copy of the damaged
// file; every run is printed, the plain copy's time beside the carry-over's and its longest gap of
// the main loop, then the best times and the ratio (floor / ours), and the longest gap with the
// frames (of 16.7 ms) it held. Both sides run in one process: pinned with taskset, they share the
// cores the first line names. A run whose copy lost a row, or that found no damage, is
// printed as FAILED and the program exits with status 1.
//
//   campus_bench chat_carry [megabytes] [runs]
#include "Benches.h"

#include "chat/GXChatStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include <sched.h>
#include <sqlite3.h>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kPageSize = 4096;

int failedRuns = 0;

qint64 threadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The damaged store: messages of some 600 bytes up to about megabytes in u1's conversation, the
// first page of the messages' sender index overwritten. Answers the messages stored.
qint64 makeDamagedStore(const QString& path, int megabytes) {
    qint64 messages = qint64(megabytes) * 1024 * 1024 / 600;
    qint64 indexPage = 0;
    {
        GXChatStore store(path);
        auto c = store.newChatter();
        c->f_id = "u1";
        c->f_receiverId = "me";
        if (!store.saveChatter(*c)) return 0;
        QSqlQuery query(store.database());
        if (!query.exec(QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k "
                                       "LIMIT %1) INSERT INTO ChatMsg (chatter, m_msgType, m_senderId, "
                                       "m_msgContent, m_stanzaId, m_msgTime, m_recvTime) SELECT %2, '1', "
                                       "'u1', hex(randomblob(250)), 'stanza-' || x, x, x FROM k")
                            .arg(messages)
                            .arg(c->rowId)))
            return 0;
        if (!query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'ChatMsg_sender'")) ||
            !query.next())
            return 0;
        indexPage = query.value(0).toLongLong();
        query.finish();
        if (!store.checkpoint()) return 0;
    }
    QFile file(path);
    if (indexPage <= 1 || !file.open(QIODevice::ReadWrite) || !file.seek((indexPage - 1) * kPageSize) ||
        file.write(QByteArray(kPageSize, char(0xA5))) != kPageSize)
        return 0;
    return messages;
}

// The cores the process may run on (taskset's pinning), as a list.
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

bool copyFresh(const QString& from, const QString& to) {
    for (const char* end : {"", "-wal", "-shm"}) QFile::remove(to + QLatin1String(end));
    return QFile::copy(from, to);
}

struct Run {
    qint64 ms = -1;
    qint64 gapMs = 0;
    qint64 busyMs = 0;      // the main thread's own time within the longest gap
    qint64 mostBusyMs = 0;  // the most of it within any one gap
    qint64 rows = 0;
};

// The floor: an empty store of the same schema, the damaged file attached, one INSERT ... SELECT a
// table, one transaction, the log written into the file.
Run plainCopy(const QString& damaged, const QString& folder) {
    Run run;
    const QString target = folder + QStringLiteral("/plain.sqlite");
    for (const char* end : {"", "-wal", "-shm"}) QFile::remove(target + QLatin1String(end));
    { GXChatStore empty(target); }
    sqlite3* db = nullptr;
    QElapsedTimer timer;
    timer.start();
    if (sqlite3_open_v2(target.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        const QByteArray attach = QByteArrayLiteral("ATTACH 'file:") + damaged.toUtf8() +
                                  QByteArrayLiteral("?mode=ro&immutable=1' AS damaged");
        const char* statements[] = {"PRAGMA locking_mode = EXCLUSIVE",
                                    "PRAGMA synchronous = FULL",
                                    "PRAGMA foreign_keys = ON",
                                    attach.constData(),
                                    "BEGIN",
                                    "INSERT INTO main.Chatter SELECT * FROM damaged.Chatter",
                                    "INSERT INTO main.ChatMsg SELECT * FROM damaged.ChatMsg",
                                    "INSERT INTO main.RoomMark SELECT * FROM damaged.RoomMark",
                                    "COMMIT",
                                    "PRAGMA wal_checkpoint(TRUNCATE)"};
        bool ok = true;
        for (const char* statement : statements) {
            if (sqlite3_exec(db, statement, nullptr, nullptr, nullptr) != SQLITE_OK) {
                std::printf("  plain copy: %s: %s\n", statement, sqlite3_errmsg(db));
                ok = false;
                break;
            }
        }
        if (ok) run.ms = timer.elapsed();
        sqlite3_stmt* count = nullptr;
        if (ok &&
            sqlite3_prepare_v2(db, "SELECT count(*) FROM main.ChatMsg", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            run.rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close_v2(db);
    return run;
}

// Ours: the store finds the damage at a read and carries the rows over, the loop's gaps measured
// from the read until the student is told.
Run carryOver(const QString& path) {
    Run run;
    GXChatStore store(path);
    bool told = false;
    store.setProblemHandler(
        [&](ChatStoreProblem problem) { told = told || problem == ChatStoreProblem::SetAside; });
    const auto conversation = store.conversation("u1", "me");
    if (!conversation) return run;
    QElapsedTimer since;
    qint64 busySince = threadMicroseconds();
    const auto turned = [&] {
        const qint64 busy = threadMicroseconds();
        const qint64 wall = since.restart();
        if (wall > run.gapMs) {
            run.gapMs = wall;
            run.busyMs = (busy - busySince) / 1000;
        }
        run.mostBusyMs = std::max(run.mostBusyMs, (busy - busySince) / 1000);
        busySince = busy;
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, turned);
    QElapsedTimer timer;
    bool readFailed = false;
    QTimer::singleShot(0, [&] {
        timer.start();
        readFailed = !store.loadPrivateHistory(*conversation);
    });
    since.start();
    ticker.start();
    const bool done = spinUntil([&] { return told; }, 600000);
    turned();
    ticker.stop();
    if (!readFailed || !done) return run;
    run.ms = timer.elapsed();
    const auto history = store.loadPrivateHistory(*store.conversation("u1", "me"));
    run.rows = history ? history->size() : -1;
    return run;
}

int run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir folder;
    const QString source = folder.path() + QStringLiteral("/source.sqlite");
    const qint64 messages = makeDamagedStore(source, megabytes);
    if (messages == 0) {
        std::printf("FAILED: no damaged store could be made\n");
        return 1;
    }
    std::printf(
        "a %d MB store of %lld messages, its sender index's first page damaged (%lld bytes); cores: %s\n",
        megabytes, static_cast<long long>(messages), static_cast<long long>(QFile(source).size()),
        coresAllowed().constData());
    const QString damaged = folder.path() + QStringLiteral("/damaged.sqlite");
    const QString store = folder.path() + QStringLiteral("/moraq.sqlite");
    Run bestPlain;
    Run bestOurs;
    qint64 longestGap = 0;
    qint64 longestBusy = 0;
    qint64 mostBusy = 0;
    QList<qint64> gaps;
    for (int i = 1; i <= runs; ++i) {
        if (!copyFresh(source, damaged)) return 1;
        const Run plain = plainCopy(damaged, folder.path());
        const bool plainKept = plain.ms >= 0 && plain.rows == messages;
        if (!plainKept) {
            std::printf("run %d: plain copy %lld ms, %lld of %lld messages FAILED\n", i,
                        static_cast<long long>(plain.ms), static_cast<long long>(plain.rows),
                        static_cast<long long>(messages));
            ++failedRuns;
        }
        if (plainKept && (bestPlain.ms < 0 || plain.ms < bestPlain.ms)) bestPlain = plain;

        if (!copyFresh(source, store)) return 1;
        const Run ours = carryOver(store);
        const bool oursKept = ours.ms >= 0 && ours.rows == messages;
        std::printf(
            "run %d: plain copy %lld ms; carry-over %lld ms, %lld of %lld messages, longest gap of the main "
            "loop %lld ms (%.0f frames held; the main thread's own time in it %lld ms); the most of the "
            "thread's own time in one gap %lld ms%s\n",
            i, static_cast<long long>(plain.ms), static_cast<long long>(ours.ms),
            static_cast<long long>(ours.rows), static_cast<long long>(messages),
            static_cast<long long>(ours.gapMs), std::floor(double(ours.gapMs) / kFrameMs),
            static_cast<long long>(ours.busyMs), static_cast<long long>(ours.mostBusyMs),
            oursKept ? "" : " FAILED");
        for (const char* end : {"", "-wal", "-shm"}) QFile::remove(store + QLatin1String(end));
        for (const QString& aside : QDir(folder.path()).entryList({"moraq.sqlite.unreadable-*"}, QDir::Files))
            QFile::remove(folder.path() + QLatin1Char('/') + aside);
        if (!oursKept) {
            ++failedRuns;
            continue;
        }
        gaps << ours.gapMs;
        mostBusy = std::max(mostBusy, ours.mostBusyMs);
        if (ours.gapMs > longestGap) {
            longestGap = ours.gapMs;
            longestBusy = ours.busyMs;
        }
        if (bestOurs.ms < 0 || ours.ms < bestOurs.ms) bestOurs = ours;
    }
    std::sort(gaps.begin(), gaps.end());
    std::printf(
        "carry-over of %d MB: plain copy %lld ms, carry-over %lld ms (best of %d), ratio %.2f; the "
        "loop's longest gap %lld ms over every run (%.0f frames held; the main thread's own time in "
        "it %lld ms), median %lld ms; the most of the thread's own time in one gap %lld ms\n",
        megabytes, static_cast<long long>(bestPlain.ms), static_cast<long long>(bestOurs.ms), runs,
        bestOurs.ms > 0 ? double(bestPlain.ms) / double(bestOurs.ms) : 0.0,
        static_cast<long long>(longestGap), std::floor(double(longestGap) / kFrameMs),
        static_cast<long long>(longestBusy),
        static_cast<long long>(gaps.isEmpty() ? 0 : gaps.at(gaps.size() / 2)),
        static_cast<long long>(mostBusy));
    if (failedRuns) std::printf("%d run(s) FAILED\n", failedRuns);
    return failedRuns ? 1 : 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::chatCarryMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
