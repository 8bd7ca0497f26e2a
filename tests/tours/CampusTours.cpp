// The campus services as a student uses them from the home: all grades with the credits, a pull for
// fresh ones and a share; the timetable day by day; the loans; the running count of a demo card,
// shared, remembered at the next visit and given up again.
#include "support/TourFixture.h"

#include "campus/CountView.h"
#include "campus/DetailHeadView.h"
#include "campus/GXGradeDetailController.h"
#include "campus/GXHeraldController.h"
#include "campus/HeraldInfoView.h"
#include "campus/HeraldLoginView.h"
#include "campus/UCABookController.h"
#include "campus/UCATimeTableController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "peers/CampusPeer.h"
#include "peers/HttpTestServer.h"
#include "peers/ScorePeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "sharing/MenuActionView.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

// Each tour starts on the home, opens a screen through its shortcut, and goes back with backHome()
// before it opens the next one, because open() taps text that has to be on the screen showing at
// that moment. The helpers that assert are void functions, as gtest's fatal assertions require: a
// failure inside one ends that helper, and the test that called it runs on.
class CampusTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        // An ASSERT or a skip inside the base's SetUp returns only from that function, so its
        // outcome is asked for here; without this, the wait below would run for a tour that has
        // already been given up.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("成绩查询"))) << driver().describe().toStdString();
    }

    // Returns null both when the shortcut cannot be tapped and when no screen of this class comes
    // up in time, so callers assert on the result before using it.
    template <class Screen>
    Screen* open(const QString& shortcut) {
        if (!driver().tap(shortcut)) return nullptr;
        Screen* screen = nullptr;
        // Each poll assigns the cast anew, so the result of the wait can be ignored: after a
        // timeout the variable holds the null of the last failed cast.
        driver().waitFor([&] { return (screen = qobject_cast<Screen*>(driver().screen())) != nullptr; });
        return screen;
    }
    // Counts the calls of one method that the peer's Thrift server has recorded for the score
    // service. A test should compare two counts rather than expect a fixed number, since opening a
    // screen may already have made calls.
    int scoreCalls(const char* method) const {
        return int(testing_support::tourPeers()
                       ->thrift.calls(QString::fromLatin1(peers::ScorePeer::kService), method)
                       .size());
    }
    // The share picker over the window, then WeChat: a direct share the share service records.
    void shareToWeChat(pf::View* shareButton) {
        ASSERT_TRUE(shareButton);
        driver().tap(shareButton);
        MenuActionView* picker = nullptr;
        // The predicate stores what it finds, so once the wait succeeds the picker is set and the
        // lines below can use it.
        ASSERT_TRUE(driver().waitFor([&] { return (picker = driver().find<MenuActionView>()) != nullptr; }))
            << driver().describe().toStdString();
        ASSERT_TRUE(picker->buttonForType(2));
        driver().tap(picker->buttonForType(2));
        EXPECT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("分享成功")); }))
            << driver().toasts().join(' ').toStdString();
    }
    void backHome() {
        ASSERT_TRUE(driver().back()) << driver().describe().toStdString();
        // The wait keeps the next open() from looking for its shortcut before the home is the
        // current screen again.
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXMainPageController"; }))
            << driver().describe().toStdString();
    }
};

TEST_F(CampusTour, AllGradesTheCreditsAPullForFreshOnesAndAShare) {
    auto* grades = open<GXGradeDetailController>(QStringLiteral("成绩查询"));
    ASSERT_TRUE(grades) << driver().describe().toStdString();
    // The demo's four school years, newest first, under the credits earned.
    ASSERT_TRUE(driver().waitForText(QStringLiteral("2026-2027学年 第一学期")))
        << driver().describe().toStdString();
    for (const char* course : {"软件工程", "编译原理", "信息检索"})
        EXPECT_TRUE(driver().find(QString::fromUtf8(course))) << course << "\n"
                                                              << driver().describe().toStdString();
    // The label is polled apart from the course rows: finding the rows does not show that the
    // credits have been filled in too.
    EXPECT_TRUE(driver().waitFor([&] {
        return grades->headView()->labName()->text() == QStringLiteral("86.5");
    })) << grades->headView()->labName()->text().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("本学期成绩已全部公布"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("大学英语(三)"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("2024-2025学年 第一学期"))) << driver().describe().toStdString();

    // A pull from the top asks the service to fetch the grades again.
    driver().scrollToTop();
    // Taken before the swipe, so the calls made while the screen opened are left out: with 1 call
    // so far, the wait below looks for exactly 2.
    const int refreshes = scoreCalls("refresh");
    pf::TableView* table = grades->table()->table();
    // The drag starts at the middle of the table's width, 20 below its top edge, and goes 200
    // straight down. The point is mapped because the swipe is given in the window's coordinates,
    // not the table's.
    const QPointF top = table->mapTo(driver().window(), QPointF(table->width() / 2, 20));
    driver().swipe(top, top + QPointF(0, 200));
    EXPECT_TRUE(driver().waitFor([&] { return scoreCalls("refresh") == refreshes + 1; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("软件工程")));

    shareToWeChat(grades->shareButton());
    backHome();
}

TEST_F(CampusTour, TheTimetableDayByDayThenTheLoans) {
    auto* timetable = open<UCATimeTableController>(QStringLiteral("我的课表"));
    ASSERT_TRUE(timetable) << driver().describe().toStdString();
    // The day the clock shows first; the arrows then walk the week to its ends.
    ASSERT_TRUE(driver().waitFor([&] { return timetable->mList().size() > 1; }))
        << driver().describe().toStdString();
    // Listed in the order the next arrow walks, Sunday first. Monday and Thursday both expect
    // 软件工程, so the course alone does not tell the days apart; the label is compared as well.
    const struct {
        const char* day;
        const char* course;  // one of the demo's courses that day
    } week[] = {
        {"星期日", "社团活动"}, {"星期一", "软件工程"}, {"星期二", "操作系统"},       {"星期三", "大学英语"},
        {"星期四", "软件工程"}, {"星期五", "体育"},     {"星期六", "选修：摄影基础"},
    };
    const QStringList days = UCATimeTableController::weekDayCh();
    for (const auto& day : week) ASSERT_TRUE(days.contains(QString::fromUtf8(day.day))) << day.day;
    // Goes back to the first day whatever day the clock gave: from 星期三, with 星期日 first, that is
    // three taps. Waiting for the label to change after each tap keeps a late update from causing
    // one tap too many.
    while (timetable->lb_Week()->text() != days.first()) {
        const QString before = timetable->lb_Week()->text();
        driver().tap(timetable->btn_prev());
        ASSERT_TRUE(driver().waitFor([&] { return timetable->lb_Week()->text() != before; }))
            << driver().describe().toStdString();
    }
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(week[i].day);
        EXPECT_EQ(timetable->lb_Week()->text(), QString::fromUtf8(week[i].day));
        EXPECT_TRUE(driver().waitForText(QString::fromUtf8(week[i].course), true))
            << driver().describe().toStdString();
        // Six taps for seven days, so the loop ends with Saturday still showing, which the check
        // after it depends on.
        if (i < 6) driver().tap(timetable->btn_next());
    }
    // Saturday is the last day: the arrow asks again for it and stays.
    driver().tap(timetable->btn_next());
    EXPECT_EQ(timetable->lb_Week()->text(), QString::fromUtf8(week[6].day));
    backHome();

    auto* book = open<UCABookController>(QStringLiteral("借阅信息"));
    ASSERT_TRUE(book) << driver().describe().toStdString();
    for (const char* title :
         {"书名", "借阅日期", "应还日期", "深入理解计算机系统", "2026-11-02", "2026-12-02"})
        EXPECT_TRUE(driver().waitForText(QString::fromUtf8(title))) << title << "\n"
                                                                    << driver().describe().toStdString();
    // The loan without a due date is shown all the same.
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("百年孤独"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("数据库系统概念"))) << driver().describe().toStdString();
    backHome();
}

TEST_F(CampusTour, TheRunningCountOfACardSharedRememberedThenGivenUp) {
    // The count of 45 expected twice below belongs to this card; choosing another index means
    // changing both.
    const peers::CampusPeer::Card card = peers::CampusPeer::demoCards().at(1);
    auto* running = open<GXHeraldController>(QStringLiteral("跑操"));
    ASSERT_TRUE(running) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("一卡通"))) << driver().describe().toStdString();

    // A wrong password first: the service's refusal, nothing remembered.
    expectFailure(QString(), QStringLiteral("您的卡号或密码错误"));
    driver().tap(running->loginView()->txdName());
    ASSERT_TRUE(driver().type(card.number));
    driver().tap(running->loginView()->txdPwd());
    ASSERT_TRUE(driver().type(QStringLiteral("wrong")));
    driver().tap(running->loginView()->btnLogin());
    EXPECT_TRUE(driver().waitFor([&] {
        return driver().toasts().contains(QStringLiteral("您的卡号或密码错误"));
    })) << driver().toasts().join(' ').toStdString();
    // Only the password is entered again, as the card number is still in its field from the first
    // attempt. The login can succeed only if "wrong" no longer stands in the field beside the new
    // text.
    driver().tap(running->loginView()->txdPwd());
    ASSERT_TRUE(driver().type(card.password));
    driver().tap(running->loginView()->btnLogin());
    ASSERT_TRUE(driver().waitFor([&] { return !running->infoView()->isHidden(); }))
        << driver().describe().toStdString();
    // The info view can be visible before its count is set, so the number gets a wait of its own.
    EXPECT_TRUE(driver().waitFor([&] {
        return running->infoView()->viewCount()->labCount()->text() == "45";
    })) << running->infoView()->viewCount()->labCount()->text().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("编号：%1").arg(card.number)))
        << driver().describe().toStdString();
    shareToWeChat(running->navbar()->righView());
    EXPECT_FALSE(running->imgurl().isEmpty());
    backHome();

    // The next visit counts the remembered card at once; the student then gives it up.
    running = open<GXHeraldController>(QStringLiteral("跑操"));
    ASSERT_TRUE(running) << driver().describe().toStdString();
    // Nothing was typed on this visit, so 45 can only come from the card kept by the last login.
    ASSERT_TRUE(driver().waitFor([&] {
        return running->infoView()->viewCount()->labCount()->text() == "45";
    })) << driver().describe().toStdString();
    // Giving the card up takes two taps: the second one confirms, and only then is the login form
    // expected back.
    ASSERT_TRUE(driver().tap(QStringLiteral("退出当前一卡通账号"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("确定"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitFor([&] { return !running->loginView()->isHidden(); }))
        << driver().describe().toStdString();
    EXPECT_TRUE(running->loginView()->txdPwd()->text().isEmpty());
    backHome();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
