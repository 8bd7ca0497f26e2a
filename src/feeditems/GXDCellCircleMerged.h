#pragma once

#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicCircleJoinMerged.h"

#include <QList>

namespace pf {
class Label;
}
class CircleJoinMergedView;

// A merged row: one line of description and a card per element in two columns. The sponsor is
// always shown by name and never mirrored.
class GXDCellCircleMerged : public GXDCell, public DCDelegate {
    Q_OBJECT
public:
    explicit GXDCellCircleMerged(const QString& reuseIdentifier = QStringLiteral("GXDCellCircleMerged"),
                                 QWidget* parent = nullptr);

    static double heightForDynamicCircleMerged(const GXDynamicCircleJoinMerged& item);
    void setDynamicCircleMerged(const std::shared_ptr<GXDynamicCircleJoinMerged>& item);
    pf::Label* labDesc() const { return _labDesc; }
    QList<CircleJoinMergedView*> arrViews() const { return _views; }

    void didClickCircle(const GXCircle& circle) override {
        if (delegate()) delegate()->didClickCircle(circle);
    }
    void layoutSubviews() override;

private:
    std::shared_ptr<GXDynamicCircleJoinMerged> _item;
    pf::Label* _labDesc;
    QList<CircleJoinMergedView*> _views;
};
