/*
 * Shows a circle's picture from the nearest source and fetches it only when the model and the
 * cache have none. _load is both the context of the running fetch and the sign that one runs, so
 * show() deletes it before it turns to another circle. The callback uses this object, which must
 * therefore outlive the fetch.
 */
#include "circles/CircleCellIcon.h"

#include "platform/Image.h"
#include "platform/ImageView.h"
#include "services/GXFileManager.h"

#include <QUrl>

CircleCellIcon::CircleCellIcon(QObject* owner, pf::ImageView* view, Rules rules)
    : _owner(owner), _view(view), _rules(std::move(rules)) {}

void CircleCellIcon::show(const GXCirclePtr& circle) {
    // The same circle while its fetch still runs: that fetch goes on, no second one starts.
    if (circle && circle == _circle && isLoading()) return;
    delete _load.data();
    _circle = circle;
    // An empty name leaves the view's present picture in place.
    const auto named = [this](const QString& name) {
        if (!name.isEmpty()) _view->setImage(pf::Image::named(name));
    };
    if (!circle) return named(_rules.placeholder);
    // Comes before the model's picture: when the rule is set, a circle without an address gets
    // this picture even if the model holds one.
    if (circle->mdlImageUrl.isEmpty() && !_rules.noAddress.isEmpty()) return named(_rules.noAddress);
    if (!circle->mdlImage.isNull()) return _view->setImage(pf::Image(circle->mdlImage));
    const QUrl url(circle->mdlImageUrl);
    const QImage cached = url.isValid() && !url.isRelative() ? GXFileManager::imageWithURL(url) : QImage();
    if (!cached.isNull()) {
        if (_rules.storeCached) circle->mdlImage = cached;
        return _view->setImage(pf::Image(cached));
    }
    named(_rules.placeholder);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https")) return;
    _load = new QObject(_owner);
    std::weak_ptr<GXCircleModel> fetchedFor = circle;
    GXFileManager::downloadToCache(url, GXFileManager::Folder::FileCache, _load,
                                   [this, fetchedFor](const QString& path) {
                                       // Cleared before the picture is handled, so isLoading() is
                                       // already false; deleteLater() spares the context object
                                       // while its own callback runs.
                                       if (QObject* done = _load.data()) {
                                           _load.clear();
                                           done->deleteLater();
                                       }
                                       const QImage image = path.isEmpty() ? QImage() : QImage(path);
                                       if (image.isNull()) {
                                           // Only an empty path counts as a failed download. A
                                           // file that cannot be read as an image leaves the
                                           // placeholder.
                                           if (path.isEmpty() && !_rules.failure.isEmpty())
                                               _view->setImage(pf::Image::named(_rules.failure));
                                           return;
                                       }
                                       if (auto circle = fetchedFor.lock(); circle && _rules.storeDownloaded)
                                           circle->mdlImage = image;
                                       _view->setImage(pf::Image(image));
                                   });
}
