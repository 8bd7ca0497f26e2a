/*
 * Shows one picture's thumbnail in a tappable tile. setImage() resets the tile, then either uses
 * the thumbnail in memory or calls download(), where a cached file and a finished download both
 * end in showFile(). Taps go to the delegate, which is read at tap time and may be null.
 */
#include "posts/OISquaredView.h"

#include "emoji/OIDelegate.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/ImageView.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"

OISquaredView::OISquaredView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _imageView = new pf::ImageView(bounds());
    _imageView->setContentMode(pf::ContentMode::AspectFit);
    _imageView->setUserInteractionEnabled(true);
    addSubview(_imageView);
    _spinner = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray);
    addSubview(_spinner);
    _tap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_delegate) _delegate->oiSquaredDidTapped(this);
    });
    _imageView->addGestureRecognizer(_tap);
}

OISquaredView::~OISquaredView() { _request.cancel(); }

void OISquaredView::setImage(std::shared_ptr<OImage> image) {
    // Cancelled before the swap so a late result for the former picture cannot appear under the
    // new one; the spinner may still be running for that request and is stopped too.
    _request.cancel();
    _spinner->stopAnimating();
    _image = std::move(image);
    _imageView->setImage({});
    if (!_image) return;
    if (!_image->thumb.isNull()) {
        _imageView->setImage(_image->thumb);
        return;
    }
    download();
}

void OISquaredView::download() {
    if (!_image || _image->strurlThumb.isEmpty() || _request.isRunning()) return;
    const QUrl url(_image->strurlThumb);
    if (GXFileManager::isFileExist(url)) {
        showFile(url);
        return;
    }
    _spinner->startAnimating();
    _request =
        GXFileManager::download(url, GXFileManager::filePathForURL(url), GXFileManager::timeoutSeconds(),
                                this, [this, url](const ServiceFailure& failure) {
                                    _spinner->stopAnimating();
                                    if (!failure) showFile(url);
                                });
}

void OISquaredView::showFile(const QUrl& url) {
    const QImage pixels = GXFileManager::imageWithURL(url);
    // An unreadable file leaves the tile as it is, blank after setImage().
    if (!pixels.isNull()) _imageView->setImage(pf::Image(pixels));
}

void OISquaredView::layoutSubviews() {
    const QRectF area = bounds();
    _imageView->setFrame(QRectF(QPointF(), area.size()));
    // Centres the spinner: a 90-wide tile gives (90 - 20) / 2 = 35.
    _spinner->setFrame(QRectF((area.width() - kSpinnerSize) / 2, (area.height() - kSpinnerSize) / 2,
                              kSpinnerSize, kSpinnerSize));
}

#include "moc_OISquaredView.cpp"
