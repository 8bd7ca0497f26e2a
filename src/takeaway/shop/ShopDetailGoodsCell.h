#pragma once

#include "commerce/Goods.h"
#include "kit/GXCell.h"

#include <QPointF>
#include <QPointer>

#include <memory>

class GXCachedImageView;
namespace pf {
class Button;
class GestureRecognizer;
class Label;
}  // namespace pf

// Hears the add-to-cart taps of goods rows (the shop page and the goods lists).
class ShopDetailGoodsCellDelegate {
public:
    virtual ~ShopDetailGoodsCellDelegate() = default;
    virtual void goodsPurchase(const commerce::Goods& product) = 0;
};

// A goods row of a shop: picture, name, subtitle, the price line, the rating and the add-to-cart
// button. A tap on the button keeps where the finger touched (in the screen's root view) as the
// start of the flight into the cart, then tells the delegate.
class ShopDetailGoodsCell final : public GXCell {
    Q_OBJECT
public:
    explicit ShopDetailGoodsCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const commerce::Goods& productItem() const { return _productItem; }
    void setProductItem(const commerce::Goods& product);
    // Not owned.
    ShopDetailGoodsCellDelegate* delegate() const { return _delegate; }
    void setDelegate(ShopDetailGoodsCellDelegate* delegate) { _delegate = delegate; }
    pf::Button* purchaseButton() const { return _purchaseButton; }
    pf::View* parentView() const { return _parentView; }
    void setParentView(pf::View* view) { _parentView = view; }

    GXCachedImageView* imageView() const { return _imageView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* descLabel() const { return _descLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Label* starView() const { return _starView; }

    void purchaseButtonClick();
    // A tap on the add-to-cart button at a point of the button.
    void tapGesture(const QPointF& pointInButton);

private:
    commerce::Goods _productItem;
    ShopDetailGoodsCellDelegate* _delegate = nullptr;
    QPointer<pf::View> _parentView;
    GXCachedImageView* _imageView;
    pf::Label* _nameLabel;
    pf::Label* _descLabel;
    pf::Label* _priceLabel;
    pf::Label* _starView;
    pf::Button* _purchaseButton;
};
