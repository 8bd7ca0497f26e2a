/*
 * Maps web addresses to files in per-purpose folders under the context's document path, and reads,
 * stores, downloads and evicts those files. An address first becomes a single file name; an empty
 * name or path means that it cannot be cached, which lookups treat as a miss. Two folders have a
 * size limit: reads refresh a file's modification time, writes add to a running byte count, and
 * passing the limit starts a scan that deletes the longest unused files. Downloads with a
 * destination go through FileFetches, and those landing in a limited folder update the count
 * before their callers are told.
 */
#include "services/GXFileManager.h"

#include "platform/Dispatcher.h"
#include "platform/DurableFile.h"
#include "platform/Reachability.h"
#include "services/ApplicationContext.h"
#include "services/FileFetches.h"
#include "services/GXBuildManager.h"
#include "services/GXCrypto.h"
#include "services/GXHTTPRequest.h"
#include "services/OfflineFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcFileCache, "campus.services.filecache")

namespace {

// Longest name kept as is; longer ones keep their tail (with the extension) behind a digest.
constexpr int kMaxNameBytes = 200;

// Creating the folder on demand brings it back after one of the clear methods has removed it. The
// path is returned even when creation fails, so the failure shows up later as a file that cannot
// be written or found.
QString folderPath(const QString& name, const char* failureText) {
    const QString path = GXFileManager::documentPath() + "/" + name;
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) qCInfo(lcFileCache) << failureText << path;
    return path;
}

void removeFolder(const QString& path) { QDir(path).removeRecursively(); }

// Empty bytes stand for a miss in each case: no path, no file, or a file that yields nothing.
QByteArray readCached(const QString& path) {
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.exists()) return {};
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A read is a use: the trimmed folders evict by modification time, oldest first.
    if (!bytes.isEmpty())
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    // Closed only at this point because setFileTime() works on an open file.
    file.close();
    // A file that yields no bytes is removed, so that the existence checks stop reporting it and
    // the address can be fetched afresh.
    if (bytes.isEmpty()) {
        QFile::remove(path);
        return {};
    }
    return bytes;
}

QImage readCachedImage(const QString& path) {
    const QByteArray bytes = readCached(path);
    if (bytes.isEmpty()) return {};
    QImage image;
    // Bytes that are no image would fail again on each later read. With the file gone, loadImage()
    // finds nothing cached the next time and downloads it again.
    if (!image.loadFromData(bytes)) {
        QFile::remove(path);
        return {};
    }
    return image;
}

// Tells whether the file is gone afterwards, not whether this call removed it: an empty path or a
// missing file counts as success, and false means that the removal itself failed.
bool deleteCached(const QString& path, const char* missingText) {
    if (path.isEmpty() || !QFile::exists(path)) {
        qCInfo(lcFileCache) << missingText;
        return true;
    }
    QFile file(path);
    if (!file.remove()) {
        qCInfo(lcFileCache) << file.errorString();
        return false;
    }
    return true;
}

// Only these two folders are counted and evicted from. Chat and offline files stay until they are
// deleted or cleared by name.
bool isTrimmed(GXFileManager::Folder folder) {
    return folder == GXFileManager::Folder::FileCache || folder == GXFileManager::Folder::Head;
}

// Bytes each trimmed folder held after its last scan plus what was written since, by folder path
// (a test's context has folders of its own). -1: not scanned yet.
QHash<QString, qint64>& folderBytes() {
    // A folder without an entry has not been scanned yet. Overwritten and deleted files are not
    // subtracted, so a count may run high; that costs an early scan, which sets it right. No lock
    // guards the table, so the methods that reach it have to run on one thread.
    static QHash<QString, qint64> bytes;
    return bytes;
}

struct CachedFile {
    QString path;
    qint64 size = 0;
    QDateTime used;
};

QList<CachedFile> scanFolder(const QString& folder, qint64* total) {
    QList<CachedFile> files;
    *total = 0;
    // Lists the folder's own files without going into subfolders. Hidden files count as well,
    // since they take up space like the others.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        files.append({info.absoluteFilePath(), info.size(), info.lastModified()});
        *total += info.size();
    }
    return files;
}

}  // namespace

QString GXFileManager::documentPath() { return ApplicationContext::current().documentPath(); }

QString GXFileManager::pathForOffline() { return folderPath("offlineStorage", "creating foler failed :"); }
QString GXFileManager::pathForFileCache() { return folderPath("filecache", "creating foler failed :"); }
QString GXFileManager::pathForChat() { return folderPath("chatcache", "creating folderChatCache failed :"); }
QString GXFileManager::pathForHead() { return folderPath("headcache", "creating folderHeadCache failed :"); }

QString GXFileManager::pathFor(Folder folder) {
    switch (folder) {
        case Folder::FileCache:
            return pathForFileCache();
        case Folder::Chat:
            return pathForChat();
        case Folder::Head:
            return pathForHead();
        case Folder::Offline:
            return pathForOffline();
    }
    // A value without a case of its own is treated as the file cache.
    return pathForFileCache();
}

void GXFileManager::createAllPath() {
    pathForFileCache();
    pathForChat();
    pathForOffline();
    pathForHead();
}

// The clear methods put the path together themselves, because pathForOffline() and its siblings
// would first create a missing folder only for it to be deleted. The next call of such a path
// method creates the folder again.
void GXFileManager::clearOffline() {
    // A list of the session that ends, still waiting to be written, goes with the folder.
    OfflineFiles::shared().removeIn(documentPath() + "/offlineStorage");
    removeFolder(documentPath() + "/offlineStorage");
}
void GXFileManager::clearFileCache() { removeFolder(documentPath() + "/filecache"); }
void GXFileManager::clearChatCache() { removeFolder(documentPath() + "/chatcache"); }
void GXFileManager::clearHeadCache() { removeFolder(documentPath() + "/headcache"); }
void GXFileManager::clearAll() {
    clearOffline();
    clearFileCache();
    clearChatCache();
    clearHeadCache();
}

namespace {
// An offline list goes with its last good copy and a damaged one kept aside: none of them may show
// the list again.
void removeOfflineList(const char* name) {
    // The names passed in start with a slash, which joins them to the folder path.
    const QString path = GXFileManager::pathForOffline() + QLatin1String(name);
    // A write of it still waiting is dropped; one under way is undone.
    OfflineFiles::shared().remove(path);
    for (const QString& file :
         {path, pf::DurableFile::lastGoodPath(path), pf::DurableFile::damagedPath(path)})
        QFile::remove(file);
}
}  // namespace

void GXFileManager::clearDynamicAll() { removeOfflineList("/dynamic_all"); }
void GXFileManager::clearDynamicFriend() { removeOfflineList("/dynamic_friend"); }
void GXFileManager::clearDynamicMine() { removeOfflineList("/dynamic_mine"); }

QString GXFileManager::fileNameFromURL(const QUrl& url) {
    if (url.isEmpty()) return {};
    QString text = url.toString(QUrl::FullyEncoded);
    QString name;
    // An address with a filePath parameter is named by what follows it. The host and whatever
    // stands before the parameter are left out, so the same filePath on another host maps to the
    // same file.
    const int at = text.indexOf("filePath=", 0, Qt::CaseInsensitive);
    if (at < 0) {
        name = text.replace('/', '_').replace('=', '_').replace(':', '_').toLower();
    } else {
        QString rest = text.mid(at + int(qstrlen("filePath=")));
        while (rest.startsWith('/')) rest.remove(0, 1);
        while (rest.endsWith('/')) rest.chop(1);
        rest.replace('/', '_').replace('=', '_').replace(':', '_');
        if (!rest.contains('&')) {
            name = rest.toLower();
        } else {
            QStringList pieces = rest.split('&');
            // Moves the file's own name behind the other parameters so that the result ends in its
            // extension: filePath=/Pic/A.jpg&size=2 splits into Pic_A.jpg and size_2 and ends up
            // as size_2_pic_a.jpg.
            pieces.append(pieces.takeFirst());
            name = pieces.join('_').toLower();
        }
    }
    // Names that would address the folder itself or its parent, or that the file system refuses.
    name.remove(QChar(0));
    // Possible only through filePath, for example filePath=.. with nothing after it. Empty text
    // makes the address uncacheable, as does a filePath made of slashes alone.
    if (name == "." || name == "..") return {};
    // A name of 200 bytes is kept and one of 201 is shortened to 32 digest digits, an underscore
    // and its last 64 characters, 97 in all. The digest covers the whole name, so long names that
    // differ only near the start still get different files.
    if (name.toUtf8().size() > kMaxNameBytes) {
        name = GXCrypto::md5(name).toLower() + "_" + name.right(64);
    }
    return name;
}

// The empty name has to be caught before the parts are joined, or the path would address the
// folder itself. As pathFor() creates a missing folder, even a mere lookup can create one.
QString GXFileManager::filePathForURL(const QUrl& url, Folder folder) {
    const QString name = fileNameFromURL(url);
    if (name.isEmpty()) return {};
    return pathFor(folder) + "/" + name;
}
QString GXFileManager::filePathForURL(const QUrl& url) { return filePathForURL(url, Folder::FileCache); }
QString GXFileManager::chatFilePathForURL(const QUrl& url) { return filePathForURL(url, Folder::Chat); }
QString GXFileManager::headFilePathForURL(const QUrl& url) { return filePathForURL(url, Folder::Head); }

// Checks presence only: an empty file counts until a read removes it, and the file's time of last
// use stays as it was.
bool GXFileManager::isFileExist(const QUrl& url) {
    const QString path = filePathForURL(url);
    return !path.isEmpty() && QFile::exists(path);
}
bool GXFileManager::isChatFileExist(const QUrl& url) {
    const QString path = chatFilePathForURL(url);
    return !path.isEmpty() && QFile::exists(path);
}
bool GXFileManager::isHeadExist(const QUrl& url) {
    const QString path = headFilePathForURL(url);
    return !path.isEmpty() && QFile::exists(path);
}

QByteArray GXFileManager::fileWithURL(const QUrl& url) { return readCached(filePathForURL(url)); }
QByteArray GXFileManager::chatFileWithURL(const QUrl& url) { return readCached(chatFilePathForURL(url)); }
QImage GXFileManager::headWithURL(const QUrl& url) { return readCachedImage(headFilePathForURL(url)); }
QImage GXFileManager::imageWithURL(const QUrl& url) { return readCachedImage(filePathForURL(url)); }
QImage GXFileManager::imageWithURL(const QUrl& url, Folder folder) {
    return readCachedImage(filePathForURL(url, folder));
}

bool GXFileManager::deleteFile(const QUrl& url) {
    return deleteCached(filePathForURL(url), "file not exist!");
}
bool GXFileManager::deleteChatFile(const QUrl& url) {
    return deleteCached(chatFilePathForURL(url), "chat file not exist!");
}
bool GXFileManager::deleteHead(const QUrl& url) {
    return deleteCached(headFilePathForURL(url), "head not exist!");
}

// Measures the folder anew and deletes only if it is over the limit. A limit of zero or less means
// that nothing is done, not that the folder is emptied.
void GXFileManager::keepWithinLimit(Folder folder, qint64 limitBytes) {
    if (!isTrimmed(folder) || limitBytes <= 0) return;
    const QString path = pathFor(folder);
    // A reference into the table, valid only while nothing is inserted; neither the scan nor the
    // removals below touch the table.
    qint64& known = folderBytes()[path];
    qint64 total = 0;
    QList<CachedFile> files = scanFolder(path, &total);
    known = total;
    if (total <= limitBytes) return;
    std::sort(files.begin(), files.end(),
              [](const CachedFile& a, const CachedFile& b) { return a.used < b.used; });
    // Goes down to three quarters of the limit, so that the next few writes do not each start
    // another trim: 200 MiB trims to 150 MiB. Dividing first keeps the product from overflowing
    // with a limit near the 64-bit maximum.
    const qint64 target = limitBytes / 4 * 3;
    int removed = 0;
    for (const CachedFile& file : std::as_const(files)) {
        if (total <= target) break;
        // A file that cannot be removed keeps its bytes in the total, and the loop makes up for it
        // with the next oldest one.
        if (QFile::remove(file.path)) {
            total -= file.size;
            ++removed;
        }
    }
    known = total;
    qCInfo(lcFileCache) << "trimmed" << removed << "files, now" << total << "bytes in" << path;
}

namespace {

// After a download into a trimmed folder: scans only once the written bytes may pass the limit.
void noteWritten(GXFileManager::Folder folder, const QString& path) {
    // Has to run after the file is in place, because its size is read from disk.
    if (!isTrimmed(folder) || path.isEmpty()) return;
    const qint64 limit = GXBuildManager::pictureCacheMaxBytes();
    auto it = folderBytes().find(GXFileManager::pathFor(folder));
    // The first write to a folder since the program started is settled by a full scan. That scan
    // already sees the new file, so its size is not added a second time.
    if (it == folderBytes().end()) {
        GXFileManager::keepWithinLimit(folder, limit);
        return;
    }
    *it += QFileInfo(path).size();
    // With 199 MiB counted and a limit of 200 MiB, a 2 MiB file brings the count to 201 MiB and
    // starts a scan; a 1 MiB file would not.
    if (*it > limit) GXFileManager::keepWithinLimit(folder, limit);
}

// The trimmed folder a download's destination lies in, if any: every file written there counts
// towards the folder's limit, whoever asked for it.
std::optional<GXFileManager::Folder> trimmedFolderOf(const QString& destination) {
    if (destination.isEmpty()) return std::nullopt;
    // Only the immediate parent folder is compared, so a file in a subfolder does not match, just
    // as the scan does not count it. Cleaning both paths makes different spellings equal, such as
    // a doubled slash or a part with "..".
    const QString folder = QDir::cleanPath(QFileInfo(destination).absolutePath());
    for (const auto candidate : {GXFileManager::Folder::FileCache, GXFileManager::Folder::Head}) {
        if (QDir::cleanPath(QFileInfo(GXFileManager::pathFor(candidate)).absoluteFilePath()) == folder)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

// Gives the path of the stored file, or empty text if nothing was stored. Empty bytes are refused
// because readCached() would take the resulting file for a miss and delete it.
QString GXFileManager::storeInCache(const QUrl& url, Folder folder, const QByteArray& bytes) {
    const QString path = filePathForURL(url, folder);
    if (path.isEmpty() || bytes.isEmpty()) return {};
    QString error;
    // A cache may be lost and fetched again: not synced.
    pf::DurableFile::Options cache;
    cache.synced = false;
    if (!pf::DurableFile::replace(path, bytes, cache, &error)) {
        qCInfo(lcFileCache).noquote() << "not stored:" << error;
        return {};
    }
    noteWritten(folder, path);
    return path;
}

// For readers that open a cached file themselves instead of going through readCached(). Without
// the new time, eviction would rank the file by when it was written or last noted.
void GXFileManager::noteRead(const QString& path) {
    if (!trimmedFolderOf(path)) return;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

// Scans both folders whatever their running counts say, so it also picks up files that were there
// before the first write was counted.
void GXFileManager::keepCachesWithinLimit() {
    const qint64 limit = GXBuildManager::pictureCacheMaxBytes();
    for (const Folder folder : {Folder::FileCache, Folder::Head}) keepWithinLimit(folder, limit);
}

// Gives the number of files removed. Files that are still held or turn out not to be regular files
// are passed over silently, and a failed removal is logged without stopping the loop.
int GXFileManager::removeCutDownloads(const QStringList& folders) {
    // DurableFile's temporary names: eight hex digits after ".tmp-" (a few less for the copy's).
    static const QRegularExpression temporary(QStringLiteral("\\.tmp-[0-9a-f]{1,8}$"));
    int removed = 0;
    for (const QString& path : folders) {
        const QDir folder(path);
        // Regular files only: a pipe or device named alike is not listed (nor opened).
        const QStringList names = folder.entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
        for (const QString& name : names) {
            // The wildcard above is only a rough filter. a.jpg.tmp-1f2e3d4c passes both tests,
            // while a.tmp-old.jpg is listed but stays, as its ending is not made of hexadecimal
            // digits.
            if (!temporary.match(name).hasMatch()) continue;
            // A temporary file a writer still holds (locked while it is written) stays.
            switch (pf::DurableFile::removeLeftover(folder.filePath(name))) {
                case pf::DurableFile::Leftover::Removed:
                    ++removed;
                    qCInfo(lcFileCache) << "removed what a cut download left:" << folder.filePath(name);
                    break;
                case pf::DurableFile::Leftover::NotRemoved:
                    qCWarning(lcFileCache)
                        << "cannot remove what a cut download left:" << folder.filePath(name);
                    break;
                case pf::DurableFile::Leftover::Held:
                case pf::DurableFile::Leftover::NotAFile:
                    break;
            }
        }
    }
    return removed;
}

// The offline folder is not swept, and the number of removed files is dropped.
void GXFileManager::removeCutDownloadsSoon() {
    // The folders of this context, named on the caller's thread.
    const QStringList folders{pathForFileCache(), pathForChat(), pathForHead()};
    pf::Dispatcher::background([folders] { removeCutDownloads(folders); });
}

// A mobile connection gets six times as long as any other state, including having no connection at
// all.
double GXFileManager::timeoutSeconds() {
    return pf::Reachability::shared().currentReachabilityStatus() ==
                   pf::Reachability::NetworkStatus::ReachableViaWWAN
               ? 60.0
               : 10.0;
}

// Without a usable name or a web address, done runs at once with an empty path, from inside this
// call. Otherwise it hears from FileFetches, with the path on success and empty text on failure.
void GXFileManager::downloadToCache(const QUrl& url, Folder folder, const QObject* context,
                                    std::function<void(const QString& path)> done) {
    const QString path = filePathForURL(url, folder);
    // Addresses come from message and reply content: only web addresses are fetched, never a
    // local file or another scheme.
    const QString scheme = url.scheme().toLower();
    if (path.isEmpty() || !url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        if (done) done(QString());
        return;
    }
    FileFetches::Ask ask;
    ask.url = url;
    ask.destination = path;
    ask.timeoutSeconds = timeoutSeconds();
    // The context only drops the block: the file is worth having whoever waits for it.
    ask.owner = context;
    ask.ownerCancels = false;
    // Runs once per completed download however many callers wait for it, so the file's size is
    // counted once. It comes before done, so the folder has already been trimmed when a caller
    // gets the path.
    ask.written = [folder, path] { noteWritten(folder, path); };
    ask.done = [done, path](const ServiceFailure& failure) {
        if (done) done(failure ? QString() : path);
    };
    FileFetches::fetch(std::move(ask));
}

// With a destination the download is shared through FileFetches; without one a plain request goes
// out and nothing is stored. A refused address returns an empty call, and its failure follows
// through the event loop.
PendingCall GXFileManager::download(const QUrl& url, const QString& destination, double timeoutSeconds,
                                    const QObject* owner, std::function<void(const ServiceFailure&)> done) {
    // Only web addresses go out: a local file or another scheme is refused before anything opens
    // it, reported like a failed download (later, never from inside this call).
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCInfo(lcFileCache) << "download refused: not a web address";
        if (done) {
            // The queued call is bound to the owner, and Qt discards it if the owner is destroyed
            // first. Without an owner the application object takes its place. The cast is there
            // because invokeMethod() wants a non-const object.
            QObject* context = owner ? const_cast<QObject*>(owner) : QCoreApplication::instance();
            QMetaObject::invokeMethod(
                context,
                [done = std::move(done)] {
                    done(ServiceFailure::network(QStringLiteral("not a web address")));
                },
                Qt::QueuedConnection);
        }
        return {};
    }
    const std::optional<Folder> bounded = trimmedFolderOf(destination);
    if (!destination.isEmpty()) {
        FileFetches::Ask ask;
        ask.url = url;
        ask.destination = destination;
        ask.timeoutSeconds = timeoutSeconds;
        // ownerCancels keeps its default of true here, so destroying the owner drops it from the
        // download, unlike in downloadToCache().
        ask.owner = owner;
        ask.done = std::move(done);
        if (bounded) ask.written = [bounded, destination] { noteWritten(*bounded, destination); };
        return FileFetches::fetch(std::move(ask));
    }
    // Fetched and dropped: nothing to share.
    auto request = GXHTTPRequest::requestWithURL(url);
    request->setTimeOutSeconds(timeoutSeconds);
    request->setNeedSessionCheck(false);
    request->setEffect(RequestEffect::Read);
    if (owner) request->setOwner(owner);
    if (done) {
        // Both blocks need the same callback, which has been moved out of the parameter, so they
        // share one copy of it.
        auto shared = std::make_shared<std::function<void(const ServiceFailure&)>>(std::move(done));
        request->setCompletionBlock(
            [shared](GXHTTPRequest& finished) { (*shared)(ServiceFailure::fromRequest(finished)); });
        request->setFailedBlock([shared](GXHTTPRequest& failed) {
            ServiceFailure failure = ServiceFailure::fromRequest(failed);
            // A failed request has to report a failure. If none can be derived from it, this one
            // is put in, since an empty failure would read as success.
            if (!failure) failure = ServiceFailure::network(QStringLiteral("download failed"));
            (*shared)(failure);
        });
    }
    request->startAsynchronous();
    return request;
}

// On a cache hit done runs before this call returns, so callers must be ready for that; otherwise
// it follows the download. A null image means failure. Without done, the call still fills the
// cache.
void GXFileManager::loadImage(const QUrl& url, Folder folder, const QObject* context,
                              std::function<void(const QImage& image)> done) {
    const QImage cached = imageWithURL(url, folder);
    if (!cached.isNull()) {
        if (done) done(cached);
        return;
    }
    downloadToCache(url, folder, context, [done](const QString& path) {
        if (!done) return;
        // The file is read back through the cache, so a download that is no image is deleted again
        // and gives a null image.
        done(path.isEmpty() ? QImage() : readCachedImage(path));
    });
}
