#pragma once

#include "kit/GXCell.h"

namespace pf {
class ImageView;
}

// A shop line of the goods page: the shop's name (0), address (1) or telephone (2, in red and
// underlined), with its icon and bottom line.
class GoodsInfoCell final : public GXCell {
    Q_OBJECT
public:
    explicit GoodsInfoCell(const QString& reuseIdentifier = QStringLiteral("goodsShopCell"),
                           QWidget* parent = nullptr);

    int cellType() const { return _cellType; }
    void setCellType(int type);
    pf::ImageView* lineView() const { return _lineView; }

    void layoutSubviews() override;

private:
    int _cellType = -1;
    pf::ImageView* _lineView = nullptr;
};
