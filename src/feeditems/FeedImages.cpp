/*
 * Brings pictures to views from the file cache or by download. The address a view asked for last
 * is kept in a dynamic property on the view itself: load() writes it, forget() empties it, and a
 * finished download compares it with its own address before showing anything.
 */
#include "feeditems/FeedImages.h"

#include <QPointer>
#include <QVariant>

namespace {

constexpr const char* kWantedProperty = "feedImagesWanted";

}  // namespace

bool FeedImages::load(QObject* view, const QUrl& url, GXFileManager::Folder folder,
                      std::function<void(const QImage&)> show, std::function<void()> ended) {
    if (!view) return false;
    // Written before the empty check, so that asking for an empty address also drops a running
    // download.
    view->setProperty(kWantedProperty, url);
    if (url.isEmpty()) return false;
    const QImage cached = GXFileManager::imageWithURL(url, folder);
    if (!cached.isNull()) {
        if (show) show(cached);
        return true;
    }
    QPointer<QObject> guard(view);
    GXFileManager::loadImage(url, folder, view, [guard, url, show, ended](const QImage& image) {
        if (!guard || wanted(guard) != url) return;
        if (!image.isNull() && show) show(image);
        if (ended) ended();
    });
    return false;
}

void FeedImages::forget(QObject* view) {
    if (view) view->setProperty(kWantedProperty, QUrl());
}

QUrl FeedImages::wanted(const QObject* view) {
    return view ? view->property(kWantedProperty).toUrl() : QUrl();
}
