/*
 * Shows one curated entry as a tile, either as a picture or as a title with a footer line, and
 * reports taps to the delegate. setCullingitem() leads to refresh(), which takes the picture from
 * the entry, then from the file cache, and otherwise marks it for download. A finished download is
 * read back from the cache and cut to the tile by configImage(). One context object stands for the
 * running download, and clearRequest() deletes it to end the download. Frames are worked out in
 * layoutSubviews(), after the texts are set.
 */
#include "headlines/CullingSquareView.h"

#include "headlines/CullingClicking.h"
#include "headlines/CullingMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QUrl>

using namespace culling_metrics;

namespace {

pf::Label* smallLabel() {
    auto* label = new pf::Label();
    label->setFont(pf::Font::systemFont(kSmallFontSize));
    label->setTextColor(UIColorHex::hexChangeFloat(kSmallColor));
    label->setBackgroundColor(Qt::transparent);
    return label;
}

pf::ImageView* lineIcon(const QString& name) {
    auto* icon = new pf::ImageView();
    icon->setContentMode(pf::ContentMode::AspectFit);
    if (!name.isEmpty()) icon->setImage(pf::Image::named(name));
    icon->setUserInteractionEnabled(false);
    return icon;
}

// The values of cullingType() with a footer of their own; other values show the description.
constexpr int kPostType = 1;
constexpr int kActivityType = 2;
constexpr int kLiveType = 7;

}  // namespace

CullingSquareView::CullingSquareView(const QRectF& frame)
    : pf::View(frame),
      _button(new pf::Button()),
      _labTitle(new pf::Label()),
      _container(new pf::View()),
      _ivCircleIcon(lineIcon({})),
      _labCircleName(smallLabel()),
      _ivDate(lineIcon("choiceness_ic_time.png")),
      _labDate(smallLabel()),
      _ivDesc(lineIcon("choiceness_ic_choiceness.png")),
      _labDesc(smallLabel()),
      _labAuthor(smallLabel()),
      _ivIcon(new pf::ImageView()),
      _ivMask(new pf::ImageView()),
      _activity(new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray)),
      _cornerlabel(new pf::Label()) {
    setClipsToBounds(true);
    setBackgroundColor(Qt::white);
    setBorder(kBorderWidth, QColor::fromRgbF(0.8, 0.8, 0.8, 0.7));

    _labTitle->setFont(pf::Font::boldSystemFont(kTitleFontSize));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat(kTitleColor));
    _labTitle->setNumberOfLines(2);
    _labTitle->setAdjustsFontSizeToFitWidth(true);
    _labTitle->setMinimumFontSize(kTitleFontSize * kTitleMinimumScale);
    _labTitle->setBackgroundColor(Qt::transparent);
    _labDate->setNumberOfLines(2);
    _labAuthor->setTextAlignment(pf::TextAlignment::Right);
    _container->setBackgroundColor(Qt::transparent);
    // The footer, like the other parts above the button, must let touches pass, or the tile could
    // not be pressed where they cover it.
    _container->setUserInteractionEnabled(false);
    for (pf::View* part :
         {static_cast<pf::View*>(_ivCircleIcon), static_cast<pf::View*>(_labCircleName),
          static_cast<pf::View*>(_ivDate), static_cast<pf::View*>(_labDate), static_cast<pf::View*>(_ivDesc),
          static_cast<pf::View*>(_labDesc), static_cast<pf::View*>(_labAuthor)})
        _container->addSubview(part);

    _ivIcon->setUserInteractionEnabled(false);
    _ivMask->setUserInteractionEnabled(false);
    _labTitle->setUserInteractionEnabled(false);
    // Two alphas multiply here: the white colour is fixed at 0.4, while the view's own alpha moves
    // between 0 and 1. A pressed tile is thus whitened by 40 percent at most.
    _ivMask->setBackgroundColor(QColor::fromRgbF(1, 1, 1, kMaskAlpha));
    _ivMask->setAlpha(0);
    _activity->setHidesWhenStopped(true);
    _activity->setUserInteractionEnabled(false);
    _cornerlabel->setFont(pf::Font::systemFont(kSmallFontSize));
    _cornerlabel->setTextColor(Qt::white);
    _cornerlabel->setTextAlignment(pf::TextAlignment::Center);
    _cornerlabel->setBackgroundColor(UIColorHex::hexChangeFloat(kCornerColor));
    _cornerlabel->setUserInteractionEnabled(false);
    _cornerlabel->setHidden(true);

    // Back to front; only the button takes touches.
    for (pf::View* part : {static_cast<pf::View*>(_button), static_cast<pf::View*>(_labTitle), _container,
                           static_cast<pf::View*>(_ivIcon), static_cast<pf::View*>(_ivMask),
                           static_cast<pf::View*>(_activity), static_cast<pf::View*>(_cornerlabel)})
        addSubview(part);

    _button->addAction(pf::Control::TouchDown, [this](pf::Control*) { changeMaskAlpha(1, true); });
    // A press can end inside, outside or by being cancelled. Each ending has to fade the mask out,
    // or the tile would stay whitened.
    _button->addAction(pf::Control::TouchUpOutside | pf::Control::TouchCancel,
                       [this](pf::Control*) { changeMaskAlpha(0, true); });
    _button->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        changeMaskAlpha(0, true);
        if (_delegate) _delegate->cullingSquareViewDidClicked(this);
    });
}

// The child views still exist at this point, which clearRequest() needs because it also stops the
// indicator.
CullingSquareView::~CullingSquareView() { clearRequest(); }

void CullingSquareView::setCullingitem(const GXCullingItem& item) {
    _item = item;
    _hasItem = true;
    refresh();
}

void CullingSquareView::refresh() {
    // Lowered first and raised again only when neither the entry nor the file cache has the
    // picture.
    _needDownload = false;
    if (!_hasItem) return;
    if (!_item.imageURLString().isEmpty()) {
        if (!_item.image.isNull()) {
            configImage(_item.image);
        } else {
            const pf::Image cached =
                pf::Image::fromData(GXFileManager::fileWithURL(QUrl(_item.imageURLString())));
            if (!cached.isNull()) {
                configImage(cached);
            } else {
                _needDownload = true;
                if (_needDefaultImage) _ivIcon->setImage(pf::Image::named(kDefaultPosterImage));
                // In manual mode the flag stays up and the download waits until downloadIcon() is
                // called.
                if (!_isManually) downloadIcon();
            }
        }
        _container->setHidden(true);
    } else {
        showText();
    }
    const pf::TextAlignment alignment =
        _item.width == 1 ? pf::TextAlignment::Center : pf::TextAlignment::Left;
    _labTitle->setTextAlignment(alignment);
    _labDate->setTextAlignment(alignment);
    _labDesc->setTextAlignment(alignment);
    _cornerlabel->setText(_item.label);
    _cornerlabel->setHidden(_item.label.isEmpty());
    // A tile of the full four quarters, as posters are, gets the poster's corner colour.
    _cornerlabel->setBackgroundColor(
        UIColorHex::hexChangeFloat(_item.width == kQuartersPerRow ? kPosterCornerColor : kCornerColor));
    setNeedsLayout();
}

void CullingSquareView::showText() {
    _container->setHidden(false);
    // Clears the picture of an earlier entry, which would otherwise cover the text, as the icon
    // lies above the title and the footer.
    _ivIcon->setImage(pf::Image());
    _labTitle->setText(_item.title);
    const bool hasCircle = !_item.circleName.isEmpty();
    _ivCircleIcon->setImage(hasCircle ? pf::Image::named("choiceness_ic_circle.png") : pf::Image());
    _labCircleName->setText(hasCircle ? _item.circleName : QString());
    _labDate->setText(_item.timeString);
    auto show = [](std::initializer_list<pf::View*> parts, bool visible) {
        for (pf::View* part : parts) part->setHidden(!visible);
    };
    // Each case sets the visibility of all seven footer parts, so a tile given an entry of another
    // type keeps nothing from the one before. A new part has to be added to every case.
    switch (_item.cullingType()) {
        case kPostType:
            show({_ivDate, _labDate, _ivDesc, _labDesc}, false);
            show({_ivCircleIcon, _labCircleName}, hasCircle);
            _labAuthor->setHidden(false);
            _labAuthor->setText(QStringLiteral("by %1").arg(_item.authorName));
            break;
        case kActivityType:
        case kLiveType:
            show({_ivCircleIcon, _labCircleName, _ivDesc, _labDesc, _labAuthor}, false);
            show({_ivDate, _labDate}, !_item.timeString.isEmpty());
            break;
        default:
            show({_ivCircleIcon, _labCircleName, _labAuthor, _ivDate, _labDate}, false);
            show({_ivDesc, _labDesc}, true);
            _labDesc->setText(_item.desc);
            break;
    }
}

void CullingSquareView::downloadIcon() {
    // One download at a time, and only after refresh() has found that one is needed.
    if (_request || !_needDownload) return;
    const QString address = _item.imageURLString();
    const QUrl url(address);
    if (!address.contains(QLatin1String("http://")) || !url.isValid()) return;
    auto* context = new QObject(this);
    // Held before the download is asked for, so that a callback run at once still finds it and
    // clears it.
    _request = context;
    _activity->startAnimating();
    // The callback holds the tile weakly and does nothing once the tile is gone.
    QPointer<CullingSquareView> self(this);
    GXFileManager::downloadToCache(
        url, GXFileManager::Folder::FileCache, context, [self, context, url](const QString& path) {
            if (!self) return;
            self->_activity->stopAnimating();
            // The callback may be running on behalf of this object, so its deletion waits for the
            // event loop.
            context->deleteLater();
            self->_request = nullptr;
            if (path.isEmpty()) return;  // the flag stays: a later refresh tries again
            const pf::Image image = pf::Image::fromData(GXFileManager::fileWithURL(url));
            if (!image.isNull()) self->configImage(image);
            // Lowered even when the file held no readable picture, so downloadIcon() alone does
            // not fetch it again; a refresh() can raise the flag anew.
            self->_needDownload = false;
        });
}

void CullingSquareView::configImage(const pf::Image& image) {
    // Copies of a QImage that share their data have equal cache keys. This picks out the entry's
    // own picture, which is shown uncut; pictures from the file cache go on to the cutting below.
    if (image.isNull() || image.pixels().cacheKey() == _item.image.pixels().cacheKey()) {
        _ivIcon->setImage(image);
        return;
    }
    // Before the first layout the icon has no size yet, so the tile's own frame stands in for it.
    const QSizeF view = _ivIcon->frame().size().isEmpty() ? frame().size() : _ivIcon->frame().size();
    const QSizeF size = image.size();
    // Keeps zero heights out of the divisions below; the picture is then shown as it is.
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
    QRect kept;
    // The picture is wider than the view, so columns are cut. For a square view, 300 by 200 pixels
    // keep a width of 200 from x = 50; in the other branch 200 by 300 keep a height of 200 from y
    // = 50.
    if (imageRatio > viewRatio) {
        const int width = qRound(pixels.height() * viewRatio);
        kept = QRect((pixels.width() - width) / 2, 0, width, pixels.height());
    } else {
        const int height = qRound(pixels.width() / viewRatio);
        kept = QRect(0, (pixels.height() - height) / 2, pixels.width(), height);
    }
    // The cut is made in pixels, so the scale is handed on for the new picture to be drawn at the
    // same density.
    _ivIcon->setImage(pf::Image(pixels.copy(kept), image.scale()));
}

void CullingSquareView::clearRequest() {
    // The pointer is a guarded one, so a context that has already been deleted reads as null and
    // is not deleted twice.
    if (_request) delete _request.data();
    _request = nullptr;
    _activity->stopAnimating();
}

void CullingSquareView::didMoveToSuperview() {
    // A tile taken out of its parent gives up its download; a move to another parent leaves it
    // running.
    if (!parentWidget()) clearRequest();
}

void CullingSquareView::changeMaskAlpha(double alpha, bool animated) {
    if (!animated) return _ivMask->setAlpha(alpha);
    // The animation may outlive the tile, so it holds the mask weakly.
    QPointer<pf::ImageView> mask(_ivMask);
    pf::View::animate(kMaskDuration, [mask, alpha] {
        if (mask) mask->setAlpha(alpha);
    });
}

void CullingSquareView::layoutSubviews() {
    const QRectF b = bounds();
    const double cornerWidth = pf::Font::sizeOfText(_cornerlabel->text(), _cornerlabel->font(),
                                                    QSizeF(pf::Font::kUnbounded, kCornerMeasureHeight))
                                   .width() +
                               kCornerPadding;
    _cornerlabel->setFrame(QRectF(0, 0, cornerWidth, kCornerHeight));
    _ivIcon->setFrame(b);
    _button->setFrame(b);
    _ivMask->setFrame(b);
    _activity->setFrame(QRectF(b.center().x() - kIndicatorSize / 2, b.center().y() - kIndicatorSize / 2,
                               kIndicatorSize, kIndicatorSize));
    // Without an entry there is nothing to measure; the parts above only need the bounds.
    if (!_hasItem) return;
    const double w = frame().width() - 2 * kTileInset;
    const double h = frame().height();
    const QFont titleFont = pf::Font::boldSystemFont(kTitleFontSize);
    // Measured with the full title font and at most two lines, the same limit the label has.
    const double titleHeight =
        pf::Font::sizeOfText(_labTitle->text(), titleFont, QSizeF(w, 2 * pf::Font::lineHeight(titleFont)),
                             pf::LineBreakMode::WordWrap, 2)
            .height();
    const double line = pf::Font::lineHeight(_labDate->font());
    // With a height of 136 and a line of 12 the footer starts at 136 - 4 - 12 = 120, which leaves
    // the title at most 110 points below its inset of 10.
    const double footerTop = h - kContainerBottom - line;
    // The title keeps above the footer line: on a low tile its second line gives way ("…").
    _labTitle->setFrame(QRectF(kTileInset, kTileInset, w, qMin(titleHeight, footerTop - kTileInset)));
    _container->setFrame(QRectF(kTileInset, footerTop, w, line));
    const QRectF icon(0, (line - kLineIconSlot) / 2, kLineIconSize, kLineIconSize);
    _ivCircleIcon->setFrame(icon);
    _ivDate->setFrame(icon);
    _ivDesc->setFrame(icon);
    const double textWidth = qMax(0.0, qMin(kLineTextWidth, w - kLineTextX));
    _labDate->setFrame(QRectF(kLineTextX, 0, textWidth, line));
    _labDesc->setFrame(QRectF(kLineTextX, 0, qMax(0.0, w - kLineTextX), line));
    // The circle's name and the author share the line: the author at its right end, the name
    // before it; on a narrow tile each keeps half the room and gives way with "…".
    const double row = qMax(0.0, w - kLineTextX);
    const double authorNeeds = _labAuthor->sizeThatFits({}).width();
    const double nameNeeds = _labCircleName->sizeThatFits({}).width();
    // Each side asks for its natural width, up to 70 for the author and 60 for the circle's name.
    double authorWidth = qMin(authorNeeds, kAuthorWidth);
    double nameWidth = qMin(nameNeeds, kLineTextWidth);
    // A hidden author gives its room to the name.
    if (_labAuthor->isHidden()) authorWidth = 0;
    // With a row of 100 each half is 48. An author of 70 and a name of 60 both exceed it and get
    // 48 each. Beside a name of 30 the same author gets 100 - 4 - 30 = 66, and beside an author of
    // 40 a name of 60 gets 56.
    if (nameWidth + kLineGap + authorWidth > row) {
        const double half = (row - kLineGap) / 2;
        if (authorWidth > half && nameWidth > half) {
            authorWidth = nameWidth = half;
        } else if (authorWidth > half) {
            authorWidth = row - kLineGap - nameWidth;
        } else {
            nameWidth = row - kLineGap - authorWidth;
        }
    }
    // On a row narrower than the gap the sums above turn negative, so both widths are held at 0 or
    // more.
    _labCircleName->setFrame(QRectF(kLineTextX, 0, qMax(0.0, nameWidth), line));
    _labAuthor->setFrame(QRectF(w - qMax(0.0, authorWidth), 0, qMax(0.0, authorWidth), line));
}

#include "moc_CullingSquareView.cpp"
