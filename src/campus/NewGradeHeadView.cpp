/*
 * Shows three texts side by side as one centred line with a remark of up to three lines beneath.
 * The constructor only styles the labels; their frames come from layoutSubviews, which measures
 * the texts they hold at that time. Texts or fonts changed afterwards therefore need another
 * layout pass before the frames fit them.
 */
#include "campus/NewGradeHeadView.h"

#include "campus/CampusMetrics.h"
#include "campus/GradeScreenLook.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"

#include <algorithm>

namespace M = CampusMetrics;

NewGradeHeadView::NewGradeHeadView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _label1(new pf::Label({}, this)),
      _labName(new pf::Label({}, this)),
      _label2(new pf::Label({}, this)),
      _labTips(new pf::Label({}, this)) {
    setBackgroundColor(GradeScreenLook::themeColor());
    _label1->setFont(pf::Font::systemFont(M::kHeadSideFont));
    _label1->setTextColor(Qt::white);
    _label1->setTextAlignment(pf::TextAlignment::Right);
    _labName->setFont(pf::Font::boldSystemFont(M::kHeadNameFont));
    _labName->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kHeadNameColor)));
    _labName->setTextAlignment(pf::TextAlignment::Center);
    _label2->setFont(pf::Font::systemFont(M::kHeadSideFont));
    _label2->setTextColor(Qt::white);
    _label2->setTextAlignment(pf::TextAlignment::Left);
    _labTips->setFont(pf::Font::systemFont(M::kHeadTipsFont));
    _labTips->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kHeadTipsColor)));
    _labTips->setTextAlignment(pf::TextAlignment::Center);
    _labTips->setNumberOfLines(0);
    for (pf::Label* label : {_label1, _labName, _label2, _labTips})
        label->setBackgroundColor(Qt::transparent);
}

void NewGradeHeadView::layoutSubviews() {
    const double w = bounds().width();
    const double w1 = pf::Font::widthOfText(_label1->text(), _label1->font());
    const double wn = pf::Font::widthOfText(_labName->text(), _labName->font());
    const double w2 = pf::Font::widthOfText(_label2->text(), _label2->font());
    // The left edge that centres the whole group, both gaps included. With widths 40, 60 and 50, a
    // gap of 5 and a view of 320, the group takes 160 and starts at 80; the name then starts at
    // 125 and the last label at 190.
    const double x = (w - (w1 + M::kHeadGap + wn + M::kHeadGap + w2)) / 2;
    const double nameHeight = pf::Font::lineHeight(_labName->font());
    _labName->setFrame(QRectF(x + w1 + M::kHeadGap, M::kHeadNameTop, wn, nameHeight));
    const double nameBottom = M::kHeadNameTop + nameHeight;
    const double sideHeight = pf::Font::lineHeight(_label1->font());
    // Sets the bottom of the side labels 2 above the name's bottom, so that the differently sized
    // fonts line up near the foot of the line and not at their tops.
    const double sideTop = nameBottom - sideHeight - 2;
    _label1->setFrame(QRectF(x, sideTop, w1, sideHeight));
    _label2->setFrame(
        QRectF(x + w1 + M::kHeadGap + wn + M::kHeadGap, sideTop, w2, pf::Font::lineHeight(_label2->font())));
    const double tipsTop = nameBottom + 10;
    // The remark gets the height its text needs at the full width, but no more than three lines.
    // The 10000 in the measurement merely leaves the height open, so that this limit decides.
    const double maxTips = pf::Font::lineHeight(_labTips->font()) * 3;
    const double tipsHeight = std::min(
        maxTips, pf::Font::sizeOfText(_labTips->text(), _labTips->font(), QSizeF(w, 10000)).height());
    _labTips->setFrame(QRectF(0, tipsTop, w, tipsHeight));
}

#include "moc_NewGradeHeadView.cpp"
