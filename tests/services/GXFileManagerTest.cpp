/*
 * Checks the file cache, its downloads, the stored device identifier and the digest and password
 * helpers against real files and a loopback HTTP server. A URL becomes a flat file name, the name
 * becomes a path in one of the cache folders, and downloads, getters and eviction then work on
 * that path, so the name tests come first. Download tests register replies on the server, start
 * the call and spin the event loop until the callback has run. Tests share the cache folders and
 * process-wide singletons, so they write the files they depend on and put changed singletons back.
 * Waits between retries follow a manual clock rather than real time.
 */
#include "peers/HttpTestServer.h"
#include "platform/Keychain.h"
#include "platform/Reachability.h"
#include "services/GXCrypto.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXUUIDManager.h"
#include "support/DiskFault.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {
namespace CAMPUS_TEST_FILE {

// The ASSERT returns from this helper only, so a caller goes on after a failed open with the
// failure recorded. The file is closed when the function returns, which puts the bytes on disk
// before the caller reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Encodes a 2x2 red picture in memory. Tests recognise it by its size after decoding, and some
// compare a file with a second call's bytes, which relies on the encoder giving the same output
// each time.
QByteArray pngBytes() {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Without filePath the whole address is the name, lowercased, with one underscore per separator:
// "://" gives three, hence "http___h_a_b.png". With filePath, its key matched in either case, the
// other query items come first: w=1 and /x/Y.JPG give "w_1" + "_x_y.jpg". With no other items the
// leading separator is dropped, giving "x_y.jpg".
TEST(GXFileManagerName, NameOfAURL) {
    const struct {
        const char* url;
        QString name;
    } cases[] = {
        {"http://h/a/b.png", "http___h_a_b.png"},
        {"http://H/A/B.PNG", "http___h_a_b.png"},
        {"http://h/fs?filePath=/x/Y.JPG&w=1", "w_1_x_y.jpg"},
        {"http://h/fs?FILEPATH=/x/Y.JPG", "x_y.jpg"},
        {"http://h/fs?filePath=/a/b/&w=1&h=2", "w_1_h_2_a_b_"},
        {"http://h/fs?filePath=", ""},
        // Names that would leave the folder or address it.
        {"http://h/fs?filePath=..", ""},
        {"http://h/fs?filePath=/./", ""},
        {"http://h/fs?filePath=../../etc/passwd", ".._.._etc_passwd"},
        {"http://h/fs?filePath=%2E%2E", ""},  // decoded to ".."
    };
    for (const auto& c : cases) {
        const QString name = GXFileManager::fileNameFromURL(QUrl(c.url));
        EXPECT_EQ(name, c.name) << c.url;
        // A slash left in the name would make it a path into another folder, so this is checked
        // apart from the expected text.
        EXPECT_FALSE(name.contains('/')) << c.url;
    }
    // An empty URL has no name, the same answer as for an address that cannot be used as one.
    EXPECT_EQ(GXFileManager::fileNameFromURL(QUrl()), "");
}

TEST(GXFileManagerName, LongNamesStayInsideTheFileSystemLimit) {
    const QString url = "http://h/" + QString(600, 'a') + ".png";
    const QString name = GXFileManager::fileNameFromURL(QUrl(url));
    // Counted in UTF-8 bytes, not characters, because common file systems limit a name to 255
    // bytes.
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(".png"));
    // The two addresses differ only in having 600 or 601 letters. A name that was merely cut to
    // length would be the same for both, and one picture would be shown for the other.
    EXPECT_NE(name, GXFileManager::fileNameFromURL(QUrl("http://h/" + QString(601, 'a') + ".png")));
}

TEST(GXFileManagerFolders, PathsStayInTheirFolder) {
    GXFileManager::createAllPath();
    for (const char* folder : {"offlineStorage", "filecache", "chatcache", "headcache"}) {
        EXPECT_TRUE(QFileInfo(GXFileManager::documentPath() + "/" + folder).isDir()) << folder;
    }
    // An empty name must give an empty path. Joined to the folder it would address the folder
    // itself, and a later delete or write would hit that instead of a file.
    EXPECT_EQ(GXFileManager::filePathForURL(QUrl("http://h/fs?filePath=")), "");
    EXPECT_EQ(GXFileManager::filePathForURL(QUrl("http://h/fs?filePath=..")), "");
    EXPECT_FALSE(GXFileManager::isFileExist(QUrl("http://h/fs?filePath=")));
    // The slashes turn into underscores, so the dots become part of an ordinary file name and the
    // file lies directly in the avatar folder. Comparing the parent directory shows that nothing
    // climbed out.
    const QString path = GXFileManager::headFilePathForURL(QUrl("http://h/fs?filePath=../../x"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(GXFileManager::pathForHead()).absoluteFilePath());
}

TEST(GXFileManagerFiles, UnreadableCachedFilesAreDeleted) {
    const QUrl url("http://h/pic.png");
    // An empty file: no bytes, and gone.
    writeFile(GXFileManager::filePathForURL(url), "");
    // The getter deletes the bad file as a side effect, so the existence check has to come after
    // it. The same order is kept for the two picture getters below.
    EXPECT_TRUE(GXFileManager::fileWithURL(url).isNull());
    EXPECT_FALSE(GXFileManager::isFileExist(url));
    // A file that is not a picture: no image, and gone, so that it is fetched again.
    writeFile(GXFileManager::filePathForURL(url), "not a picture");
    EXPECT_TRUE(GXFileManager::imageWithURL(url).isNull());
    EXPECT_FALSE(GXFileManager::isFileExist(url));
    // Avatars live in their own folder with their own getter and existence check, so the same URL
    // is tried again there.
    writeFile(GXFileManager::headFilePathForURL(url), "not a picture");
    EXPECT_TRUE(GXFileManager::headWithURL(url).isNull());
    EXPECT_FALSE(GXFileManager::isHeadExist(url));
    // A good picture stays.
    writeFile(GXFileManager::filePathForURL(url), pngBytes());
    // Reading must not delete a file that decodes; the deletion that follows would not show this,
    // since it also succeeds on a missing file.
    EXPECT_EQ(GXFileManager::imageWithURL(url).size(), QSize(2, 2));
    EXPECT_TRUE(GXFileManager::deleteFile(url));
    EXPECT_TRUE(GXFileManager::deleteFile(url));  // missing counts as deleted
}

// A picture the disk does not take is not cached (no path to read it from) and the one cached
// before stays whole.
TEST(GXFileManagerFiles, APictureTheDiskDoesNotTakeLeavesTheCachedOneWhole) {
    using Step = pf::DurableFile::Step;
    const QUrl url("http://h/kept.png");
    for (const auto folder : {GXFileManager::Folder::FileCache, GXFileManager::Folder::Head}) {
        // The fault is placed at each stage of a durable write in turn, from opening to the final
        // rename, since a failure at any of them must leave the old file as it was.
        for (const Step step : {Step::Open, Step::Write, Step::Flush, Step::Sync, Step::Rename}) {
            SCOPED_TRACE(QStringLiteral("folder %1, step %2").arg(int(folder)).arg(int(step)).toStdString());
            const QString path = GXFileManager::filePathForURL(url, folder);
            // Stores the good picture afresh for each step, so a round does not depend on what the
            // one before left behind.
            ASSERT_EQ(GXFileManager::storeInCache(url, folder, pngBytes()), path);
            {
                // The fault lasts for this block only. It has to be gone before the file is opened
                // again below.
                testing_support::DiskFault fault(step, path);
                // An empty path is how a failed store is reported; on success the path of the file
                // is returned, as in the assertion above.
                EXPECT_EQ(GXFileManager::storeInCache(url, folder, "newer bytes"), "");
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), pngBytes());
            // The trailing wildcard also matches a temporary file named after the target with a
            // suffix, so a leftover from the broken write would show up as a second entry.
            EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList({QFileInfo(path).fileName() + "*"}),
                      QStringList{QFileInfo(path).fileName()});
        }
    }
}

TEST(GXFileManagerFiles, ClearingRemovesTheFolderAndItsGetterMakesItAgain) {
    const QUrl url("http://h/c.png");
    writeFile(GXFileManager::chatFilePathForURL(url), "x");
    GXFileManager::clearChatCache();
    // The path is put together by hand because pathForChat() creates the folder when asked.
    // Calling it here would make the folder exist again and hide whether clearing removed it.
    EXPECT_FALSE(QFileInfo(GXFileManager::documentPath() + "/chatcache").exists());
    EXPECT_TRUE(QFileInfo(GXFileManager::pathForChat()).isDir());
    EXPECT_FALSE(GXFileManager::isChatFileExist(url));
}

TEST(GXFileManagerFiles, UndecodableCacheIsFetchedAgain) {
    testing_support::ManualClock clock;
    peers::HttpTestServer server;
    ASSERT_TRUE(server.start());
    testing_support::ScopedApplicationContext context;
    server.reply("GET", "/p.png", peers::HttpTestServer::Reply::raw(pngBytes(), "image/png"));
    const QUrl url = server.url("/p.png");
    // The file exists but does not decode, so a loader that only looked for its presence would
    // never go to the server.
    writeFile(GXFileManager::filePathForURL(url), "broken");
    QImage loaded;
    bool called = false;
    GXFileManager::loadImage(url, GXFileManager::Folder::FileCache, nullptr, [&](const QImage& image) {
        called = true;
        loaded = image;
    });
    ASSERT_TRUE(testing_support::spinUntil([&] { return called; }));
    EXPECT_EQ(loaded.size(), QSize(2, 2));
    // Exactly one request shows that the broken file was not accepted and that the fetch was not
    // repeated.
    EXPECT_EQ(server.requestCount("/p.png"), 1);
    // Reads the cache again after the load: the broken bytes have been replaced on disk, not just
    // bypassed for this one caller.
    EXPECT_EQ(GXFileManager::imageWithURL(url).size(), QSize(2, 2));
}

// Five files of 100 bytes in a folder, used in the order 0..4 (an hour apart, oldest first).
QList<QUrl> fillFolder(GXFileManager::Folder folder, const QString& prefix) {
    QList<QUrl> urls;
    // Starting a day back puts the newest file, i = 4, at 20 hours ago. A file touched during the
    // test is therefore more recent than the other four.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < 5; ++i) {
        const QUrl url(QStringLiteral("http://h/%1%2.png").arg(prefix).arg(i));
        QFile file(GXFileManager::filePathForURL(url, folder));
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
        file.flush();  // a write still buffered would stamp the file again when it is closed
        // The modification time is what eviction takes as the time of last use. It can only be set
        // while the file is open.
        file.setFileTime(start.addSecs(3600 * i), QFileDevice::FileModificationTime);
        urls.append(url);
    }
    return urls;
}

TEST(GXFileManagerFiles, PictureCachesEvictTheLeastRecentlyUsedAndNeverChatMedia) {
    using Folder = GXFileManager::Folder;
    testing_support::ScopedApplicationContext context;
    for (Folder folder : {Folder::FileCache, Folder::Head}) {
        SCOPED_TRACE(int(folder));
        // Five files of 100 bytes make 500 bytes, the figure the two limits below are chosen
        // around.
        const QList<QUrl> urls = fillFolder(folder, QStringLiteral("p"));
        // A read makes the oldest the most recently used (the picture cache's bytes getter; the
        // avatar cache's file is touched as a read would).
        const QString first = GXFileManager::filePathForURL(urls[0], folder);
        if (folder == Folder::FileCache) {
            EXPECT_EQ(GXFileManager::fileWithURL(urls[0]).size(), 100);
        } else {
            QFile file(first);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
        }

        // The total equals the limit exactly, so the limit is inclusive: eviction starts only
        // above it.
        GXFileManager::keepWithinLimit(folder, 500);  // within the limit: nothing goes
        for (const QUrl& url : urls) EXPECT_TRUE(QFile::exists(GXFileManager::filePathForURL(url, folder)));

        // Three quarters of 400 is 300 bytes, so two of the five files must go. After the read of
        // file 0 the order of use is 1, 2, 3, 4, 0, so 1 and 2 go. Stopping at the limit itself
        // would have removed only file 1.
        GXFileManager::keepWithinLimit(folder, 400);  // down to three quarters: the two oldest go
        EXPECT_TRUE(QFile::exists(first));
        EXPECT_FALSE(QFile::exists(GXFileManager::filePathForURL(urls[1], folder)));
        EXPECT_FALSE(QFile::exists(GXFileManager::filePathForURL(urls[2], folder)));
        EXPECT_TRUE(QFile::exists(GXFileManager::filePathForURL(urls[3], folder)));
        EXPECT_TRUE(QFile::exists(GXFileManager::filePathForURL(urls[4], folder)));
    }
    const QList<QUrl> chat = fillFolder(Folder::Chat, QStringLiteral("c"));
    const QList<QUrl> offline = fillFolder(Folder::Offline, QStringLiteral("o"));
    // A limit of one byte would empty a picture cache. Chat media and offline files must survive
    // it, as they are not subject to eviction.
    GXFileManager::keepWithinLimit(Folder::Chat, 1);
    GXFileManager::keepWithinLimit(Folder::Offline, 1);
    for (const QUrl& url : chat) EXPECT_TRUE(GXFileManager::isChatFileExist(url));
    for (const QUrl& url : offline)
        EXPECT_TRUE(QFile::exists(GXFileManager::filePathForURL(url, Folder::Offline)));
}

TEST(GXFileManagerFiles, DownloadsIntoThePictureCacheKeepItWithinTheConfiguredLimit) {
    testing_support::ManualClock clock;
    peers::HttpTestServer server;
    ASSERT_TRUE(server.start());
    testing_support::ScopedApplicationContext context(
        testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl(),
                                                                     {{"picturecachemaxbytes", "600"}}));
    const QByteArray png = pngBytes();
    // Puts 500 bytes in the cache against a limit of 600. Even a tiny PNG is well over 25 bytes,
    // so the four downloads push the total past the limit.
    const QList<QUrl> old = fillFolder(GXFileManager::Folder::FileCache, QStringLiteral("old"));
    for (int i = 0; i < 4; ++i) {
        const QString path = QStringLiteral("/new%1.png").arg(i);
        server.reply("GET", path, peers::HttpTestServer::Reply::raw(png, "image/png"));
        bool called = false;
        GXFileManager::loadImage(server.url(path), GXFileManager::Folder::FileCache, nullptr,
                                 [&](const QImage&) { called = true; });
        // Waits for each picture before asking for the next, so that the files arrive one after
        // another.
        ASSERT_TRUE(testing_support::spinUntil([&] { return called; }));
    }
    // Adds up the real file sizes on disk, so the check does not rely on the manager's own count.
    qint64 total = 0;
    for (const QFileInfo& info : QDir(GXFileManager::pathForFileCache()).entryInfoList(QDir::Files))
        total += info.size();
    EXPECT_LE(total, 600);
    // The oldest went first; the pictures just downloaded stay.
    EXPECT_FALSE(GXFileManager::isFileExist(old[0]));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(GXFileManager::isFileExist(server.url(QStringLiteral("/new%1.png").arg(i))));
}

TEST(GXFileManagerDownload, ADownloadReportsItsLayerAndEndsWithItsOwner) {
    using Reply = peers::HttpTestServer::Reply;
    using Layer = ServiceFailure::Layer;
    testing_support::ManualClock clock;
    peers::HttpTestServer server;
    ASSERT_TRUE(server.start());
    testing_support::ScopedApplicationContext context;
    server.reply("GET", "/ok", Reply::raw("new", "application/octet-stream"));
    server.reply("GET", "/missing", Reply::notFound());
    server.reply("GET", "/cut", Reply::dropped());
    const QString destination = GXFileManager::pathForFileCache() + "/download-target";
    // Only a successful download may replace the target: the failing rows expect the "old" content
    // written before the call. The code carries the HTTP status for a refusal by the server, and 0
    // when no reply arrived.
    const struct {
        const char* path;
        Layer layer;
        int code;
        QByteArray content;
    } rows[] = {
        {"/ok", Layer::None, 0, "new"},
        {"/missing", Layer::HTTPStatus, 404, "old"},
        {"/cut", Layer::Network, 0, "old"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        writeFile(destination, "old");
        QObject owner;
        // A counter rather than a flag, because a second call of the block is also an error. The
        // extra spin after the wait gives such a call the chance to arrive.
        int calls = 0;
        ServiceFailure failure;
        GXFileManager::download(server.url(row.path), destination, 10, &owner, [&](const ServiceFailure& f) {
            ++calls;
            failure = f;
        });
        ASSERT_TRUE(testing_support::spinUntil([&] { return calls > 0; }));
        testing_support::spin();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(failure.layer(), row.layer) << failure.description().toStdString();
        EXPECT_EQ(failure.code(), row.code);
        QFile file(destination);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), row.content);
    }

    // Only web addresses go out: a local file or another scheme is never opened, the target stays
    // and the refusal arrives later, once.
    const QString local = GXFileManager::pathForFileCache() + "/local-source";
    // The source really exists and can be read, so a download that opened local files would
    // succeed and overwrite the target.
    writeFile(local, "private");
    for (const QUrl& address : {QUrl::fromLocalFile(local), QUrl("ftp://127.0.0.1/x"), QUrl("qrc:/x")}) {
        SCOPED_TRACE(address.toString().toStdString());
        writeFile(destination, "old");
        QObject owner;
        int calls = 0;
        ServiceFailure failure;
        const PendingCall call =
            GXFileManager::download(address, destination, 10, &owner, [&](const ServiceFailure& f) {
                ++calls;
                failure = f;
            });
        // A refused address gives a call object that tests false, yet the block has not run at
        // this point. Callers can finish their own set-up before the failure reaches them from the
        // event loop.
        EXPECT_FALSE(call);
        EXPECT_EQ(calls, 0);
        testing_support::spin();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(failure.layer(), Layer::Network);
        QFile file(destination);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "old");
    }

    // The owner goes first: the download is dropped on the wire, nothing runs, the file stays.
    writeFile(destination, "old");
    // The delay holds the reply back long enough for the owner to be destroyed while the request
    // is under way.
    server.reply("GET", "/slow", Reply::raw("late", "application/octet-stream").delay(200));
    auto owner = std::make_unique<QObject>();
    int late = 0;
    GXFileManager::download(server.url("/slow"), destination, 10, owner.get(),
                            [&](const ServiceFailure&) { ++late; });
    // Waits until the server has the request, so that what is tested is stopping a running
    // download and not one that never started.
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/slow") == 1; }));
    owner.reset();
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests().size() == 1; }));
    testing_support::spin();
    EXPECT_EQ(late, 0);
    QFile file(destination);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
}

// A picture shown in several places at once goes out once; each caller hears of it, and a caller
// that goes only drops its own wait.
TEST(GXFileManagerDownload, APictureAskedForByManyIsFetchedOnce) {
    using Reply = peers::HttpTestServer::Reply;
    testing_support::ManualClock clock;
    peers::HttpTestServer server;
    ASSERT_TRUE(server.start());
    testing_support::ScopedApplicationContext context;
    server.reply("GET", "/poster.png", Reply::raw(pngBytes(), "image/png").delay(150));
    const QUrl url = server.url("/poster.png");
    // The same path that downloadToCache uses for this URL, which lets the plain downloads and the
    // cache loader below share one transfer.
    const QString destination = GXFileManager::filePathForURL(url);

    // Three screens and a cache loader ask while it runs; one screen goes meanwhile.
    std::vector<std::unique_ptr<QObject>> owners;
    std::vector<int> heard(3, 0);
    for (int i = 0; i < 3; ++i) {
        owners.push_back(std::make_unique<QObject>());
        // The returned call object is dropped here and the blocks still run: it is the owner that
        // keeps a wait alive, not the returned object.
        GXFileManager::download(url, destination, 10, owners.back().get(),
                                [&heard, i](const ServiceFailure& f) {
                                    EXPECT_FALSE(f) << f.description().toStdString();
                                    ++heard[i];
                                });
    }
    QString cached;
    GXFileManager::downloadToCache(url, GXFileManager::Folder::FileCache, nullptr,
                                   [&](const QString& path) { cached = path; });
    // The owner that goes is the one whose call started the transfer. The others must still be
    // served, which is why the expected counts are 0, 1, 1.
    owners[0].reset();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !cached.isEmpty(); }));
    testing_support::spin();
    EXPECT_EQ(server.requestCount("/poster.png"), 1);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(cached, destination);
    EXPECT_FALSE(GXFileManager::imageWithURL(url).isNull());

    // Everyone who waited goes: the download stops on the wire and nothing runs.
    server.clearRecord();
    // Without the cached file the later existence check can tell whether the abandoned download
    // wrote anything. The record is cleared as well, so the request counts start again from zero.
    QFile::remove(destination);
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    int late = 0;
    GXFileManager::download(url, destination, 10, first.get(), [&](const ServiceFailure&) { ++late; });
    const PendingCall call =
        GXFileManager::download(url, destination, 10, second.get(), [&](const ServiceFailure&) { ++late; });
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/poster.png") == 1; }));
    first.reset();
    // One waiting caller is enough to keep the shared transfer running; only when the second owner
    // goes does the server see the connection dropped.
    EXPECT_TRUE(call.isRunning());
    second.reset();
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests().size() == 1; }));
    testing_support::spin();
    EXPECT_EQ(late, 0);
    EXPECT_FALSE(QFile::exists(destination));
    EXPECT_EQ(server.requestCount("/poster.png"), 1);
}

// A picture whose download failed is not asked for again at every showing: its address waits 30 s,
// then twice as long after each further failure; a success forgets it and a download cancelled by
// its caller counts for nothing.
TEST(GXFileManagerDownload, AFailedPictureWaitsBeforeItIsAskedForAgain) {
    using Reply = peers::HttpTestServer::Reply;
    testing_support::ManualClock clock;
    peers::HttpTestServer server;
    ASSERT_TRUE(server.start());
    testing_support::ScopedApplicationContext context;
    server.reply("GET", "/gone.png", Reply::notFound());
    const QUrl url = server.url("/gone.png");
    QObject owner;
    // Asks once and answers whether the picture came.
    const auto ask = [&] {
        int calls = 0;
        ServiceFailure failure;
        GXFileManager::download(url, GXFileManager::filePathForURL(url), 10, &owner,
                                [&](const ServiceFailure& f) {
                                    ++calls;
                                    failure = f;
                                });
        // EXPECT is needed because the lambda returns a value. The block is called even when the
        // address is still waiting and no request goes out, so this wait ends in that case too.
        EXPECT_TRUE(testing_support::spinUntil([&] { return calls > 0; }));
        testing_support::spin();
        EXPECT_EQ(calls, 1);
        // A ServiceFailure tests true when something failed, so the negation means that the
        // picture came.
        return !failure;
    };
    // The first failure sets a 30 s wait: asks at 0 s and 29.9 s send nothing, and the one at 30 s
    // is request 2. Its failure sets 60 s (59.9 + 0.1), and request 3 sets 120 s. The server
    // recovers 1 s into that wait, but the address is left alone until 1 + 119 s have passed.
    // Request 4 succeeds, so the last ask goes out at once.
    const struct {
        qint64 afterMs;  // since the previous ask
        bool served;     // the server answers 200 from this ask on
        int requests;    // the server's count after the ask
        bool came;
    } steps[] = {
        {0, false, 1, false},   {0, false, 1, false},     {29900, false, 1, false},
        {100, false, 2, false}, {59900, false, 2, false}, {100, false, 3, false},
        {1000, true, 3, false}, {119000, true, 4, true},  {0, true, 5, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // The clock moves before the ask, so each step is judged at its new time; no real waiting
        // is involved.
        clock.advance(steps[i].afterMs);
        if (steps[i].served) server.reply("GET", "/gone.png", Reply::raw(pngBytes(), "image/png"));
        EXPECT_EQ(ask(), steps[i].came);
        EXPECT_EQ(server.requestCount("/gone.png"), steps[i].requests);
    }

    // A download its caller gave up leaves no wait behind.
    server.reply("GET", "/slow.png", Reply::raw(pngBytes(), "image/png").delay(200));
    const QUrl slow = server.url("/slow.png");
    auto leaving = std::make_unique<QObject>();
    // No block is passed: a download may be started without anyone listening for its end.
    GXFileManager::download(slow, GXFileManager::filePathForURL(slow), 10, leaving.get(), nullptr);
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/slow.png") == 1; }));
    leaving.reset();
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests().size() == 1; }));
    bool came = false;
    // Asked again without moving the clock. Had the cancelled download counted as a failure, this
    // ask would fall into the 30 s wait and send no request.
    GXFileManager::download(slow, GXFileManager::filePathForURL(slow), 10, &owner,
                            [&](const ServiceFailure& f) { came = !f; });
    ASSERT_TRUE(testing_support::spinUntil([&] { return came; }));
    EXPECT_EQ(server.requestCount("/slow.png"), 2);
}

// Only a cellular connection gets 60 s. Without any connection the short limit applies, the same
// as on WiFi.
TEST(GXFileManagerTimeout, CellularWaitsLonger) {
    using Status = pf::Reachability::NetworkStatus;
    const struct {
        Status status;
        double seconds;
    } cases[] = {
        {Status::ReachableViaWWAN, 60.0}, {Status::ReachableViaWiFi, 10.0}, {Status::NotReachable, 10.0}};
    for (const auto& c : cases) {
        pf::Reachability::shared().setStatusForTesting(c.status);
        EXPECT_EQ(GXFileManager::timeoutSeconds(), c.seconds);
    }
    // The reachability object is shared by the whole process, so the forced status must not leak
    // into later tests.
    pf::Reachability::resetForTesting();
}

TEST(GXUUIDManager, IdentifierSurvivesARestart) {
    // Removes an identifier left by an earlier run, so that the next call has to create one and
    // store it.
    pf::Keychain::shared().remove(GXUUIDManager::kKeychainItem, GXUUIDManager::kKeychainItem);
    const QString first = GXUUIDManager::sharedUUID();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(first)
                    .hasMatch())
        << first.toStdString();
    // Written out before the shared object is discarded, because the new one has only the stored
    // data to read the identifier from.
    pf::Keychain::shared().flush();
    pf::Keychain::resetSharedForTesting();  // as after a restart
    EXPECT_EQ(GXUUIDManager::sharedUUID(), first);
    // Generating gives a new value each time; only sharedUUID() returns the one that was kept.
    EXPECT_NE(GXUUIDManager::generateUUID(), first);
}

TEST(GXCrypto, Digests) {
    // The digest is written in upper-case hex, so comparing it with lower-case output from another
    // tool needs a case conversion.
    EXPECT_EQ(GXCrypto::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Empty input still has a digest; it is not answered with an empty string.
    EXPECT_EQ(GXCrypto::md5(""), "D41D8CD98F00B204E9800998ECF8427E");
    const QString mac = GXCrypto::macaddress();
    // A machine may offer no hardware address, and an empty answer is accepted. Otherwise it is
    // twelve lower-case hex digits without separators.
    if (!mac.isEmpty()) {
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{12}$").match(mac).hasMatch());
    }
}

TEST(GXCrypto, StoredPasswordRoundTrip) {
    // The text mixes Chinese characters with & and =, so the round trip also covers multi-byte
    // text and characters that have a meaning in a query.
    const QString stored = GXCrypto::aesEncrypt(QString::fromUtf8("密码&p=1"), "hexdrumquiltmarble");
    EXPECT_FALSE(stored.contains(QString::fromUtf8("密码")));
    EXPECT_EQ(GXCrypto::aesDecrypt(stored, "hexdrumquiltmarble"), QString::fromUtf8("密码&p=1"));
    // Without a message check a wrong key is only refused when the padding comes out wrong (almost
    // always, not always), but it never yields the password.
    EXPECT_NE(GXCrypto::aesDecrypt(stored, "another key"), QString::fromUtf8("密码&p=1"));
    // Input that is not valid base64, or is empty, gives an empty string, so a caller cannot tell
    // it from a stored empty password by the result alone.
    EXPECT_EQ(GXCrypto::aesDecrypt("not base64 !", "hexdrumquiltmarble"), "");
    EXPECT_EQ(GXCrypto::aesDecrypt("", "hexdrumquiltmarble"), "");
    EXPECT_NE(GXCrypto::aesEncrypt("same", "k"), GXCrypto::aesEncrypt("same", "k"));  // random IV
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
