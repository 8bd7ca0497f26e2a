// The campus activities and live events as a student walks them on the demo peers: the activity
// list paged down, an activity joined directly, quit, kept as a favourite, shared and commented on
// (a comment of their own posted and deleted), an activity joined by its form (then listed among
// the student's own activities), a live event's countdown, a vote by row, a vote by shaking and the
// event's interaction circle; the feed's activity and live rows opening the pages of their names.
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "activities/GXActivityDetailsView.h"
#include "activities/GXActivityDetailsViewController.h"
#include "activities/GXActivityListController.h"
#include "activities/GXDirectDetailController.h"
#include "activities/GXDirectVoteCell.h"
#include "activityrows/CellForActivityList.h"
#include "feeditems/GXDCellActivity.h"
#include "feeditems/GXDCellDirector.h"
#include "kit/GXNavigationBar.h"
#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Motion.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"
#include "postmodels/CommentView.h"
#include "postmodels/GXComment.h"
#include "sharing/MenuActionView.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>

namespace {
namespace CAMPUS_TEST_FILE {

using tour_steps::StepsTour;

namespace {

// The demo's activities (peers/demo/ActivitiesDemo.cpp): the list's first rows are the kinds the
// detail shows; the live events' paths.
const QString kDirect = QStringLiteral("直接报名：草坪音乐节");
const QString kForm = QStringLiteral("填表报名：编程马拉松");
const QString kListPath = QStringLiteral("/sid/activityService/vid/kivActivityList");
const QString kDetailPath = QStringLiteral("/sid/activityService/vid/getActivityInfo");
const QString kCommentsPath = QStringLiteral("/sid/activityService/vid/getActivityCommentList");
const QString kCirclePostsPath = QStringLiteral("/sid/circleService/vid/getCirclePostList");
const QString kVoteListPath = QStringLiteral("/sid/liveService/vid/getLiveCellList");

}  // namespace

class ActivityTour : public StepsTour {
protected:
    void SetUp() override {
        StepsTour::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The exchanges of the list pages this tour opens start here, after those of its launch.
        _ownExchangesFrom = int(http().exchanges().size());
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    }
    std::string screen() const { return const_cast<ActivityTour*>(this)->driver().describe().toStdString(); }
    // The activity list from the home's shortcut, its first page shown.
    GXActivityListController* openList() {
        if (!driver().tap(QStringLiteral("校园活动")) || !waitForScreen("GXActivityListController"))
            return nullptr;
        if (!driver().waitForText(kDirect)) return nullptr;
        return qobject_cast<GXActivityListController*>(driver().screen());
    }
    // An activity of the list's first rows, its detail loaded.
    GXActivityDetailsViewController* openActivity(const QString& title) {
        if (!driver().tap(title) || !waitForScreen("GXActivityDetailsViewController")) return nullptr;
        auto* detail = qobject_cast<GXActivityDetailsViewController*>(driver().screen());
        if (!detail || !driver().waitFor([&] { return detail->isLoaded(); })) return nullptr;
        return detail;
    }
    // A toolbar or bar button of the screen by its title (the sheets' titles share some).
    pf::Button* button(const QString& title) {
        for (pf::View* view : driver().findAll("pf::Button"))
            if (testing_support::TourDriver::textOf(view) == title) return qobject_cast<pf::Button*>(view);
        return nullptr;
    }
    QString listTitles(GXActivityListController* list) {
        QStringList titles;
        for (const GXActivityListModel& activity : list->arrActivities()) titles << activity.mdlTitle;
        return titles.join(QLatin1Char(','));
    }
    // The titles of every list page the peers answered in this tour, in order.
    QStringList answeredListTitles() {
        QStringList titles;
        const auto exchanges = http().exchanges();
        for (int i = _ownExchangesFrom; i < int(exchanges.size()); ++i) {
            const auto& exchange = exchanges[i];
            if (exchange.path != kListPath) continue;
            const QJsonObject data = QJsonDocument::fromJson(exchange.body)
                                         .object()
                                         .value("json")
                                         .toObject()
                                         .value("data")
                                         .toObject();
            for (const QJsonValue& row : data.value("activityList").toArray())
                titles << row.toObject().value("titleActivity").toString();
        }
        return titles;
    }
    using TourDriver = testing_support::TourDriver;
    int _ownExchangesFrom = 0;
};

// The list pages down to its second page; the rows are the pages the peers answered, in order.
TEST_F(ActivityTour, TheListPagesDownAsThePeersAnswer) {
    GXActivityListController* list = openList();
    ASSERT_TRUE(list) << screen();
    ASSERT_EQ(answeredListTitles().size(), 20) << screen();
    // Row 25 comes with the second page.
    // A fling that brought the next page may carry the list past the row: back to the top then.
    if (!driver().scrollTo(QStringLiteral("秋季运动会 第3期"))) driver().scrollToTop();
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("秋季运动会 第3期"))) << screen() << "\n"
                                                                       << listTitles(list).toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return list->arrActivities().size() >= 40; })) << screen();
    QStringList shown;
    for (const GXActivityListModel& activity : list->arrActivities()) shown << activity.mdlTitle;
    EXPECT_EQ(shown, answeredListTitles());
    // Its row opens its detail.
    ASSERT_TRUE(driver().tap(QStringLiteral("秋季运动会 第3期"))) << screen();
    ASSERT_TRUE(waitForScreen("GXActivityDetailsViewController")) << screen();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("秋季运动会 第3期"))) << screen();
}

// Joined directly, quit, kept as a favourite and shared; the joined and favourite states read back
// from the peers on a fresh detail, the share as the share service recorded it.
TEST_F(ActivityTour, AnActivityJoinedQuitKeptAndShared) {
    ASSERT_TRUE(openList()) << screen();
    GXActivityDetailsViewController* detail = openActivity(kDirect);
    ASSERT_TRUE(detail) << screen();
    EXPECT_TRUE(driver().find(kDirect)) << screen();
    EXPECT_TRUE(driver().find(QStringLiteral("图书馆报告厅"))) << screen();
    const QString activityId = detail->activityId();

    ASSERT_TRUE(driver().tap(QStringLiteral("参加"))) << screen();
    EXPECT_TRUE(toasted(QStringLiteral("加入成功！"))) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("退出"))) << screen();
    // The peers kept the sign-up: a detail opened again shows it.
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXActivityListController")) << screen();
    detail = openActivity(kDirect);
    ASSERT_TRUE(detail) << screen();
    EXPECT_TRUE(detail->modelDetails().isJoined()) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("退出"))) << screen();

    ASSERT_TRUE(driver().tap(QStringLiteral("退出"))) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("您确定退出吗？"))) << screen();
    ASSERT_TRUE(driver().tap(QStringLiteral("确认"))) << screen();
    EXPECT_TRUE(toasted(QStringLiteral("退出成功！"))) << screen();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("参加"))) << screen();

    ASSERT_TRUE(driver().tap(QStringLiteral("更多"))) << screen();
    ASSERT_TRUE(tapSheetButton(QStringLiteral("收藏"))) << screen();
    EXPECT_TRUE(toasted(QStringLiteral("收藏成功！"))) << screen();

    const auto shareCalls = [] {
        return testing_support::tourPeers()->thrift.http().requests("/service/oShareService");
    };
    const int recordsBefore = int(shareCalls().size());
    ASSERT_TRUE(driver().tap(QStringLiteral("更多"))) << screen();
    ASSERT_TRUE(tapSheetButton(QStringLiteral("分享"))) << screen();
    MenuActionView* picker = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (picker = driver().find<MenuActionView>()) != nullptr; }))
        << screen();
    ASSERT_TRUE(picker->buttonForType(3));
    driver().tap(picker->buttonForType(3));
    // The platform asks for the student's consent first when it has not had it yet.
    if (driver().waitForText(QStringLiteral("允许"), false, 1500)) {
        ASSERT_TRUE(driver().tap(QStringLiteral("允许")));
    }
    EXPECT_TRUE(toasted(QStringLiteral("分享成功"))) << screen();
    // The share service recorded the activity: its owner, kind and link.
    ASSERT_TRUE(driver().waitFor([&] { return int(shareCalls().size()) == recordsBefore + 1; }));
    const auto record = shareCalls().last();
    EXPECT_EQ(record.queryItem("_m"), "recordShare");
    EXPECT_EQ(record.formField("thirdparty"), "1");
    const QJsonObject shared = QJsonDocument::fromJson(record.formField("share").toUtf8()).object();
    EXPECT_EQ(shared.value("owner").toString(), activityId) << record.body.toStdString();
    EXPECT_EQ(shared.value("type").toInt(), 2) << record.body.toStdString();
    EXPECT_TRUE(shared.value("url").toString().endsWith("/activity/" + activityId))
        << record.body.toStdString();

    // Back in the list; opened again, the detail shows what the peers kept: left, a favourite.
    ASSERT_TRUE(driver().back());
    EXPECT_TRUE(waitForScreen("GXActivityListController")) << screen();
    detail = openActivity(kDirect);
    ASSERT_TRUE(detail) << screen();
    EXPECT_FALSE(detail->modelDetails().isJoined()) << screen();
    EXPECT_TRUE(detail->modelDetails().isFavorite()) << screen();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("参加"))) << screen();
}

// Joined on its page and then quit there, the activity's row of the list he goes back to counts
// him in and then out again (参加人数), as the peers count him, without the list being read again.
TEST_F(ActivityTour, TheListRowCountsAJoinAndAQuitMadeOnThePage) {
    ASSERT_TRUE(openList()) << screen();
    // The row's "参加人数: N"; -1 while none shows.
    const auto shownCount = [&]() {
        for (pf::View* view : driver().findAll("CellForActivityList"))
            if (auto* row = qobject_cast<CellForActivityList*>(view);
                row && row->lblName()->text() == kDirect) {
                const QString text = row->lblParticipant()->text();
                return text.mid(text.indexOf(QLatin1Char(':')) + 1).trimmed().toInt();
            }
        return -1;
    };
    const int before = shownCount();
    ASSERT_GE(before, 0) << screen();
    struct Step {
        const char* name;
        int count;  // the row's count after it, back in the list
    };
    for (const Step& step : {Step{"join", before + 1}, Step{"quit", before}}) {
        SCOPED_TRACE(step.name);
        GXActivityDetailsViewController* detail = openActivity(kDirect);
        ASSERT_TRUE(detail) << screen();
        if (std::string(step.name) == "join") {
            ASSERT_TRUE(driver().tap(QStringLiteral("参加"))) << screen();
            ASSERT_TRUE(toasted(QStringLiteral("加入成功！"))) << screen();
        } else {
            ASSERT_TRUE(driver().waitForText(QStringLiteral("退出"))) << screen();
            ASSERT_TRUE(driver().tap(QStringLiteral("退出"))) << screen();
            ASSERT_TRUE(driver().waitForText(QStringLiteral("您确定退出吗？"))) << screen();
            ASSERT_TRUE(driver().tap(QStringLiteral("确认"))) << screen();
            ASSERT_TRUE(toasted(QStringLiteral("退出成功！"))) << screen();
        }
        // The page's own count, as the peers keep it.
        EXPECT_EQ(detail->modelDetails().mdlNum.toInt(), step.count) << screen();
        ASSERT_TRUE(driver().back());
        ASSERT_TRUE(waitForScreen("GXActivityListController")) << screen();
        driver().waitFor([&] { return shownCount() == step.count; });
        EXPECT_EQ(shownCount(), step.count) << screen();
    }
}

// The comments page: the first page as the peers answered it, a comment of the student's own
// posted (newest first it leads the list) and deleted again.
TEST_F(ActivityTour, CommentsPostedAndTheOwnDeleted) {
    ASSERT_TRUE(openList()) << screen();
    GXActivityDetailsViewController* detail = openActivity(kDirect);
    ASSERT_TRUE(detail) << screen();
    ASSERT_TRUE(driver().tap(QStringLiteral("评论互动"))) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("评论(25)"))) << screen();
    EXPECT_TRUE(driver().find(QStringLiteral("照片(4)"))) << screen();
    // The first page came with the detail: the rows are the comments the peers answered there.
    const auto shownComments = [detail] {
        QStringList texts;
        for (const auto& comment : detail->modelDetails().mdlComments) texts << comment->content;
        return texts;
    };
    const QStringList first = answeredTexts(kDetailPath, "commContent", "comments");
    ASSERT_EQ(first.size(), 10);
    EXPECT_EQ(shownComments(), first);
    EXPECT_TRUE(driver().find(first.first(), true)) << screen();

    // Newest first: the rows are the peers' answer in that order.
    ASSERT_TRUE(driver().tap(QStringLiteral("正序查看"))) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("倒序查看"))) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("第25条评论"), true)) << screen();
    EXPECT_EQ(shownComments(), answeredTexts(kCommentsPath, "commContent"));

    // A comment of the student's own.
    pf::Button* comment = button(QStringLiteral("评论"));
    ASSERT_TRUE(comment) << screen();
    driver().tap(comment);
    ASSERT_TRUE(waitForScreen("sendCommentController")) << screen();
    ASSERT_TRUE(driver().tap(QStringLiteral("内容(不超过500个字)"))) << screen();
    ASSERT_TRUE(driver().type(QStringLiteral("我也报名了，现场见！")));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(waitForScreen("GXActivityDetailsViewController")) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("评论(26)"))) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("我也报名了，现场见！"), true)) << screen();

    // The comment's row (not its text, which takes its own taps) opens its menu.
    CommentView* own = nullptr;
    for (pf::View* view : driver().findAll("CommentView")) {
        auto* row = qobject_cast<CommentView*>(view);
        if (row && row->comment() && row->comment()->content == QStringLiteral("我也报名了，现场见！"))
            own = row;
    }
    ASSERT_TRUE(own) << screen();
    // A press on the author's name (a plain label: the row beneath takes it).
    pf::Label* name = nullptr;
    for (pf::Label* label : own->findChildren<pf::Label*>())
        if (label->text() == QStringLiteral("小明")) name = label;
    ASSERT_TRUE(name) << screen();
    driver().tap(name);
    ASSERT_TRUE(tapSheetButton(QStringLiteral("删除评论"))) << screen();
    ASSERT_TRUE(tapSheetButton(QStringLiteral("确定"))) << screen();
    EXPECT_TRUE(toasted(QStringLiteral("评论已删除"))) << screen();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("评论(25)"))) << screen();
    EXPECT_FALSE(driver().find(QStringLiteral("我也报名了，现场见！"), true)) << screen();
}

// An activity joined through its form, the fields typed in; the student's own activities list it.
TEST_F(ActivityTour, AnActivityJoinedByItsForm) {
    ASSERT_TRUE(openList()) << screen();
    ASSERT_TRUE(openActivity(kForm)) << screen();
    ASSERT_TRUE(driver().tap(QStringLiteral("参加"))) << screen();
    ASSERT_TRUE(waitForScreen("GXActivityConfirmViewController")) << screen();
    EXPECT_TRUE(driver().find(QStringLiteral("请填写或确认您的个人资料"))) << screen();
    const struct {
        const char* field;
        const char* text;
    } fields[] = {{"真实姓名", "王小明"}, {"手机", "13800000001"}, {"联系地址", "南湖校区3号楼"}};
    for (const auto& f : fields) {
        ASSERT_TRUE(driver().tap(QString::fromUtf8(f.field))) << f.field << "\n" << screen();
        ASSERT_TRUE(driver().type(QString::fromUtf8(f.text))) << f.field;
    }
    ASSERT_TRUE(driver().tap(QStringLiteral("确定"))) << screen();
    EXPECT_TRUE(toasted(QStringLiteral("加入成功！"))) << screen();
    ASSERT_TRUE(waitForScreen("GXActivityDetailsViewController")) << screen();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("退出"))) << screen();

    // The student's own activities list it.
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << screen();
    CellUserHome* home = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (home = driver().find<CellUserHome>()) != nullptr; }))
        << screen();
    driver().tap(home->btnActivity());
    ASSERT_TRUE(waitForScreen("GXUserCenterActivityViewController")) << screen();
    EXPECT_TRUE(driver().waitForText(kForm)) << screen();
    EXPECT_FALSE(driver().find(QStringLiteral("您还没有参加过任何活动！"))) << screen();
}

// The live event of the home's shortcut counts down to its start.
TEST_F(ActivityTour, ALiveEventCountsDown) {
    ASSERT_TRUE(driver().tap(QStringLiteral("校园直播"))) << screen();
    ASSERT_TRUE(waitForScreen("GXDirectDetailController")) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("距开始"), true)) << screen();
    pf::View* countdown = driver().find(QStringLiteral("距开始"), true);
    ASSERT_TRUE(countdown);
    const QString before = TourDriver::textOf(countdown);
    driver().settle(2000);
    pf::View* later = driver().find(QStringLiteral("距开始"), true);
    ASSERT_TRUE(later) << screen();
    auto* live = qobject_cast<GXDirectDetailController*>(driver().screen());
    ASSERT_TRUE(live && live->detailModel());
    EXPECT_NE(TourDriver::textOf(later), before)
        << screen() << " holds " << live->holdsCountDown() << " left " << live->detailModel()->leftSeconds;
    EXPECT_TRUE(driver().find(QStringLiteral("校学生会文艺部"))) << screen();
}

// The running event from the list's poster: a vote by row, a vote by shaking, the interaction
// circle's posts.
TEST_F(ActivityTour, ARunningEventVotedByRowAndShakeAndItsCircle) {
    ASSERT_TRUE(openList()) << screen();
    pf::View* poster = nullptr;
    // The carousel turns by itself; its third poster is the running event.
    for (int round = 0; round < 12 && driver().screenClass() != "GXDirectDetailController"; ++round) {
        if ((poster = driver().findClass("MainAdView"))) driver().tap(poster);
        if (driver().screenClass() == "GXDirectDetailController") {
            auto* live = qobject_cast<GXDirectDetailController*>(driver().screen());
            if (live && live->idLive() == QLatin1String("5")) break;
            driver().back();
            waitForScreen("GXActivityListController");
        } else if (driver().screenClass() != "GXActivityListController") {
            driver().back();
            waitForScreen("GXActivityListController");
        }
        driver().settle(1500);
    }
    auto* live = qobject_cast<GXDirectDetailController*>(driver().screen());
    ASSERT_TRUE(live && live->idLive() == QLatin1String("5")) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("十佳歌手决赛（进行中）"))) << screen();

    // The vote tab: the items the peers answered; the first voted for by its row.
    ASSERT_TRUE(driver().tap(QStringLiteral("投票"))) << screen();
    ASSERT_TRUE(driver().waitFor([&] { return live->voteArray().size() == 9; })) << screen();
    QStringList names;
    for (const GXDirectVoteModel& item : live->voteArray()) names << item.name;
    EXPECT_EQ(names, answeredTexts(kVoteListPath, "nameLiveCell"));
    EXPECT_TRUE(driver().find(QStringLiteral("节目1"))) << screen();
    GXDirectVoteCell* first = nullptr;
    for (pf::View* view : driver().findAll("GXDirectVoteCell")) {
        auto* cell = qobject_cast<GXDirectVoteCell*>(view);
        if (cell && !first) first = cell;
    }
    ASSERT_TRUE(first) << screen();
    driver().tap(first->voteButton());
    EXPECT_TRUE(toasted(QStringLiteral("投票成功"))) << screen();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("已投票"))) << screen();

    // The shake item from the intro's vote button, voted for by the desktop's shake key.
    ASSERT_TRUE(driver().tap(QStringLiteral("介绍"))) << screen();
    ASSERT_TRUE(driver().tap(QStringLiteral("摇一摇投票"))) << screen();
    ASSERT_TRUE(waitForScreen("GXDirectShakeController")) << screen();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("节目1"))) << screen();
    const int toastsBefore = int(driver().toasts().size());
    QKeyEvent press(QEvent::KeyPress, pf::Motion::kShakeKey, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(driver().window(), &press);
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().size() > toastsBefore; })) << screen();
    EXPECT_EQ(driver().toasts().last(), QStringLiteral("投票成功"));
    EXPECT_TRUE(driver().waitForText(QStringLiteral("已投票"))) << screen();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXDirectDetailController")) << screen();

    // The interaction circle's first page, as the peers answered it.
    ASSERT_TRUE(driver().tap(QStringLiteral("互动"))) << screen();
    ASSERT_TRUE(driver().waitFor([&] { return live->hudongArray() && !live->hudongArray()->isEmpty(); }))
        << screen();
    const QStringList posts = answeredTexts(kCirclePostsPath, "contentPost");
    ASSERT_FALSE(posts.isEmpty());
    for (const QString& post : posts.mid(0, 2))
        EXPECT_TRUE(driver().find(post, true)) << post.toStdString() << "\n" << screen();
    EXPECT_TRUE(live->postButton() && driver().isVisible(live->postButton())) << screen();
}

// The friends' feed names activities and live events as their pages do: a row's name opens the
// page of that name.
TEST_F(ActivityTour, TheFeedsActivityAndLiveRowsOpenThePagesOfTheirNames) {
    const QString feed = QStringLiteral("/sid/feedService/vid/sevenFeedList");
    // The feed's row that names it, its name on show in the window (other tabs may show the name too).
    const auto rowNaming = [&](const QString& name) -> pf::View* {
        pf::ViewController* shown = driver().screen();
        if (!shown) return nullptr;
        for (pf::View* view : driver().findAll("GXDCell")) {
            pf::View* label = nullptr;
            if (auto* row = qobject_cast<GXDCellActivity*>(view);
                row && row->labDesc()->text().endsWith(name))
                label = row->labDesc();
            if (auto* row = qobject_cast<GXDCellDirector*>(view); row && row->btnName()->title() == name)
                label = row->btnName();
            if (!label || !shown->view()->isAncestorOf(label)) continue;
            const double y = label->mapTo(driver().window(), QPoint(0, 0)).y();
            if (y > 80 && y < 480) return label;
        }
        return nullptr;
    };
    for (const auto& [nameKey, page] : {std::pair{"nameActivity", "GXActivityDetailsViewController"},
                                        std::pair{"nameLive", "GXDirectDetailController"}}) {
        // A plain copy: a lambda may not capture a structured binding under every compiler.
        const char* const key = nameKey;
        SCOPED_TRACE(key);
        while (driver().back()) driver().settle();
        ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << screen();
        ASSERT_TRUE(driver().tap(QStringLiteral("好友动态"))) << screen();
        ASSERT_TRUE(waitForScreen("DynamicController")) << screen();
        // The first row of the feed's answer that names one.
        QString name;
        ASSERT_TRUE(driver().waitFor([&] {
            const QJsonArray rows = QJsonDocument::fromJson(peersAnswer({}, feed))
                                        .object()
                                        .value("json")
                                        .toObject()
                                        .value("data")
                                        .toObject()
                                        .value("list")
                                        .toArray();
            for (const QJsonValue& row : rows)
                if (name.isEmpty()) name = row.toObject().value(QLatin1String(key)).toString();
            return !name.isEmpty();
        })) << screen();
        driver().settle(1500);
        // Down the list a little at a time (a fling could carry the row past the window).
        pf::ScrollView* list = nullptr;
        for (pf::View* view : driver().findAll("pf::ScrollView"))
            if (!list || view->bounds().height() > list->bounds().height())
                list = qobject_cast<pf::ScrollView*>(view);
        ASSERT_TRUE(list) << screen();
        for (int round = 0; round < 60 && !rowNaming(name); ++round) {
            list->setContentOffset(list->contentOffset() + QPointF(0, 150));
            driver().settle(300);
        }
        pf::View* row = rowNaming(name);
        ASSERT_TRUE(row) << name.toStdString() << "\n" << screen();
        driver().tap(row);
        ASSERT_TRUE(waitForScreen(page)) << screen();
        EXPECT_TRUE(driver().waitForText(name)) << name.toStdString() << "\n" << screen();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
