#pragma once

#include "circles/CircleCellIcon.h"
#include "kit/GXCell.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// A row of "我的圈子": icon, name, the newest post's title, the counters and a mark for circles
// with something unread.
class GXCircleRootCell final : public GXCell {
    Q_OBJECT
public:
    explicit GXCircleRootCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    const GXCirclePtr& circleModel() const { return _circleModel; }
    void setCircleModel(const GXCirclePtr& circle);

    pf::ImageView* ivIcon() const { return _ivIcon; }
    pf::Label* labName() const { return _labName; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::Label* labInfo() const { return _labInfo; }
    pf::Button* chatButton() const { return _chatButton; }

    void layoutSubviews() override;

private:
    GXCirclePtr _circleModel;
    pf::ImageView* _ivIcon;
    pf::Label* _labName;
    pf::Label* _labDesc;
    pf::Label* _labInfo;
    pf::Button* _chatButton;
    pf::View* _ivLineTop;
    pf::View* _ivLineBottom;
    CircleCellIcon _icon;
};
