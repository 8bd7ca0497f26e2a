// A damaged chat store: found (at the opening, when idle, by a read), set aside beside a new one
// that takes every row that still reads, and told once (what a crash leaves in the log is none); a
// read that fails is no empty history; the log is written into the file when idle.
#include "ChatStoreFill.h"
#include "FullDisk.h"
#include "OldChatStore.h"
#include "chat/GXChatConversation.h"
#include "chat/GXChatStore.h"

#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int kPageSize = 4096;
// The log's header, and a frame: its header and one page.
constexpr qint64 kLogHeader = 32;
constexpr qint64 kFrame = 24 + kPageSize;

class ChatStoreDamageTest : public ::testing::Test {
protected:
    // The store's folder: the temporary one, or a short disk's (shortDisk).
    QString base() const { return shortDisk.isEmpty() ? dir.path() : shortDisk; }
    QString path() const { return base() + "/moraq.sqlite"; }
    QString log() const { return path() + "-wal"; }

    // Stores count messages "m<first>-" … in the conversation u1 of me, in one transaction.
    static void write(GXChatStore& store, int first, int count) { writeMessages(store, first, count, 200); }
    // A store of count messages, closed (everything in the file, no log).
    void closedStore(int count) {
        GXChatStore store(path());
        write(store, 0, count);
    }
    // What a process ended mid-run leaves: inFile messages in the file, inLog more in its log,
    // written by as many transactions.
    void crashedStore(int inFile, int inLog, int transactions = 1) {
        const QString running = dir.path() + "/running.sqlite";
        {
            GXChatStore store(running);
            write(store, 0, inFile);
        }
        GXChatStore store(running);
        for (int t = 0; t < transactions; ++t)
            write(store, inFile + t * inLog / transactions, inLog / transactions);
        ASSERT_GT(QFileInfo(running + "-wal").size(), 0);
        ASSERT_TRUE(QFile::copy(running, path()));
        ASSERT_TRUE(QFile::copy(running + "-wal", log()));
    }
    // Where the log's frame of that index starts, and whether each frame ends a transaction.
    static qint64 frameAt(int index) { return kLogHeader + qint64(index) * kFrame; }
    QList<bool> logCommits() const {
        const QByteArray bytes = read(log());
        QList<bool> commits;
        for (qint64 at = kLogHeader; at + kFrame <= bytes.size(); at += kFrame)
            commits << (qFromBigEndian<quint32>(bytes.constData() + at + 4) != 0);
        return commits;
    }
    // One bit of a frame's page changed.
    void flipBitOfFrame(int index) { flipBitOfLog(frameAt(index) + 24 + kPageSize / 2); }
    void flipBitOfLog(qint64 at) { overwrite(log(), at, QByteArray(1, char(read(log()).at(at) ^ 0x10))); }
    // The first frame of the log's transaction of that index (from 0).
    int firstFrameOf(int transaction) const {
        const QList<bool> commits = logCommits();
        int frame = 0;
        for (int seen = 0; seen < transaction; ++frame) seen += commits.value(frame) ? 1 : 0;
        return frame;
    }
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void overwrite(const QString& file, qint64 at, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The page that holds the message's text, filled with junk; lostMessages counts the rows it
    // held (the cells of a table's leaf page).
    void overwritePageOf(const QString& content) {
        const QByteArray file = read(path());
        const qint64 at = file.indexOf(content.toUtf8()) / kPageSize * kPageSize;
        ASSERT_GT(at, kPageSize);
        ASSERT_EQ(file.at(at), 0x0D);
        lostMessages = qFromBigEndian<quint16>(file.constData() + at + 3);
        overwritePage(at / kPageSize);
    }
    void overwritePage(qint64 index) {
        overwrite(path(), index * kPageSize, QByteArray(kPageSize, char(0xA5)));
    }
    // The page where the table or index of that name starts.
    qint64 rootPageOf(const QString& name) const {
        GXChatStore store(path());
        QSqlQuery query(store.database());
        query.prepare("SELECT rootpage FROM sqlite_master WHERE name = ?");
        query.addBindValue(name);
        return query.exec() && query.next() ? query.value(0).toLongLong() - 1 : 0;
    }
    // The clock reaches the whole-file check, which reads on the background pool; its result is in
    // once this returns, and a carry-over it started (on a thread of its own) has ended: the store is
    // on its file.
    void wholeCheckDue(const GXChatStore& store) {
        clock.advance(GXChatStore::kWholeCheckDelayMs);
        // The log is written into the file on the store's syncing thread first.
        EXPECT_TRUE(testing_support::spinUntil([&] { return !store.checkpointPending(); }));
        EXPECT_TRUE(testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
        clock.advance(0);
        EXPECT_TRUE(testing_support::spinUntil([&] { return store.isPersistent(); }));
    }
    // A carry-over started from the event loop has ended: the student was told.
    static void waitUntilTold(const QList<ChatStoreProblem>& told) {
        EXPECT_TRUE(testing_support::spinUntil([&] { return !told.isEmpty(); }));
    }
    QStringList aside() const {
        return QDir(base()).entryList({"moraq.sqlite.unreadable-*"}, QDir::Files, QDir::Name);
    }
    // The stored history of u1 as the screens read it: none when it could not be read, an empty
    // list when there is no such conversation.
    static std::optional<QList<ChatMsg>> history(GXChatStore& store) {
        const auto c = store.conversation("u1", "me");
        return c ? store.loadPrivateHistory(*c) : QList<ChatMsg>();
    }

    testing_support::ManualClock clock;
    QTemporaryDir dir;
    QString shortDisk;
    int lostMessages = 0;
};

// Each damage, how it is found, what the student is told and what is kept on disk; and what a
// crash leaves in the log, which is no damage.
TEST_F(ChatStoreDamageTest, EveryDamageIsFoundSetAsideBesideANewStoreAndToldOnce) {
    enum class Found { AtOpening, WhenIdle, Never };
    struct Case {
        const char* damage;
        std::function<void()> make;
        // Found by the opening (told at once), by the check when idle, or no damage at all.
        Found found;
        // Messages the store shows once the damage was dealt with (-1: the 300 but those whose rows
        // the overwritten page held).
        int shownAfter;
        // The log is kept beside the file.
        bool logKept;
        // The log ends in frames SQLite drops (a checksum that fails), emptied at the opening.
        bool logEmptied = false;
    };
    QByteArray damaged;
    QByteArray damagedLog;
    const Case cases[] = {
        {"a file that is no database",
         [&] {
             QFile f(path());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(kPageSize, 'x'));
         },
         Found::AtOpening, 0, false},
        {"a file cut to half its length",
         [&] {
             closedStore(300);
             QFile f(path());
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         Found::AtOpening, 0, false},
        {"the log's header overwritten (100 messages in the file, 300 in the log)",
         [&] {
             crashedStore(100, 300);
             overwrite(log(), 0, QByteArray(32, char(0x5A)));
         },
         Found::AtOpening, 100, true},
        // SQLite ends the log at the frame and drops the three transactions after it unseen; the
        // store shows what SQLite reads (the first transaction) and keeps the whole log aside.
        {"a bit of the log's second transaction flipped (100 in the file, 5 x 60 in the log)",
         [&] {
             crashedStore(100, 300, 5);
             flipBitOfFrame(int(logCommits().indexOf(true)) + 1);
         },
         Found::AtOpening, 160, true, true},
        {"a page past the first overwritten",
         [&] {
             closedStore(300);
             overwritePageOf("m150-");
         },
         Found::WhenIdle, -1, false},
        {"a whole log (100 in the file, 5 x 60 in the log)", [&] { crashedStore(100, 300, 5); }, Found::Never,
         400, false},
        {"a log whose last transaction a crash cut short",
         [&] {
             crashedStore(100, 300, 5);
             const QList<bool> commits = logCommits();
             QFile f(log());
             ASSERT_TRUE(f.resize(frameAt(int(commits.size()) - 1) - kFrame / 2));
         },
         Found::Never, 340, false},
        {"a log whose last frame (the last commit) is half written",
         [&] {
             crashedStore(100, 300, 5);
             flipBitOfFrame(int(logCommits().size()) - 1);
         },
         Found::Never, 340, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.path() + "/" + name);
        c.make();
        damaged = read(path());
        damagedLog = read(log());
        const int shownAfter = c.shownAfter < 0 ? 300 - lostMessages : c.shownAfter;
        QList<ChatStoreProblem> told;
        {
            GXChatStore store(path());
            store.setProblemHandler([&](ChatStoreProblem p) { told << p; });
            EXPECT_EQ(told.size(), c.found == Found::AtOpening ? 1 : 0);
            // A log SQLite read only in part is written into the file and emptied at the opening:
            // the next transactions never come before the frames it dropped (a commit among
            // them would look like a transaction lost).
            if (c.logEmptied) {
                EXPECT_EQ(QFileInfo(log()).size(), 0);
            }
            wholeCheckDue(store);
            if (c.found == Found::Never) {
                EXPECT_TRUE(told.isEmpty());
                EXPECT_EQ(store.problem(), ChatStoreProblem::None);
                EXPECT_FALSE(store.wasRecreated());
            } else {
                EXPECT_EQ(told, QList<ChatStoreProblem>{ChatStoreProblem::SetAside});
                EXPECT_EQ(store.problem(), ChatStoreProblem::SetAside);
                EXPECT_TRUE(store.wasRecreated());
            }
            EXPECT_TRUE(store.isPersistent());
            const auto shown = history(store);
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->size(), shownAfter);
            // The store takes new messages, and keeps them.
            write(store, 1000, 1);
            ASSERT_TRUE(store.checkWhole());
            wholeCheckDue(store);
            EXPECT_EQ(told.size(), c.found == Found::Never ? 0 : 1);
        }
        {
            GXChatStore again(path());
            EXPECT_FALSE(again.wasRecreated());
            ASSERT_TRUE(history(again));
            EXPECT_EQ(history(again)->size(), shownAfter + 1);
        }
        // The damaged file is kept as it was, with its log.
        const QStringList kept = aside();
        const int keptFiles = c.found == Found::Never ? 0 : c.logKept ? 2 : 1;
        EXPECT_EQ(kept.size(), keptFiles);
        if (kept.size() != keptFiles || keptFiles == 0) continue;
        EXPECT_TRUE(read(dir.path() + "/" + kept[0]) == damaged);
        if (c.logKept) {
            EXPECT_TRUE(read(dir.path() + "/" + kept[1]) == damagedLog);
        }
    }
}

// Damage that leaves the rows readable loses none of them. A log frame whose salts alone changed
// (its checksum holds) ends the log for SQLite, dropping that transaction and every later one:
// the frame is mended in place, and the student is told so. A damaged page of an index leaves every
// row of the tables: they are carried into the new file, and the student is told the file was set
// aside. Each time the student is told once and the damaged files are kept as they were.
TEST_F(ChatStoreDamageTest, SaltDamageAndADeepPageLoseNoRowThatReads) {
    struct Case {
        std::string damage;
        std::function<void()> make;
        bool foundAtOpening;
        // Messages shown after, and the files kept beside (the file, and its log where it had one).
        int shown;
        int keptFiles;
        // What the student is told: salts mended in place (nothing lost), or the file set aside.
        ChatStoreProblem told;
    };
    std::vector<Case> cases;
    for (int transaction = 0; transaction < 5; ++transaction) {
        // The first salt in odd transactions, the second in even ones.
        const int salt = transaction % 2 == 0 ? 8 : 12;
        cases.push_back({"a salt bit of the log's transaction " + std::to_string(transaction + 1) +
                             " of 5 flipped (100 in the file, 5 x 60 in the log)",
                         [this, transaction, salt] {
                             crashedStore(100, 300, 5);
                             flipBitOfLog(frameAt(firstFrameOf(transaction)) + salt + 1);
                         },
                         true, 400, 2, ChatStoreProblem::LogMended});
    }
    cases.push_back({"the first page of the messages' sender index overwritten (300 messages)",
                     [this] {
                         closedStore(300);
                         const qint64 page = rootPageOf("ChatMsg_sender");
                         ASSERT_GT(page, 0);
                         overwritePage(page);
                     },
                     false, 300, 1, ChatStoreProblem::SetAside});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.path() + "/" + name);
        c.make();
        const QByteArray damaged = read(path());
        const QByteArray damagedLog = read(log());
        QList<ChatStoreProblem> told;
        {
            GXChatStore store(path());
            store.setProblemHandler([&](ChatStoreProblem p) { told << p; });
            EXPECT_EQ(told.size(), c.foundAtOpening ? 1 : 0);
            wholeCheckDue(store);
            // Told once.
            EXPECT_EQ(told, QList<ChatStoreProblem>{c.told});
            // Shown.
            const auto shown = history(store);
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->size(), c.shown);
            if (!shown->isEmpty()) {
                EXPECT_TRUE(shown->first().m_msgContent.startsWith("m0-"));
                EXPECT_TRUE(shown->last().m_msgContent.startsWith("m399-") ||
                            shown->last().m_msgContent.startsWith("m299-"));
            }
            write(store, 1000, 1);
        }
        // Carried over: the file in use holds them, and the new message.
        {
            GXChatStore again(path());
            EXPECT_FALSE(again.wasRecreated());
            const auto stored = history(again);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->size(), c.shown + 1);
            ASSERT_TRUE(again.checkWhole());
        }
        // Kept: the damaged file (with its log) beside, as it was.
        const QStringList kept = aside();
        EXPECT_EQ(kept.size(), c.keptFiles);
        if (kept.size() != c.keptFiles) continue;
        EXPECT_TRUE(read(dir.path() + "/" + kept[0]) == damaged);
        if (c.keptFiles == 2) {
            EXPECT_TRUE(read(dir.path() + "/" + kept[1]) == damagedLog);
        }
    }
}

// Salt damage on a disk without room for the copies of the file and its log: the log is mended in
// place all the same (8 bytes a frame, no room needed) and the student is told; every transaction
// of the log shows, and this run's commits come after them, never over them. The disk is a small
// one of the test's own (a tmpfs in a mount namespace of a process of its own, the test program
// again, told the folder by kShortDiskVariable), filled but for less than the copies need.
constexpr char kShortDiskVariable[] = "CAMPUS_TEST_SHORT_DISK";

TEST_F(ChatStoreDamageTest, SaltDamageOnADiskWithoutRoomForTheCopiesIsMendedInPlaceAndTold) {
    shortDisk = qEnvironmentVariable(kShortDiskVariable);
    if (shortDisk.isEmpty()) {
        const QString unshare = QStandardPaths::findExecutable("unshare");
        const QString folder = dir.path() + "/short";
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString filter =
            QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
        for (const QStringList& namespaces : {QStringList{"-r", "-m"}, QStringList{"--mount"}}) {
            if (unshare.isEmpty()) break;
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(kShortDiskVariable, folder);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            // Exit 97: no tmpfs could be mounted here (no mount namespace).
            child.start(unshare,
                        namespaces + QStringList{"--propagation", "private", "sh", "-c",
                                                 "mount -t tmpfs -o size=4m none \"$0\" || exit 97; "
                                                 "exec \"$@\"",
                                                 folder, QCoreApplication::applicationFilePath(), filter});
            ASSERT_TRUE(child.waitForFinished(120000));
            const QString output = QString::fromLocal8Bit(child.readAll());
            if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 97) continue;
            if (child.exitCode() != 0 && output.isEmpty()) continue;  // unshare refused
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
            return;
        }
        GTEST_SKIP() << testing_support::kSkipAllowedOnCi
                     << "no mount namespace here (unshare -r -m, unshare --mount): no short disk";
    }
    // Inside the mount namespace: the store's folder is a small tmpfs of its own.
    crashedStore(100, 300, 5);
    flipBitOfLog(frameAt(firstFrameOf(2)) + 8 + 1);
    const QByteArray damagedLog = read(log());
    const qint64 fileSize = QFileInfo(path()).size();
    // The disk filled but for half the file: neither copy fits.
    {
        QFile filler(base() + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const qint64 fill = QStorageInfo(base()).bytesAvailable() - fileSize / 2;
        ASSERT_GT(fill, 0);
        const QByteArray block(4096, 'f');
        for (qint64 written = 0; written < fill; written += block.size())
            ASSERT_EQ(filler.write(block), block.size());
    }
    ASSERT_LT(QStorageInfo(base()).bytesAvailable(), fileSize);
    {
        GXChatStore store(path());
        QList<ChatStoreProblem> told;
        store.setProblemHandler([&](ChatStoreProblem p) { told << p; });
        EXPECT_EQ(told, QList<ChatStoreProblem>{ChatStoreProblem::LogMended});
        EXPECT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.wasRecreated());
        EXPECT_TRUE(aside().isEmpty());
        const auto shown = history(store);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->size(), 400);
        // Only the salts changed: the log is as it was written, its frames in their places.
        const QByteArray mended = read(log());
        ASSERT_EQ(mended.size(), damagedLog.size());
        int changed = 0;
        for (qsizetype i = 0; i < mended.size(); ++i) changed += mended.at(i) != damagedLog.at(i);
        EXPECT_EQ(changed, 1);
        // The disk frees, and the store takes a new message behind the log's.
        ASSERT_TRUE(QFile::remove(base() + "/filler"));
        write(store, 1000, 1);
        wholeCheckDue(store);
        EXPECT_EQ(told, QList<ChatStoreProblem>{ChatStoreProblem::LogMended});
    }
    GXChatStore again(path());
    EXPECT_FALSE(again.wasRecreated());
    const auto stored = history(again);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 401);
    EXPECT_TRUE(stored->at(399).m_msgContent.startsWith("m399-"));
    EXPECT_TRUE(stored->last().m_msgContent.startsWith("m1000-"));
    EXPECT_TRUE(again.checkWhole());
}

// A store of `messages` messages of some 600 bytes from u1, in one conversation, whose sender
// index's first page is damaged: the damage a read of the conversation meets.
void makeStoreWithADamagedSenderIndex(const QString& path, qint64 messages) {
    qint64 indexPage = 0;
    {
        GXChatStore store(path);
        ASSERT_NO_FATAL_FAILURE(fillConversation(store, messages));
        QSqlQuery query(store.database());
        ASSERT_TRUE(query.exec("SELECT rootpage FROM sqlite_master WHERE name = 'ChatMsg_sender'") &&
                    query.next());
        indexPage = query.value(0).toLongLong();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((indexPage - 1) * kPageSize));
    ASSERT_EQ(file.write(QByteArray(kPageSize, char(0xA5))), kPageSize);
}

// The carry-over of a damaged file holds the window for no more than a frame or two: a 20 MB store (messages
// of some 600 bytes) whose sender index's first page is damaged, found by a read; from the read
// until the student is told, the main thread's own processor time within any one gap between two
// turns of a 1 ms timer (what the thread itself spent there: a busy machine may keep it from the
// processor for a while, which is no hold of ours). The application's clock runs as it does in the
// application (the setting aside goes through it): no manual clock here.
TEST(ChatStoreCarryTest, TheCarryOverHoldsTheWindowNoLongerThanTwoFramesAndLosesNoRow) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/moraq.sqlite";
    constexpr qint64 kMessages = 20LL * 1024 * 1024 / 600;
    ASSERT_NO_FATAL_FAILURE(makeStoreWithADamagedSenderIndex(path, kMessages));
    GXChatStore store(path);
    QList<ChatStoreProblem> told;
    store.setProblemHandler([&](ChatStoreProblem p) { told << p; });
    const auto partner = store.conversation("u1", "me");
    ASSERT_TRUE(partner);

    qint64 mostBusyMs = 0;
    QElapsedTimer since;
    qint64 busySince = 0;
    const auto threadMicroseconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    };
    const auto turned = [&] {
        const qint64 busy = threadMicroseconds();
        mostBusyMs = std::max(mostBusyMs, (busy - busySince) / 1000);
        busySince = busy;
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, turned);
    bool readFailed = false;
    QTimer::singleShot(0, [&] { readFailed = !store.loadPrivateHistory(*partner); });
    busySince = threadMicroseconds();
    since.start();
    ticker.start();
    EXPECT_TRUE(testing_support::spinUntil([&] { return !told.isEmpty(); }, 60000));
    turned();  // the gap that ended with the telling
    ticker.stop();
    EXPECT_TRUE(readFailed);
    std::cout << "[ hold     ] 20 MB carried over in " << since.elapsed()
              << " ms; most processor time in one gap " << mostBusyMs << " ms" << std::endl;
    // The copy, its commits and its checkpoints run on a thread of their own; the main thread moves
    // the file aside and takes the new one (1 ms seen). In steps on the main thread it was 12-13 ms
    // (up to 29 ms at load 17), in one go 554 ms.
    EXPECT_LE(mostBusyMs, 2 * 16);
    EXPECT_EQ(told, QList<ChatStoreProblem>{ChatStoreProblem::SetAside});
    // Every message, in its order, in the conversation the screen holds.
    const auto carried = store.loadPrivateHistory(*partner);
    ASSERT_TRUE(carried);
    ASSERT_EQ(carried->size(), kMessages);
    EXPECT_TRUE(carried->first().m_msgContent.startsWith("1-"));
    EXPECT_TRUE(carried->last().m_msgContent.startsWith(QString::number(kMessages) + "-"));
    EXPECT_EQ(partner->rowId, 1);
}

// The carry-over waits for the disk off the main thread: from the read that finds the damage until
// the student is told, the main thread neither writes nor syncs a file of the store's folder (the
// new file made, its ranges committed, its log written into it, each a wait for the disk), whatever
// the machine's load. A store that goes while the rows are carried waits for them: the next opening
// finds every row, and nobody is told. The store: some 3 MB of messages (a few of the carry's
// checkpoints), its sender index's first page damaged.
TEST(ChatStoreCarryTest, TheCarryOverWritesAndSyncsOffTheMainThreadAndOutlivesNoStore) {
    struct Case {
        const char* when;
        bool storeGoes;
        // A conversation saved after the opening: in the log when the damage is met.
        bool commitInLog;
    };
    const Case cases[] = {{"the store kept until it tells", false, false},
                          {"the damage met with a commit in the log", false, true},
                          {"the store gone while it carries", true, false}};
    const auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    constexpr qint64 kMessages = 3LL * 1024 * 1024 / 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        testing_support::ManualClock clock;
        QTemporaryDir dir;
        const QString path = dir.path() + "/moraq.sqlite";
        FullDisk disk(dir.path());
        ASSERT_NO_FATAL_FAILURE(makeStoreWithADamagedSenderIndex(path, kMessages));
        QList<ChatStoreProblem> told;
        auto store = std::make_unique<GXChatStore>(path);
        store->setProblemHandler([&](ChatStoreProblem p) { told << p; });
        const auto partner = store->conversation("u1", "me");
        ASSERT_TRUE(partner);
        if (c.commitInLog) {
            auto other = store->newChatter();
            other->f_id = "u2";
            other->f_receiverId = "me";
            ASSERT_TRUE(store->saveChatter(*other));
            ASSERT_GT(QFileInfo(path + "-wal").size(), 0);
        }
        const QByteArray damaged = bytesOf(path);
        const int writesBefore = disk.mainThreadWrites();
        const int syncsBefore = disk.mainThreadSyncs();
        EXPECT_FALSE(store->loadPrivateHistory(*partner));
        clock.advance(0);  // the file set aside, the carry-over started
        if (c.storeGoes) {
            store.reset();
            testing_support::spin();  // what the carry-over posts finds no store
            EXPECT_TRUE(told.isEmpty());
            store = std::make_unique<GXChatStore>(path);
            EXPECT_FALSE(store->wasRecreated());
        } else {
            EXPECT_TRUE(testing_support::spinUntil([&] { return !told.isEmpty(); }, 60000));
            EXPECT_EQ(told, QList<ChatStoreProblem>{ChatStoreProblem::SetAside});
            EXPECT_EQ(disk.mainThreadWrites() - writesBefore, 0);
            EXPECT_EQ(disk.mainThreadSyncs() - syncsBefore, 0);
        }
        // Every message, in its order, in the conversation of the same row.
        const auto kept = store->conversation("u1", "me");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->rowId, partner->rowId);
        const auto carried = store->loadPrivateHistory(*kept);
        ASSERT_TRUE(carried);
        ASSERT_EQ(carried->size(), kMessages);
        EXPECT_TRUE(carried->first().m_msgContent.startsWith("1-"));
        EXPECT_TRUE(carried->last().m_msgContent.startsWith(QString::number(kMessages) + "-"));
        // The damaged file is kept as it was (its log beside it, where it held a commit), and every
        // conversation is carried.
        const QStringList aside = QDir(dir.path()).entryList({"moraq.sqlite.unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), c.commitInLog ? 2 : 1);
        EXPECT_TRUE(bytesOf(dir.path() + "/" + aside[0]) == damaged);
        EXPECT_EQ(bool(store->conversation("u2", "me")), c.commitInLog);
    }
}

// A read that meets damage fails (never an empty history), and the file is set aside from the
// event loop at once, not at the idle check; the screen's model says it could not read.
// A damaged store of version 6 is carried into a new file as its upgrade would have made it: what
// a conversation holds is the whole of it, so that no history read brings back what the student
// deleted or the trim dropped.
TEST_F(ChatStoreDamageTest, ADamagedVersion6StoreIsCarriedOverAsItsUpgradeWouldHaveMadeIt) {
    closedStore(300);
    rewriteAsVersion6(path());
    qint64 page = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "version-6-pages");
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("SELECT rootpage FROM sqlite_master WHERE name = 'ChatMsg_sender'"));
        ASSERT_TRUE(query.next());
        page = query.value(0).toLongLong() - 1;
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("version-6-pages");
    ASSERT_GT(page, 0);
    overwritePage(page);
    GXChatStore store(path());
    wholeCheckDue(store);
    EXPECT_EQ(aside().size(), 1);
    const auto c = store.conversation("u1", "me");
    ASSERT_TRUE(c);
    EXPECT_EQ(store.privateHistory(*c).size(), 300);
    EXPECT_TRUE(c->historyRead);
}

TEST_F(ChatStoreDamageTest, AReadThatMeetsDamageFailsAndSetsTheFileAside) {
    closedStore(300);
    overwritePageOf("m150-");
    GXChatStore store(path());
    QList<ChatStoreProblem> told;
    store.setProblemHandler([&](ChatStoreProblem p) { told << p; });
    const auto partner = store.conversation("u1", "me");
    ASSERT_TRUE(partner);
    EXPECT_FALSE(store.loadPrivateHistory(*partner));
    GXChatConversation conversation(&store, partner, "me");
    // An unread history downloads nothing into the damaged file.
    EXPECT_FALSE(conversation.load());
    EXPECT_TRUE(conversation.loadFailed());
    EXPECT_FALSE(store.canWrite());
    EXPECT_TRUE(told.isEmpty());
    clock.advance(0);
    waitUntilTold(told);
    EXPECT_EQ(told, QList<ChatStoreProblem>{ChatStoreProblem::SetAside});
    EXPECT_EQ(aside().size(), 1);
    EXPECT_TRUE(store.canWrite());
    // The conversation handed out before was carried into the new file: the same row.
    EXPECT_EQ(partner->rowId, 1);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(partner->rowId, 1);
    ChatMsg m;
    m.chatter = partner->rowId;
    m.m_msgType = "1";
    m.m_msgContent = "after";
    ASSERT_TRUE(store.insertMessage(m));
    EXPECT_GT(m.rowId, 300);
    // Read now, with its history read before: nothing to download.
    partner->historyRead = true;
    EXPECT_FALSE(conversation.load());
    EXPECT_FALSE(conversation.loadFailed());
    // The messages that still read, and the new one.
    EXPECT_GT(lostMessages, 0);
    const auto stored = store.loadPrivateHistory(*partner);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 300 - lostMessages + 1);
}

// A write that meets damage fails, takes nothing more, and the file is set aside from the event
// loop; the new file takes the message.
TEST_F(ChatStoreDamageTest, AWriteThatMeetsDamageSetsTheFileAside) {
    closedStore(300);
    overwritePageOf("m299-");
    GXChatStore store(path());
    QList<ChatStoreProblem> told;
    store.setProblemHandler([&](ChatStoreProblem p) { told << p; });
    const auto partner = store.conversation("u1", "me");
    ASSERT_TRUE(partner);
    ChatMsg m;
    m.chatter = partner->rowId;
    m.m_msgType = "1";
    m.m_msgContent = "new";
    EXPECT_FALSE(store.insertMessage(m));
    EXPECT_FALSE(store.canWrite());
    clock.advance(0);
    waitUntilTold(told);
    EXPECT_EQ(told, QList<ChatStoreProblem>{ChatStoreProblem::SetAside});
    EXPECT_EQ(aside().size(), 1);
    ASSERT_TRUE(store.save());
    m.chatter = partner->rowId;
    EXPECT_TRUE(store.insertMessage(m));
}

// The log holds only what came since the store was last idle: written into the file once no
// change came for a while, and when the store closes.
TEST_F(ChatStoreDamageTest, TheLogIsWrittenIntoTheFileWhenIdleAndAtTheEnd) {
    GXChatStore store(path());
    write(store, 0, 50);
    clock.advance(GXChatStore::kCheckpointIdleMs - 500);
    write(store, 50, 50);
    const qint64 busy = QFileInfo(log()).size();
    EXPECT_GT(busy, kPageSize);
    // Changes came within the wait: not idle yet.
    clock.advance(500);
    EXPECT_FALSE(store.checkpointPending());
    EXPECT_EQ(QFileInfo(log()).size(), busy);
    clock.advance(GXChatStore::kCheckpointIdleMs);
    EXPECT_TRUE(testing_support::spinUntil([&] { return !store.checkpointPending(); }));
    EXPECT_EQ(QFileInfo(log()).size(), 0);
    // What the file holds without its log is everything.
    const QByteArray file = read(path());
    EXPECT_TRUE(file.contains("m99-"));
    write(store, 100, 10);
    EXPECT_GT(QFileInfo(log()).size(), 0);
    EXPECT_TRUE(store.checkpoint());
    EXPECT_EQ(QFileInfo(log()).size(), 0);

    // A store that goes leaves nothing on the clock, though its last save commits.
    auto going = std::make_unique<GXChatStore>(dir.path() + "/going.sqlite");
    const void* address = going.get();
    auto pending = going->newChatter();
    pending->f_id = "u2";
    pending->f_receiverId = "me";
    going.reset();
    EXPECT_EQ(pending->rowId, 1);
    EXPECT_EQ(pf::Clock::shared().pendingCount(address), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
