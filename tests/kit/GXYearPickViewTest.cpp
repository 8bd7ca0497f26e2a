// The admission-year popup: the years of the clock's calendar, its place on the key window, the
// choice handed to the delegate, and the touches that close it.
#include "kit/CellYear.h"
#include "kit/GXYearPickView.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "support/FadeRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

// Noon in local time keeps the date clear of midnight at either end.
qint64 wallTimeIn(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch();
}

// Both ends count: 2014 - 1970 + 1 = 45. January 1 and December 31 check that the current year is
// in the list from its first day to its last, and 1970 gives a single entry that is first and last
// at once.
TEST(GXYearPickViewYearsTest, TheCurrentYearDownTo1970) {
    testing_support::ManualClock clock;
    struct Case {
        int year, month, day;
        qsizetype count;
    };
    for (const Case& c :
         {Case{2014, 6, 1, 45}, Case{2014, 1, 1, 45}, Case{2026, 12, 31, 57}, Case{1970, 7, 1, 1}}) {
        SCOPED_TRACE(c.year);
        pf::Clock::shared().setWallTime(wallTimeIn(c.year, c.month, c.day));
        const QStringList years = GXYearPickView::admissionYears();
        ASSERT_EQ(years.size(), c.count);
        EXPECT_EQ(years.first(), QString::number(c.year));
        EXPECT_EQ(years.last(), "1970");
    }
}

// Keeps the choices in order, so a repeated one shows as a second entry.
class YearRecorder : public GXYearPickDelegate {
public:
    void yearPickViewDidSelectYear(GXYearPickView*, const QString& year) override { years << year; }
    QStringList years;
};

class GXYearPickViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any popup is built, so the list starts at 2014 and row r stands for 2014 - r.
        pf::Clock::shared().setWallTime(wallTimeIn(2014, 9, 1));
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>(QRectF(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        app.reset();
        flush();
    }
    // Deletions put off with deleteLater() wait for an event loop; sending them by hand lets a
    // test see at once whether the popup is gone.
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shown, faded in.
    GXYearPickView* shown(GXYearPickDelegate* delegate) {
        // No owner here: the popup deletes itself after its fade out, so callers keep a QPointer,
        // which turns null then.
        auto* popup = new GXYearPickView();
        popup->setDelegate(delegate);
        popup->show();
        // The fade in takes 0.2 s, so it has just ended when the popup is returned.
        clock.advance(200);
        return popup;
    }
    // Lets the fade out run and the popup delete itself.
    void fadeOut() {
        clock.advance(400);
        flush();
    }

    testing_support::ManualClock clock;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
};

TEST_F(GXYearPickViewTest, ShowsCentredOnTheKeyWindowAndFadesIn) {
    testing_support::FadeRecorder fades;
    QPointer<GXYearPickView> popup = new GXYearPickView();
    // Watching starts before show(), or the fade in would be missed.
    fades.watch(popup);
    popup->show();
    EXPECT_EQ(popup->superview(), window.get());
    clock.advance(200);
    EXPECT_EQ(popup->frame(), QRectF(0, 0, 320, 480));
    // Centred in 320 by 480: (320 - 250) / 2 = 35 and (480 - 180) / 2 = 150.
    EXPECT_EQ(popup->vContainer()->frame(), QRectF(35, 150, 250, 180));
    EXPECT_EQ(popup->labTitle()->text(), "入学年份选择");
    EXPECT_EQ(popup->table()->frame(), QRectF(0, 39, 250, 136));
    ASSERT_EQ(popup->table()->numberOfRows(0), 45);
    auto* first = qobject_cast<CellYear*>(popup->table()->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reuseIdentifier(), "cellyear");
    EXPECT_EQ(first->textLabel()->text(), "2014 年");
    EXPECT_DOUBLE_EQ(first->frame().height(), 35);
    EXPECT_DOUBLE_EQ(first->separator()->frame().top(), 34.5);
    popup->hide();
    // One millisecond short of the 0.4 s fade. Flushing here shows that no deletion is waiting
    // yet, so the popup lives until its fade is over.
    clock.advance(399);
    flush();
    EXPECT_TRUE(popup);
    clock.advance(1);
    flush();
    EXPECT_FALSE(popup);
    // In from 0.1 in the default time, out to nothing in 0.4 s.
    ASSERT_EQ(fades.fades().size(), 2);
    EXPECT_DOUBLE_EQ(fades.fades()[0].from, 0.1);
    EXPECT_DOUBLE_EQ(fades.fades()[0].to, 1.0);
    EXPECT_DOUBLE_EQ(fades.fades()[0].seconds, 0.2);
    EXPECT_DOUBLE_EQ(fades.fades()[1].to, 0.0);
    EXPECT_DOUBLE_EQ(fades.fades()[1].seconds, 0.4);
}

TEST_F(GXYearPickViewTest, AChoiceGoesToTheDelegateWithoutTheSuffixAndCloses) {
    struct Case {
        const char* name;
        bool withDelegate;
        int row;
        QStringList years;
    };
    const Case cases[] = {
        {"the current year", true, 0, {"2014"}},
        {"a later row", true, 3, {"2011"}},
        {"no delegate: only closes", false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YearRecorder recorder;
        QPointer<GXYearPickView> popup = shown(c.withDelegate ? &recorder : nullptr);
        // In braces the section comes first, then the row. Row 3 is 2014 - 3 = 2011, handed over
        // as the bare number although the cell reads "2011 年".
        popup->table()->tapRowForTesting({0, c.row});
        // A second tap while it fades out hands nothing more over.
        popup->table()->tapRowForTesting({0, c.row});
        EXPECT_EQ(recorder.years, c.years);
        ASSERT_TRUE(popup);
        // The clock has not moved since the tap, so the fade has just begun; alpha() already gives
        // its end value while the popup itself still exists.
        EXPECT_DOUBLE_EQ(popup->alpha(), 0.0);
        fadeOut();
        EXPECT_FALSE(popup);
    }
}

TEST_F(GXYearPickViewTest, TouchesOutsideTheListCloseItUnlessTurnedOff) {
    struct Case {
        const char* name;
        bool touchToDismiss;
        // In the popup's coordinates, which match the window's as it fills it. The box spans y 150
        // to 330 and the list in it 189 to 325, so y 160 hits the title and y 250 the list.
        QPointF point;
        bool closes;
    };
    const Case cases[] = {
        {"above the box", true, {160, 40}, true},
        {"on the title", true, {160, 160}, true},
        {"on the list", true, {160, 250}, false},
        {"above the box, turned off", false, {160, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<GXYearPickView> popup = shown(nullptr);
        popup->setTouchToDismiss(c.touchToDismiss);
        popup->touchAt(c.point);
        // Run even where the popup should stay, so that a wrongly started fade would have time to
        // remove it.
        fadeOut();
        EXPECT_EQ(popup.isNull(), c.closes);
        if (popup) {
            // A popup that rightly stayed open is closed here, so the next case does not start
            // with it on the window.
            popup->hide();
            fadeOut();
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
