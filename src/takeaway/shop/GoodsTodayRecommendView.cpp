/*
 * Lays out one page of today's goods at fixed positions and fills it from a single recommendation.
 * The constructor creates all the subviews once; setProductItem then only replaces their contents,
 * so a page can be given another item at any time. The pressed look is a second picture on the
 * background view, switched from outside through selectBgView and deselectBgView.
 */
#include "takeaway/shop/GoodsTodayRecommendView.h"

#include "kit/GXController.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/TakeawayMetrics.h"
#include "takeaway/TakeawayPictures.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/TakeawayText.h"

using namespace TakeawayMetrics;

namespace {
constexpr char kNoticePicture[] = "com_bg_messge.png";
constexpr char kPageNormal[] = "com_bg_list_normal.png";
constexpr char kPagePressed[] = "com_bg_list_pressed.png";
QColor todayColor(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }
// Returns a label without a parent; the caller has to add it to a view.
pf::Label* todayLabel(const QRectF& frame, double size, const char* color) {
    auto* label = new pf::Label(frame);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(todayColor(color));
    return label;
}
}  // namespace

GoodsTodayRecommendView::GoodsTodayRecommendView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent) {
    // Added first so that the page background, added next, lies over it: the background ends at y
    // 98 and the notice begins at 94, so its top 4 points are covered.
    _noticeBgView = new pf::ImageView(QRectF(23, 94, 274, 30));
    _noticeBgView->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kNoticePicture)));
    addSubview(_noticeBgView);
    // Placed in the notice picture's own coordinates, 5 points in from each edge: 274 - 10 = 264
    // wide and 30 - 10 = 20 high.
    _noticeLabel = todayLabel(QRectF(5, 5, 264, 20), 11, kPriceRed);
    _noticeLabel->setTextAlignment(pf::TextAlignment::Center);
    _noticeBgView->addSubview(_noticeLabel);

    _bgView = new pf::ImageView(QRectF(0, 0, 320, 98));
    _bgView->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPageNormal)));
    _bgView->setHighlightedImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPagePressed)));
    addSubview(_bgView);

    // The icon and the labels are added after the background, or it would cover them. The icon
    // ends at x 71, and the name and subtitle start 6 points further on, at 77.
    _imageView = new pf::ImageView(QRectF(12, 12, 59, 59));
    addSubview(_imageView);
    _nameLabel = todayLabel(QRectF(77, 12, 200, 20), 16, kNameColor);
    addSubview(_nameLabel);
    _descLabel = todayLabel(QRectF(77, 32, 190, 15), 11, kGreyText);
    addSubview(_descLabel);
    _priceLabel = todayLabel(QRectF(80, 55, 180, 30), 12, kPriceRed);
    TakeawayText::shrinkToFit(_priceLabel);
    addSubview(_priceLabel);
    // Has the icon's x and width, so the centred stars sit in the middle below it, 6 points under
    // its lower edge at y 71.
    _starView = todayLabel(QRectF(12, 77, 59, 14), 10, kCommentGrey);
    _starView->setTextAlignment(pf::TextAlignment::Center);
    addSubview(_starView);
}

void GoodsTodayRecommendView::setProductItem(const commerce::GoodsRecommendation& item) {
    // Keeps its own copy, which productItem() hands out, so the caller's list may change
    // afterwards.
    _productItem = item;
    const commerce::Goods& goods = item.goods;
    _noticeLabel->setText(item.notice);
    _nameLabel->setText(goods.name);
    _descLabel->setText(goods.title);
    showTakeawayPicture(_imageView,
                        TakeawayService::pictureAddress(TakeawayService::kGoodsIcon, goods.iconId),
                        QString::fromLatin1(kPicGoodsPlaceholder));
    // The line is composed from both prices and the number sold, and its form may depend on the
    // system generation passed last.
    const auto price = TakeawayText::goodsPriceLine(goods.currentPrice, goods.originalPrice,
                                                    goods.soldOrderCount, GXController::isIOS7());
    _priceLabel->setText(price.text);
    // The runs were built for exactly this text, so text and runs have to be replaced together, as
    // with the stars below.
    _priceLabel->setRuns(price.runs);
    const auto stars = TakeawayText::starText(goods.ratingScore);
    _starView->setText(stars.text);
    _starView->setRuns(stars.runs);
}

// The highlight stays until deselectBgView is called; the view has no timer of its own.
void GoodsTodayRecommendView::selectBgView() { _bgView->setHighlighted(true); }

void GoodsTodayRecommendView::deselectBgView() { _bgView->setHighlighted(false); }

#include "moc_GoodsTodayRecommendView.cpp"
