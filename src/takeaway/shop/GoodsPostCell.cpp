/*
 * Pages through pictures 320 points wide, laid side by side in a scroll view, with a bar indicator
 * along the bottom edge. setCellHeight() has to come first, since it makes the scroll view and
 * indicator that setImageArray() fills. The page index moves in two ways: setSelectedIndex()
 * scrolls to a page, while the scroll callbacks read the page back after the user's swipe. Taps
 * and the end of a drag go to the delegate.
 */
#include "takeaway/shop/GoodsPostCell.h"

#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/TakeawayPictures.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/shop/ShopPageControl.h"

#include <QPointer>

namespace {
constexpr double kIndicatorHeight = 3;
constexpr int kIndicatorAlignment = 3;
constexpr char kPosterPlaceholder[] = "com_bg_default_benner";
}  // namespace

GoodsPostCell::GoodsPostCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
}

// The scroll view may still exist after this body has run, so its link back to the cell is cut
// here.
GoodsPostCell::~GoodsPostCell() {
    _delegate = nullptr;
    if (_scrollView) _scrollView->setDelegate(nullptr);
}

void GoodsPostCell::setCellHeight(double height) {
    _cellHeight = height;
    // The pager is built once. A later call changes the height used for pictures set afterwards,
    // while the scroll view and indicator keep their frames.
    if (_scrollView) return;
    _scrollView = new pf::ScrollView(QRectF(0, 0, kPageWidth, height));
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setDelegate(this);
    QPointer<GoodsPostCell> self(this);
    auto* tap = new pf::TapGestureRecognizer();
    tap->addAction([self, tap](pf::GestureRecognizer*) {
        // Points of the scroll view are in its content's coordinates.
        if (self) self->tapAt(tap->locationInView(self->_scrollView).x());
    });
    _scrollView->addGestureRecognizer(tap);
    contentView()->addSubview(_scrollView);
    _pageControl = new ShopPageControl(QRectF(0, height - kIndicatorHeight, kPageWidth, kIndicatorHeight));
    _pageControl->setAlignment(kIndicatorAlignment);
    contentView()->addSubview(_pageControl);
}

// A poster and a bare file id differ in the picture kind passed to the service, so the variant
// decides which address is built.
QString GoodsPostCell::addressOf(const Picture& picture) {
    if (const auto* poster = std::get_if<commerce::Poster>(&picture))
        return TakeawayService::pictureAddress(TakeawayService::kPoster, poster->fileId);
    return TakeawayService::pictureAddress(TakeawayService::kGoodsPicture, std::get<qint64>(picture));
}

void GoodsPostCell::setImageArray(const QList<Picture>& pictures) {
    // Without a pager the pictures are dropped, not kept for later.
    if (!_scrollView) return;
    _imageArray = pictures;
    _pageControl->setNumberPage(int(pictures.size()));
    // The old pictures go first, or the new ones would pile up on top of them. Other subviews of
    // the scroll view are left alone.
    for (pf::View* v : _scrollView->subviews())
        if (qobject_cast<pf::ImageView*>(v)) {
            v->removeFromSuperview();
            v->deleteLater();
        }
    _scrollView->setContentSize(QSizeF(pictures.size() * kPageWidth, _cellHeight));
    for (int i = 0; i < pictures.size(); ++i) {
        auto* picture = new pf::ImageView(QRectF(i * kPageWidth, 0, kPageWidth, _cellHeight));
        _scrollView->addSubview(picture);
        showTakeawayPicture(picture, addressOf(pictures[i]), QString::fromLatin1(kPosterPlaceholder));
    }
}

void GoodsPostCell::setSelectedIndex(int index) {
    // The index changes at once, ahead of the animation, and is not checked against the picture
    // count; callers keep it in range.
    _selectedIndex = index;
    if (_pageControl) _pageControl->setCurrent(index);
    if (_scrollView) _scrollView->setContentOffset(QPointF(index * kPageWidth, 0), true);
}

void GoodsPostCell::tapAt(double x) {
    const int index = int(x / kPageWidth);
    // The division truncates toward zero, so x = -10 would also give page 0 and needs its own
    // test. A tap at x = 650 gives page 2. Pictures that are plain file ids report nothing.
    if (x < 0 || index >= _imageArray.size() || !_delegate) return;
    if (const auto* poster = std::get_if<commerce::Poster>(&_imageArray[index]))
        _delegate->didClickOnPost(*poster);
}

void GoodsPostCell::scrollViewDidEndDecelerating(pf::ScrollView* scrollView) {
    // The offset is in points: 640 / 320 is page 2.
    const int page = int(scrollView->contentOffset().x() / kPageWidth);
    _selectedIndex = page;
    _pageControl->setCurrent(page);
}

void GoodsPostCell::scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) {
    // No deceleration callback follows a drag that stops dead, so the page is read here. The
    // delegate hears of the release in both cases.
    if (!willDecelerate) scrollViewDidEndDecelerating(scrollView);
    if (_delegate) _delegate->delayTimer();
}

#include "moc_GoodsPostCell.cpp"
