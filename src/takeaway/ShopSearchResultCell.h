#pragma once

#include "kit/GXCell.h"

#include <memory>

class GXCachedImageView;
class ShopTShop;

namespace pf {
class Label;
}

// A restaurant among the search results: logo, name, feature, stars, the minimum order and the
// delivery time, and "休息中" while the shop takes no orders.
class ShopSearchResultCell final : public GXCell {
    Q_OBJECT
public:
    explicit ShopSearchResultCell(const QString& reuseIdentifier = QStringLiteral("categoryCell"),
                                  QWidget* parent = nullptr);

    const std::shared_ptr<ShopTShop>& shopEntity() const { return _shop; }
    void setShopEntity(std::shared_ptr<ShopTShop> shop);
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* deliveryLabel() const { return _deliveryLabel; }
    pf::Label* closedLabel() const { return _closedLabel; }

private:
    std::shared_ptr<ShopTShop> _shop;
    GXCachedImageView* _logoView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _featureLabel = nullptr;
    pf::Label* _starLabel = nullptr;
    pf::Label* _deliveryLabel = nullptr;
    pf::Label* _closedLabel = nullptr;
};
