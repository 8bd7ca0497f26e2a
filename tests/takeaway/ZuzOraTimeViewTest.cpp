// The delivery-time sheet on the test clock: day order, the default choice, snapping, confirming
// and closing, and the year of a day chosen on 31 December.
#include "kit/NoticesTestSupport.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/order/ZuzOraTimeView.h"

#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

// What the sheet last reported. seconds starts at -1 so that "nothing reported" differs from the 0
// reported for a day without times, and reports counts the calls so that a second one is noticed.
struct Choice {
    double seconds = -1;
    QString text;
    ZuzOraTimeView* sheet = nullptr;
    int reports = 0;
};

class Recorder final : public ZuzOraTimeViewDelegate {
public:
    void didSelectDate(double seconds, const QString& text, ZuzOraTimeView* sheet) override {
        choice.seconds = seconds;
        choice.text = text;
        choice.sheet = sheet;
        ++choice.reports;
    }
    Choice choice;
};

// Each key goes into both maps, because the sheet looks up a day's name and its times by the same
// key.
commerce::DeliveryTimes times(const std::map<int, std::pair<QString, QStringList>>& days) {
    commerce::DeliveryTimes time;
    for (const auto& [key, day] : days) {
        time.dayNames.insert(key, day.first);
        time.times.insert(key, day.second);
    }
    return time;
}

class ZuzOraTimeViewTest : public NoticesTest {
protected:
    // Every call makes its own holder, so a test can open a second sheet after the first has
    // closed. The recorder is shared, so its count runs on across the sheets of one test.
    ZuzOraTimeView* open(commerce::DeliveryTimes time) {
        holder = new pf::View(QRectF(0, 0, 320, 568));
        window->addSubview(holder);
        sheet = new ZuzOraTimeView(QStringLiteral("选择配送时间"), std::move(time));
        sheet->setDelegate(&recorder);
        sheet->setShopId(2001);
        holder->addSubview(sheet);
        flush();
        return sheet;
    }
    // Asks the sheet for each row instead of reading the cells on display, so rows scrolled out of
    // sight are included.
    QStringList rows(pf::TableView* column) {
        QStringList texts;
        for (int i = 0; i < column->numberOfRows(0); ++i) {
            // Asked as the column asks, and left to the column as its rows are.
            pf::TableViewCell* cell = sheet->cellForRow(column, pf::IndexPath{0, i});
            if (!cell->parentWidget()) cell->setParent(column);
            texts << cell->textLabel()->text();
        }
        return texts;
    }
    // Drags the column to the offset and lets it go without deceleration.
    void release(pf::TableView* column, double y) {
        column->beginDragForTesting();
        column->dragToForTesting(QPointF(0, y));
        column->endDragForTesting(false);
        // Gives the snap to the nearest row time to run before its result is read.
        clock.advance(1000);
        flush();
    }

    Recorder recorder;
    QPointer<pf::View> holder;
    // The sheet is deleted when it closes, and a QPointer then turns null, which is how the tests
    // see that it has gone.
    QPointer<ZuzOraTimeView> sheet;
};

const QStringList kSlots = {"11:30", "12:00", "12:30", "17:30", "18:00", "18:30"};

TEST_F(ZuzOraTimeViewTest, DaysAreSortedByKeyAndTheFirstDayAndTimeAreChosenAtOnce) {
    // The day names carry month and day without a year, so the wall time has to be fixed for the
    // expected dates to hold.
    pf::Clock::shared().setWallTime(QDateTime(QDate(2026, 6, 10), QTime(9, 0)).toMSecsSinceEpoch());
    open(times(
        {{3, {"06月12日 周五", {"09:00"}}}, {1, {"06月10日 周三", kSlots}}, {2, {"06月11日 周四", kSlots}}}));
    EXPECT_EQ(sheet->dayKeys(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(rows(sheet->dateView()), (QStringList{"06月10日 周三", "06月11日 周四", "06月12日 周五"}));
    EXPECT_EQ(sheet->dateColorIndex(), 0);
    EXPECT_EQ(sheet->timeColorIndex(), 0);
    // This is the key of the first day, 1, and not its row, which is 0.
    EXPECT_EQ(sheet->selectedIndex(), 1);
    EXPECT_EQ(rows(sheet->timeView()).size(), 6);
    EXPECT_TRUE(!pf::Render::isBlank(pf::Render::toImage(sheet, 1)));

    sheet->okButton()->sendActions(pf::Control::TouchUpInside);
    flush();
    EXPECT_EQ(recorder.choice.reports, 1);
    EXPECT_EQ(recorder.choice.text, "2026-06-10  11:30");
    // Seconds since the epoch, with the date and time taken in the local time zone.
    EXPECT_EQ(recorder.choice.seconds,
              QDateTime(QDate(2026, 6, 10), QTime(11, 30)).toMSecsSinceEpoch() / 1000.0);
    EXPECT_TRUE(holder->subviews().isEmpty());
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(ZuzOraTimeViewTest, ColumnsSnapUnderTheBandAndTheDayColumnLeadsTheTimes) {
    pf::Clock::shared().setWallTime(QDateTime(QDate(2026, 6, 10), QTime(9, 0)).toMSecsSinceEpoch());
    open(times({{0, {"06月10日 周三", kSlots}}, {1, {"06月11日 周四", {"19:00", "20:00"}}}}));

    release(sheet->timeView(), 130);
    // Row 0 rests at 45 and row 2 at 123, so rows are 39 apart. An offset of 130 is 7 past row 2
    // and 32 short of row 3 at 162, so it falls back to 123.
    EXPECT_EQ(sheet->timeColorIndex(), 2);
    EXPECT_EQ(sheet->timeView()->contentOffset().y(), 123);

    release(sheet->timeView(), 10);
    // 10 lies before the first resting place, so the column comes back to row 0 at 45.
    EXPECT_EQ(sheet->timeColorIndex(), 0);
    EXPECT_EQ(sheet->timeView()->contentOffset().y(), 45);

    // While the day column is dragged the time column has no rows; the settled day shows its own.
    sheet->dateView()->beginDragForTesting();
    EXPECT_EQ(sheet->numberOfRows(sheet->timeView(), 0), 0);
    // 83 is just short of 45 + 39 = 84, so the column settles on the second day.
    sheet->dateView()->dragToForTesting(QPointF(0, 83));
    sheet->dateView()->endDragForTesting(false);
    clock.advance(1000);
    flush();
    EXPECT_EQ(sheet->dateColorIndex(), 1);
    EXPECT_EQ(rows(sheet->timeView()), (QStringList{"19:00", "20:00"}));

    // A tap on the dimmed area confirms the choice shown.
    auto* tap = qobject_cast<pf::TapGestureRecognizer*>(sheet->gestureRecognizers().first());
    ASSERT_NE(tap, nullptr);
    tap->fireForTesting(QPointF(5, 5));
    flush();
    EXPECT_EQ(recorder.choice.reports, 1);
    EXPECT_EQ(recorder.choice.text, "2026-06-11  19:00");
}

TEST_F(ZuzOraTimeViewTest, NewYearsDayChosenOnNewYearsEveIsNextYear) {
    pf::Clock::shared().setWallTime(QDateTime(QDate(2026, 12, 31), QTime(20, 0)).toMSecsSinceEpoch());
    open(times({{0, {"12月31日 周四", {"21:30"}}}, {1, {"01月01日 周五", {"11:30"}}}}));
    release(sheet->dateView(), 83);
    sheet->okButtonClick();
    ASSERT_EQ(recorder.choice.reports, 1);
    // January read on 31 December must move to the following year; with the current year the
    // choice would be 2026-01-01, almost a year in the past.
    EXPECT_EQ(recorder.choice.text, "2027-01-01  11:30");
    EXPECT_EQ(recorder.choice.seconds,
              QDateTime(QDate(2027, 1, 1), QTime(11, 30)).toMSecsSinceEpoch() / 1000.0);
}

TEST_F(ZuzOraTimeViewTest, NoDaysOrTheCloseCrossLeaveWithoutAChoice) {
    open(times({}));
    EXPECT_EQ(sheet->dateView()->numberOfRows(0), 0);
    EXPECT_EQ(sheet->timeView()->numberOfRows(0), 0);
    // With no day to choose, confirming closes the sheet without calling the delegate.
    sheet->okButtonClick();
    flush();
    EXPECT_EQ(recorder.choice.reports, 0);
    EXPECT_TRUE(sheet.isNull());

    open(times({{0, {"06月10日 周三", kSlots}}}));
    sheet->closeButton()->sendActions(pf::Control::TouchUpInside);
    flush();
    // Still 0 after both sheets, as neither the empty confirmation nor the cross reports anything.
    EXPECT_EQ(recorder.choice.reports, 0);
    EXPECT_TRUE(sheet.isNull());

    // A day without times reports the day with an empty time and no instant.
    open(times({{0, {"06月10日 周三", {}}}}));
    sheet->okButtonClick();
    EXPECT_EQ(recorder.choice.reports, 1);
    // The recorder started at -1, so this 0 was really passed by the sheet.
    EXPECT_EQ(recorder.choice.seconds, 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
