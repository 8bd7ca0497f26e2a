#pragma once

#include "circles/CellForCircleList.h"

// A circle row of the circles a user manages, with a badge of pending join applications.
class CellForCircleListMine : public CellForCircleList {
    Q_OBJECT
public:
    explicit CellForCircleListMine(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    void configureCellBasicInfo() override;
    void loadCircleListData(const GXCirclePtr& circle) override;

    pf::View* viewBadge() const { return _viewBadge; }
    pf::ImageView* imgvBadge() const { return _imgvBadge; }
    pf::Label* lblBadge() const { return _lblBadge; }

    // The badge text of a pending count; empty: hidden.
    static QString badgeText(int numberOfApply);

private:
    pf::View* _viewBadge;
    pf::ImageView* _imgvBadge;
    pf::Label* _lblBadge;
};
