/*
 * Makes its five picture views once and refills them for each person. setPhotos only stores the
 * list; reloadPhotos then starts the downloads, decides which views are hidden and asks for a
 * layout, and layoutSubviews places the views from that.
 */
#include "people/CellUserDetailPhoto.h"

#include "platform/ImageView.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"

#include <QUrl>

namespace {

constexpr double kPhotoSize = 68;
constexpr double kFirstX = 15;
constexpr double kStep = 73;
constexpr double kBackgroundInset = 4;

}  // namespace

CellUserDetailPhoto::CellUserDetailPhoto(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent), _ivWords(new pf::ImageView(QRectF(), contentView())) {
    setSelectionStyle(SelectionStyle::None);
    for (int i = 0; i < kViews; ++i) {
        auto* view = new pf::ImageView(QRectF(), contentView());
        view->setClipsToBounds(true);
        view->setContentMode(pf::ContentMode::AspectFill);
        view->setUserInteractionEnabled(true);
        // The position is captured by value, so each view reports its own; the callback is looked
        // up at tap time and may be set later.
        view->addGestureRecognizer(new pf::TapGestureRecognizer([this, i](pf::GestureRecognizer*) {
            if (_tapped) _tapped(i);
        }));
        _views.append(view);
    }
    _ivWords->setHidden(true);
    setBackgroundView(GXCell::cellBGForType(GXCell::Single, false));
    setSelectedBackgroundView(GXCell::cellBGForType(GXCell::Single, true));
}

void CellUserDetailPhoto::reloadPhotos() {
    // Each reload gives its downloads a fresh context object; the earlier one is deleted first, so
    // loads of the previous photos no longer have a living context. On the first call the pointer
    // is null and the delete does nothing.
    delete _load.data();
    _load = new QObject(this);
    for (int i = 0; i < kViews - 1; ++i) {
        pf::ImageView* view = _views.at(i);
        // The old picture is cleared first, so a view whose address is unusable or whose download
        // fails stays empty and does not show the previous person's photo.
        view->setImage(pf::Image());
        const bool shown = i < _photos.size();
        view->setHidden(!shown);
        if (!shown) continue;
        const QUrl url(_photos.at(i)->mdlPhotoUrl);
        if (!url.isValid() || url.isRelative()) continue;
        GXFileManager::loadImage(url, GXFileManager::Folder::FileCache, _load, [view](const QImage& image) {
            if (!image.isNull()) view->setImage(pf::Image(image));
        });
    }
    _views.last()->setHidden(true);
    _ivWords->setHidden(true);
    setNeedsLayout();
}

void CellUserDetailPhoto::layoutSubviews() {
    GXCell::layoutSubviews();
    if (_views.size() < kViews) return;  // still being made
    const QRectF inset =
        bounds().adjusted(kBackgroundInset, kBackgroundInset, -kBackgroundInset, -kBackgroundInset);
    if (backgroundView()) backgroundView()->setFrame(inset);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(inset);
    double x = kFirstX;
    const double y = (bounds().height() - kPhotoSize) / 2;
    for (int i = 0; i < kViews - 1; ++i) {
        pf::ImageView* view = _views.at(i);
        view->setFrame(QRectF(x, y, kPhotoSize, kPhotoSize));
        // A hidden view takes no room. Four shown photos start at x = 15, 88, 161 and 234, which
        // leaves 5 between them.
        if (!view->isHidden()) x += kStep;
    }
}

#include "moc_CellUserDetailPhoto.cpp"
