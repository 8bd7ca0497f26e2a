/*
 * Shows a picture chosen from several sources, with a badge over its corner. The owner sets a
 * picture, a user or an address; entering a superview then runs load(), which shows the given
 * picture or requests the address through FeedImages. Taps on the picture go to the delegate, if
 * there is one.
 */
#include "feeditems/GXImgView.h"

#include "feeditems/FeedImages.h"
#include "platform/ImageView.h"
#include "platform/TapGestureRecognizer.h"

GXImgView::GXImgView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent), _imgView(new pf::ImageView()), _ivCertification(new pf::ImageView()) {
    _imgView->setCornerRadius(4);
    _imgView->setClipsToBounds(true);
    // The picture takes touches (an image view does not of itself) and reports its taps.
    _imgView->setUserInteractionEnabled(true);
    _imgView->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { tapped(); }));
    addSubview(_imgView);
    addSubview(_ivCertification);
    _ivCertification->setHidden(true);
}

GXImgView::~GXImgView() { FeedImages::forget(_imgView); }

void GXImgView::setImage(const pf::Image& image) {
    _image = image;
    // A null picture only clears the stored one; what is on screen stays until something else
    // replaces it.
    if (!image.isNull()) _imgView->setImage(image);
}

void GXImgView::setObject(const GXUser& user) {
    _object = user;
    if (!_needDefaultImage) _imgView->setImage(pf::Image());
    // The user's own head, and after it the default avatar, get a turn only when the owner gave no
    // picture.
    if (_image.isNull()) {
        if (!user.head().isNull()) {
            _imgView->setImage(pf::Image(user.head()));
        } else if (_needDefaultImage) {
            _imgView->setImage(pf::Image::named(user.defaultHead()));
        }
    }
    _ivCertification->setHidden(user.urlAuthIcon().isEmpty());
    downloadAuthIcon(user.urlAuthIcon());
}

void GXImgView::downloadAuthIcon(const QString& address) {
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid()) return;
    FeedImages::load(_ivCertification, url, GXFileManager::Folder::FileCache,
                     [this](const QImage& image) { _ivCertification->setImage(pf::Image(image)); });
}

void GXImgView::tapped() {
    if (_delegate) _delegate->blimgDidTapped(this);
}

void GXImgView::didMoveToSuperview() {
    // setUrl starts nothing by itself, so the address should be set before the view is added;
    // after a later change the owner has to call load().
    if (superview()) {
        load();
    } else {
        FeedImages::forget(_imgView);
    }
}

void GXImgView::load() {
    if (!_image.isNull()) {
        _imgView->setImage(_image);
        return;
    }
    if (_url.isEmpty()) return;
    // This lookup only decides whether the default avatar fills the wait; the picture itself
    // arrives through the callback below.
    const QImage cached = GXFileManager::headWithURL(_url);
    if (cached.isNull() && _needDefaultImage && _object)
        _imgView->setImage(pf::Image::named(_object->defaultHead()));
    FeedImages::load(_imgView, _url, GXFileManager::Folder::Head, [this](const QImage& image) {
        _imgView->setImage(pf::Image(image));
        // Keeps the picture with the view's user, so object() offers it as the head from then on.
        if (_object) _object->setHead(image);
    });
}

void GXImgView::layoutSubviews() {
    const QRectF b = bounds();
    _imgView->setFrame(QRectF(0, 0, b.width(), b.height()));
    // The badge hangs over the corner: in a view 40 wide it runs from 32 to 45. It is a sibling of
    // the picture, so the picture's clipping does not cut it.
    _ivCertification->setFrame(QRectF(b.width() - 8, b.height() - 8, 13, 13));
}

#include "moc_GXImgView.cpp"
