// A circle as the lists and its page tell it: the member count of a search row is the page's, and
// the page's posts read as the circle's own; a join or a leave on the page moves the count of the
// row it was opened from.
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "circles/CellCircleSearch.h"
#include "kit/GXSearchBar.h"
#include "platform/Button.h"
#include "platform/Label.h"

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;
using tour_steps::StepsTour;

TEST_F(TourTest, ASearchRowAndItsCirclePageTellTheSameCircle) {
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("发现更多圈子"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("请输入圈子关键字搜索"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("美食")));
    auto* bar = driver().find<GXSearchBar>();
    ASSERT_TRUE(bar) << driver().describe().toStdString();
    driver().tap(bar->btnSearch());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleFindResultController"; }))
        << driver().describe().toStdString();
    // The row's count is the one the peers gave for the circle.
    const QString path = QStringLiteral("/sid/circleService/vid/getSearchCircleList");
    const QStringList names = answeredTexts(path, QStringLiteral("nameCircle"));
    const QStringList members = answeredTexts(path, QStringLiteral("numMember"));
    const int row = int(names.indexOf(QStringLiteral("美食社8")));
    ASSERT_GE(row, 0) << names.join(' ').toStdString();
    const QString count = members.at(row);
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("美食社8"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("成员 ") + count)) << driver().describe().toStdString();

    ASSERT_TRUE(driver().tap(QStringLiteral("美食社8")));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(count + QStringLiteral("人"))) << driver().describe().toStdString();
    // Its description is the one the search row gave.
    const QString description = answeredTexts(path, QStringLiteral("descCircle")).at(row);
    EXPECT_TRUE(driver().find(description)) << description.toStdString() << "\n"
                                            << driver().describe().toStdString();
    // The newest post of the page, as the circle's own.
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("美食社8的第 1 篇帖子"), true))
        << driver().describe().toStdString();
    for (const QString& text : driver().texts())
        EXPECT_FALSE(text.contains(QStringLiteral("commentType"))) << text.toStdString();
}

// The circle search's results and a category's circles: the student joins a circle on its
// introduction (opened from the row's page) and leaves it again, or leaves and joins again, and
// each time the row the page goes back to draws the circle's new member count.
TEST_F(StepsTour, ACircleRowCountsAJoinAndALeaveMadeOnItsPage) {
    struct Step {
        QString button, toast;
        int change;
    };
    const Step join{QStringLiteral("加入圈子"), QStringLiteral("加入圈子成功"), +1};
    const Step leave{QStringLiteral("退出圈子"), QStringLiteral("退出圈子成功"), -1};
    struct Road {
        const char* name;
        std::function<bool()> openList;
        QString circle;
        QList<Step> steps;
    };
    const Road roads[] = {
        {"the search's results",
         [&] { return searchCircles(QStringLiteral("美食")); },
         QStringLiteral("美食社8"),
         {join, leave}},
        {"a category's circles",
         [&] {
             return openFindCircles() && tapWhenShown(QStringLiteral("兴趣"), true) &&
                    waitForScreen("GXCircleClassifyController");
         },
         QStringLiteral("摄影社4"),
         {leave, join}},
    };
    // The drawn member count of the circle's row ("成员 N"), its row scrolled to; empty when the
    // list draws no row of it.
    const auto rowCount = [&](const QString& circle) -> QString {
        if (!driver().scrollTo(circle)) return {};
        for (pf::View* view : driver().findAll("CellCircleSearch")) {
            auto* row = qobject_cast<CellCircleSearch*>(view);
            if (row && row->labName()->text() == circle) return row->labMember()->text();
        }
        return {};
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(road.openList()) << describe();
        const char* list = driver().screen()->metaObject()->className();
        ASSERT_TRUE(driver().waitFor([&] { return !rowCount(road.circle).isEmpty(); })) << describe();
        int members = rowCount(road.circle).mid(3).toInt();
        ASSERT_GT(members, 1) << describe();
        for (const Step& step : road.steps) {
            SCOPED_TRACE(step.button.toStdString());
            ASSERT_TRUE(driver().tap(road.circle)) << describe();
            ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
            ASSERT_TRUE(tapWhenShown(road.circle + QStringLiteral("的同学们在这里交流。"))) << describe();
            ASSERT_TRUE(waitForScreen("GXCircleIntroController")) << describe();
            ASSERT_TRUE(tapWhenShown(step.button)) << describe();
            if (step.change < 0) {
                ASSERT_TRUE(pressAlert(QStringLiteral("确定"))) << describe();
            }
            ASSERT_TRUE(toasted(step.toast)) << driver().toasts().join(' ').toStdString();
            members += step.change;
            // Back through the page to the list.
            ASSERT_TRUE(driver().back());
            ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
            ASSERT_TRUE(driver().waitForText(QString::number(members) + QStringLiteral("人"))) << describe();
            ASSERT_TRUE(driver().back());
            ASSERT_TRUE(waitForScreen(list)) << describe();
            driver().settle(1000);
            EXPECT_EQ(rowCount(road.circle), QStringLiteral("成员 %1").arg(members)) << describe();
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
