#pragma once

#include "commerce/Shop.h"
#include "kit/GXCell.h"

#include <memory>

class GXCachedImageView;
namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The header row of a shop page: the banner, the logo, the open or closed tag, the rating with the
// number of comments and the order terms.
class ShopDetailNameCell final : public GXCell {
    Q_OBJECT
public:
    explicit ShopDetailNameCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const commerce::Shop& shopModel() const { return _shopModel; }
    void setShopModel(const commerce::Shop& shop);

    GXCachedImageView* bgView() const { return _bgView; }
    GXCachedImageView* iconView() const { return _iconView; }
    pf::Button* stateButton() const { return _stateButton; }
    pf::Label* commentLabel() const { return _commentLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }

private:
    commerce::Shop _shopModel;
    GXCachedImageView* _bgView;
    GXCachedImageView* _iconView;
    pf::Button* _stateButton;
    pf::Label* _commentLabel;
    pf::Label* _priceLabel;
};
