#pragma once

#include "kit/GXCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The heading of a comment section: an icon and a title ("达人推荐", "最新点评").
class GoodsCommentHeaderCell final : public GXCell {
    Q_OBJECT
public:
    explicit GoodsCommentHeaderCell(const QString& reuseIdentifier = QStringLiteral("goodsCommentHeaderCell"),
                                    QWidget* parent = nullptr);
    pf::ImageView* iconView() const { return _iconView; }
    pf::Label* titleLabel() const { return _titleLabel; }

private:
    pf::ImageView* _iconView = nullptr;
    pf::Label* _titleLabel = nullptr;
};
