/*
 * Shows the pull-down header of a list and moves it between Normal, Pulling and Loading. The
 * list's owner forwards scrolling and the end of a drag: scrolling switches between Normal and
 * Pulling, and a release past the threshold starts Loading and tells the delegate. The owner must
 * then report the end of loading, which closes the gap and returns the header to Normal. The gap
 * is held open through the list's content inset, which the header changes itself.
 */
#include "kit/RefreshTableHeaderView.h"

#include "kit/RefreshTableHeaderDelegate.h"
#include "kit/RotatingImageView.h"
#include "kit/ScreenMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/SystemSound.h"
#include "services/GXSessionRelogin.h"

#include <QPointer>
#include <numbers>

using namespace ScreenMetrics;

namespace {

QColor greyShadow(double white) { return QColor::fromRgbF(white, white, white, 1.0); }

pf::Label* makeLabel(const QRectF& frame, const QFont& font) {
    auto* label = new pf::Label(frame);
    label->setFont(font);
    label->setTextColor(UIColorHex::hexChangeFloat(kRefreshTextColor));
    label->setShadowColor(greyShadow(kRefreshShadowWhite));
    label->setShadowOffset(QPointF(0, 1));
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(pf::TextAlignment::Center);
    return label;
}

}  // namespace

RefreshTableHeaderView::RefreshTableHeaderView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent) {
    const double h = frame.height(), w = frame.width();
    setBackgroundColor(Qt::transparent);

    _background =
        new pf::ImageView(QRectF(0, h - kRefreshBackgroundHeight, kScreenWidth, kRefreshBackgroundHeight));
    _background->setImage(pf::Image::named(QStringLiteral("com_item_dropdown_bg")));
    addSubview(_background);

    _lastUpdatedLabel = makeLabel(QRectF(0, h - 30, w, 20), pf::Font::systemFont(kRefreshDateFontSize));
    addSubview(_lastUpdatedLabel);
    _statusLabel = makeLabel(QRectF(0, h - 48, w, 20), pf::Font::boldSystemFont(kRefreshStatusFontSize));
    addSubview(_statusLabel);

    _arrowImage = new RotatingImageView(QRectF(35, h - 50, 16, 40));
    _arrowImage->setContentMode(pf::ContentMode::AspectFit);
    _arrowImage->setImage(pf::Image::named(QStringLiteral("ic_pulltorefresh_arrow_up")));
    addSubview(_arrowImage);

    _activityView = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray);
    _activityView->setFrame(QRectF(25, h - 38, 20, 20));
    addSubview(_activityView);

    _needPrompt = true;
    // Comes last because Normal writes to the labels, the arrow and the spinner, which must all
    // exist by then.
    setState(Normal);
}

RefreshTableHeaderView::~RefreshTableHeaderView() { _delegate = nullptr; }

void RefreshTableHeaderView::layoutSubviews() {
    // The labels follow the header's width.
    const double w = bounds().width();
    // Only the width is adjusted; the vertical positions stay as computed from the height given to
    // the constructor.
    for (pf::Label* label : {_lastUpdatedLabel, _statusLabel}) {
        QRectF f = label->frame();
        f.setWidth(w);
        label->setFrame(f);
    }
}

// Runs on every return to Normal, so an owner should store its new refresh time before it reports
// that loading has finished; otherwise the line shows the old time.
void RefreshTableHeaderView::refreshLastUpdatedDate() {
    const std::optional<QDateTime> date =
        _delegate ? _delegate->refreshTableHeaderDataSourceLastUpdated(this) : std::nullopt;
    if (!date) {
        _lastUpdatedLabel->setText(QString());
        return;
    }
    _lastUpdatedLabel->setText(
        QStringLiteral("最后刷新时间: %1").arg(date->toString(QStringLiteral("MM/dd/yyyy HH:mm"))));
}

void RefreshTableHeaderView::setTextColorType(quint8 type) {
    _textColorType = type;
    QColor text, shadow;
    if (type == 1) {
        text = Qt::white;
        shadow = greyShadow(kRefreshLightShadowWhite);
    } else if (type == 0) {
        text = UIColorHex::hexChangeFloat(kRefreshTextColor);
        shadow = greyShadow(kRefreshShadowWhite);
    } else {
        // Any other type is remembered but leaves the colours as they are.
        return;
    }
    for (pf::Label* label : {_lastUpdatedLabel, _statusLabel}) {
        label->setTextColor(text);
        label->setShadowColor(shadow);
    }
}

void RefreshTableHeaderView::setArrowTurned(bool turned, bool animated) {
    const double angle = turned ? std::numbers::pi : 0.0;
    if (!animated) {
        _arrowImage->setRotation(angle);
        return;
    }
    // The animation block holds a guarded pointer, since the arrow may be gone by the time the
    // block runs.
    QPointer<RotatingImageView> arrow(_arrowImage);
    pf::View::animate(kRefreshArrowTurnDuration, [arrow, angle] {
        if (arrow) arrow->setRotation(angle);
    });
}

void RefreshTableHeaderView::setState(int state) {
    switch (state) {
        case Pulling:
            _statusLabel->setText(QStringLiteral("释放立即刷新"));
            setArrowTurned(true, true);
            break;
        case Normal:
            // `_state` still holds the previous state here, which is why it is assigned only after
            // the switch. From Pulling the arrow turns back visibly; after Loading it was hidden
            // while still turned, so it is reset at once without animation.
            setArrowTurned(false, _state == Pulling);
            _statusLabel->setText(QStringLiteral("下拉刷新"));
            _activityView->stopAnimating();
            _arrowImage->setHidden(false);
            refreshLastUpdatedDate();
            break;
        case Loading:
            _statusLabel->setText(QStringLiteral("正在加载..."));
            _activityView->startAnimating();
            _arrowImage->setHidden(true);
            break;
        default:
            break;
    }
    _state = state;
}

bool RefreshTableHeaderView::ownerIsLoading() {
    return _delegate && _delegate->refreshTableHeaderDataSourceIsLoading(this);
}

void RefreshTableHeaderView::refreshScrollViewDidScroll(pf::ScrollView* scrollView) {
    // The offset is negative while the list is pulled down past its top.
    const double y = scrollView->contentOffset().y();
    if (_state == Loading) {
        // The gap follows the list while loading: pulled far down it stays at the full loading
        // inset, it shrinks as the user scrolls up, and it is 0 once y reaches 0 or more.
        const double keep = qBound(0.0, -y, kRefreshLoadingInset);
        scrollView->setContentInset(pf::EdgeInsets(keep, 0, 0, 0));
        return;
    }
    // The state follows the finger only; the list springing back after a release does not change
    // it.
    if (!scrollView->isDragging()) return;
    const bool loading = ownerIsLoading();
    // Both comparisons are strict, so at exactly the threshold the state stays as it is and does
    // not flicker.
    if (_state == Pulling && y > -kRefreshThreshold && y < 0 && !loading) {
        setState(Normal);
    } else if (_state == Normal && y < -kRefreshThreshold && !loading) {
        setState(Pulling);
    }
    // Removes an inset left over from loading, and skips the call when there is nothing to remove.
    if (scrollView->contentInset().top != 0) scrollView->setContentInset(pf::EdgeInsets());
}

bool RefreshTableHeaderView::beginRefreshIfPulled(pf::ScrollView* scrollView, bool ownerLoading) {
    const double y = scrollView->contentOffset().y();
    // Returns before anything is touched, so false means that neither the state nor the inset has
    // changed.
    if (y > -kRefreshThreshold || ownerLoading) return false;
    // Loading before the owner is told, so an owner that finishes at once (from a cache) brings the
    // header back to normal instead of leaving it loading.
    setState(Loading);
    QPointer<pf::ScrollView> view(scrollView);
    pf::View::animate(kRefreshOpenDuration, [view] {
        if (view) view->setContentInset(pf::EdgeInsets(kRefreshLoadingInset, 0, 0, 0));
    });
    return true;
}

void RefreshTableHeaderView::refreshScrollViewDidEndDragging(pf::ScrollView* scrollView) {
    // The owner is asked only about a release past the threshold.
    if (scrollView->contentOffset().y() > -kRefreshThreshold) return;
    // The order counts: the header enters Loading, the automatic login is released, and only then
    // is the owner told, so the requests it sends find both already done.
    if (!beginRefreshIfPulled(scrollView, ownerIsLoading())) return;
    // The student asked for fresh data: a paused automatic login may run again.
    GXSessionRelogin::studentAskedForFreshData();
    if (_delegate) _delegate->refreshTableHeaderDidTriggerRefresh(this);
}

// The owner calls this after a failed load as well as a successful one, because scrolling alone
// does not leave Loading. A null list only skips the inset change.
void RefreshTableHeaderView::refreshScrollViewDataSourceDidFinishedLoading(pf::ScrollView* scrollView) {
    QPointer<pf::ScrollView> view(scrollView);
    pf::View::animate(kRefreshCloseDuration, [view] {
        if (view) view->setContentInset(pf::EdgeInsets());
    });
    // Set at once, without waiting for the closing animation, so the header can take a new pull
    // while the gap is still closing.
    setState(Normal);
    if (_needPrompt) pf::SystemSound::shared().playSound(QString::fromUtf8(kRefreshSound), kRefreshSoundType);
}

#include "moc_RefreshTableHeaderView.cpp"
