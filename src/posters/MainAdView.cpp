/*
 * Shows one poster's picture and reports taps on it. setItem() leads to refresh(), which takes the
 * picture from the file cache or sets _needDownload; downloadIcon() acts only on that flag and,
 * when the file has arrived, reads it back from the cache. Both ways end in configImage(), which
 * crops the picture to the shape of the view. _request is set while a download runs and keeps a
 * second one from starting.
 */
#include "posters/MainAdView.h"

#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "posters/MainAdDelegate.h"
#include "posters/PosterMetrics.h"
#include "services/GXFileManager.h"

#include <QPainter>
#include <QUrl>

using namespace poster_metrics;

MainAdView::MainAdView(const QRectF& frame)
    : pf::View(frame),
      _button(new pf::Button()),
      _ivIcon(new pf::ImageView()),
      _ivMask(new pf::ImageView()),
      _activity(new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray)) {
    setBackgroundColor(Qt::white);
    setBorder(kPageBorderWidth, QColor::fromRgbF(0.8, 0.8, 0.8, 0.7));
    _ivIcon->setContentMode(pf::ContentMode::AspectFit);
    // The colour's own alpha is multiplied by the view's: at view alpha 1 the white covers the
    // picture by 0.4, at 0 it is invisible.
    _ivMask->setBackgroundColor(QColor::fromRgbF(1, 1, 1, kMaskAlpha));
    _ivMask->setAlpha(0);
    _activity->setHidesWhenStopped(true);
    addSubview(_button);
    addSubview(_ivIcon);
    addSubview(_ivMask);
    addSubview(_activity);
    // The button sits at the back; the pictures above it let touches through.
    _button->addAction(pf::Control::TouchDown, [this](pf::Control*) { changeMaskAlpha(1, true); });
    _button->addAction(pf::Control::TouchUpOutside | pf::Control::TouchCancel,
                       [this](pf::Control*) { changeMaskAlpha(0, true); });
    _button->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        changeMaskAlpha(0, true);
        if (_delegate) _delegate->adSquareViewDidClicked(this);
    });
}

MainAdView::~MainAdView() { clearRequest(); }

void MainAdView::setItem(const MainAd& item) {
    _item = item;
    refresh();
}

void MainAdView::refresh() {
    // Cleared first, since a flag left from the previous item would let downloadIcon() fetch a
    // picture that is already cached.
    _needDownload = false;
    const pf::Image cached = pf::Image::fromData(GXFileManager::fileWithURL(QUrl(_item.fileurl)));
    if (!cached.isNull()) {
        configImage(cached);
    } else {
        _needDownload = true;
        if (_needDefaultImage) _ivIcon->setImage(_defaultImage);
        if (!_isManually) downloadIcon();
    }
    setNeedsLayout();
}

void MainAdView::downloadIcon() {
    if (_request || !_needDownload) return;
    const QUrl url(_item.fileurl);
    if (!_item.fileurl.contains(QLatin1String("http://")) || !url.isValid()) return;
    auto* context = new QObject(this);
    _request = context;
    _activity->startAnimating();
    QPointer<MainAdView> self(this);
    GXFileManager::downloadToCache(
        url, GXFileManager::Folder::FileCache, context, [self, context, url](const QString& path) {
            if (!self) return;
            self->_activity->stopAnimating();
            // The context is not deleted on the spot because this callback belongs to it and is
            // still running. _request is therefore reset by hand; it would otherwise report a
            // running download until the deletion happens.
            context->deleteLater();
            self->_request = nullptr;
            if (path.isEmpty()) return;  // tried again at the next scroll
            const pf::Image image = pf::Image::fromData(GXFileManager::fileWithURL(url));
            if (!image.isNull()) self->configImage(image);
            // Also reached when the file cannot be read as a picture, so the same file is not
            // fetched at every scroll.
            self->_needDownload = false;
        });
}

void MainAdView::configImage(const pf::Image& image) {
    // Before the first layout the icon has no size, so the page's own frame gives the ratio.
    const QSizeF view = _ivIcon->frame().size().isEmpty() ? frame().size() : _ivIcon->frame().size();
    const QSizeF size = image.size();
    if (size.width() <= 0 || size.height() <= 0 || view.width() <= 0 || view.height() <= 0) {
        _ivIcon->setImage(image);
        return;
    }
    const double viewRatio = view.width() / view.height();
    const double imageRatio = size.width() / size.height();
    if (qFuzzyCompare(viewRatio, imageRatio)) {
        _ivIcon->setImage(image);
        return;
    }
    // Cut, never stretch: the surplus goes equally from both sides.
    const QImage& pixels = image.pixels();
    QRect source;
    // For a view of 320 x 160 (ratio 2), a 600 x 200 picture keeps a width of 400 and loses 100 on
    // each side; a 400 x 400 picture keeps a height of 200 and loses 100 at the top and at the
    // bottom.
    if (imageRatio > viewRatio) {
        const int width = qRound(pixels.height() * viewRatio);
        source = QRect((pixels.width() - width) / 2, 0, width, pixels.height());
    } else {
        const int height = qRound(pixels.width() / viewRatio);
        source = QRect(0, (pixels.height() - height) / 2, pixels.width(), height);
    }
    _ivIcon->setImage(pf::Image(pixels.copy(source), image.scale()));
}

void MainAdView::clearRequest() {
    // _needDownload is left as it is, so a cancelled picture can be asked for again with
    // downloadIcon().
    if (_request) delete _request.data();
    _request = nullptr;
    _activity->stopAnimating();
}

void MainAdView::changeMaskAlpha(double alpha, bool animated) {
    if (!animated) return _ivMask->setAlpha(alpha);
    // The animation may run its block after the page and its mask are gone, hence the guarded
    // pointer.
    QPointer<pf::ImageView> mask(_ivMask);
    pf::View::animate(kMaskDuration, [mask, alpha] {
        if (mask) mask->setAlpha(alpha);
    });
}

void MainAdView::layoutSubviews() {
    const QRectF b = bounds();
    _button->setFrame(b);
    _ivIcon->setFrame(b);
    _ivMask->setFrame(b);
    _activity->setFrame(QRectF(b.center().x() - 10, b.center().y() - 10, 20, 20));
}

#include "moc_MainAdView.cpp"
