#pragma once

#include "services/GXFileManager.h"

#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>

// Remote pictures of feed views: the file cache first, else a download into it. Only web
// addresses are fetched; a cached or downloaded file that does not decode is deleted (and the
// next show fetches it again). A view shows only the picture it asked for last: a late download
// of an address the view no longer shows is dropped, so a reused cell never shows its previous
// item's picture.
class FeedImages final {
public:
    // Calls show(image) at once from the cache, or later when the download ends with a picture;
    // never after `view` is gone or once it asked for another address. Returns true when the
    // picture came from the cache.
    // `ended` runs once a download ends, with or without a picture, while the view still asks for
    // the address.
    static bool load(QObject* view, const QUrl& url, GXFileManager::Folder folder,
                     std::function<void(const QImage&)> show, std::function<void()> ended = {});
    // Forgets what the view asked for: a running download's picture is dropped.
    static void forget(QObject* view);
    // The address the view waits for or shows, if any.
    static QUrl wanted(const QObject* view);
};
