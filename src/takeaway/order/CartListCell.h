#pragma once

#include "commerce/Cart.h"
#include "commerce/Goods.h"
#include "commerce/OrderLine.h"
#include "platform/TableViewCell.h"
#include "platform/View.h"

#include <memory>
#include <optional>

class GXCachedImageView;
class CartListCell;

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// Told of every change of a goods row.
class CartListCellDelegate {
public:
    virtual ~CartListCellDelegate() = default;
    // The row's quantity after a change (plus, minus or a tick).
    virtual void cartListNumChanged(int num) = 0;
    // The row's tick was turned (before cartListNumChanged()).
    virtual void cartListTickChanged(CartListCell* cell, bool ticked) {}
    // The quantity of the row's cart line was set (before cartListNumChanged()); the holder of the
    // cart keeps it.
    virtual void cartListLineChanged(CartListCell* cell, const commerce::Cart::Line& line) {}
};

// A goods row of the cart and of the purchase screens: picture, name, unit price, goods status,
// subtotal, the tick and the quantity with its plus and minus buttons. It shows a cart line (each
// change goes to the server cart), an order line the same way, or a goods item whose quantity is
// the row's own (nothing is sent). The tick is the screen's: the row shows it and reports turns.
class CartListCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kHeight = 97;
    explicit CartListCell(const QString& reuseIdentifier = QStringLiteral("cartCell"));

    CartListCellDelegate* delegate() const { return _delegate; }
    void setDelegate(CartListCellDelegate* delegate) { _delegate = delegate; }

    // The cart line shown, with the row's quantity.
    const std::optional<commerce::Cart::Line>& cartItem() const { return _cartItem; }
    const std::optional<commerce::OrderLine>& orderItem() const { return _orderItem; }
    void setCartItem(const commerce::Cart::Line& item);
    // Goods bought at once from the goods page; the quantity is the row's own.
    const std::shared_ptr<const commerce::Goods>& goods() const { return _goods; }
    void setGoods(std::shared_ptr<const commerce::Goods> goods);
    void setOrderItem(const commerce::OrderLine& item);

    int num() const { return _num; }
    // The quantity rules: minus off at 1, plus off from the goods' purchase limit.
    void setNum(int n);
    bool isTicked() const { return _ticked; }
    void setTicked(bool ticked);
    // The status text of the goods ("已下架", ...); an unknown status leaves it.
    void reloadProductStatus(int status);

    void addButtonClick();
    void minusButtonClick();
    void selectButtonClick();
    // Tells the delegate, shows the subtotal again and, for a cart or order line, sends the
    // quantity to the server cart (its answer is not read).
    void reloadNumInCart();

    pf::Button* addButton() const { return _addButton; }
    pf::Button* minusButton() const { return _minusButton; }
    pf::Button* selectedButton() const { return _selectedButton; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Label* stateLabel() const { return _stateLabel; }
    pf::Label* sumLabel() const { return _sumLabel; }
    pf::Label* numLabel() const { return _numLabel; }

    // The subtotal text "小计 :¥ 12.00", its amount coloured.
    static void setSubtotal(pf::Label* label, double amount);

private:
    // The goods of the cart or order line; null for neither.
    const commerce::Goods* lineGoods() const;
    void show(const commerce::Goods& goods, double amount);

    CartListCellDelegate* _delegate = nullptr;
    std::optional<commerce::Cart::Line> _cartItem;
    std::shared_ptr<const commerce::Goods> _goods;
    std::optional<commerce::OrderLine> _orderItem;
    int _num = 1;
    bool _ticked = false;
    GXCachedImageView* _imageView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _priceLabel = nullptr;
    pf::Label* _stateLabel = nullptr;
    pf::Label* _sumLabel = nullptr;
    pf::Label* _numLabel = nullptr;
    pf::Button* _addButton = nullptr;
    pf::Button* _minusButton = nullptr;
    pf::Button* _selectedButton = nullptr;
};

// A shop's heading in the cart: its name on a badge, yellow for even and red for odd sections.
class CartListHeaderView final : public pf::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kHeight = 45;
    explicit CartListHeaderView(const QString& reuseIdentifier = QStringLiteral("headerCell"));
    QString title() const { return _title; }
    void setTitle(const QString& title);
    int index() const { return _index; }
    void setIndex(int index);
    pf::Button* titleButton() const { return _titleButton; }

private:
    QString _title;
    int _index = 0;
    pf::Button* _titleButton = nullptr;
};

// The empty cart's row.
class CartEmptyCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kHeight = 262;
    explicit CartEmptyCell(const QString& reuseIdentifier = QStringLiteral("emptyCell"));
    pf::ImageView* pictureView() const { return _picture; }

private:
    pf::ImageView* _picture = nullptr;
};

// The purchase bar: the total and the buy button (its holder binds the tap).
class CartBottomView final : public pf::View {
    Q_OBJECT
public:
    explicit CartBottomView(const QRectF& frame = QRectF(0, 0, 320, 55), QWidget* parent = nullptr);
    // "总价 : ¥12.00", and "( 可获%d积分 )" for points of 0 or more.
    void setTotalPrice(float total, int points);
    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Button* purchaseButton() const { return _purchaseButton; }

private:
    pf::Label* _priceLabel = nullptr;
    pf::Button* _purchaseButton = nullptr;
};
