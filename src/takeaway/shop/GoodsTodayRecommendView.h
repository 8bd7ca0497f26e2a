/*
 * Declares a page view that holds a copy of one recommendation and the subviews showing it.
 * Callers set the item through setProductItem and switch the pressed look with the two background
 * methods.
 */
#pragma once

#include "commerce/GoodsRecommendation.h"
#include "platform/View.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// One page of today's goods on the home: icon, name, subtitle, the price line, the stars and the
// notice under the page.
class GoodsTodayRecommendView final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 122;

    // The default frame puts a single page at the origin; a pager passes a frame shifted by the
    // page's index.
    explicit GoodsTodayRecommendView(const QRectF& frame = QRectF(0, 0, kWidth, kHeight),
                                     QWidget* parent = nullptr);

    pf::ImageView* bgView() const { return _bgView; }
    pf::ImageView* imageView() const { return _imageView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* descLabel() const { return _descLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Label* starView() const { return _starView; }
    pf::ImageView* noticeBgView() const { return _noticeBgView; }
    pf::Label* noticeLabel() const { return _noticeLabel; }
    const commerce::GoodsRecommendation& productItem() const { return _productItem; }
    // Replaces the stored item and everything shown from it; a reference got from productItem()
    // then reads the new item.
    void setProductItem(const commerce::GoodsRecommendation& item);
    void selectBgView();
    void deselectBgView();

private:
    // The constructor creates all of these, so none is null afterwards. _noticeLabel sits inside
    // _noticeBgView, the others directly in this view.
    pf::ImageView* _bgView = nullptr;
    pf::ImageView* _imageView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _descLabel = nullptr;
    pf::Label* _priceLabel = nullptr;
    pf::Label* _starView = nullptr;
    pf::ImageView* _noticeBgView = nullptr;
    pf::Label* _noticeLabel = nullptr;
    commerce::GoodsRecommendation _productItem;
};
