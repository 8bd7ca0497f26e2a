/*
 * Declares a row that stands on both sides of the delegate interface: it reports to the delegate
 * held by its base, and is itself the delegate of the card inside it.
 */
#pragma once

#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicCircle.h"

namespace pf {
class Label;
}
class CircleJoinMergedView;

// The row of a circle item: a one-line description and the circle's card, or the blocked notice.
class GXDCellCircle : public GXDCell, public DCDelegate {
    Q_OBJECT
public:
    explicit GXDCellCircle(const QString& reuseIdentifier = QStringLiteral("GXDCellCircle"),
                           QWidget* parent = nullptr);

    // Static, so a row's height can be had from the item before a cell exists.
    static double heightForDynamicCircle(const GXDynamicCircle& item);
    void setDynamicCircle(const std::shared_ptr<GXDynamicCircle>& item);
    pf::Label* labDesc() const { return _labDesc; }
    pf::Label* labShield() const { return _labShield; }
    CircleJoinMergedView* mergedView() const { return _mergedView; }

    void didClickCircle(const GXCircle& circle) override;
    void layoutSubviews() override;

private:
    // Shared ownership keeps the item alive while the row holds it.
    std::shared_ptr<GXDynamicCircle> _item;
    pf::Label* _labDesc;
    CircleJoinMergedView* _mergedView;
    pf::Label* _labShield;
};
