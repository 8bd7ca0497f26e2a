// The home tab as a student walks it from the run command: the news, each shortcut and poster,
// the announcements and the curated subject with its comments.
#include "support/TourFixture.h"

#include "platform/View.h"

using testing_support::TourTest;

namespace {

// The first news of the demo's campus source and its summary (peers/demo/BusinessDemoData.cpp).
const QString kFirstNews = QStringLiteral("我校举行2026级新生开学典礼");

}  // namespace

class HomeTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    }
};

TEST_F(HomeTour, NewsThenANewsDetailThenBack) {
    ASSERT_TRUE(driver().tap(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXNewsController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(kFirstNews)) << driver().describe().toStdString();
    // The rows are the demo's news of the first subscribed source, newest first.
    for (const char* title : {"南湖校区新图书馆正式开放", "校运会将于十月下旬举行"}) {
        EXPECT_TRUE(driver().find(QString::fromUtf8(title))) << title << "\n"
                                                             << driver().describe().toStdString();
    }
    ASSERT_TRUE(driver().tap(kFirstNews));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXNewsDetailController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(kFirstNews)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), "GXNewsController");
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), "GXMainPageController");
}

TEST_F(HomeTour, EveryShortcutOpensItsScreen) {
    const struct {
        const char* name;
        const char* screen;
    } shortcuts[] = {
        {"校园新闻", "GXNewsController"},
        {"教务公告", "GXAnnounceController"},
        {"校园活动", "GXActivityListController"},
        {"找人", "FriendSearch3Controller"},
    };
    for (const auto& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.name);
        ASSERT_TRUE(driver().tap(QString::fromUtf8(shortcut.name))) << driver().describe().toStdString();
        EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == shortcut.screen; }))
            << driver().describe().toStdString();
        ASSERT_TRUE(driver().back()) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXMainPageController"; }))
            << driver().describe().toStdString();
    }
}
