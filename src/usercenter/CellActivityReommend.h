#pragma once

#include "kit/GXCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The card a user who joined no activity sees instead of the list: a title, and a grid of the
// recommended activities' posters under its heading.
class CellActivityReommend final : public GXCell {
    Q_OBJECT
public:
    explicit CellActivityReommend(const QString& reuseIdentifier = QStringLiteral("recommendcell"));

    pf::ImageView* ivbg() const { return _ivbg; }
    pf::Label* labRecmTitle() const { return _labRecmTitle; }
    pf::ImageView* ivLinetop() const { return _ivLinetop; }
    pf::Label* labRecmSubTitle() const { return _labRecmSubTitle; }
    pf::ImageView* ivLinebottom() const { return _ivLinebottom; }
    pf::View* vRecmContent() const { return _vRecmContent; }

    void layoutSubviews() override;

private:
    pf::ImageView* _ivbg = nullptr;
    pf::Label* _labRecmTitle = nullptr;
    pf::ImageView* _ivLinetop = nullptr;
    pf::Label* _labRecmSubTitle = nullptr;
    pf::ImageView* _ivLinebottom = nullptr;
    pf::View* _vRecmContent = nullptr;
};
