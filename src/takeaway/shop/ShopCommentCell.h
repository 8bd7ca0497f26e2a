#pragma once

#include "commerce/GoodsComment.h"
#include "kit/GXCell.h"

#include <memory>

class GXCachedImageView;
namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// Hears the goods taps of shop comment rows.
class ShopCommentCellDelegate {
public:
    virtual ~ShopCommentCellDelegate() = default;
    // The goods commented on (the low 32 bits of its id).
    virtual void commentCellDidClickGoods(qint64 goodsId) = 0;
};

// A comment on a shop's goods: the author's avatar, nickname and department, the relative time,
// the comment, the score as stars and a button naming the goods.
class ShopCommentCell final : public GXCell {
    Q_OBJECT
public:
    explicit ShopCommentCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const commerce::GoodsComment& commentItem() const { return _commentItem; }
    void setCommentItem(const commerce::GoodsComment& item);
    int index() const { return _index; }
    // The row's position: the goods button runs yellow, green, red down the list.
    void setIndex(int index);
    // Not owned.
    ShopCommentCellDelegate* delegate() const { return _delegate; }
    void setDelegate(ShopCommentCellDelegate* delegate) { _delegate = delegate; }

    void goodsButtonClick();
    static double heightForCommentCell(const commerce::GoodsComment* item);
    // The background picture of the goods button for a row.
    static QString goodsButtonPicture(int index);

    GXCachedImageView* iconView() const { return _iconView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* tagLabel() const { return _tagLabel; }
    pf::Label* timeLabel() const { return _timeLabel; }
    pf::Label* commentLabel() const { return _commentLabel; }
    pf::Label* starView() const { return _starView; }
    pf::Button* goodsButton() const { return _goodsButton; }
    pf::ImageView* lineView() const { return _lineView; }

    void layoutSubviews() override;

private:
    commerce::GoodsComment _commentItem;
    int _index = 0;
    ShopCommentCellDelegate* _delegate = nullptr;
    GXCachedImageView* _iconView;
    pf::Label* _nameLabel;
    pf::Label* _tagLabel;
    pf::Label* _timeLabel;
    pf::Label* _commentLabel;
    pf::Label* _starView;
    pf::Button* _goodsButton;
    pf::ImageView* _lineView;
};
