/*
 * Shows one course as a table row of four centred labels with hairlines around them. The
 * constructor builds the views once, loadScore fills them for each course and resets the colours,
 * and layoutSubviews places them from the current size of the content view. Absent credits and
 * types are turned into display text before they reach a label.
 */
#include "campus/GradeQueryCell.h"

#include "campus/CampusMetrics.h"
#include "grades/GradeCourse.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace M = CampusMetrics;

GradeQueryCell::GradeQueryCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _viewLineTop(new pf::View({}, contentView())),
      _labCourse(label(contentView())),
      _labScore(label(contentView())),
      _labCredit(label(contentView())),
      _labType(label(contentView())),
      _viewLineBottom(new pf::View({}, contentView())),
      _viewLineDash(new pf::ImageView(pf::Image::named(QStringLiteral("com_bg_line")), contentView())) {
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    const QColor line = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kCellLineColor));
    _viewLineTop->setBackgroundColor(line);
    _viewLineBottom->setBackgroundColor(line);
    // A long course name shrinks to fit its fixed column, down to 60 % of the row font: 15 pt may
    // become 9 pt.
    _labCourse->setAdjustsFontSizeToFitWidth(true);
    _labCourse->setMinimumFontSize(M::kCellFont * 0.6);
    _viewLineTop->setHidden(true);
    _viewLineDash->setHidden(true);
}

pf::Label* GradeQueryCell::label(QWidget* parent) {
    auto* label = new pf::Label({}, parent);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setFont(pf::Font::systemFont(M::kCellFont));
    label->setBackgroundColor(Qt::transparent);
    label->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kCellTextColor)));
    return label;
}

// Looks for "null" anywhere in the text, so "(null)" is blanked as well.
QString GradeQueryCell::creditText(const QString& credit) {
    if (credit.isNull() || credit.contains(QLatin1String("null"))) return QString(QLatin1String(""));
    return credit;
}

QString GradeQueryCell::typeText(const QString& type) { return type.isEmpty() ? QStringLiteral("--") : type; }

// Sets all four texts and colours, so a reused row keeps nothing of the course it showed before.
void GradeQueryCell::loadScore(const GradeCourse& score) {
    _labCourse->setText(score.course);
    _labScore->setText(score.result);
    _labCredit->setText(creditText(score.credit));
    _labType->setText(typeText(score.courseType));
    configPassed(true);
}

void GradeQueryCell::configPassed(bool passed) {
    if (!passed) return;
    const QColor colour = UIColorHex::hexChangeFloat(QString::fromLatin1(M::kCellTextColor));
    _labCourse->setTextColor(colour);
    _labScore->setTextColor(colour);
    _labCredit->setTextColor(colour);
    // Copies the credit label's colour, so it has to follow the line that sets it.
    _labType->setTextColor(_labCredit->textColor());
}

void GradeQueryCell::layoutSubviews() {
    // The base class lays out first; the content view's bounds are read only afterwards.
    GXCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    const double h = contentView()->bounds().height();
    _viewLineTop->setFrame(QRectF(0, 0, w, 0.5));
    _labCourse->setFrame(QRectF(M::kCourseX, 0, M::kCourseW, h));
    _labScore->setFrame(QRectF(M::kScoreX, 0, M::kScoreW, h));
    _labCredit->setFrame(QRectF(M::kCreditX, 0, M::kCreditW, h));
    // The only column whose width follows the row; the other three have fixed widths.
    _labType->setFrame(QRectF(M::kTypeX, 0, w - M::kTypeInset, h));
    // Inset by 10 on both sides: in a row 320 wide and 44 high it runs from x 10 to 310 at y 43.5,
    // the same height as the full-width bottom line.
    _viewLineDash->setFrame(QRectF(10, h - 0.5, w - 20, 0.5));
    _viewLineBottom->setFrame(QRectF(0, h - 0.5, w, 0.5));
}

#include "moc_GradeQueryCell.cpp"
