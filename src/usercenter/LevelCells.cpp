#include "usercenter/LevelCells.h"

#include "feeditems/GXImgView.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLevelRowInset = 10;  // the group background's side margin
constexpr double kLevelBarHeight = 26;
constexpr double kGradeMedal[] = {20, 0, 69, 106};
constexpr double kGradeLevel[] = {33, 60, 42, 21};
constexpr double kGradeAll[] = {95, 53, 194, 18};
constexpr double kGradePoints[] = {97, 78, 95, 20};
constexpr double kGradeNext[] = {192, 78, 95, 20};
constexpr double kLevelText[] = {20, 0, 270};
constexpr double kLevelArrow[] = {293, 7, 10};
constexpr double kMedalIcon = 46;
constexpr double kMedalStep = 60;  // icons at x 14, 74, 134, 194, 254
constexpr double kMedalFirstX = 14;
constexpr double kMedalLine = 56;
constexpr int kMedalsPerLine = 5;

void levelBackgrounds(GXCell* cell) {
    cell->setBackgroundColor(Qt::transparent);
    cell->contentView()->setBackgroundColor(Qt::transparent);
    cell->setBackgroundView(GXCell::cellBGForType(GXCell::Single, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForType(GXCell::Single, true));
}

void layOutLevelBackgrounds(GXCell* cell) {
    const QRectF b = cell->bounds();
    const QRectF frame(kLevelRowInset, 0, b.width() - 2 * kLevelRowInset, b.height());
    if (cell->backgroundView()) cell->backgroundView()->setFrame(frame);
    if (cell->selectedBackgroundView()) cell->selectedBackgroundView()->setFrame(frame);
}

pf::Label* levelLabel(const QString& text, double size, pf::TextAlignment alignment, const QColor& color) {
    auto* label = new pf::Label();
    label->setText(text);
    label->setFont(pf::Font::systemFont(size));
    label->setTextAlignment(alignment);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

QRectF levelRect(const double (&r)[4]) { return QRectF(r[0], r[1], r[2], r[3]); }

}  // namespace

GradeCell::GradeCell(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    _ivBar = new pf::ImageView();
    _ivBar->setImage(
        pf::Image::named(QStringLiteral("user_grade_topbar")).resizable(pf::EdgeInsets{13, 13, 13, 13}));
    contentView()->addSubview(_ivBar);
    _labTitle = levelLabel(QStringLiteral("我的积分"), 14, pf::TextAlignment::Center, Qt::white);
    contentView()->addSubview(_labTitle);
    _ivMedal = new pf::ImageView();
    _ivMedal->setImage(pf::Image::named(QStringLiteral("user_ic_badge")));
    contentView()->addSubview(_ivMedal);
    _labLevel = levelLabel(QString(), 14, pf::TextAlignment::Center, Qt::white);
    contentView()->addSubview(_labLevel);
    const pf::EdgeInsets barCaps{7, 9, 7, 9};
    _ivAll = new pf::ImageView();
    _ivAll->setImage(pf::Image::named(QStringLiteral("public_progressbar_bg")).resizable(barCaps));
    contentView()->addSubview(_ivAll);
    _ivRatio = new pf::ImageView();
    _ivRatio->setImage(pf::Image::named(QStringLiteral("public_progressbar")).resizable(barCaps));
    contentView()->addSubview(_ivRatio);
    _labGrade = levelLabel(QString(), 10, pf::TextAlignment::Right, QColor(3, 163, 210));
    contentView()->addSubview(_labGrade);
    _labAll = levelLabel(QString(), 10, pf::TextAlignment::Left, QColor(159, 165, 170));
    contentView()->addSubview(_labAll);
    levelBackgrounds(this);
}

std::optional<double> GradeCell::ratioFor(const QVariant& score, const QVariant& limit) {
    static const QRegularExpression number(QStringLiteral("^[0-9]+[.]?[0-9]*$"));
    const QString s = score.isValid() && !score.isNull() ? score.toString() : QString();
    const QString l = limit.isValid() && !limit.isNull() ? limit.toString() : QString();
    if (!number.match(s).hasMatch() || !number.match(l).hasMatch()) return std::nullopt;
    const double total = l.toDouble();
    if (total == 0) return std::nullopt;
    return std::min(s.toDouble() / total, 1.0);
}

void GradeCell::setRatio(double ratio) {
    _ratio = ratio;
    setNeedsLayout();
}

void GradeCell::layoutSubviews() {
    GXCell::layoutSubviews();
    layOutLevelBackgrounds(this);
    if (!_labAll) return;  // still being set up
    const double w = bounds().width();
    _ivBar->setFrame(QRectF(11, 0, w - 22, kLevelBarHeight));
    _labTitle->setFrame(_ivBar->frame());
    _ivMedal->setFrame(levelRect(kGradeMedal));
    _labLevel->setFrame(levelRect(kGradeLevel));
    _ivAll->setFrame(levelRect(kGradeAll));
    const QRectF fill = _ivAll->frame().adjusted(2, 1, -2, -1);
    _ivRatio->setFrame(QRectF(fill.left(), fill.top(), fill.width() * _ratio, fill.height()));
    _labGrade->setFrame(levelRect(kGradePoints));
    _labAll->setFrame(levelRect(kGradeNext));
}

LevelCell::LevelCell(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    const QColor text = QColor::fromRgbF(0.33f, 0.357f, 0.368f);
    textLabel()->setFont(pf::Font::systemFont(16));
    textLabel()->setBackgroundColor(Qt::transparent);
    textLabel()->setTextColor(text);
    textLabel()->setHighlightedTextColor(text);
    _ivArrow = new pf::ImageView();
    _ivArrow->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
    contentView()->addSubview(_ivArrow);
    levelBackgrounds(this);
}

void LevelCell::layoutSubviews() {
    GXCell::layoutSubviews();
    layOutLevelBackgrounds(this);
    if (!_ivArrow) return;  // still being set up
    const double h = bounds().height();
    textLabel()->setFrame(QRectF(kLevelText[0], kLevelText[1], kLevelText[2], h));
    _ivArrow->setFrame(QRectF(kLevelArrow[0], h / 2 - 5, kLevelArrow[1], kLevelArrow[2]));
}

CellMyMedal::CellMyMedal(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    _ivBar = new pf::ImageView();
    _ivBar->setImage(pf::Image::named(QStringLiteral("user_grade_topbar")));
    contentView()->addSubview(_ivBar);
    _labTitle = levelLabel(QStringLiteral("我的勋章"), 14, pf::TextAlignment::Center, Qt::white);
    contentView()->addSubview(_labTitle);
    levelBackgrounds(this);
}

double CellMyMedal::heightForMedas(const QList<QVariant>& medals) {
    if (medals.isEmpty()) return 0;
    const int lines = int((medals.size() + kMedalsPerLine - 1) / kMedalsPerLine);
    return lines * kMedalLine + kLevelBarHeight + 10;
}

void CellMyMedal::setArrMedals(const QList<QVariant>& medals) {
    _arrMedals = medals;
    refresh();
    setNeedsLayout();
}

void CellMyMedal::refresh() {
    for (GXImgView* view : _arrViews) {
        view->removeFromSuperview();
        view->deleteLater();
    }
    _arrViews.clear();
    for (const QVariant& entry : _arrMedals) {
        auto* icon = new GXImgView();
        icon->setNeedDefaultImage(false);
        icon->setUrl(QUrl(entry.toString()));
        contentView()->addSubview(icon);
        _arrViews.append(icon);
    }
}

void CellMyMedal::layoutSubviews() {
    GXCell::layoutSubviews();
    layOutLevelBackgrounds(this);
    if (!_labTitle) return;  // still being set up
    _ivBar->setFrame(QRectF(kLevelRowInset, 0, bounds().width() - 2 * kLevelRowInset, kLevelBarHeight));
    _labTitle->setFrame(_ivBar->frame());
    const double top = _ivBar->frame().bottom() + 10;
    for (int i = 0; i < _arrViews.size(); ++i)
        _arrViews[i]->setFrame(QRectF(kMedalFirstX + (i % kMedalsPerLine) * kMedalStep,
                                      top + (i / kMedalsPerLine) * kMedalLine, kMedalIcon, kMedalIcon));
}

#include "moc_LevelCells.cpp"
