/*
 * Shows one shortcut as a tile: setShortcut stores it and calls refresh, which sets the title and
 * badge and then loads the icon. The icon comes from the cached file when that can be read, and
 * otherwise from a download that sets it later.
 */
#include "home/MPButton.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QPointer>
#include <QUrl>

MPButton::MPButton(const QRectF& frame) : MPView(frame) {
    setBackgroundColor(Qt::transparent);
    labTitle()->setFont(pf::Font::systemFont(12));
    labTitle()->setTextAlignment(pf::TextAlignment::Center);
    labDetail()->setHidden(true);
    ivNew()->setImage(pf::Image::named("com_ic_tip_new"));
    ivNew()->setHidden(true);
}

void MPButton::setShortcut(std::shared_ptr<MPShortcutNew> shortcut) {
    _shortcut = std::move(shortcut);
    refresh();
}

void MPButton::refresh() {
    if (!_shortcut) return;
    labTitle()->setText(_shortcut->name);
    ivNew()->setHidden(!_shortcut->showsBadge());
    loadImage();
}

void MPButton::loadImage() {
    if (!_shortcut || _shortcut->iconurl.isEmpty()) return showDefaultImage();
    const QUrl url(_shortcut->iconurl);
    const QString path = GXFileManager::filePathForURL(url);
    const pf::Image cached = pf::Image::fromFile(path);
    if (!cached.isNull()) {
        // Tells the file manager that this cached file was used.
        GXFileManager::noteRead(path);
        return ivIcon()->setImage(cached);
    }
    // Downloaded once into the cache; a tile gone meanwhile hears nothing.
    QPointer<MPButton> self(this);
    GXFileManager::downloadToCache(url, GXFileManager::Folder::FileCache, this, [self](const QString& path) {
        // An empty path means there is no file to show, so the icon stays as it is.
        if (!self || path.isEmpty()) return;
        const pf::Image image = pf::Image::fromFile(path);
        if (!image.isNull()) self->ivIcon()->setImage(image);
    });
}

void MPButton::showDefaultImage() { ivIcon()->setImage(pf::Image()); }

void MPButton::layoutSubviews() {
    // The base layout has to run first, because the title frame set below replaces the one for the
    // title alone.
    MPView::layoutSubviews();
    const double line = pf::Font::lineHeight(labTitle()->font());
    labTitle()->setFrame(QRectF(0, bounds().height() - line, bounds().width(), line));
}

#include "moc_MPButton.cpp"
