/*
 * Shows one album item as wrapped text or as a picture, and reports taps to the delegate. A
 * picture missing from the file cache is downloaded under a context object held in _request, and
 * deleting that object is how a tile gives up the download. The button lies at the back and takes
 * all touches, while its press events fade the white mask in and out.
 */
#include "home/CullingAlbumSquareView.h"

#include "headlines/CullingClicking.h"
#include "headlines/CullingMetrics.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QUrl>

using namespace culling_metrics;

namespace {
constexpr int kTextItem = 1;
constexpr int kPictureItem = 2;
}  // namespace

CullingAlbumSquareView::CullingAlbumSquareView(const QRectF& frame)
    : pf::View(frame),
      _button(new pf::Button()),
      _ivIcon(new pf::ImageView()),
      _ivMask(new pf::ImageView()),
      _labTitle(new pf::Label()),
      _activity(new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray)) {
    _ivIcon->setBackgroundColor(Qt::transparent);
    // The colour already carries the final translucency, so the view's own alpha just runs between
    // 0 and 1.
    _ivMask->setBackgroundColor(QColor::fromRgbF(1, 1, 1, kMaskAlpha));
    _ivMask->setAlpha(0);
    _labTitle->setTextColor(Qt::white);
    _labTitle->setFont(pf::Font::systemFont(kAlbumFontSize));
    _labTitle->setNumberOfLines(0);
    _labTitle->setLineBreakMode(pf::LineBreakMode::CharWrap);
    _labTitle->setBackgroundColor(Qt::transparent);
    _activity->setHidesWhenStopped(true);
    // These parts cover the button and would otherwise keep touches from reaching it.
    for (pf::View* part : {static_cast<pf::View*>(_ivIcon), static_cast<pf::View*>(_ivMask),
                           static_cast<pf::View*>(_labTitle), static_cast<pf::View*>(_activity)})
        part->setUserInteractionEnabled(false);
    // Back to front; only the button takes touches.
    addSubview(_button);
    addSubview(_ivIcon);
    addSubview(_ivMask);
    addSubview(_labTitle);
    addSubview(_activity);
    _button->addAction(pf::Control::TouchDown, [this](pf::Control*) { changeMaskAlpha(1, true); });
    // A press that slides off or is interrupted sends no TouchUpInside, so the highlight has to be
    // taken back here as well.
    _button->addAction(pf::Control::TouchUpOutside | pf::Control::TouchCancel,
                       [this](pf::Control*) { changeMaskAlpha(0, true); });
    _button->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        changeMaskAlpha(0, true);
        // Comes last, as the delegate may do anything with the tile; nothing here touches it
        // afterwards.
        if (_delegate) _delegate->cullingAlbumSquareViewDidClicked(this);
    });
}

CullingAlbumSquareView::~CullingAlbumSquareView() { clearRequest(); }

void CullingAlbumSquareView::setAlbumItem(const GXCullingAlbumItem& item) {
    _item = item;
    refresh();
}

// Each kind clears what the other one shows, since a tile can be given a new item. A type other
// than these two changes neither text nor picture.
void CullingAlbumSquareView::refresh() {
    if (_item.type == kTextItem) {
        _labTitle->setText(_item.content);
        _ivIcon->setImage(pf::Image());
    } else if (_item.type == kPictureItem) {
        _labTitle->setText(QString());
        const QUrl url(_item.content);
        const pf::Image cached =
            _item.content.isEmpty() ? pf::Image() : pf::Image::fromData(GXFileManager::fileWithURL(url));
        _ivIcon->setImage(cached);
        if (!_item.content.isEmpty() && cached.isNull()) {
            // Drops an earlier download, so its late answer cannot replace the picture of this
            // item.
            clearRequest();
            // A child of the tile, so it cannot outlive it.
            auto* context = new QObject(this);
            _request = context;
            _activity->startAnimating();
            QPointer<CullingAlbumSquareView> self(this);
            GXFileManager::downloadToCache(
                url, GXFileManager::Folder::FileCache, context, [self, context, url](const QString& path) {
                    if (!self) return;
                    self->_activity->stopAnimating();
                    // Deferred because the answer is still being delivered on behalf of this
                    // object; clearing _request makes isDownloading() false at once.
                    context->deleteLater();
                    self->_request = nullptr;
                    // An empty path means the download failed; the tile then stays without a
                    // picture.
                    if (path.isEmpty()) return;
                    self->_ivIcon->setImage(pf::Image::fromData(GXFileManager::fileWithURL(url)));
                });
        }
    }
    setNeedsLayout();
}

// Can be called with nothing running: the pointer is then null and only the indicator is stopped.
void CullingAlbumSquareView::clearRequest() {
    if (_request) delete _request.data();
    _request = nullptr;
    _activity->stopAnimating();
}

void CullingAlbumSquareView::didMoveToSuperview() {
    if (!parentWidget()) clearRequest();
}

void CullingAlbumSquareView::changeMaskAlpha(double alpha, bool animated) {
    if (!animated) return _ivMask->setAlpha(alpha);
    // Guarded because the animation block may run after the tile has gone.
    QPointer<pf::ImageView> mask(_ivMask);
    pf::View::animate(kMaskDuration, [mask, alpha] {
        if (mask) mask->setAlpha(alpha);
    });
}

void CullingAlbumSquareView::layoutSubviews() {
    const QRectF b = bounds();
    _ivIcon->setFrame(b);
    _button->setFrame(b);
    _ivMask->setFrame(b);
    const QRectF inset = b.adjusted(kAlbumTextInsetX, kAlbumTextInsetY, -kAlbumTextInsetX, -kAlbumTextInsetY);
    // Text taller than the inset area is cut to it, and shorter text sits at the top. A tile
    // smaller than its insets, such as one with an empty frame, gives a negative height, which the
    // outer max turns into 0.
    const double height = std::min(
        inset.height(),
        pf::Font::sizeOfText(_labTitle->text(), _labTitle->font(), inset.size(), pf::LineBreakMode::CharWrap)
            .height());
    _labTitle->setFrame(QRectF(inset.x(), inset.y(), inset.width(), std::max(0.0, height)));
    _activity->setFrame(QRectF(b.center().x() - kIndicatorSize / 2, b.center().y() - kIndicatorSize / 2,
                               kIndicatorSize, kIndicatorSize));
}

#include "moc_CullingAlbumSquareView.cpp"
