/*
 * Draws the heading band of a grade section: a year over a picture at the left and three fixed
 * column titles on a coloured strip. The constructor creates and styles the parts without frames,
 * and layoutSubviews places them from the metrics and the current width. Only the year's text is
 * left to the owner.
 */
#include "campus/SectionHeadView.h"

#include "campus/CampusMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace M = CampusMetrics;

namespace {
pf::Label* columnTitle(const QString& text, QWidget* parent) {
    auto* label = new pf::Label({}, parent);
    label->setText(text);
    label->setFont(pf::Font::systemFont(12));
    label->setTextColor(Qt::white);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    return label;
}
}  // namespace

SectionHeadView::SectionHeadView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _ivYearBG(nullptr),
      _labYear(nullptr),
      _viewOther(new pf::View({}, this)),
      _labCredit(nullptr),
      _labScore(nullptr),
      _labType(nullptr) {
    const QColor other = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kSectionOtherColor));
    setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kGradeBackground)));
    _viewOther->setBackgroundColor(other);
    _ivYearBG = new pf::ImageView(pf::Image::named(QStringLiteral("com_ttb_year")), this);
    _labYear = new pf::Label({}, this);
    _labYear->setFont(pf::Font::systemFont(10));
    // The year takes the strip's colour, since it stands on the picture and not on the strip as
    // the white titles do.
    _labYear->setTextColor(other);
    _labYear->setTextAlignment(pf::TextAlignment::Center);
    _labYear->setBackgroundColor(Qt::transparent);
    _labScore = columnTitle(QStringLiteral("成绩"), this);
    _labCredit = columnTitle(QStringLiteral("学分"), this);
    _labType = columnTitle(QStringLiteral("课程类别"), this);
}

void SectionHeadView::layoutSubviews() {
    const double w = bounds().width();
    _viewOther->setFrame(QRectF(0, M::kSectionTop, w, M::kSectionRowH));
    _ivYearBG->setFrame(QRectF(0, 4, M::kCourseW, 32));
    _labYear->setFrame(QRectF(0, M::kSectionTop, M::kCourseW, M::kSectionRowH));
    _labScore->setFrame(QRectF(M::kScoreX, M::kSectionTop, M::kScoreW, M::kSectionRowH));
    _labCredit->setFrame(QRectF(M::kCreditX, M::kSectionTop, M::kCreditW, M::kSectionRowH));
    // The one column whose width follows the view: the others are fixed, and this one gets what
    // kTypeInset leaves. A view 20 wider makes it 20 wider too.
    _labType->setFrame(QRectF(M::kTypeX, M::kSectionTop, w - M::kTypeInset, M::kSectionRowH));
}

#include "moc_SectionHeadView.cpp"
