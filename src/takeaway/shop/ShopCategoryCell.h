#pragma once

#include "commerce/Shop.h"
#include "platform/TableViewCell.h"

#include <memory>

namespace pf {
class ImageView;
class Label;
class View;
}  // namespace pf

// A shop row (95 high): icon, name, feature, stars with the comment count, open or closed, minimum
// order and delivery time. The shop lists and the restaurant search show it; the search variant
// draws its line across the whole width.
class ShopCategoryCell : public pf::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 95;

    explicit ShopCategoryCell(const QString& reuseIdentifier = {});

    pf::ImageView* shopImageView() const { return _imageView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* descLabel() const { return _descLabel; }
    pf::Label* stateLabel() const { return _stateLabel; }
    pf::Label* commentLabel() const { return _commentLabel; }
    pf::Label* infoLabel() const { return _infoLabel; }
    pf::View* lineView() const { return _lineView; }
    bool isSearchCell() const { return _isSearchCell; }
    void setIsSearchCell(bool search);
    // A shop of a shop list, of the search or of the home's hot shops.
    const std::shared_ptr<const commerce::Shop>& shop() const { return _shop; }
    void setShop(std::shared_ptr<const commerce::Shop> shop);

protected:
    // The row's line and delivery line frames differ between the lists that show it.
    void placeLine(double x, double width);
    void setInfoWidth(double width);

private:
    pf::ImageView* _imageView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _descLabel = nullptr;
    pf::Label* _stateLabel = nullptr;
    pf::Label* _commentLabel = nullptr;
    pf::Label* _infoLabel = nullptr;
    pf::View* _lineView = nullptr;
    bool _isSearchCell = false;

    std::shared_ptr<const commerce::Shop> _shop;
};
