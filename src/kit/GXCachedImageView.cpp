#include "kit/GXCachedImageView.h"

#include "platform/ImageView.h"
#include "services/GXFileManager.h"

#include <QFile>
#include <QFileInfo>

GXCachedImageView::GXCachedImageView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(QColor());
    _imgView = new pf::ImageView(QRectF(QPointF(0, 0), frame.size()));
    addSubview(_imgView);
}

GXCachedImageView::~GXCachedImageView() { stopDownloading(); }

void GXCachedImageView::setImage(const pf::Image& image) {
    _image = image;
    refresh();
}

void GXCachedImageView::setUrl(const QUrl& url) {
    _url = url;
    refresh();
}

void GXCachedImageView::refresh() {
    if (!_image.isNull()) {
        _imgView->setImage(_image);
        _shown = true;
        return;
    }
    _shown = loadLocal();
    if (!_shown) download();
}

bool GXCachedImageView::loadLocal() {
    if (_localFilePath.isEmpty() || !QFileInfo(_localFilePath).isFile()) return false;
    const pf::Image image = pf::Image::fromFile(_localFilePath);
    if (image.isNull()) {
        // A broken cache file would be shown as nothing for ever: drop it so it is fetched again.
        QFile::remove(_localFilePath);
        return false;
    }
    _imgView->setImage(image);
    // On screen: the picture cache keeps it before what nobody looks at.
    GXFileManager::noteRead(_localFilePath);
    return true;
}

void GXCachedImageView::download() {
    if (!_defaultImage.isNull()) _imgView->setImage(_defaultImage);
    stopDownloading();
    if (_url.isEmpty()) return;
    const quint64 serial = ++_serial;
    _request = GXFileManager::download(_url, _localFilePath, GXFileManager::timeoutSeconds(), this,
                                       [this, serial](const ServiceFailure& failure) {
                                           if (_serial == serial) _request.reset();
                                           if (!failure) _shown = loadLocal();
                                       });
}

void GXCachedImageView::stopDownloading() { _request.cancel(); }

void GXCachedImageView::didMoveToSuperview() {
    if (superview()) {
        // Coming (back) on screen: only what is neither shown nor on its way is fetched.
        if (!_shown && !_request) refresh();
    } else {
        stopDownloading();
    }
}

void GXCachedImageView::layoutSubviews() { _imgView->setFrame(QRectF(QPointF(0, 0), frame().size())); }

#include "moc_GXCachedImageView.cpp"
