/*
 * Lets the user pick a day and a time from two scrolling columns that share this object as data
 * source and delegate. When the day column comes to rest, its row under the band becomes the
 * highlighted day and the time column is refilled from it; the time column only snaps itself. The
 * highlight indexes are the state behind it all: cells are coloured by them, and confirming reads
 * the texts back from the coloured cells. Both ways out pass through one closing method that works
 * once.
 */
#include "takeaway/order/ZuzOraTimeView.h"

#include "kit/UIColorHex.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/order/TakeawayPickLook.h"
#include "takeaway/order/TakeawayPickRules.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr char kTimeCellId[] = "dateCell";
// More than decoration: highlightedText compares a cell's colour with this one to decide whether
// its row counts as chosen.
constexpr char kTimeHighlight[] = "e8462d";
constexpr char kTimePlain[] = "b6b6b6";

}  // namespace

ZuzOraTimeView::ZuzOraTimeView(const QString& title, commerce::DeliveryTimes time, QWidget* parent)
    : pf::View({}, parent), _title(title), _timeItem(std::move(time)) {
    const double height = pf::Screen::mainScreen().applicationFrame().height() + 20;
    setFrame(QRectF(0, 0, pf::Screen::kWidth, height));
    setBackgroundColor(QColor(0, 0, 0, int(255 * 0.6)));
    // Row i of the day column stands for _keys[i], so this sorted list fixes both the order shown
    // and the way from a row back to its day.
    _keys = _timeItem.dayNames.keys();
    std::sort(_keys.begin(), _keys.end());

    _bgView = new pf::ImageView(QRectF(35, (height - 202) / 2 - 20, 250, 202));
    _bgView->setImage(TakeawayPickLook::stretched("com_bg_tip.png"));
    _bgView->setUserInteractionEnabled(true);
    addSubview(_bgView);

    _titleLabel = new pf::Label(QRectF(8, 10, 180, 15));
    _titleLabel->setFont(pf::Font::systemFont(12));
    _titleLabel->setTextColor(TakeawayPickLook::hex("f7968a"));
    _titleLabel->setText(_title);
    _bgView->addSubview(_titleLabel);

    _closeButton = new pf::Button(QRectF(222, 8, 21, 21));
    _closeButton->setImage(pf::Image::named(QStringLiteral("com_ic_close_normal.png")));
    _closeButton->setImage(pf::Image::named(QStringLiteral("com_ic_close_pressed.png")),
                           pf::Control::Highlighted);
    _closeButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { closeButtonClick(); });
    _bgView->addSubview(_closeButton);

    _bgViewWhite = new pf::ImageView(QRectF(6.5, 35, 237, 160));
    _bgViewWhite->setImage(TakeawayPickLook::stretched("com_bg_tip_whit.png"));
    _bgView->addSubview(_bgViewWhite);

    const auto makeColumn = [this](const QRectF& frame) {
        auto* column = new pf::TableView(frame);
        column->setBackgroundColor(Qt::transparent);
        column->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
        column->setTableHeaderView(
            new pf::View(QRectF(0, 0, frame.width(), TakeawayPickRules::kTimeHeaderHeight)));
        // Lets the last row reach the band. With n rows the content is 78 + 40n + 50 high in a
        // column of 115, so it scrolls to 40n + 13. Without the footer it would stop at 40n - 37,
        // with the last row 75 to 115 below the column's top and the band at 40 to 70.
        column->setTableFooterView(new pf::View(QRectF(0, 0, frame.width(), 50)));
        column->setShowsVerticalScrollIndicator(false);
        column->setDataSource(this);
        column->setDelegate(this);
        _bgView->addSubview(column);
        return column;
    };
    _dateView = makeColumn(QRectF(10, 40, 130, TakeawayPickRules::kTimeColumnHeight));
    _timeView = makeColumn(QRectF(150, 40, 90, TakeawayPickRules::kTimeColumnHeight));

    // Added after the columns so that it lies over them, and closed to touches so that a drag
    // starting on it still reaches the column beneath.
    auto* band = new pf::ImageView(QRectF(6.5, 80, 237, 30));
    band->setImage(pf::Image::named(QStringLiteral("com_bg_time_tc.png")));
    band->setUserInteractionEnabled(false);
    _bgView->addSubview(band);

    auto* divider = new pf::View(QRectF(6.5, 156, 237, 1));
    divider->setBackgroundColor(TakeawayPickLook::hex("d5d5d5"));
    _bgView->addSubview(divider);

    _okButton = new pf::Button(QRectF(10, 161, 230, 30));
    _okButton->setBackgroundImage(TakeawayPickLook::stretched("com_bt_tip_normal.png"));
    _okButton->setBackgroundImage(TakeawayPickLook::stretched("com_bt_tip_normal.png"),
                                  pf::Control::Highlighted);
    _okButton->setTitle(QStringLiteral("确认"));
    _okButton->setTitleColor(TakeawayPickLook::hex("6c6c6c"));
    _okButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { okButtonClick(); });
    _bgView->addSubview(_okButton);

    addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { okButtonClick(); }));

    // Settling the day column picks the day whose times then fill the other column. The time
    // column is not snapped here and keeps its initial highlight on row 0.
    _dateView->reloadData();
    reloadTimeArray();
    _dateView->setContentOffset(QPointF(0, TakeawayPickRules::kTimeTopOffset));
    _timeView->setContentOffset(QPointF(0, TakeawayPickRules::kTimeTopOffset));
}

ZuzOraTimeView::~ZuzOraTimeView() {
    // The columns go with the sheet; they must not call back into it meanwhile.
    _dateView->setDataSource(nullptr);
    _dateView->setDelegate(nullptr);
    _timeView->setDataSource(nullptr);
    _timeView->setDelegate(nullptr);
}

// kNone is INT_MAX, so the upper bound rejects it like a row past the end; an empty day list gives
// no day either.
std::optional<int> ZuzOraTimeView::selectedIndex() const {
    if (_dateColorIndex < 0 || _dateColorIndex >= _keys.size()) return std::nullopt;
    return _keys.at(_dateColorIndex);
}

QStringList ZuzOraTimeView::timesOfCurrentDay() const {
    const auto key = selectedIndex();
    if (!key) return {};
    return _timeItem.times.value(*key);
}

int ZuzOraTimeView::numberOfRows(pf::TableView* tableView, int) {
    if (tableView == _dateView) return _keys.size();
    if (_dateColorIndex == kNone) return 0;
    return timesOfCurrentDay().size();
}

pf::TableViewCell* ZuzOraTimeView::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kTimeCellId);
    auto* cell = tableView->dequeueReusableCell(identifier);
    if (!cell) {
        cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        cell->textLabel()->setBackgroundColor(Qt::transparent);
        cell->textLabel()->setFont(pf::Font::systemFont(13));
    }
    const bool date = tableView == _dateView;
    QString text;
    if (date) {
        text = _timeItem.dayNames.value(_keys.value(indexPath.row));
    } else {
        text = timesOfCurrentDay().value(indexPath.row);
    }
    cell->textLabel()->setText(text);
    // Cells are reused, so text and colour are set on each call. A changed index therefore shows
    // only after the column is reloaded.
    const int highlighted = date ? _dateColorIndex : _timeColorIndex;
    cell->textLabel()->setTextColor(
        TakeawayPickLook::hex(indexPath.row == highlighted ? kTimeHighlight : kTimePlain));
    return cell;
}

double ZuzOraTimeView::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return TakeawayPickRules::kTimeRowHeight;
}

// With the highlight dropped, confirming in the middle of a drag finds no text for that column.
// _settledDay stays set, so the delegate is still called.
void ZuzOraTimeView::scrollViewWillBeginDragging(pf::ScrollView* scrollView) {
    if (scrollView == _dateView) {
        _dateColorIndex = kNone;
        _dateView->reloadData();
    } else if (scrollView == _timeView) {
        _timeColorIndex = kNone;
        _timeView->reloadData();
    }
}

// Settles whether or not the column glides on. After a flick it settles when the finger lifts and
// again when the gliding ends, each time from the offset at that moment.
void ZuzOraTimeView::scrollViewDidEndDragging(pf::ScrollView* scrollView, bool) { columnSettled(scrollView); }

void ZuzOraTimeView::scrollViewDidEndDecelerating(pf::ScrollView* scrollView) { columnSettled(scrollView); }

void ZuzOraTimeView::columnSettled(pf::ScrollView* scrollView) {
    if (scrollView == _dateView)
        reloadTimeArray();
    else if (scrollView == _timeView)
        adjustTableViewOffset(_timeView);
}

void ZuzOraTimeView::adjustTableViewOffset(pf::TableView* column) {
    const double y = column->contentOffset().y();
    const bool date = column == _dateView;
    // The number of times depends on the highlighted day, so the day column has to be settled
    // before the time column can be snapped to a real row.
    const int rows = date ? _keys.size() : timesOfCurrentDay().size();
    const auto snap = TakeawayPickRules::snapColumn(y, rows);
    (date ? _dateColorIndex : _timeColorIndex) = snap.row;
    column->reloadData();
    column->setContentOffset(QPointF(0, snap.offset), true);
}

void ZuzOraTimeView::reloadTimeArray() {
    adjustTableViewOffset(_dateView);
    // Without days _settledDay stays unset, and confirming just closes the sheet.
    if (_keys.isEmpty()) return;
    if (_dateColorIndex < _keys.size()) _settledDay = _keys.at(_dateColorIndex);
    _dateView->reloadData();
    // The time highlight is kept when the day changes: if row 2 was lit, row 2 of the new day is
    // lit.
    _timeView->reloadData();
}

QString ZuzOraTimeView::highlightedText(pf::TableView* column, int index) const {
    // The text of the row drawn in the highlight colour, as the user sees it.
    if (index == kNone) return {};
    auto* cell = column->cellForRow(pf::IndexPath{0, index});
    if (!cell || cell->textLabel()->textColor() != TakeawayPickLook::hex(kTimeHighlight)) return {};
    return cell->textLabel()->text();
}

void ZuzOraTimeView::okButtonClick() {
    // The sheet lives on until its deferred deletion, so a second tap could still arrive; the flag
    // keeps the choice from being reported twice.
    if (_closed) return;
    if (!_settledDay) return closeButtonClick();
    const QString dayText = highlightedText(_dateView, _dateColorIndex);
    const QString timeText = highlightedText(_timeView, _timeColorIndex);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime());
    const auto arrival = TakeawayPickRules::arrivalFor(dayText, timeText, now);
    const double seconds = arrival.when.isValid() ? arrival.when.toMSecsSinceEpoch() / 1000.0 : 0;
    // Told before closing, while the sheet is still in place and can be asked for its shopId().
    // Should the delegate close the sheet itself, the call below does nothing.
    if (_delegate) _delegate->didSelectDate(seconds, arrival.text, this);
    closeButtonClick();
}

void ZuzOraTimeView::closeButtonClick() {
    if (_closed) return;
    _closed = true;
    // Read before the removal, as the fade runs on the parent and not on the sheet.
    pf::View* holder = superview();
    if (holder) pf::Animation::transition(holder, pf::Animation::Transition::Fade, 0.3, [] {});
    removeFromSuperview();
    deleteLater();
}

#include "moc_ZuzOraTimeView.cpp"
