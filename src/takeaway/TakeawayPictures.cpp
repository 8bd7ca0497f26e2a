/*
 * Ties each picture load to a named child object of its image view, so the next call finds the
 * earlier load by that name and ends it.
 */
#include "takeaway/TakeawayPictures.h"

#include "kit/UIImageExtend.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "services/GXFileManager.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

void showTakeawayPicture(pf::ImageView* view, const QString& address, const QString& placeholder) {
    if (!view) return;
    static const char kLoadName[] = "takeawayPictureLoad";
    // Runs before the address check, so a row reused with an empty address also drops its old
    // load.
    if (auto* running = view->findChild<QObject*>(QString::fromLatin1(kLoadName), Qt::FindDirectChildrenOnly))
        delete running;
    const pf::Image fallback = UIImageExtend::imageNamedWithNoCache(placeholder);
    view->setImage(fallback);
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid()) return;
    auto* load = new QObject(view);
    load->setObjectName(QString::fromLatin1(kLoadName));
    QPointer<pf::ImageView> shown(view);
    GXFileManager::loadImage(url, GXFileManager::Folder::FileCache, load, [shown](const QImage& image) {
        // A null image leaves the placeholder showing.
        if (shown && !image.isNull()) shown->setImage(pf::Image(image));
    });
}
