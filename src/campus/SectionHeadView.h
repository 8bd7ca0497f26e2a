#pragma once

#include "platform/View.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The head of one school year in the grade lists: the year and the column titles.
class SectionHeadView final : public pf::View {
    Q_OBJECT
public:
    explicit SectionHeadView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::Label* labYear() const { return _labYear; }
    void layoutSubviews() override;

private:
    pf::ImageView* _ivYearBG;
    pf::Label* _labYear;
    pf::View* _viewOther;
    pf::Label* _labCredit;
    pf::Label* _labScore;
    pf::Label* _labType;
};
