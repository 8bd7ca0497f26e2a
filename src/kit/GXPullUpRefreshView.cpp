/*
 * Shows a pull past the end of a list as one of three states and starts a load when the drag is
 * released far enough. The owner of the scroll view passes in its scroll and end-of-drag events;
 * scrolling switches between Normal and Pulling, and a release enters Loading, opens a bottom
 * inset and tells the delegate. The footer stays in Loading until
 * gxRefreshScrollViewDataSourceDidFinishedLoading() closes the inset and returns it to Normal.
 */
#include "kit/GXPullUpRefreshView.h"

#include "kit/RotatingImageView.h"
#include "kit/ScreenMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

#include <QPointer>
#include <numbers>

using namespace ScreenMetrics;

GXPullUpRefreshView::GXPullUpRefreshView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::transparent);

    auto* label = new pf::Label(QRectF(0, 0, frame.width(), 60));
    label->setFont(pf::Font::boldSystemFont(kRefreshStatusFontSize));
    label->setTextColor(UIColorHex::hexChangeFloat(kRefreshTextColor));
    label->setShadowColor(
        QColor::fromRgbF(kRefreshShadowWhite, kRefreshShadowWhite, kRefreshShadowWhite, 1.0));
    label->setShadowOffset(QPointF(0, 1));
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(pf::TextAlignment::Center);
    setStatusLabel(label);

    _arrowImage = new RotatingImageView(QRectF(35, 10, 16, 40));
    _arrowImage->setContentMode(pf::ContentMode::AspectFit);
    _arrowImage->setImage(pf::Image::named(QStringLiteral("blueArrow.png")));
    addSubview(_arrowImage);

    _activityView = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray);
    _activityView->setFrame(QRectF(25, 20, 20, 20));
    addSubview(_activityView);

    // Comes last because Normal uses the arrow and the spinner without a null check.
    setState(Normal);
}

GXPullUpRefreshView::~GXPullUpRefreshView() { _delegate = nullptr; }

void GXPullUpRefreshView::setStatusLabel(pf::Label* label) {
    if (label == _statusLabel) return;
    // The old label is only taken out of the view, not deleted here. With null the footer goes on
    // without a text.
    if (_statusLabel) _statusLabel->removeFromSuperview();
    _statusLabel = label;
    if (_statusLabel) addSubview(_statusLabel);
}

void GXPullUpRefreshView::layoutSubviews() {
    if (!_statusLabel) return;
    QRectF f = _statusLabel->frame();
    // Only the label's width follows the footer; the arrow and the spinner keep their fixed places
    // at the left.
    f.setWidth(bounds().width());
    _statusLabel->setFrame(f);
}

void GXPullUpRefreshView::setState(int state) {
    auto turnArrow = [this](double angle) {
        // Guarded, since the animation block may run when the arrow is already gone.
        QPointer<RotatingImageView> arrow(_arrowImage);
        pf::View::animate(kRefreshArrowTurnDuration, [arrow, angle] {
            if (arrow) arrow->setRotation(angle);
        });
    };
    switch (state) {
        case Pulling:
            if (_statusLabel) _statusLabel->setText(QStringLiteral("释放加载更多"));
            turnArrow(0.0);
            break;
        case Normal:
            if (_statusLabel) _statusLabel->setText(QStringLiteral("上拉加载更多"));
            // Half a turn from the Pulling angle of 0, so the arrow flips whenever the pull
            // crosses the threshold.
            turnArrow(std::numbers::pi);
            _activityView->stopAnimating();
            _arrowImage->setHidden(false);
            break;
        case Loading:
            if (_statusLabel) _statusLabel->setText(QStringLiteral("正在加载..."));
            _activityView->startAnimating();
            _arrowImage->setHidden(true);
            break;
        default:
            break;
    }
    _state = state;
}

bool GXPullUpRefreshView::ownerIsLoading() {
    return _delegate && _delegate->gxRefreshTableHeaderDataSourceIsLoading(this);
}

double GXPullUpRefreshView::bottomThreshold(pf::ScrollView* scrollView) {
    // Content of 1000 in a frame of 400 rests at offset 600 at its end, so the result is 600 plus
    // kRefreshThreshold. Content shorter than the frame makes the first part negative, which is
    // why callers also test y > 0 or the heights.
    return scrollView->contentSize().height() - scrollView->frame().height() + kRefreshThreshold;
}

void GXPullUpRefreshView::gxRefreshScrollViewDidScroll(pf::ScrollView* scrollView) {
    if (_state == Loading) {
        // Set again on every scroll event while loading, so the room for the footer stays open; no
        // state changes from here until the load is finished.
        scrollView->setContentInset(pf::EdgeInsets(0, 0, kRefreshLoadingInset, 0));
        return;
    }
    if (!scrollView->isDragging()) return;
    const double y = scrollView->contentOffset().y();
    const double b = bottomThreshold(scrollView);
    const bool loading = ownerIsLoading();
    // Both comparisons are strict: at exactly the threshold the state stays as it is, though a
    // release there does load.
    if (_state == Pulling && y > 0 && y < b && !loading) {
        setState(Normal);
    } else if (_state == Normal && y > 0 && y > b && !loading) {
        setState(Pulling);
    }
}

void GXPullUpRefreshView::gxRefreshScrollViewDidEndDragging(pf::ScrollView* scrollView) {
    const double y = scrollView->contentOffset().y();
    const bool taller = scrollView->contentSize().height() > scrollView->frame().height();
    // Judged by the offset at release and not by _state, so a load can start without Pulling
    // having been shown.
    if (!taller || y < bottomThreshold(scrollView) || ownerIsLoading()) return;
    // Loading is entered before the owner is told, so an owner that finishes at once brings the
    // footer back to normal.
    setState(Loading);
    QPointer<pf::ScrollView> view(scrollView);
    pf::View::animate(kRefreshOpenDuration, [view] {
        if (view) view->setContentInset(pf::EdgeInsets(0, 0, kRefreshLoadingInset, 0));
    });
    if (_delegate) _delegate->gxRefreshTableHeaderDidTriggerRefresh(this);
}

void GXPullUpRefreshView::gxRefreshScrollViewDataSourceDidFinishedLoading(pf::ScrollView* scrollView) {
    QPointer<pf::ScrollView> view(scrollView);
    pf::View::animate(kRefreshCloseDuration, [view] {
        if (view) view->setContentInset(pf::EdgeInsets());
    });
    // The state changes at once, while the inset closes in its own animation.
    setState(Normal);
}

#include "moc_GXPullUpRefreshView.cpp"
