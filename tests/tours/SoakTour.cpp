// A long run of the application on the demo peers, for scripts/soak.sh (disabled in the suite):
// while the chat partner sends a private message every second and the room relay a room message
// every 2 s, the student switches tabs and pulls the lists every 10 s and opens and leaves a chat
// with pictures every minute. Every minute a line of figures goes to soak.csv: resident memory,
// open descriptors, threads, the chat store's and the caches' sizes, messages sent and stored.
//
//   CAMPUS_SOAK_MINUTES  how long (default 30)
//   CAMPUS_SOAK_DIR      where soak.csv goes (default: the tours' output folder)
//
// The process holds the HTTP and Thrift peers too (the chat server runs in its own): their records
// are cleared every minute after being checked, so what grows is the application's.
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "chat/GXChatStore.h"
#include "demo/ChatDemo.h"
#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

using testing_support::TourTest;

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;
constexpr int kActionEveryMs = 10 * 1000;
constexpr char kPrivatePrefix[] = "soak-p-";
constexpr char kRoomPrefix[] = "soak-r-";
const QString kRelayPartner = QStringLiteral("20001");
const QString kStudent = QStringLiteral("10001");
const QString kRoom = QStringLiteral("31");

// A number from /proc/self/status ("VmRSS:	 1234 kB" → 1234).
qint64 procStatus(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

qint64 openDescriptors() {
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
}

qint64 folderBytes(const QString& path) {
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) total += it.nextFileInfo().size();
    return total;
}

// The store and its journal.
qint64 storeBytes(const QString& path) {
    qint64 total = 0;
    for (const char* suffix : {"", "-wal", "-journal", "-shm"}) total += QFileInfo(path + suffix).size();
    return total;
}

struct Sample {
    int minute = 0;
    qint64 rssKb = 0;
    qint64 fds = 0;
    qint64 threads = 0;
    qint64 storeBytes = 0;
    qint64 fileCacheBytes = 0;
    qint64 headCacheBytes = 0;
    qint64 chatMediaBytes = 0;
    int sentPrivate = 0;
    int storedPrivate = 0;
    int sentRoom = 0;
    int storedRoom = 0;
    int duplicates = 0;
    int requests = 0;
};

}  // namespace

class SoakTour : public TourTest {
protected:
    // Stored soak messages of one kind: distinct texts, and copies beyond the first.
    std::pair<int, int> stored(const char* prefix) {
        GXChatStore* store = app()->managedObjectContext();
        QSqlQuery query(store->database());
        query.prepare(QStringLiteral("SELECT m_msgContent FROM ChatMsg WHERE m_msgContent LIKE ?"));
        query.addBindValue(QString::fromLatin1(prefix) + '%');
        if (!query.exec()) return {-1, -1};
        QSet<QString> texts;
        int copies = 0;
        while (query.next()) {
            const QString text = query.value(0).toString();
            if (texts.contains(text)) ++copies;
            texts.insert(text);
        }
        return {int(texts.size()), copies};
    }

    Sample sample(int minute) {
        Sample s;
        s.minute = minute;
        s.rssKb = procStatus("VmRSS");
        s.fds = openDescriptors();
        s.threads = procStatus("Threads");
        s.storeBytes = storeBytes(app()->managedObjectContext()->path());
        s.fileCacheBytes = folderBytes(GXFileManager::pathForFileCache());
        s.headCacheBytes = folderBytes(GXFileManager::pathForHead());
        s.chatMediaBytes = folderBytes(GXFileManager::pathForChat());
        s.sentPrivate = _sentPrivate;
        s.sentRoom = _sentRoom;
        const auto [privateStored, privateCopies] = stored(kPrivatePrefix);
        const auto [roomStored, roomCopies] = stored(kRoomPrefix);
        s.storedPrivate = privateStored;
        s.storedRoom = roomStored;
        s.duplicates = privateCopies + roomCopies;
        s.requests = _requests;
        return s;
    }

    void write(const Sample& s) {
        QTextStream out(&_csv);
        out << s.minute << ',' << s.rssKb << ',' << s.fds << ',' << s.threads << ',' << s.storeBytes << ','
            << s.fileCacheBytes << ',' << s.headCacheBytes << ',' << s.chatMediaBytes << ',' << s.sentPrivate
            << ',' << s.storedPrivate << ',' << s.sentRoom << ',' << s.storedRoom << ',' << s.duplicates
            << ',' << s.requests << '\n';
        out.flush();
        _csv.flush();
        std::printf(
            "[ soak ] minute %d: rss %lld kB, fds %lld, threads %lld, store %lld B, file cache %lld B, "
            "private %d/%d, room %d/%d, duplicates %d\n",
            s.minute, s.rssKb, s.fds, s.threads, s.storeBytes, s.fileCacheBytes, s.storedPrivate,
            s.sentPrivate, s.storedRoom, s.sentRoom, s.duplicates);
        std::fflush(stdout);
    }

    // The peers' records since the last call: refusals become failures, then the records go.
    void checkAndClearPeerRecords() {
        peers::HttpTestServer& server = http();
        for (const auto& exchange : server.exchanges()) {
            // The run's own message relay is not the application's traffic.
            EXPECT_TRUE(exchange.status < 400 && exchange.routed)
                << exchange.method.constData() << ' ' << exchange.target.constData() << " -> "
                << exchange.status;
        }
        _requests += server.requestCount() + testing_support::tourPeers()->thrift.callCount();
        server.clearRecord();
        testing_support::tourPeers()->thrift.clearRecord();
    }

    void sendPrivate() {
        const QString text = QString::fromLatin1(kPrivatePrefix) + QString::number(_sentPrivate + 1);
        if (peers::demo::sendChatFrom(kRelayPartner, kStudent, {{"type", "1"}, {"message", text}}))
            ++_sentPrivate;
    }

    void sendRoom() {
        const QString text = QString::fromLatin1(kRoomPrefix) + QString::number(_sentRoom + 1);
        const QVariantMap body{{"type", "1"},
                               {"message", text},
                               {"codeProduct", "102"},
                               {"idCircle", kRoom},
                               {"codeUser", "20101"},
                               {"nameUser", QStringLiteral("同学1")},
                               {"timestamp", QString::number(QDateTime::currentMSecsSinceEpoch())},
                               {"isCircleOwner", "0"},
                               {"isCircleManager", "0"}};
        if (peers::demo::sendChatFrom(QStringLiteral("103"), kStudent, body)) ++_sentRoom;
    }

    // One of the student's rounds: a tab and a pull of its list, the news, the feed.
    void act(int step) {
        backToTabs();
        switch (step % 5) {
            case 0:
                driver().tap(QStringLiteral("广场"));
                pull();
                break;
            case 1:
                driver().tap(QStringLiteral("身边事"));
                pull();
                break;
            case 2:
                driver().tap(QStringLiteral("消息"));
                pull();
                break;
            case 3:
                driver().tap(QStringLiteral("广场"));
                if (driver().tap(QStringLiteral("校园新闻"))) {
                    driver().waitFor([&] { return driver().screenClass() == "GXNewsController"; });
                    pull();
                    driver().back();
                }
                break;
            case 4:
                driver().tap(QStringLiteral("消息"));
                if (driver().tap(QStringLiteral("好友动态"))) {
                    driver().waitFor([&] { return driver().screenClass() == "DynamicController"; });
                    pull();
                    driver().back();
                }
                break;
        }
    }

    // Back to the tab roots from whatever a round left open.
    void backToTabs() {
        for (int round = 0; round < 5 && driver().back(); ++round) {
        }
    }

    // Pulls the list on screen down past its refresh threshold and lets it go.
    void pull() {
        driver().scrollToTop();
        driver().swipe(QPointF(160, 140), QPointF(160, 420));
        driver().settle(1500);
    }

    // The chat with the other student, whose history holds a picture: opened, shown, left.
    void openChatWithPictures() {
        backToTabs();
        if (!driver().tap(QStringLiteral("消息"))) return;
        if (!driver().tap(QStringLiteral("小红"))) return;
        EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
            << driver().describe().toStdString();
        driver().settle(3000);
        driver().back();
    }

    QFile _csv;
    int _sentPrivate = 0;
    int _sentRoom = 0;
    int _requests = 0;
};

TEST_F(SoakTour, DISABLED_ChatRefreshesAndPicturesForMinutes) {
    const int minutes = std::max(1, qEnvironmentVariableIntValue("CAMPUS_SOAK_MINUTES") > 0
                                        ? qEnvironmentVariableIntValue("CAMPUS_SOAK_MINUTES")
                                        : 30);
    QString folder = qEnvironmentVariable("CAMPUS_SOAK_DIR");
    if (folder.isEmpty()) folder = screenshotFolder();
    QDir().mkpath(folder);
    _csv.setFileName(folder + "/soak.csv");
    ASSERT_TRUE(_csv.open(QIODevice::WriteOnly | QIODevice::Truncate)) << folder.toStdString();
    QTextStream(&_csv) << "minute,rss_kb,fds,threads,chat_store_bytes,file_cache_bytes,head_cache_bytes,"
                          "chat_media_bytes,sent_private,stored_private,sent_room,stored_room,duplicates,"
                          "requests\n";

    // The student's own room history and the chat list are in: the figures start from here.
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    checkAndClearPeerRecords();
    QList<Sample> samples{sample(0)};
    write(samples.last());

    QTimer privateTimer;
    QObject::connect(&privateTimer, &QTimer::timeout, [this] { sendPrivate(); });
    privateTimer.start(1000);
    QTimer roomTimer;
    QObject::connect(&roomTimer, &QTimer::timeout, [this] { sendRoom(); });
    roomTimer.start(2000);

    QElapsedTimer wall;
    wall.start();
    const qint64 total = minutes * kMinuteMs;
    qint64 nextAction = kActionEveryMs;
    qint64 nextChat = kMinuteMs - kActionEveryMs / 2;
    qint64 nextSample = kMinuteMs;
    int step = 0;
    while (wall.elapsed() < total) {
        // The application's clock keeps pace with the wall's while the peers' messages arrive.
        const qint64 before = wall.elapsed();
        testing_support::spinUntil([&] { return wall.elapsed() - before >= 200; }, 400);
        clock().advance(wall.elapsed() - before);
        if (wall.elapsed() >= nextChat) {
            openChatWithPictures();
            nextChat += kMinuteMs;
        } else if (wall.elapsed() >= nextAction) {
            act(step++);
            nextAction += kActionEveryMs;
        }
        // The last minute's figures are taken at the end, once every message has arrived.
        if (wall.elapsed() >= nextSample && nextSample < total) {
            checkAndClearPeerRecords();
            samples << sample(int(nextSample / kMinuteMs));
            write(samples.last());
            nextSample += kMinuteMs;
        }
    }
    privateTimer.stop();
    roomTimer.stop();

    // The messages still on their way arrive.
    const auto allStored = [&] {
        return stored(kPrivatePrefix).first >= _sentPrivate && stored(kRoomPrefix).first >= _sentRoom;
    };
    for (int round = 0; round < 100 && !allStored(); ++round) {
        testing_support::spinUntil([] { return false; }, 200);
        clock().advance(200);
    }
    checkAndClearPeerRecords();
    samples << sample(minutes);
    write(samples.last());

    const Sample& last = samples.last();
    EXPECT_GT(last.sentPrivate, 0);
    EXPECT_EQ(last.storedPrivate, last.sentPrivate) << "private messages lost";
    EXPECT_EQ(last.storedRoom, last.sentRoom) << "room messages lost";
    EXPECT_EQ(last.duplicates, 0) << "messages stored twice";
    const qint64 limit = GXBuildManager::pictureCacheMaxBytes();
    for (const Sample& s : samples) {
        EXPECT_LE(s.fileCacheBytes, limit) << "minute " << s.minute;
        EXPECT_LE(s.headCacheBytes, limit) << "minute " << s.minute;
    }
    // From the fifth minute on: memory grows by 5% at most, descriptors and threads not at all.
    if (minutes > 5) {
        const Sample& settled = samples.at(5);
        EXPECT_LE(last.rssKb, settled.rssKb + settled.rssKb / 20)
            << "resident memory " << settled.rssKb << " kB at minute 5, " << last.rssKb << " kB at the end";
        EXPECT_LE(last.fds, settled.fds) << "open descriptors";
        EXPECT_LE(last.threads, settled.threads) << "threads";
    }
}
