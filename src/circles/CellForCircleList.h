#pragma once

#include "circles/CellForCircle.h"
#include "circles/CircleCellIcon.h"

namespace pf {
class ImageView;
class Label;
class View;
}  // namespace pf

// A circle row with icon, name, description and the three counters (posts, essence, members).
class CellForCircleList : public CellForCircle {
    Q_OBJECT
public:
    explicit CellForCircleList(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    // Fonts and colours; the host calls it once on a new row.
    virtual void configureCellBasicInfo();
    virtual void loadCircleListData(const GXCirclePtr& circle);

    pf::ImageView* imgvIcon() const { return _imgvIcon; }
    pf::Label* lblTitle() const { return _lblTitle; }
    pf::Label* lblDescription() const { return _lblDescription; }
    pf::Label* lblPost() const { return _lblPost; }
    pf::Label* lblEssence() const { return _lblEssence; }
    pf::Label* lblMember() const { return _lblMember; }
    pf::View* seperatorView() const { return _seperatorView; }
    pf::View* seperatorView2() const { return _seperatorView2; }
    const CircleCellIcon& icon() const { return _icon; }

    void layoutSubviews() override;

private:
    pf::ImageView* _imgvIcon;
    pf::Label* _lblTitle;
    pf::Label* _lblDescription;
    pf::Label* _lblPost;
    pf::Label* _lblEssence;
    pf::Label* _lblMember;
    pf::View* _seperatorView;
    pf::View* _seperatorView2;
    CircleCellIcon _icon;
};
