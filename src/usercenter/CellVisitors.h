#pragma once

#include "feeditems/GXImgView.h"
#include "kit/GXCell.h"
#include "session/GXUserCenterVisitorModel.h"

#include <QList>

#include <memory>

namespace pf {
class ImageView;
class Label;
class ScrollView;
}  // namespace pf

// The recent visitors row: a caption the owner sets, a rule, and a scrolling strip of avatars
// between two arrows, or "还没有人留下足迹" when nobody came.
class CellVisitors final : public GXCell {
    Q_OBJECT
public:
    using Visitors = QList<std::shared_ptr<GXUserCenterVisitorModel>>;

    explicit CellVisitors(const QString& reuseIdentifier = {});
    ~CellVisitors() override;

    const Visitors& arrVisitors() const { return _arrVisitors; }
    void setArrVisitors(const Visitors& visitors);
    const QList<GXImgView*>& arrViews() const { return _arrViews; }
    pf::Label* labNumber() const { return _labNumber; }
    pf::ImageView* ivLine() const { return _ivLine; }
    pf::ImageView* ivArrowLeft() const { return _ivArrowLeft; }
    pf::ImageView* ivArrowRight() const { return _ivArrowRight; }
    pf::Label* labNoVisitor() const { return _labNoVisitor; }
    pf::ScrollView* scroll() const { return _scroll; }
    // Not owned; handed to every avatar view, also to those already built.
    GXImgViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXImgViewDelegate* delegate);

    void refresh();
    void layoutSubviews() override;

private:
    Visitors _arrVisitors;
    QList<GXImgView*> _arrViews;
    pf::Label* _labNumber;
    pf::ImageView* _ivLine;
    pf::ImageView* _ivArrowLeft;
    pf::ImageView* _ivArrowRight;
    pf::Label* _labNoVisitor;
    pf::ScrollView* _scroll;
    GXImgViewDelegate* _delegate = nullptr;
};
