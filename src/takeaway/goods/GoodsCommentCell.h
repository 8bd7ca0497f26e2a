#pragma once

#include "commerce/GoodsComment.h"
#include "kit/GXCell.h"

#include <memory>

class GXCachedImageView;

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// One comment on a goods item: the author's avatar, nickname, certificate badge and department,
// the relative time, the score's stars and the comment; a bottom line unless it ends its section.
class GoodsCommentCell final : public GXCell {
    Q_OBJECT
public:
    explicit GoodsCommentCell(const QString& reuseIdentifier = QStringLiteral("goodsCommentCell"),
                              QWidget* parent = nullptr);

    static double heightForCommentCell(const commerce::GoodsComment& comment);

    const commerce::GoodsComment& assessingItem() const { return _assessingItem; }
    void setAssessingItem(const commerce::GoodsComment& comment);
    bool showLine() const { return _showLine; }
    void setShowLine(bool show);

    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* certLabel() const { return _certLabel; }
    pf::Label* timeLabel() const { return _timeLabel; }
    pf::Label* tagLabel() const { return _tagLabel; }
    pf::Label* starLabel() const { return _starLabel; }
    pf::Label* commentLabel() const { return _commentLabel; }
    pf::ImageView* lineView() const { return _lineView; }

    void layoutSubviews() override;

private:
    bool hasDepartment() const;

    commerce::GoodsComment _assessingItem;
    bool _showLine = true;
    pf::ImageView* _frameView = nullptr;
    GXCachedImageView* _iconView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _certLabel = nullptr;
    pf::Label* _timeLabel = nullptr;
    pf::Label* _tagLabel = nullptr;
    pf::Label* _starLabel = nullptr;
    pf::Label* _commentLabel = nullptr;
    pf::ImageView* _lineView = nullptr;
};
