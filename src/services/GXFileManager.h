#pragma once

#include "services/PendingCall.h"
#include "services/ServiceFailure.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QObject;

// The file cache: four folders under the documents folder, one file per URL named by a fixed rule.
class GXFileManager final {
public:
    enum class Folder { FileCache, Chat, Head, Offline };

    // The documents folder: "Documents" in the application context's data folder.
    static QString documentPath();
    // Each returns its folder under the documents folder, creating it when missing.
    static QString pathForOffline();
    static QString pathForFileCache();
    static QString pathForChat();
    static QString pathForHead();
    static QString pathFor(Folder folder);
    static void createAllPath();

    static void clearOffline();
    static void clearFileCache();
    static void clearChatCache();
    static void clearHeadCache();
    static void clearAll();
    static void clearDynamicAll();
    static void clearDynamicFriend();
    static void clearDynamicMine();

    // The cache file name of a URL; empty when the URL gives no usable name (also for "." and
    // ".."). The name never holds a "/", so it stays inside its folder.
    static QString fileNameFromURL(const QUrl& url);

    // Folder + "/" + name; empty when the name is empty.
    static QString filePathForURL(const QUrl& url);
    static QString chatFilePathForURL(const QUrl& url);
    static QString headFilePathForURL(const QUrl& url);
    static QString filePathForURL(const QUrl& url, Folder folder);

    static bool isFileExist(const QUrl& url);
    static bool isChatFileExist(const QUrl& url);
    static bool isHeadExist(const QUrl& url);

    // The cached bytes; null when missing. An empty cached file is deleted.
    static QByteArray fileWithURL(const QUrl& url);
    static QByteArray chatFileWithURL(const QUrl& url);
    // The cached avatar; null when missing. A file that is not an image is deleted.
    static QImage headWithURL(const QUrl& url);
    // The cached picture of the file cache; a file that is not an image is deleted, so that the
    // caller fetches it again.
    static QImage imageWithURL(const QUrl& url);
    // The cached picture of any folder, with the same rule.
    static QImage imageWithURL(const QUrl& url, Folder folder);

    // Writes bytes as the cache file of url in folder (a picture the user just uploaded, shown
    // from the cache before anything downloads it), replacing the file whole; it counts towards a
    // trimmed folder's limit as a download does. The file's path, or empty when nothing was
    // written.
    static QString storeInCache(const QUrl& url, Folder folder, const QByteArray& bytes);
    // A cache file that a view reads by its path (decoding it itself) is used as by a read through
    // this class: the trimmed folders then keep it before the files nobody looked at since. A
    // path outside the trimmed folders, or of no file, is left as it is.
    static void noteRead(const QString& path);

    static bool deleteFile(const QUrl& url);
    static bool deleteChatFile(const QUrl& url);
    static bool deleteHead(const QUrl& url);

    // The picture cache and the avatar cache keep within limitBytes: past it, the least recently
    // used files go first (a read counts as a use) until three quarters of it remain. Chat media,
    // which the chat history points at, and the offline folder are never trimmed. Called after
    // every write into a trimmed folder (downloadToCache, download with a destination there,
    // storeInCache) with GXBuildManager::pictureCacheMaxBytes().
    static void keepWithinLimit(Folder folder, qint64 limitBytes);
    // Both trimmed folders within GXBuildManager::pictureCacheMaxBytes(), whatever an earlier run
    // left in them (the launch calls it once its first frame is painted, so that the limit holds
    // from one run to the next even when nothing is downloaded).
    static void keepCachesWithinLimit();

    // What a download cut short (a kill, a power cut) left in the cache folders: the temporary
    // files DurableFile writes beside a file before putting it in place ("<name>.tmp-<hex>",
    // "<name>.last.tmp-<hex>"). A temporary file a running writer holds (locked while it is
    // written, in this process or another) is passed by. Returns how many went. Reads and removes
    // on the calling thread: the launch hands it to the background (removeCutDownloadsSoon()).
    static int removeCutDownloads(const QStringList& folders);
    // The same for the picture, chat and avatar caches of this context, on the background pool.
    static void removeCutDownloadsSoon();

    // Download and upload time-out: 60 s on a cellular connection, else 10 s.
    static double timeoutSeconds();

    // Downloads into a file (the two below) go through FileFetches: one exchange per address and
    // file whoever asks, and an address that failed is not asked for again before its back-off.
    //
    // Fetches url into its cache file (time-out timeoutSeconds(), no session check; http and https
    // only, any other scheme fails at once); done(path)
    // on the main thread with the cached path, or an empty path on failure. With a context,
    // nothing is called once the context is gone.
    static void downloadToCache(const QUrl& url, Folder folder, const QObject* context,
                                std::function<void(const QString& path)> done);
    // Fetches url into destination (no session check, time-out timeoutSeconds): the file is replaced
    // only by a complete 200 reply. With an empty destination the body is fetched and dropped.
    // done(failure) runs once on the main thread, never after owner is destroyed (the download is
    // then cancelled); owner may be null only for a download nobody waits for.
    static PendingCall download(const QUrl& url, const QString& destination, double timeoutSeconds,
                                const QObject* owner,
                                std::function<void(const ServiceFailure& failure)> done);
    // The picture of url from the cache, else downloaded into it; a cached or downloaded file that
    // does not decode is deleted. done gets a null image on failure.
    static void loadImage(const QUrl& url, Folder folder, const QObject* context,
                          std::function<void(const QImage& image)> done);
};
