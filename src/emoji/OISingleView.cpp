/*
 * Shows one picture in a scroll view, or a moving picture in an image view laid over it, fitted to
 * the size given to setPageSize(). setImage() shows what is already at hand; download() fetches a
 * missing file and, like setImage() for a cached one, goes through showLocalImage(), which picks
 * the still or the moving path by the address. layoutSubviews() does the fitting and centring
 * until a finished pinch sets _zoomed; from then on the picture keeps its zoomed frame until the
 * flag is cleared.
 */
#include "emoji/OISingleView.h"

#include "emoji/OIDelegate.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "services/GXFileManager.h"

#include <QMovie>

#include <algorithm>

namespace {

// Looks for the text anywhere in the address, so one with a query, such as "a.GIF?w=200", counts
// as well.
bool isMovieAddress(const QString& url) { return url.contains(QLatin1String(".gif"), Qt::CaseInsensitive); }

}  // namespace

OISingleView::OISingleView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::black);
    setClipsToBounds(true);
    _scroll = new pf::ScrollView(bounds());
    _scroll->setBackgroundColor(Qt::black);
    _scroll->setShowsHorizontalScrollIndicator(false);
    _scroll->setShowsVerticalScrollIndicator(false);
    addSubview(_scroll);
    _imageView = new pf::ImageView(bounds());
    _imageView->setContentMode(pf::ContentMode::AspectFit);
    _scroll->addSubview(_imageView);
    _movieView = new pf::ImageView(QRectF());
    _movieView->setBackgroundColor(Qt::black);
    _movieView->setUserInteractionEnabled(false);
    _movieView->setAlpha(0);
    addSubview(_movieView);
    _spinner = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::White);
    addSubview(_spinner);
    _tap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_delegate) _delegate->oiSingleDidTapped(this);
    });
    // On the scroll view that fills the page: a touch on the picture ends there, never here.
    _scroll->addGestureRecognizer(_tap);
}

OISingleView::~OISingleView() {
    // The request's completion uses the spinner and the picture views, so it is cancelled before
    // they go.
    _request.cancel();
    stopMovie();
}

void OISingleView::setPageSize(double width, double height) {
    _imgMaxWidth = width;
    _imgMaxHeight = height;
    _zoomed = false;
    setNeedsLayout();
}

void OISingleView::setImage(std::shared_ptr<OImage> image) {
    _image = std::move(image);
    if (!_image) return;
    if (!_image->image.isNull()) {
        showPicture(_image->image);
        return;
    }
    if (!_image->strurl.isEmpty() && GXFileManager::isFileExist(QUrl(_image->strurl))) showLocalImage();
}

void OISingleView::download() {
    if (!_image || !_imageView->image().isNull() || _movie || _request.isRunning() ||
        _image->strurl.isEmpty())
        return;
    const QUrl url(_image->strurl);
    if (GXFileManager::isFileExist(url)) {
        showLocalImage();
        return;
    }
    _spinner->startAnimating();
    _request =
        GXFileManager::download(url, GXFileManager::filePathForURL(url), GXFileManager::timeoutSeconds(),
                                this, [this](const ServiceFailure& failure) {
                                    // Stopped before the failure check, so a failed download does
                                    // not leave the spinner turning. The failure itself is not
                                    // reported; the page stays without the picture.
                                    _spinner->stopAnimating();
                                    if (failure) return;
                                    showLocalImage();
                                    reset();
                                });
}

void OISingleView::showLocalImage() {
    if (!_image || _image->strurl.isEmpty()) return;
    const QUrl url(_image->strurl);
    const QString path = GXFileManager::filePathForURL(url);
    if (isMovieAddress(_image->strurl)) {
        showMovie(path);
        return;
    }
    const QImage pixels = GXFileManager::imageWithURL(url);
    if (pixels.isNull()) return;
    // Kept in the shared OImage, so a later setImage() with the same object shows the picture
    // without reading the file again.
    _image->image = pf::Image(pixels);
    showPicture(_image->image);
}

void OISingleView::showPicture(const pf::Image& picture) {
    // The movie has to end first: its frames would otherwise keep arriving in the view that is
    // hidden here.
    stopMovie();
    _movieView->setAlpha(0);
    _scroll->setHidden(false);
    _imageView->setImage(picture);
    _zoomed = false;
    setNeedsLayout();
    layoutIfNeeded();
}

// The moving picture is decoded by QMovie from the cached file and drawn frame by frame; no page
// or document base is involved.
void OISingleView::showMovie(const QString& path) {
    stopMovie();
    auto* movie = new QMovie(path, QByteArray(), this);
    // Jumping to frame 0 decodes the first picture, whose size is needed for the fitting below. If
    // that fails the movie is dropped and _movie stays null.
    if (!movie->isValid() || !movie->jumpToFrame(0)) {
        delete movie;
        return;
    }
    _movie = movie;
    // On screen: the picture cache keeps it before what nobody looks at.
    GXFileManager::noteRead(path);
    _scroll->setHidden(true);
    const QImage first = movie->currentImage();
    _movieView->setImage(pf::Image(first));
    connect(movie, &QMovie::frameChanged, this, [this](int) {
        if (_movie) _movieView->setImage(pf::Image(_movie->currentImage()));
    });
    const QSizeF fitted = sizeForImage(first.size(), pageSize());
    // Only the size matters here; the layout pass that follows moves the view to the middle of the
    // page.
    _movieView->setFrame(QRectF(QPointF(), fitted));
    setNeedsLayout();
    layoutIfNeeded();
    _movieView->setAlpha(0);
    pf::View::animate(kMovieFadeSeconds, [this] { _movieView->setAlpha(1); });
    movie->start();
}

void OISingleView::stopMovie() {
    if (!_movie) return;
    // Cleared before the old movie is stopped, so the frame handler and showsMovie() already see
    // none. deleteLater() keeps the object alive in case this runs inside one of its own signals.
    QMovie* movie = std::exchange(_movie, nullptr);
    movie->stop();
    movie->disconnect(this);
    movie->deleteLater();
}

void OISingleView::reset() {
    _zoomed = false;
    setNeedsLayout();
    layoutIfNeeded();
}

QRectF OISingleView::scaledRect(const QRectF& rect, const QPointF& anchor, double scale) {
    if (!rect.contains(anchor)) return rect;
    // Moves the corner away from the anchor by the scale, so the anchor stays in place: a 100x100
    // rect at (0, 0), anchored at (50, 50) and doubled, becomes 200x200 at (-50, -50).
    return QRectF(anchor - scale * (anchor - rect.topLeft()), rect.size() * scale);
}

// The factor applies to the fitted size, not to the picture's own. A 1200x800 picture on a 300x500
// page gives max(2, 4, 1.6) = 4, which brings its fitted width of 300 back to 1200.
double OISingleView::maxAllowedScale() const {
    const QSizeF size = _imageView->image().size();
    double scale = 2;
    if (_imgMaxWidth > 0) scale = std::max(scale, size.width() / _imgMaxWidth);
    if (_imgMaxHeight > 0) scale = std::max(scale, size.height() / _imgMaxHeight);
    return scale;
}

QSizeF OISingleView::sizeForImage(const QSizeF& image, const QSizeF& constraint) {
    if (image.width() <= 0 || image.height() <= 0 || constraint.width() <= 0 || constraint.height() <= 0)
        return {};
    // For 600x400 in 300x300 the factor is min(1, 0.5, 0.75) = 0.5, which gives 300x200. The
    // leading 1 is what prevents enlarging.
    const double factor =
        std::min({1.0, constraint.width() / image.width(), constraint.height() / image.height()});
    return image * factor;
}

void OISingleView::imgZoom(Pinch phase, double scale, const QPointF& point) {
    if (_movie || _imageView->image().isNull()) return;
    switch (phase) {
        case Pinch::Began:
            // Began must come before the other phases: both of them scale this stored frame, not
            // the current one, so successive changes do not multiply.
            _pinchFrame = _imageView->frame();
            _pinchPoint = point;
            _pinchPagePoint = _scroll->convertPointTo(point, this);
            return;
        case Pinch::Changed:
            _imageView->setFrame(scaledRect(_pinchFrame, _pinchPoint, scale));
            return;
        case Pinch::Ended:
            break;
    }
    const QSizeF page = pageSize();
    const QSizeF fitted = sizeForImage(_imageView->image().size(), page);
    const double most = maxAllowedScale();
    // While the fingers move the size is free; it is brought into range only at the end. With a
    // fitted size of 300x200 and a limit of 2, a scale of 3 ends at 600x400 and a scale of 0.5 at
    // 300x200.
    const double width = std::clamp(_pinchFrame.width() * scale, fitted.width(), most * fitted.width());
    const double height = std::clamp(_pinchFrame.height() * scale, fitted.height(), most * fitted.height());
    // Set before the frames change, so that a layout pass does not put the fitted frame back.
    _zoomed = true;
    pf::View::animate(kZoomSeconds, [this, page, width, height] {
        // A side shorter than the page is centred; a longer one starts at 0 and is reached by
        // scrolling.
        const QPointF origin(std::max(0.0, (page.width() - width) / 2),
                             std::max(0.0, (page.height() - height) / 2));
        _imageView->setFrame(QRectF(origin, QSizeF(width, height)));
        _scroll->setContentSize(QSizeF(std::max(width, page.width()), std::max(height, page.height())));
        if (width > _scroll->bounds().width() || height > _scroll->bounds().height()) {
            const double grow = _pinchFrame.width() > 0 ? width / _pinchFrame.width() : 1;
            // Scrolls so that the pinched point stays under the fingers. For a frame starting at
            // 0, a point at 100 in both the content and the page moves to 200 when doubled, so an
            // offset of 100 brings it back to 100 on the page.
            const QPointF shown = grow * _pinchPoint - _pinchPagePoint;
            const QPointF most = _scroll->maximumContentOffset();
            _scroll->setContentOffset(QPointF(std::clamp(shown.x(), 0.0, std::max(0.0, most.x())),
                                              std::clamp(shown.y(), 0.0, std::max(0.0, most.y()))),
                                      false);
        }
    });
}

void OISingleView::layoutSubviews() {
    const QRectF area = bounds();
    _scroll->setFrame(QRectF(QPointF(), area.size()));
    _movieView->setCenter(QPointF(area.width() / 2, area.height() / 2));
    _spinner->setFrame(QRectF((area.width() - kSpinnerSize) / 2, (area.height() - kSpinnerSize) / 2,
                              kSpinnerSize, kSpinnerSize));
    // The outer views above follow a new size in any case; the picture's frame, content size and
    // offset are left as the pinch set them.
    if (_zoomed) return;
    const QSizeF page = pageSize();
    const pf::Image picture = _imageView->image();
    if (picture.isNull()) {
        _imageView->setFrame(QRectF(QPointF(), page));
        return;
    }
    const double w = picture.size().width();
    const double h = picture.size().height();
    const double W = page.width();
    const double H = page.height();
    if (w <= W && h <= H) {
        _imageView->setFrame(QRectF((W - w) / 2, (H - h) / 2, w, h));
        _scroll->setContentSize(page);
    } else if (w / W > h / H) {
        // Too wide in proportion: 600x500 on a 300x500 page becomes 300x250, placed 125 from the
        // top.
        const QSizeF fitted = sizeForImage(picture.size(), page);
        _imageView->setFrame(
            QRectF((W - fitted.width()) / 2, (H - fitted.height()) / 2, fitted.width(), fitted.height()));
        _scroll->setContentSize(QSizeF(fitted.width(), H));
    } else {
        // Taller than the page: only narrowed to the page width, shown from the top.
        const QSizeF shown = w > W ? QSizeF(W, h * W / w) : QSizeF(w, h);
        // A 600x3000 picture on a 300x500 page becomes 300x1500, leaving 1000 to scroll.
        _imageView->setFrame(QRectF((W - shown.width()) / 2, 0, shown.width(), shown.height()));
        _scroll->setContentSize(QSizeF(W, shown.height()));
    }
    _scroll->setContentOffset(QPointF(), false);
}

#include "moc_OISingleView.cpp"
