#pragma once

#include "feeditems/GXDCell.h"
#include "feeditems/GXDynamicFollowMerged.h"

#include <QList>

namespace pf {
class Label;
}
class FollowMergedUserView;

// A merged row: one line of description and a card per element in two columns. The sponsor is
// always shown by name and never mirrored.
class GXDCellFollowMerged : public GXDCell, public DCDelegate {
    Q_OBJECT
public:
    explicit GXDCellFollowMerged(const QString& reuseIdentifier = QStringLiteral("GXDCellFollowMerged"),
                                 QWidget* parent = nullptr);

    static double heightForDynamicFollowMerged(const GXDynamicFollowMerged& item);
    void setDynamicFollowMerged(const std::shared_ptr<GXDynamicFollowMerged>& item);
    pf::Label* labDesc() const { return _labDesc; }
    QList<FollowMergedUserView*> arrViews() const { return _views; }

    void didClickUser(const GXUser& user) override {
        if (delegate()) delegate()->didClickUser(user);
    }
    void layoutSubviews() override;

private:
    std::shared_ptr<GXDynamicFollowMerged> _item;
    pf::Label* _labDesc;
    QList<FollowMergedUserView*> _views;
};
