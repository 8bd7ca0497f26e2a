// A circle as the lists and its page tell it: the member count of a search row is the page's, and
// the page's posts read as the circle's own.
#include "support/TourFixture.h"

#include "kit/GXSearchBar.h"
#include "platform/Button.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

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

}  // namespace CAMPUS_TEST_FILE
}  // namespace
