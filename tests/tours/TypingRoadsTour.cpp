// Roads of a student who types and taps into forms: a keyword and the keyboard's Return in the
// takeaway search, a new profile completed by tapping the values on 资料编辑, and the composer of a
// post on a desktop that has no position to give.
#include "AccountRoads.h"
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "kit/SideDrawerController.h"
#include "platform/Button.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "takeaway/ZuzOraCommenController.h"
#include "usercenter/GXGradeTipView.h"
#include "userrows/CellUserHome.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace account_roads;
using testing_support::TourTest;

namespace {

// The keyboard's Return key on the field being edited, as the keyboard sends it.
bool pressReturn(TourDriver& driver) {
    for (pf::View* view : driver.findAll("pf::TextField")) {
        auto* field = qobject_cast<pf::TextField*>(view);
        if (!field || !field->isEditing()) continue;
        auto* editor = field->findChild<QLineEdit*>();
        if (!editor) return false;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &press);
        QCoreApplication::sendEvent(editor, &release);
        driver.settle();
        return true;
    }
    return false;
}

}  // namespace

class TypingRoadsTour : public TourTest {
protected:
    void checkRoad() {
        EXPECT_TRUE(refusedRequests().isEmpty()) << refusedRequests().join("\n").toStdString();
        EXPECT_TRUE(unresolvedLinks().isEmpty()) << unresolvedLinks().join("\n").toStdString();
        EXPECT_TRUE(failureToasts().isEmpty()) << failureToasts().join("\n").toStdString();
    }
};

// The takeaway search: the student types a restaurant's word and presses Return; no hot word, no
// search button.
TEST_F(TypingRoadsTour, TakeawaySearchByTypingAndReturn) {
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("今日推荐"))) << driver().describe().toStdString();
    auto* drawer = qobject_cast<SideDrawerController*>(driver().screen());
    ASSERT_TRUE(drawer && drawer->centerViewController()) << driver().describe().toStdString();
    auto* home = qobject_cast<ZuzOraCommenController*>(drawer->centerViewController());
    ASSERT_TRUE(home);
    // The home's search button: the left one of the two on the bar's right.
    QList<pf::Button*> buttons;
    for (pf::View* view : home->navbar()->subviews())
        if (auto* button = qobject_cast<pf::Button*>(view); button && button->frame().x() > 160)
            buttons << button;
    ASSERT_EQ(buttons.size(), 2);
    std::sort(buttons.begin(), buttons.end(),
              [](auto* a, auto* b) { return a->frame().x() < b->frame().x(); });
    driver().tap(buttons.front());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ShopSearchController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText("-热搜餐厅-")) << driver().describe().toStdString();

    auto* field = qobject_cast<pf::TextField*>(driver().findClass("pf::TextField"));
    ASSERT_TRUE(field) << driver().describe().toStdString();
    driver().tap(field);
    ASSERT_TRUE(driver().type(QStringLiteral("麻辣香锅")));
    ASSERT_TRUE(pressReturn(driver())) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("南湖麻辣香锅"))) << driver().describe().toStdString();
    EXPECT_FALSE(field->isEditing());
    checkRoad();
}

// The composer of a post on this desktop, which has no position service: its place button stays
// "获取位置" and the student is told why as it opens, and again at every tap, each time long enough
// to read.
TEST_F(TypingRoadsTour, ThePlaceOfAPostWithoutAPositionIsToldAtEveryTap) {
    const QString tip = QStringLiteral("无法获取当前位置，请检查电脑的定位服务");
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    app()->navigateToPost();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "PostController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(tip); }))
        << driver().toasts().join(" | ").toStdString();
    driver().settle(4500);  // the tip's time
    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(driver().tap(QStringLiteral("获取位置"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().count(tip) == tap + 2; }))
            << driver().toasts().join(" | ").toStdString();
        driver().settle(4500);
        EXPECT_TRUE(driver().find(QStringLiteral("获取位置"))) << driver().describe().toStdString();
    }
    EXPECT_EQ(driver().toasts().count(tip), 3) << driver().toasts().join(" | ").toStdString();
    checkRoad();
}

// A campus account's new community account completes its profile on 资料编辑 by tapping the value
// half of each row (the disabled field showing the value), as a student taps anywhere on a row.
class NewProfileTour : public TypingRoadsTour {
protected:
    QString student() const override { return {}; }

    // The value field of the row titled title on the shown screen.
    pf::TextField* valueOf(const QString& title) {
        driver().scrollTo(title);
        pf::View* label = driver().find(title);
        if (!label) return nullptr;
        for (pf::View* up = label; up; up = up->superview()) {
            if (!qobject_cast<pf::TableViewCell*>(up)) continue;
            const auto fields = up->findChildren<pf::TextField*>();
            return fields.isEmpty() ? nullptr : fields.first();
        }
        return nullptr;
    }
    bool onEditor() { return driver().screenClass() == "GXUserCenterEditViewController"; }
};

TEST_F(NewProfileTour, ANewProfileCompletedByTappingTheValues) {
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "loginViewController"; }))
        << driver().describe().toStdString();
    dismissLateNotices(driver());
    campusLogIn(driver(), QStringLiteral("20260003"), QStringLiteral("demo123"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXImproveController"; }))
        << driver().describe().toStdString();
    fillFields(driver(), {QStringLiteral("xiaogang@school.edu"), QStringLiteral("gang2026")});
    if (HasFatalFailure()) return;
    pf::View* enter = button(driver(), QStringLiteral("进入校园"));
    ASSERT_TRUE(enter) << driver().describe().toStdString();
    driver().tap(enter);
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXRecommendController"; }))
        << driver().describe().toStdString();
    enter = button(driver(), QStringLiteral("进入校园"));
    ASSERT_TRUE(enter) << driver().describe().toStdString();
    driver().tap(enter);
    ASSERT_TRUE(driver().waitFor([&] { return onTheTabs(driver()); }, 15000))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    // The user centre asks the new student to complete the profile; the student goes by the head's
    // edit button instead.
    ignoreProfileAlert(driver(), 3000);
    ASSERT_TRUE(driver().waitFor([&] { return driver().find<CellUserHome>() != nullptr; }))
        << driver().describe().toStdString();
    auto* home = driver().find<CellUserHome>();
    ASSERT_TRUE(home->btnSetting());
    driver().tap(home->btnSetting());
    ASSERT_TRUE(driver().waitFor([&] { return onEditor(); })) << driver().describe().toStdString();
    // The day's login points show over the screen for a while.
    driver().waitFor([&] { return !driver().window()->findChild<GXGradeTipView*>(); });

    // 学院: the department list; the choice shows in the row.
    pf::TextField* value = valueOf(QStringLiteral("学院"));
    ASSERT_TRUE(value) << driver().describe().toStdString();
    driver().tap(value);
    EXPECT_FALSE(value->isEditing());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXAcademyController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("计算机学院"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return onEditor(); })) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitFor([&] {
        pf::TextField* shown = valueOf(QStringLiteral("学院"));
        return shown && shown->text() == QStringLiteral("计算机学院");
    })) << driver().describe().toStdString();

    // 入学: the year popup.
    value = valueOf(QStringLiteral("入学"));
    ASSERT_TRUE(value) << driver().describe().toStdString();
    driver().tap(value);
    ASSERT_TRUE(driver().tap(QStringLiteral(" 年"), true)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitFor([&] {
        pf::TextField* shown = valueOf(QStringLiteral("入学"));
        return shown && !shown->text().isEmpty();
    })) << driver().describe().toStdString();

    // 性别: the sheet.
    value = valueOf(QStringLiteral("性别"));
    ASSERT_TRUE(value) << driver().describe().toStdString();
    driver().tap(value);
    ASSERT_TRUE(driver().tap(QStringLiteral("男"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitFor([&] {
        pf::TextField* shown = valueOf(QStringLiteral("性别"));
        return shown && shown->text() == QStringLiteral("男");
    })) << driver().describe().toStdString();

    // 家乡 opens the provinces; 生日 the date popup.
    value = valueOf(QStringLiteral("家乡"));
    ASSERT_TRUE(value) << driver().describe().toStdString();
    driver().tap(value);
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "HometownController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return onEditor(); })) << driver().describe().toStdString();
    value = valueOf(QStringLiteral("生日"));
    ASSERT_TRUE(value) << driver().describe().toStdString();
    driver().tap(value);
    EXPECT_TRUE(driver().waitFor([&] { return driver().findClass("WQDatePicker") != nullptr; }))
        << driver().describe().toStdString();
    // No value field ever took the keyboard.
    for (pf::View* view : driver().findAll("pf::TextField"))
        EXPECT_FALSE(qobject_cast<pf::TextField*>(view)->isEditing())
            << TourDriver::textOf(view).toStdString();
    checkRoad();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
