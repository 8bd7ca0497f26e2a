#pragma once

#include "commerce/OrderLine.h"
#include "platform/TableViewCell.h"

#include <memory>
#include <optional>

class OrderDetailGoodsNameCell;

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

class GoodsNameCellDelegate {
public:
    virtual ~GoodsNameCellDelegate() = default;
    // The rating button of a goods row was tapped.
    virtual void goodsNameCellDidClickCommentButton(OrderDetailGoodsNameCell* cell) {}
};

// A goods item of an order: its name, price and quantity, and the rating button of a completed
// order (with a taller touch area behind it).
class OrderDetailGoodsNameCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit OrderDetailGoodsNameCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // The row's height: the goods' subtitle in 16 pt within 294 plus 50; 50 without a subtitle.
    static double heightForGoodsCell(const commerce::OrderLine* item);

    void setOrderItem(const std::optional<commerce::OrderLine>& item);
    const std::optional<commerce::OrderLine>& orderItem() const { return _orderItem; }
    void setDelegate(GoodsNameCellDelegate* delegate) { _delegate = delegate; }
    pf::Button* btnComment() const { return _btnComment; }
    pf::Button* btnCommentBG() const { return _btnCommentBG; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }
    double cellHeight() const { return _cellHeight; }
    void commentButtonClicked();

    void layoutSubviews() override;

private:
    std::optional<commerce::OrderLine> _orderItem;
    GoodsNameCellDelegate* _delegate = nullptr;
    double _cellHeight = 50;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _priceLabel = nullptr;
    pf::ImageView* _lineView = nullptr;
    pf::Button* _btnComment = nullptr;
    pf::Button* _btnCommentBG = nullptr;
};
