#pragma once

#include "platform/Image.h"
#include "platform/TableViewCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// A row of the takeaway's category drawer: a picture and the category's name on the dark drawer,
// white and on the tag picture while selected.
class GoodsRecommendSideCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 50;

    explicit GoodsRecommendSideCell(const QString& reuseIdentifier = {});

    pf::ImageView* picture() const { return _picture; }
    pf::Label* nameLabel() const { return _name; }
    void setRow(const QString& name, const pf::Image& normal, const pf::Image& highlighted);
    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;

private:
    void applyLook();

    pf::ImageView* _picture = nullptr;
    pf::Label* _name = nullptr;
};
