/*
 * Draws a tile for a circle or a fixed entry and reports presses to a delegate. refresh() picks
 * the content from _viewType and _circle, and layoutSubviews() places it, giving a mark without a
 * picture no width. A circle picture found neither in the model nor in the cache only sets
 * _needsDownload; the fetch waits for downloadCircleIcon(). The chat check likewise runs only
 * after startTimer(). clearRequestAndTimer() ends both and is also called on destruction.
 */
#include "circles/CircelSquareView.h"

#include "circles/CirclesService.h"
#include "kit/UIImageScale.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/GXFileManager.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace {
constexpr double kPressFadeSeconds = 0.1;
}  // namespace

// _vcnt is the parent of the name and of both marks, so it must stay declared before them in the
// class: members are initialised in the order of declaration, not in that of this list.
CircelSquareView::CircelSquareView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _ivHead(new pf::ImageView(QRectF(), this)),
      _ivMine(new pf::ImageView(QRectF(), this)),
      _labTitle(new pf::Label({}, this)),
      _vcnt(new pf::View({}, this)),
      _labName(new pf::Label({}, _vcnt)),
      _ivDynamic(new pf::ImageView(QRectF(), _vcnt)),
      _ivChat(new pf::ImageView(QRectF(), _vcnt)),
      _mask(new pf::View({}, this)),
      _spinner(new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray)),
      _button(new pf::Button({}, this)) {
    _ivMine->setImage(pf::Image::named(QStringLiteral("circle_dimensions_bg")));
    for (pf::Label* label : {_labTitle, _labName}) {
        label->setFont(pf::Font::systemFont(12));
        label->setTextColor(Qt::white);
    }
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setHidden(true);
    _vcnt->setBackgroundColor(QColor::fromRgbF(0.1, 0.1, 0.1, 0.7));
    _mask->setBackgroundColor(QColor::fromRgbF(1, 1, 1, 0.4));
    // The colour already carries the 40 %, so the view's alpha only runs between 0 at rest and 1
    // while pressed.
    _mask->setAlpha(0);
    _mask->setUserInteractionEnabled(false);
    _spinner->setHidesWhenStopped(true);
    addSubview(_spinner);
    // The press fades the mask in; leaving or ending the touch fades it out.
    const auto fade = [this](double alpha) {
        // Captured as a QPointer of its own, so the animation block does nothing once the mask is
        // destroyed.
        QPointer<pf::View> mask = _mask;
        pf::View::animate(kPressFadeSeconds, [mask, alpha] {
            if (mask) mask->setAlpha(alpha);
        });
    };
    _button->addAction(pf::Control::TouchDown, [fade](pf::Control*) { fade(1); });
    _button->addAction(pf::Control::TouchUpOutside, [fade](pf::Control*) { fade(0); });
    _button->addAction(pf::Control::TouchCancel, [fade](pf::Control*) { fade(0); });
    _button->addAction(pf::Control::TouchUpInside, [this, fade](pf::Control*) {
        fade(0);
        tap();
    });
}

// For a tile of 75 by 75, a picture of 200 by 120 is larger both ways and is cropped to the square
// of 120 starting at (40, 0). One of 200 by 60 is not taller than the tile and goes through the
// scaling branch. With an empty tile there is nothing to measure against, so the picture is set as
// it is; a later layout does not crop it again.
void CircelSquareView::showCircleHead(const pf::Image& image) {
    const QSizeF tile = bounds().size();
    const QSizeF size = image.size();
    if (image.isNull() || tile.isEmpty()) return _ivHead->setImage(image);
    if (size.width() > tile.width() && size.height() > tile.height()) {
        const double side = std::min(size.width(), size.height());
        return _ivHead->setImage(UIImageScale::cropImageToRect(
            image, QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side)));
    }
    _ivHead->setImage(UIImageScale::cropCenterAndScaleImageToSize(image, tile));
}

// The timer and download callbacks capture this, so they are ended while the members still exist.
CircelSquareView::~CircelSquareView() { clearRequestAndTimer(); }

void CircelSquareView::setCircle(const GXCirclePtr& circle) {
    _circle = circle;
    // The type starts at -1, so a circle set first is only stored and the later setViewType draws
    // it. Once a type is set, even a null circle refreshes the tile.
    if (_viewType >= 0) refresh();
}

void CircelSquareView::setViewType(int type) {
    _viewType = type;
    // Without a circle the type is only stored; a fixed tile is then drawn by setCircle(), null
    // included, or by a direct refresh().
    if (_circle) refresh();
}

void CircelSquareView::refresh() {
    _ivDynamic->setImage(pf::Image());
    _ivChat->setImage(pf::Image());
    _chatMark.clear();
    _needsDownload = false;
    struct Fixed {
        const char* picture;
        const char* title;
    };
    // Indexed by the view type. Entry 1 is an empty place holder for the circle tile, which never
    // reads the table; removing it would shift the entries after it.
    static const Fixed fixed[] = {{"circle_classification_door", "串门"},
                                  {nullptr, nullptr},
                                  {"circle_classification_discovery", "发现圈子"},
                                  {"circle_classification_create", "创建圈子"},
                                  {"circle_classification_blackboard", "黑板报"}};
    const bool circleTile = _viewType == 1;
    _ivMine->setHidden(!circleTile || !_circle || !(_circle->type == 1 || _circle->type == 3));
    _vcnt->setHidden(!circleTile);
    _labTitle->setHidden(circleTile);
    if (!circleTile) {
        const bool known = _viewType >= 0 && _viewType < 5;
        _ivHead->setImage(known ? pf::Image::named(QString::fromLatin1(fixed[_viewType].picture))
                                : pf::Image());
        _labTitle->setText(known ? QString::fromUtf8(fixed[_viewType].title) : QString());
        _labTitle->setHidden(!known);
        return setNeedsLayout();
    }
    if (!_circle) return;
    _labName->setText(_circle->mdlName);
    if (_circle->hasNewFeed) _ivDynamic->setImage(pf::Image::named(QStringLiteral("circle_ic_dynamic")));
    configChatIcon();
    const QUrl url(_circle->mdlImageUrl);
    // The cache is consulted only when the model has no picture and the address is valid, which
    // spares the lookup on most other paths.
    const QImage cached =
        _circle->mdlImage.isNull() && url.isValid() ? GXFileManager::imageWithURL(url) : QImage();
    if (!_circle->mdlImage.isNull()) {
        showCircleHead(pf::Image(_circle->mdlImage));
    } else if (!cached.isNull()) {
        showCircleHead(pf::Image(cached));
    } else {
        _ivHead->setImage(pf::Image::named(QStringLiteral("circle_classification_defaultavatar")));
        _needsDownload = true;
    }
    setNeedsLayout();
}

// Does not ask for a layout itself. Callers do so afterwards, because the mark's width depends on
// whether it has a picture.
void CircelSquareView::configChatIcon() {
    if (!_circle || !_circle->hasChatRoom) {
        _chatMark.clear();
        _ivChat->setImage(pf::Image());
        return;
    }
    _chatMark = CirclesService::unreadChatRoomMessages(_circle->mdlId) > 0
                    ? QStringLiteral("circle_ic_chat1")
                    : QStringLiteral("circle_ic_chat2");
    _ivChat->setImage(pf::Image::named(_chatMark));
}

void CircelSquareView::downloadCircleIcon() {
    if (_load) return;
    if (!_needsDownload || !_circle) return;
    const QUrl url(_circle->mdlImageUrl);
    // Only plain web addresses are fetched.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return;
    // Serves as context of the download and as the sign that one runs, which the check at the top
    // relies on. It is set before the call because the callback uses it.
    _load = new QObject(this);
    _spinner->startAnimating();
    GXFileManager::downloadToCache(url, GXFileManager::Folder::FileCache, _load, [this](const QString& path) {
        _load->deleteLater();
        _load = nullptr;
        _spinner->stopAnimating();
        const QImage image = path.isEmpty() ? QImage() : QImage(path);
        // On failure _needsDownload stays true, so a later call may try again.
        if (image.isNull()) return;
        showCircleHead(pf::Image(image));
        _needsDownload = false;
    });
}

void CircelSquareView::startTimer() {
    stopTimer();
    if (!_circle || !_circle->hasChatRoom) return;
    // Checks come at 1.0, 2.5, 4.0 s and so on. _timer holds first the single shot and then the
    // repeating timer; the shot has fired by the time its id is replaced, so stopTimer() cancels
    // whichever is pending.
    _timer = pf::Clock::shared().schedule(
        kFirstCheckMs,
        [this] {
            configChatIcon();
            setNeedsLayout();
            _timer = pf::Clock::shared().repeat(
                kCheckIntervalMs,
                [this] {
                    configChatIcon();
                    setNeedsLayout();
                },
                this);
        },
        this);
}

void CircelSquareView::stopTimer() {
    if (_timer) pf::Clock::shared().cancel(_timer);
    // 0 stands for no timer, which makes repeated stops harmless.
    _timer = 0;
}

void CircelSquareView::clearRequestAndTimer() {
    stopTimer();
    delete _load;
    _load = nullptr;
    _spinner->stopAnimating();
}

void CircelSquareView::tap() {
    // The delegate is a plain pointer that the tile does not own; it must be reset before its
    // object goes away.
    if (_delegate) _delegate->circelSquareViewDidSelectCircel(this, _circle, _viewType);
}

// The number is rounded, not cut: 100 s gives 1.67 and so "2分钟前", 5000 s gives 1.39 and so "1小时前".
// A time later than now has a negative difference and counts as "刚刚". From one day on, the date is
// shown in local time.
QString CircelSquareView::timeDiffWithInterval(double seconds, double now) {
    if (seconds < 0) return {};
    const double diff = now - seconds;
    if (diff < 60) return QStringLiteral("刚刚");
    if (diff < 3600) return QString::asprintf("%.0f", diff / 60) + QStringLiteral("分钟前");
    if (diff < 86400) return QString::asprintf("%.0f", diff / 3600) + QStringLiteral("小时前");
    return QDateTime::fromSecsSinceEpoch(qint64(seconds)).toString(QStringLiteral("MM月dd日"));
}

void CircelSquareView::layoutSubviews() {
    const QRectF b = bounds();
    const double line = QFontMetricsF(_labName->font()).height();
    _button->setFrame(b);
    _ivHead->setFrame(b);
    _mask->setFrame(b);
    _spinner->setFrame(QRectF(b.center() - QPointF(10, 10), QSizeF(20, 20)));
    _vcnt->setFrame(QRectF(0, b.height() - line, b.width(), line));
    _labTitle->setFrame(QRectF(3, b.height() - line, b.width() - 6, line));
    _ivMine->setFrame(QRectF(b.width() - 22, 0, 22, 22));
    // The chat mark is placed first because the new-post mark ends at its left edge. With a width
    // of 75 and a line of 15, chat spans 57 to 72 and new-post 42 to 57; without a chat picture,
    // new-post moves up to 57 to 72.
    const double chatWidth = _ivChat->image().isNull() ? 0 : line;
    _ivChat->setFrame(QRectF(b.width() - 3 - chatWidth, 0, chatWidth, line));
    const double dynamicWidth = _ivDynamic->image().isNull() ? 0 : line;
    _ivDynamic->setFrame(QRectF(_ivChat->frame().left() - dynamicWidth, 0, dynamicWidth, line));
    _labName->setFrame(QRectF(3, 0, 67, line));
    // The button covers the whole tile and has to lie above the other views to receive the
    // touches.
    bringSubviewToFront(_button);
}

#include "moc_CircelSquareView.cpp"
