#pragma once

#include "circles/CircleCellIcon.h"
#include "kit/GXCell.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// A row of the circle search results and of a category's circles: picture, name, description,
// counters and the operate button (leave, join, pending or none, by the circle's relation).
class CellCircleSearch final : public GXCell {
    Q_OBJECT
public:
    explicit CellCircleSearch(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    const GXCirclePtr& circle() const { return _circle; }
    void setCircle(const GXCirclePtr& circle);
    void refresh();
    void refreshOperateButton();

    pf::Button* btnOperate() const { return _btnOperate; }
    pf::ImageView* ivHead() const { return _ivHead; }
    pf::Label* labName() const { return _labName; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::Label* labPost() const { return _labPost; }
    pf::Label* labEssence() const { return _labEssence; }
    pf::Label* labMember() const { return _labMember; }
    // Whether the button was wired by a screen (a reused row is wired once).
    bool isOperateWired() const { return _wired; }
    void setOperateWired() { _wired = true; }

    void layoutSubviews() override;

private:
    GXCirclePtr _circle;
    pf::ImageView* _ivHead;
    pf::Label* _labName;
    pf::Label* _labDesc;
    pf::Label* _labPost;
    pf::Label* _labEssence;
    pf::Label* _labMember;
    pf::View* _ivLine1;
    pf::View* _ivLine2;
    pf::View* _ivLine3;
    pf::Button* _btnOperate;
    CircleCellIcon _icon;
    bool _wired = false;
};
