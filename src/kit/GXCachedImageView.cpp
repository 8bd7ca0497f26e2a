#include "kit/GXCachedImageView.h"

#include "platform/ImageView.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPRequest.h"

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
    return true;
}

void GXCachedImageView::download() {
    if (!_defaultImage.isNull()) _imgView->setImage(_defaultImage);
    stopDownloading();
    if (_url.isEmpty()) return;
    auto request = GXHTTPRequest::requestWithURL(_url);
    if (!_localFilePath.isEmpty()) request->setDownloadDestinationPath(_localFilePath);
    request->setTimeOutSeconds(GXFileManager::timeoutSeconds());
    request->setNeedSessionCheck(false);
    request->setOwner(this);
    request->setCompletionBlock([this](GXHTTPRequest& r) {
        if (_request.get() == &r) _request.reset();
        _shown = loadLocal();
    });
    request->setFailedBlock([this](GXHTTPRequest& r) {
        if (_request.get() == &r) _request.reset();
    });
    _request = request;
    request->startAsynchronous();
}

void GXCachedImageView::stopDownloading() {
    if (!_request) return;
    auto request = std::move(_request);
    _request.reset();
    request->clearDelegatesAndCancel();
}

void GXCachedImageView::didMoveToSuperview() {
    if (superview()) {
        // Coming (back) on screen: only what is neither shown nor on its way is fetched.
        if (!_shown && !_request) refresh();
    } else {
        stopDownloading();
    }
}

void GXCachedImageView::layoutSubviews() { _imgView->setFrame(QRectF(QPointF(0, 0), frame().size())); }
