/*
 * A popup that covers the key window with a dimmed layer and offers a list of years in a centred
 * box. The years are computed once, in the constructor, and the table reads them by row through
 * the data source methods. Choosing a row tells the delegate and then hides the popup; a touch
 * outside the list hides it too when that is allowed. Both ways end in hide(), which runs once and
 * deletes the popup after the fade.
 */
#include "kit/GXYearPickView.h"

#include "kit/CellYear.h"
#include "kit/GXAlertBackgroundView.h"
#include "kit/ViewFading.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Window.h"

#include <QDateTime>
#include <QMouseEvent>

namespace {
constexpr double kYearBoxWidth = 250;
constexpr double kYearBoxHeight = 180;
constexpr double kYearBoxRadius = 3;
constexpr double kYearTitleHeight = 39;
constexpr double kYearListBottomGap = 5;
constexpr double kYearRowHeight = 35;
constexpr double kYearTitleFont = 16;
constexpr double kYearDim = 0.2;
constexpr double kYearDimAlpha = 0.5;
// The appearance runs for the platform's default animation time; the fade out is slower.
constexpr double kYearFadeInFrom = 0.1;
constexpr double kYearFadeInSeconds = 0.2;
constexpr double kYearFadeOutSeconds = 0.4;
}  // namespace

GXYearPickView::GXYearPickView() : pf::View(QRectF()) {
    setBackgroundColor(QColor::fromRgbF(kYearDim, kYearDim, kYearDim, kYearDimAlpha));
    _arrYears = admissionYears();
    _vContainer = new pf::View(QRectF(0, 0, kYearBoxWidth, kYearBoxHeight), this);
    _vContainer->setBackgroundColor(Qt::white);
    _vContainer->setCornerRadius(kYearBoxRadius);
    _vContainer->setClipsToBounds(true);
    _bgview = new GXAlertBackgroundView(QRectF(0, 0, kYearBoxWidth, kYearBoxHeight), _vContainer);
    _labTitle = new pf::Label(QRectF(0, 0, kYearBoxWidth, kYearTitleHeight), _vContainer);
    _labTitle->setText(QStringLiteral("入学年份选择"));
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setFont(pf::Font::systemFont(kYearTitleFont));
    _labTitle->setTextColor(Qt::black);
    _labTitle->setBackgroundColor(Qt::transparent);
    // The list gets 180 - 39 - 5 = 136 of the box's height, a little under four rows of 35; the
    // rest is reached by scrolling.
    _table = new pf::TableView(
        QRectF(0, kYearTitleHeight, kYearBoxWidth, kYearBoxHeight - kYearTitleHeight - kYearListBottomGap),
        pf::TableView::Style::Plain, _vContainer);
    _table->setBackgroundColor(Qt::transparent);
    _table->setBounces(true);
    _table->setDataSource(this);
    _table->setDelegate(this);
}

GXYearPickView::~GXYearPickView() {
    // The table is a child widget, destroyed only after this destructor's body, so it must let go
    // of the popup first.
    _table->setDataSource(nullptr);
    _table->setDelegate(nullptr);
}

QStringList GXYearPickView::admissionYears() {
    const int current =
        QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime()).toLocalTime().date().year();
    QStringList years;
    // Newest first and both ends included: in 2024 this gives 55 texts, "2024" to "1970". A clock
    // set before 1970 gives an empty list.
    for (int year = current; year >= kFirstYear; --year) years << QString::number(year);
    return years;
}

void GXYearPickView::show() {
    pf::Window* window = pf::Application::shared() ? pf::Application::shared()->keyWindow() : nullptr;
    // Without a key window the popup is neither shown nor deleted, and stays with the caller.
    if (!window) return;
    window->addSubview(this);
}

void GXYearPickView::hide() {
    if (_hiding) return;
    _hiding = true;
    ViewFading::fadeOutAndDelete(this, kYearFadeOutSeconds);
}

void GXYearPickView::didMoveToSuperview() {
    if (!superview()) return;
    setFrame(superview()->bounds());
    layoutSubviews();
    ViewFading::fadeIn(this, kYearFadeInFrom, kYearFadeInSeconds);
}

void GXYearPickView::layoutSubviews() {
    pf::View::layoutSubviews();
    // Follows a superview that changed size; this comes before bounds() is read, so that the box
    // is centred in the new area.
    if (superview() && frame() != superview()->bounds()) setFrame(superview()->bounds());
    const QRectF b = bounds();
    _vContainer->setFrame(QRectF((b.width() - kYearBoxWidth) / 2, (b.height() - kYearBoxHeight) / 2,
                                 kYearBoxWidth, kYearBoxHeight));
}

void GXYearPickView::touchAt(const QPointF& point) {
    // The table's frame is relative to the box, so it is shifted by the box's origin to compare
    // with the point. With the box at (60, 240) the list starts at y = 240 + 39 = 279. The title
    // strip lies outside the list, so a touch there counts as outside.
    const QRectF list = _table->frame().translated(_vContainer->frame().topLeft());
    if (list.contains(point)) return;
    if (_touchToDismiss) hide();
}

void GXYearPickView::mouseReleaseEvent(QMouseEvent* event) {
    touchAt(event->position());
    pf::View::mouseReleaseEvent(event);
}

pf::TableViewCell* GXYearPickView::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(CellYear::kReuseIdentifier);
    auto* cell = qobject_cast<CellYear*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = CellYear::cellWithReuseIdentifier(identifier);
    // value() yields an empty text for a row out of range instead of failing.
    cell->textLabel()->setText(QStringLiteral("%1 年").arg(_arrYears.value(indexPath.row)));
    return cell;
}

double GXYearPickView::heightForRow(pf::TableView*, const pf::IndexPath&) { return kYearRowHeight; }

void GXYearPickView::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // Rows can still be tapped during the fade; ignoring them keeps the delegate to one choice per
    // popup.
    if (_hiding) return;
    const QString year = _arrYears.value(indexPath.row);
    // The delegate is called before hide(), while the picker it receives is still fully in place.
    if (_delegate && !year.isEmpty()) _delegate->yearPickViewDidSelectYear(this, year);
    hide();
}

#include "moc_GXYearPickView.cpp"
