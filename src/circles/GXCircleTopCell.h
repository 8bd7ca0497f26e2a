#pragma once

#include "circlemodels/GXCircleStickModel.h"
#include "kit/GXCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The row of one sticky post above a circle's posts: its title over its content, the essence mark
// when the post is essence, and the sticky mark.
class GXCircleTopCell : public GXCell {
    Q_OBJECT
public:
    explicit GXCircleTopCell(const QString& reuseIdentifier = {});

    void setCircleName(const QString& name) { _circleName = name; }
    QString circleName() const { return _circleName; }
    // A post without title shows its content, or "<circle>置顶帖子", on the first line and leaves
    // the second line empty (a reused row never keeps an earlier row's text there).
    void setStickModel(const GXCircleStickModel& model);
    const GXCircleStickModel& stickModel() const { return _stickModel; }

    pf::Label* titleLabel() const { return _titleLabel; }
    pf::Label* descLabel() const { return _descLabel; }
    pf::ImageView* essenceIcon() const { return _essenceIcon; }
    pf::ImageView* stickIcon() const { return _stickIcon; }

protected:
    void layoutSubviews() override;

private:
    pf::Label* _titleLabel = nullptr;
    pf::Label* _descLabel = nullptr;
    pf::ImageView* _essenceIcon = nullptr;
    pf::ImageView* _stickIcon = nullptr;
    GXCircleStickModel _stickModel;
    QString _circleName;
};
