#pragma once

#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicZuzOraComment.h"

namespace pf {
class Label;
}
class GXCachedImageView;
class GXEmojiLabel;

// The row of a comment on takeaway goods: the comment, the goods' picture, name, current and
// struck-through original price and a discount badge.
class GXDCellZuzOraComment : public GXDCell {
    Q_OBJECT
public:
    explicit GXDCellZuzOraComment(const QString& reuseIdentifier = QStringLiteral("GXDCellZuzOraComment"),
                                  QWidget* parent = nullptr);

    static double heightForDynamicAT(const GXDynamicZuzOraComment& item);
    void setDynamicZuzOraComment(const std::shared_ptr<GXDynamicZuzOraComment>& item);
    pf::Label* productNameLabel() const { return _productNameLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Label* discountLabel() const { return _discountLabel; }
    GXCachedImageView* ivPoster() const { return _ivPoster; }
    double cellHeight() const { return _cellHeight; }
    void layoutSubviews() override;

private:
    std::shared_ptr<GXDynamicZuzOraComment> _item;
    GXEmojiLabel* _labComment;
    GXCachedImageView* _ivPoster;
    pf::Label* _productNameLabel;
    pf::Label* _priceLabel;
    pf::Label* _discountLabel;
    double _cellHeight = 0;
};
