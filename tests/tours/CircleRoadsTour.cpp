// The circle tab's roads to a circle the student has not joined: a search by keyword, the circle's
// introduction, the application to join.
#include "support/TourFixture.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXSearchBar.h"
#include "platform/Button.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

// Each test starts on the find-circles screen. The steps there are fatal assertions in SetUp, and
// gtest does not run a test's body after a fatal failure in SetUp, so a body can count on that
// screen.
class CircleRoadsTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the first tap.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(QStringLiteral("发现更多圈子"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleFind3Controller"; }))
            << driver().describe().toStdString();
    }
};

// A search lists the circles the peers found; an open circle's introduction joins at once, one
// that takes applications asks for a message first.
TEST_F(CircleRoadsTour, SearchThenIntroductionThenJoinOrApply) {
    ASSERT_TRUE(driver().tap(QStringLiteral("请输入圈子关键字搜索"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("美食")));
    auto* bar = driver().find<GXSearchBar>();
    ASSERT_TRUE(bar) << driver().describe().toStdString();
    driver().tap(bar->btnSearch());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleFindResultController"; }))
        << driver().describe().toStdString();
    // The rows are the circles the peers answered, in their order.
    const QStringList found = answeredTexts(QStringLiteral("/sid/circleService/vid/getSearchCircleList"),
                                            QStringLiteral("nameCircle"));
    // With no circles answered, the comparison below would hold between two empty lists and prove
    // nothing.
    ASSERT_FALSE(found.isEmpty());
    QStringList shown;
    // Keeps the screen's texts that are circle names, in the order the driver gives them. A name
    // missing, drawn twice or out of order makes the lists differ.
    for (const QString& text : driver().texts())
        if (found.contains(text)) shown << text;
    EXPECT_EQ(shown, found);

    struct Road {
        const char* circle;
        bool applies;  // the circle takes applications
    };
    // Both rounds start from the results list, so each has to end there: 美食社8 joins at once, 美食社17
    // goes through the application form.
    for (const Road road : {Road{"美食社8", false}, Road{"美食社17", true}}) {
        SCOPED_TRACE(road.circle);
        const QString name = QString::fromUtf8(road.circle);
        ASSERT_TRUE(driver().scrollTo(name)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(name));
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleDetailsViewController";
        })) << driver().describe().toStdString();
        // The page's header opens the introduction.
        ASSERT_TRUE(driver().tap(name + QStringLiteral("的同学们在这里交流。")))
            << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleIntroController"; }))
            << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(QStringLiteral("加入圈子"))) << driver().describe().toStdString();
        if (road.applies) {
            ASSERT_TRUE(driver().waitFor([&] {
                return driver().screenClass() == "GXCircleApplyJoinViewController";
            })) << driver().describe().toStdString();
            // The placeholder is tapped first so that the typed text goes to the message field.
            ASSERT_TRUE(driver().tap(QStringLiteral("填写留言更容易通过申请哦！")));
            ASSERT_TRUE(driver().type(QStringLiteral("我也喜欢做菜，想加入交流")));
            // Looked up only once the application screen is up, since sending is the right-hand
            // view of the navigation bar.
            auto* send = driver().find<GXNavigationBar>();
            ASSERT_TRUE(send && send->righView());
            driver().tap(send->righView());
            // Sending leads back to the introduction without a tap on back, so both branches end
            // on the same screen and share the steps back below.
            EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleIntroController"; }))
                << driver().describe().toStdString();
        } else {
            EXPECT_TRUE(driver().waitFor([&] {
                return driver().toasts().contains(QStringLiteral("加入圈子成功"));
            })) << driver().toasts().join(' ').toStdString();
            // The join button's words give way to those for leaving, which shows that the page
            // took in the new membership.
            EXPECT_TRUE(driver().waitForText(QStringLiteral("退出圈子")))
                << driver().describe().toStdString();
        }
        // Two steps: from the introduction to the circle's page, then to the results.
        ASSERT_TRUE(driver().back());
        ASSERT_TRUE(driver().back());
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleFindResultController";
        })) << driver().describe().toStdString();
    }
    // Read after the loop without waiting, so it relies on the driver still listing a toast from
    // an earlier screen.
    EXPECT_TRUE(driver().toasts().contains(QStringLiteral("申请成功")))
        << driver().toasts().join(' ').toStdString();
    // Matches the raw bytes of the answer, so it needs JSON written without a space after the
    // colon.
    EXPECT_TRUE(
        peersAnswer("POST", QStringLiteral("/sid/circleService/vid/postJoinCircle")).contains("\"state\":1"));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
