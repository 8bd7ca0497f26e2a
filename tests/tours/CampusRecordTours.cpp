// One campus behind every screen: what a student does on one screen shows on every list that tells
// it, to them and to the other student, and still does after the application and the peers were
// started again (the peers keep it in their state file). A favourite is in 我的收藏 and its count, a
// comment in 我的评论 and its count, a joined circle in 我的圈子 until it is quit, a new signature on
// 我的家, the follows of a new student in 我的关注, a vote on every row of its post, a mention in the
// mentioned student's 与我相关, a goods comment under its author's name, an activity kept and
// commented on in 我的收藏 and 我的评论, a subject's comment in 我的评论.
#include "AccountRoads.h"
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "activities/GXActivityDetailsViewController.h"
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleMineView.h"
#include "commerce/GoodsComment.h"
#include "demo/DemoPeople.h"
#include "emoji/GXEmojiLabel.h"
#include "feeditems/AttachButton.h"
#include "feeditems/GXDCell.h"
#include "feeditems/GXDCellCircle.h"
#include "feeditems/GXDCellPost.h"
#include "feeditems/GXVoteItemView.h"
#include "kit/GXCachedImageView.h"
#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "people/GXFollowView.h"
#include "people/GXRecommendController.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "postdetail/DynamicDetailController.h"
#include "postdetail/DynamicDetailView.h"
#include "postmodels/CommentView.h"
#include "posts/PostController.h"
#include "takeaway/goods/GoodsCommentCell.h"
#include "takeaway/order/GoodsCommentController.h"
#include "takeaway/order/ZuzOraCommentStarView.h"
#include "usercenter/GXMyCollectController.h"
#include "usercenter/GXSignatureController.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace account_roads;
using tour_steps::StepsTour;

namespace {

const char* const kAgain = "after a relaunch of the application and of the peers";

// Whether two pictures of a head show the same person: the colour of their upper part (the demo's
// photos are flat colours with a lighter band across the middle).
bool sameHead(const QImage& shown, const QImage& photo) {
    if (shown.isNull() || photo.isNull()) return false;
    return shown.pixelColor(shown.width() / 2, shown.height() / 5) ==
           photo.pixelColor(photo.width() / 2, photo.height() / 5);
}

}  // namespace

class CampusRecordTour : public StepsTour {
protected:
    // A button on show by its exact title (a toolbar's, a sheet's), the last one drawn.
    pf::View* button(const QString& title) {
        pf::View* found = nullptr;
        for (pf::View* view : driver().findAll("pf::Button"))
            if (testing_support::TourDriver::textOf(view) == title) found = view;
        return found;
    }
    // From the first tab, 广场's 校园活动 and the activity of that title, its page loaded.
    void openActivity(const QString& title) {
        toTheTabs();
        ASSERT_TRUE(driver().tap(QStringLiteral("广场"))) << describe();
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园活动"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("校园活动"))) << describe();
        ASSERT_TRUE(waitForScreen("GXActivityListController")) << describe();
        ASSERT_TRUE(driver().waitForText(title)) << describe();
        ASSERT_NO_FATAL_FAILURE(tapIntoActivity(title));
    }
    // Taps the activity of that title, and its page opens loaded, drawn under its title.
    void tapIntoActivity(const QString& title) {
        ASSERT_TRUE(driver().tap(title)) << describe();
        ASSERT_TRUE(waitForScreen("GXActivityDetailsViewController")) << describe();
        auto* page = qobject_cast<GXActivityDetailsViewController*>(driver().screen());
        ASSERT_TRUE(page && driver().waitFor([&] { return page->isLoaded(); })) << describe();
        EXPECT_TRUE(driver().waitForText(title)) << describe();
    }
    // From the first tab, 消息's 与我相关, its first page drawn.
    void openRelatedToMe() {
        toTheTabs();
        ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("与我相关"))) << describe();
        ASSERT_TRUE(waitForScreen("DynamicController")) << describe();
        driver().settle(1500);
    }

    // The page's 评论 button, these words typed and sent, and the page of backTo drawn again.
    void writeComment(const QString& words, const char* backTo) {
        pf::View* comment = button(QStringLiteral("评论"));
        ASSERT_TRUE(comment) << describe();
        driver().tap(comment);
        ASSERT_TRUE(waitForScreen("sendCommentController")) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("内容(不超过500个字)"))) << describe();
        ASSERT_TRUE(driver().type(words));
        auto* bar = driver().find<GXNavigationBar>();
        ASSERT_TRUE(bar && bar->righView());
        driver().tap(bar->righView());
        ASSERT_TRUE(waitForScreen(backTo)) << describe();
    }

    // From 我的收藏's subjects, the subject of that title: a comment of these words written on it,
    // and drawn under it.
    void commentOnAFavouriteSubject(const QString& subject, const QString& words) {
        openTile(&CellUserHome::btnFavorite, "GXMyCollectController");
        ASSERT_FALSE(HasFatalFailure());
        pf::View* subjects = nullptr;
        for (pf::View* view : driver().findAll("pf::Button"))
            if (testing_support::TourDriver::textOf(view).startsWith(QStringLiteral("专题"))) subjects = view;
        ASSERT_TRUE(subjects) << describe();
        driver().tap(subjects);
        ASSERT_TRUE(driver().waitForText(subject)) << describe();
        ASSERT_TRUE(driver().tap(subject)) << describe();
        ASSERT_TRUE(waitForScreen("GXCullingSubjectController")) << describe();
        // Its own comments, not another subject's.
        ASSERT_TRUE(driver().scrollTo(QStringLiteral("校门口那家煎饼果子才是第一"), true)) << describe();
        ASSERT_NO_FATAL_FAILURE(writeComment(words, "GXCullingSubjectController"));
        ASSERT_TRUE(driver().scrollTo(words, true)) << describe();
    }

    // From the foot of 我的圈子, the circle of that name among those found for "美食", and its
    // introduction's button (action: join or quit) pressed, its toast (done) shown.
    void joinOrQuitFoodCircle(const QString& circle, const QString& action, const QString& done) {
        // The button at the foot of 我的圈子, as the tab opens.
        ASSERT_TRUE(searchCircles(QStringLiteral("美食"))) << describe();
        ASSERT_TRUE(driver().scrollTo(circle)) << describe();
        ASSERT_TRUE(driver().tap(circle));
        ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
        ASSERT_TRUE(driver().tap(circle + QStringLiteral("的同学们在这里交流。"))) << describe();
        ASSERT_TRUE(waitForScreen("GXCircleIntroController")) << describe();
        ASSERT_TRUE(driver().tap(action)) << describe();
        if (action.startsWith(QStringLiteral("退出"))) {
            ASSERT_TRUE(pressAlert(QStringLiteral("确定"))) << describe();
        }
        ASSERT_TRUE(toasted(done)) << driver().toasts().join(' ').toStdString();
    }

    // The check now, then once more after the application and the peers were started again.
    void nowAndAfterARelaunch(const std::function<void()>& check, const QString& student = {}) {
        {
            SCOPED_TRACE("at once");
            check();
        }
        if (HasFatalFailure()) return;
        relaunchWithPeers(student);
        if (HasFatalFailure()) return;
        SCOPED_TRACE(kAgain);
        check();
    }

    // The list a tile of 我的家 opens.
    void openTile(Tile tile, const char* screen) {
        ASSERT_TRUE(StepsTour::openTile(tile, screen)) << describe();
    }

    // The circle tab's list of recent posts (刚刚发生), loaded.
    void openRecentPosts() {
        toTheTabs();
        ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
        ASSERT_TRUE(waitForScreen("GXCircleRoot2Controller")) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("刚刚发生"))) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("GXDCellPost").isEmpty(); }))
            << describe();
    }
    // The first post row on show.
    GXDCellPost* firstPostRow() {
        const QList<pf::View*> rows = driver().findAll("GXDCellPost");
        return rows.isEmpty() ? nullptr : qobject_cast<GXDCellPost*>(rows.first());
    }
    // The post of a row on show, opened from its title; its page loaded.
    DynamicDetailController* openPost(const QString& title) {
        if (!driver().scrollTo(title, true) || !driver().tap(title, true)) return nullptr;
        if (!waitForScreen("DynamicDetailController")) return nullptr;
        auto* page = qobject_cast<DynamicDetailController*>(driver().screen());
        driver().waitFor([&] { return driver().find(title, true) != nullptr; });
        driver().settle(1000);
        return page;
    }

    // 我的圈子 of the circle tab, loaded.
    GXCircleMineView* openMyCircles() {
        if (!openMyCirclesTab()) return nullptr;
        GXCircleMineView* mine = nullptr;
        driver().waitFor([&] {
            mine = driver().find<GXCircleMineView>();
            return mine && !(mine->arrManager().isEmpty() && mine->arrJoin().isEmpty());
        });
        driver().settle(1000);
        return driver().find<GXCircleMineView>();
    }
    static QStringList circleNames(const GXCircleList& circles) {
        QStringList names;
        for (const GXCirclePtr& circle : circles) names << circle->mdlName;
        return names;
    }

    // The circle tab's composer (发帖 or 发投票), its circle chosen.
    PostController* compose(const QString& kind, const QString& circle) {
        toTheTabs();
        if (!driver().tap(QStringLiteral("身边事")) || !waitForScreen("GXCircleRoot2Controller"))
            return nullptr;
        auto* bar = driver().find<GXNavigationBar>();
        if (!bar || !bar->righView()) return nullptr;
        driver().tap(bar->righView());
        if (!driver().tap(kind) || !waitForScreen("PostController")) return nullptr;
        auto* composer = qobject_cast<PostController*>(driver().screen());
        driver().tap(composer->btnCircle());
        if (!waitForScreen("GXCircleListController") || !driver().tap(circle) ||
            !waitForScreen("PostController"))
            return nullptr;
        return composer;
    }
};

// A post of 刚刚发生 favourited on its page: 我的收藏 lists it and the home's 收藏 counts it.
TEST_F(CampusRecordTour, AFavouriteIsInMyFavouritesAndTheirCount) {
    const int before = homeCount(&CellUserHome::btnFavorite);
    ASSERT_GE(before, 0) << describe();
    openRecentPosts();
    if (HasFatalFailure()) return;
    GXDCellPost* row = firstPostRow();
    ASSERT_TRUE(row) << describe();
    const QString title = row->labTitle()->text();
    ASSERT_FALSE(title.isEmpty()) << describe();
    ASSERT_TRUE(openPost(title)) << describe();
    pf::View* more = button(QStringLiteral("更多"));
    ASSERT_TRUE(more) << describe();
    driver().tap(more);
    ASSERT_TRUE(driver().tap(QStringLiteral("收藏"))) << describe();
    ASSERT_TRUE(toasted(QStringLiteral("收藏成功"))) << driver().toasts().join(' ').toStdString();

    nowAndAfterARelaunch([&] {
        EXPECT_EQ(homeCount(&CellUserHome::btnFavorite), before + 1) << describe();
        openTile(&CellUserHome::btnFavorite, "GXMyCollectController");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(driver().scrollTo(title, true)) << title.toStdString() << "\n" << describe();
    });
}

// A comment written under a post of 刚刚发生: 我的评论 lists it and the home's 评论 counts it.
TEST_F(CampusRecordTour, ACommentIsInMyCommentsAndTheirCount) {
    const int before = homeCount(&CellUserHome::btnComment);
    ASSERT_GE(before, 0) << describe();
    openRecentPosts();
    if (HasFatalFailure()) return;
    GXDCellPost* row = firstPostRow();
    ASSERT_TRUE(row) << describe();
    ASSERT_TRUE(openPost(row->labTitle()->text())) << describe();
    const QString words = QStringLiteral("这条评论要记在我的评论里");
    ASSERT_NO_FATAL_FAILURE(writeComment(words, "DynamicDetailController"));
    ASSERT_TRUE(driver().scrollTo(words, true)) << describe();

    nowAndAfterARelaunch([&] {
        EXPECT_EQ(homeCount(&CellUserHome::btnComment), before + 1) << describe();
        openTile(&CellUserHome::btnComment, "GXMyCmtController");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(driver().scrollTo(words, true)) << describe();
    });
}

// An open circle found by a search and joined from its introduction is under 我加入的 of 我的圈子;
// quit again, it is gone from there.
TEST_F(CampusRecordTour, AJoinedCircleIsInMyCirclesUntilItIsQuit) {
    const QString circle = QStringLiteral("美食社8");
    GXCircleMineView* mine = openMyCircles();
    ASSERT_TRUE(mine) << describe();
    ASSERT_FALSE(circleNames(mine->arrJoin()).contains(circle)) << describe();
    joinOrQuitFoodCircle(circle, QStringLiteral("加入圈子"), QStringLiteral("加入圈子成功"));
    if (HasFatalFailure()) return;
    nowAndAfterARelaunch([&] {
        mine = openMyCircles();
        ASSERT_TRUE(mine) << describe();
        EXPECT_TRUE(circleNames(mine->arrJoin()).contains(circle)) << describe();
        EXPECT_TRUE(driver().scrollTo(circle)) << describe();
    });
    if (HasFailure()) return;
    joinOrQuitFoodCircle(circle, QStringLiteral("退出圈子"), QStringLiteral("退出圈子成功"));
    if (HasFatalFailure()) return;
    nowAndAfterARelaunch([&] {
        mine = openMyCircles();
        ASSERT_TRUE(mine) << describe();
        EXPECT_FALSE(circleNames(mine->arrJoin()).contains(circle)) << describe();
        EXPECT_FALSE(driver().scrollTo(circle)) << describe();
    });
}

class SecondStudentRecordTour : public CampusRecordTour {
protected:
    QString student() const override { return QStringLiteral("student2"); }
};

// 小红 is a member of 棋艺社 and a visitor of 摄影协会: her 我的圈子 lists 棋艺社 under 我加入的 and
// neither under 我管理的.
TEST_F(SecondStudentRecordTour, MyCirclesListOnlyWhatTheStudentManagesAsManaged) {
    GXCircleMineView* mine = openMyCircles();
    ASSERT_TRUE(mine) << describe();
    const QStringList managed = circleNames(mine->arrManager());
    EXPECT_FALSE(managed.contains(QStringLiteral("棋艺社"))) << managed.join(' ').toStdString();
    EXPECT_FALSE(managed.contains(QStringLiteral("摄影协会"))) << managed.join(' ').toStdString();
    EXPECT_TRUE(circleNames(mine->arrJoin()).contains(QStringLiteral("棋艺社"))) << describe();
    EXPECT_FALSE(circleNames(mine->arrJoin()).contains(QStringLiteral("摄影协会"))) << describe();
    // The drawn rows: 棋艺社 below the title of the joined circles.
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("棋艺社"))) << describe();
    const QStringList texts = driver().texts();
    const qsizetype row = texts.indexOf(QStringLiteral("棋艺社"));
    const qsizetype managedTitle = texts.indexOf(QStringLiteral("我管理的"));
    const qsizetype joinedTitle = texts.indexOf(QStringLiteral("我加入的"));
    EXPECT_TRUE(managedTitle < 0 || managedTitle > row || (joinedTitle >= 0 && joinedTitle < row))
        << texts.join(" | ").toStdString();
}

// A signature saved on 资料编辑 is the one 我的家 shows.
// A circle 小红 joins is the newest row of the 好友动态 of 小明, who follows her: the messages tab's
// teaser says "小红：加入了圈子", and the feed draws it as the client draws a circle joined (her name,
// "加入了圈子" and the circle); after a relaunch of the application and of the peers too. Before, the feed
// was the demo's own rows whatever anybody did.
TEST_F(SecondStudentRecordTour, ACircleSheJoinsIsInTheFriendsFeedOfWhoFollowsHer) {
    const QString circle = QStringLiteral("美食社8");
    joinOrQuitFoodCircle(circle, QStringLiteral("加入圈子"), QStringLiteral("加入圈子成功"));
    if (HasFatalFailure()) return;
    relaunchAs(QStringLiteral("student1"));
    nowAndAfterARelaunch([&] {
        toTheTabs();
        ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << describe();
        // The messages tab's teaser of the feed tells it first.
        EXPECT_TRUE(driver().waitForText(QStringLiteral("小红：加入了圈子"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("好友动态"))) << describe();
        ASSERT_TRUE(waitForScreen("DynamicController")) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("GXDCell").isEmpty(); })) << describe();
        driver().settle(500);
        // The first row of the list (each row a section of its own).
        GXDCell* newest = nullptr;
        for (pf::View* view : driver().findAll("GXDCell")) {
            auto* cell = qobject_cast<GXDCell*>(view);
            pf::TableView* table = nullptr;
            for (pf::View* v = view; v && !table; v = v->superview()) table = qobject_cast<pf::TableView*>(v);
            const auto at = cell && table ? table->indexPathForCell(cell) : std::nullopt;
            if (at && *at == pf::IndexPath{}) newest = cell;
        }
        ASSERT_TRUE(newest) << describe();
        auto* joined = qobject_cast<GXDCellCircle*>(newest);
        ASSERT_TRUE(joined) << "the newest row is no circle's: " << describe();
        EXPECT_EQ(joined->labUserName()->text(), QStringLiteral("小红"));
        EXPECT_EQ(joined->labDesc()->text(), QStringLiteral("加入了圈子"));
        bool named = false;
        for (pf::View* view : driver().findAll("pf::Label"))
            for (pf::View* v = view; v && !named; v = v->superview())
                named = v == joined && testing_support::TourDriver::textOf(view) == circle;
        EXPECT_TRUE(named) << "the row does not name " << circle.toStdString() << ": " << describe();
    });
}

TEST_F(CampusRecordTour, ANewSignatureIsOnMyHome) {
    const QString signature = QStringLiteral("周末在图书馆三楼自习");
    CellUserHome* home = openHome();
    ASSERT_TRUE(home) << describe();
    ASSERT_NE(home->labSignature()->text(), signature);
    driver().tap(home->btnSetting());
    ASSERT_TRUE(waitForScreen("GXUserCenterEditViewController")) << describe();
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("签名"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("签名"))) << describe();
    ASSERT_TRUE(waitForScreen("GXSignatureController")) << describe();
    auto* editor = qobject_cast<GXSignatureController*>(driver().screen());
    ASSERT_TRUE(editor && editor->tvSignature());
    driver().tap(editor->tvSignature());
    ASSERT_TRUE(driver().type(signature));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView()) << describe();
    driver().tap(bar->righView());
    ASSERT_TRUE(waitForScreen("GXUserCenterEditViewController")) << describe();
    ASSERT_TRUE(toasted(QStringLiteral("修改成功"))) << driver().toasts().join(' ').toStdString();

    nowAndAfterARelaunch([&] {
        home = openHome();
        ASSERT_TRUE(home) << describe();
        EXPECT_EQ(home->labSignature()->text(), signature) << describe();
        EXPECT_TRUE(driver().find(signature)) << describe();
    });
}

// A new student's follows ticked on 推荐关注 (one card unticked) are 我的关注 and its count.
class NewStudentRecordTour : public CampusRecordTour {
protected:
    QString student() const override { return {}; }
};

TEST_F(NewStudentRecordTour, TheFollowsTickedOnTheRecommendedAreMyFollows) {
    ASSERT_TRUE(waitForScreen("loginViewController")) << describe();
    dismissLateNotices(driver());
    campusLogIn(driver(), QStringLiteral("20260003"), QStringLiteral("demo123"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForScreen("GXImproveController")) << describe();
    fillFields(driver(), {QStringLiteral("xiaogang@school.edu"), QStringLiteral("gang2026")});
    if (HasFatalFailure()) return;
    pf::View* enter = account_roads::button(driver(), QStringLiteral("进入校园"));
    ASSERT_TRUE(enter) << describe();
    driver().tap(enter);
    ASSERT_TRUE(waitForScreen("GXRecommendController")) << describe();
    auto* recommended = qobject_cast<GXRecommendController*>(driver().screen());
    ASSERT_TRUE(driver().waitFor([&] { return recommended->arrFollowView().size() >= 2; })) << describe();
    // The last card unticked; the others followed.
    QStringList followed;
    QString left;
    for (const QPointer<GXFollowView>& card : recommended->arrFollowView()) {
        ASSERT_TRUE(card);
        followed << card->labName()->text();
    }
    left = followed.takeLast();
    GXFollowView* last = recommended->arrFollowView().last();
    ASSERT_TRUE(driver().scrollTo(left)) << describe();
    driver().tap(last->btnFollow());
    enter = account_roads::button(driver(), QStringLiteral("进入校园"));
    ASSERT_TRUE(enter) << describe();
    driver().tap(enter);
    ASSERT_TRUE(driver().waitFor([&] { return onTheTabs(driver()); }, 15000)) << describe();

    nowAndAfterARelaunch([&] {
        EXPECT_EQ(homeCount(&CellUserHome::btnFollow), followed.size()) << describe();
        openTile(&CellUserHome::btnFollow, "GXUserCenterPersonsViewController");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(driver().find(QStringLiteral("您还没有关注任何人"), true)) << describe();
        for (const QString& name : followed) EXPECT_TRUE(driver().scrollTo(name)) << name.toStdString();
        driver().scrollToTop();
        EXPECT_FALSE(driver().scrollTo(left)) << left.toStdString();
    });
}

// A vote post of the student's, voted on its page: its rows in 刚刚发生, on its circle's page and
// under 我的帖子 show each option's share and count as the page does.
TEST_F(CampusRecordTour, AVoteShowsOnEveryRowOfItsPostAsOnItsPage) {
    const QString title = QStringLiteral("周六早上谁去跑步");
    const QString circle = QStringLiteral("篮球社0");
    const QStringList options{QStringLiteral("东操场"), QStringLiteral("西操场")};
    PostController* composer = compose(QStringLiteral("发投票"), circle);
    ASSERT_TRUE(composer) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("标题(选填)"))) << describe();
    ASSERT_TRUE(driver().type(title));
    driver().tap(composer->tvContent());
    ASSERT_TRUE(driver().type(QStringLiteral("七点集合，选个操场")));
    ASSERT_TRUE(driver().tap(QStringLiteral("编辑投票选项"))) << describe();
    ASSERT_TRUE(waitForScreen("GXVoteEditController")) << describe();
    for (const QString& option : options) {
        ASSERT_TRUE(driver().tap(QStringLiteral("选项描述不超过15个字"))) << describe();
        ASSERT_TRUE(driver().type(option));
    }
    auto* done = driver().find<GXNavigationBar>();
    ASSERT_TRUE(done && done->righView());
    driver().tap(done->righView());
    ASSERT_TRUE(waitForScreen("PostController")) << describe();
    driver().tap(composer->btnCommit());
    ASSERT_TRUE(toasted(QStringLiteral("发布成功"))) << driver().toasts().join(' ').toStdString();

    // Voted for the first option on its page, opened from 刚刚发生.
    openRecentPosts();
    if (HasFatalFailure()) return;
    driver().swipe(QPointF(160, 140), QPointF(160, 420));
    driver().settle(1500);
    auto* page = openPost(title);
    ASSERT_TRUE(page && page->body()) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return page->body()->voteViews().size() == options.size(); }))
        << describe();
    driver().tap(page->body()->voteViews().first()->btnVote());
    driver().tap(page->body()->voteButton());
    ASSERT_TRUE(toasted(QStringLiteral("投票成功"))) << driver().toasts().join(' ').toStdString();
    // The page's shares and counts, by option.
    // The options a post shows (a row keeps spare option views hidden).
    const auto shown = [](const QList<GXVoteItemView*>& views) {
        QList<GXVoteItemView*> options;
        for (GXVoteItemView* view : views)
            if (!view->isHidden() && !view->labDesc()->text().isEmpty()) options << view;
        return options;
    };
    const auto shares = [&](const QList<GXVoteItemView*>& views) {
        QStringList texts;
        for (GXVoteItemView* view : shown(views))
            texts << view->labDesc()->text() + " " + view->labStatistic()->text();
        return texts;
    };
    QStringList onPage;
    ASSERT_TRUE(driver().waitFor([&] {
        onPage = shares(page->body()->voteViews());
        return onPage.size() == options.size() && onPage.first().endsWith(QStringLiteral("(1)"));
    })) << onPage.join(" | ").toStdString();

    // The post's row in the list on show, its options drawn.
    const auto rowShares = [&](const char* where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(driver().scrollTo(title)) << describe();
        GXDCellPost* row = nullptr;
        for (pf::View* view : driver().findAll("GXDCellPost"))
            if (auto* cell = qobject_cast<GXDCellPost*>(view); cell && cell->labTitle()->text() == title)
                row = cell;
        ASSERT_TRUE(row) << describe();
        ASSERT_TRUE(driver().scrollTo(options.last(), true)) << describe();
        EXPECT_EQ(shares(row->optionViews()), onPage);
        for (GXVoteItemView* option : shown(row->optionViews()))
            EXPECT_TRUE(driver().isVisible(option->labStatistic()))
                << option->labDesc()->text().toStdString();
    };
    nowAndAfterARelaunch([&] {
        openRecentPosts();
        ASSERT_FALSE(HasFatalFailure());
        driver().swipe(QPointF(160, 140), QPointF(160, 420));
        driver().settle(1500);
        rowShares("刚刚发生");
        GXCircleMineView* mine = openMyCircles();
        ASSERT_TRUE(mine) << describe();
        ASSERT_TRUE(driver().scrollTo(circle)) << describe();
        ASSERT_TRUE(driver().tap(circle));
        ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
        driver().settle(1500);
        rowShares("the circle's page");
        openTile(&CellUserHome::btnPost, "GXMyPostController");
        ASSERT_FALSE(HasFatalFailure());
        rowShares("我的帖子");
    });
}

// A post of 小明's that mentions 小红 is in her 与我相关, on her own phone.
TEST_F(CampusRecordTour, AMentionIsInTheMentionedStudentsRelatedToMe) {
    const QString words = QStringLiteral("周日一起去看樱花吗");
    PostController* composer = compose(QStringLiteral("发帖"), QStringLiteral("篮球社0"));
    ASSERT_TRUE(composer) << describe();
    driver().tap(composer->tvContent());
    ASSERT_TRUE(driver().type(QStringLiteral("@小红 ") + words));
    driver().tap(composer->btnCommit());
    ASSERT_TRUE(toasted(QStringLiteral("发布成功"))) << driver().toasts().join(' ').toStdString();

    relaunchAs(QStringLiteral("student2"));
    nowAndAfterARelaunch([&] {
        ASSERT_NO_FATAL_FAILURE(openRelatedToMe());
        EXPECT_TRUE(driver().scrollTo(words, true)) << describe();
    });
}

// A goods comment 小红 writes is signed with her name, department and photo.
TEST_F(SecondStudentRecordTour, AGoodsCommentIsSignedByItsAuthor) {
    const QString mine = QStringLiteral("小红写的点评：辣度刚好");
    auto* nav = driver().screen() ? driver().screen()->navigationController() : nullptr;
    ASSERT_TRUE(nav) << describe();
    // The rating screen of an order's goods.
    auto* rating = new GoodsCommentController();
    rating->setProductId(3001);
    nav->pushViewController(rating, false);
    driver().settle();
    rating->starView()->tapAt(110);
    rating->textView()->setText(mine);
    rating->publishButtonClick();
    ASSERT_TRUE(toasted(QStringLiteral("点评成功"))) << driver().toasts().join(' ').toStdString();
    const auto author = peers::demo::demoPerson(QStringLiteral("10002"));
    ASSERT_TRUE(author);

    nowAndAfterARelaunch([&] {
        toTheTabs();
        ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << describe();
        ASSERT_TRUE(driver().waitForText(QStringLiteral("今日推荐"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("招牌麻辣香锅（单人份）"))) << describe();
        ASSERT_TRUE(driver().waitForText(QStringLiteral("评论("), true)) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("评论("), true)) << describe();
        ASSERT_TRUE(driver().scrollTo(mine)) << describe();
        GoodsCommentCell* cell = nullptr;
        for (pf::View* view : driver().findAll("GoodsCommentCell"))
            if (auto* c = qobject_cast<GoodsCommentCell*>(view); c && c->commentLabel()->text() == mine)
                cell = c;
        ASSERT_TRUE(cell) << describe();
        EXPECT_EQ(cell->nameLabel()->text(), author->name);
        EXPECT_EQ(cell->tagLabel()->text(), author->department);
        EXPECT_EQ(QString::number(cell->assessingItem().customer.id), author->code);
        // The head is her photo as the peers serve it.
        QNetworkAccessManager manager;
        const QImage photo = QImage::fromData(
            testing_support::askTourPeers(manager, "GET", author->photo, author->code.toUtf8()));
        ASSERT_FALSE(photo.isNull());
        auto* head = cell->findChild<GXCachedImageView*>();
        ASSERT_TRUE(head);
        EXPECT_TRUE(
            driver().waitFor([&] { return sameHead(head->imgView()->image().pixels(), photo); }, 3000))
            << describe();
    });
}

// An activity kept as a favourite from its page is under 活动 in 我的收藏 and in the home's 收藏
// count; a comment written on it is in 我的评论 and the home's 评论 count.
TEST_F(CampusRecordTour, AnActivityKeptAndCommentedOnIsInMyFavouritesAndMyComments) {
    const QString title = QStringLiteral("填表报名：编程马拉松");
    const QString words = QStringLiteral("活动的评论也在我的评论里");
    const int favourites = homeCount(&CellUserHome::btnFavorite);
    const int comments = homeCount(&CellUserHome::btnComment);
    ASSERT_GE(favourites, 0) << describe();
    ASSERT_NO_FATAL_FAILURE(openActivity(title));
    pf::View* more = button(QStringLiteral("更多"));
    ASSERT_TRUE(more) << describe();
    driver().tap(more);
    ASSERT_TRUE(tapSheetButton(QStringLiteral("收藏"))) << describe();
    ASSERT_TRUE(toasted(QStringLiteral("收藏成功！"))) << driver().toasts().join(' ').toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("评论互动"))) << describe();
    ASSERT_NO_FATAL_FAILURE(writeComment(words, "GXActivityDetailsViewController"));
    ASSERT_TRUE(driver().waitForText(words, true)) << describe();

    nowAndAfterARelaunch([&] {
        EXPECT_EQ(homeCount(&CellUserHome::btnFavorite), favourites + 1) << describe();
        EXPECT_EQ(homeCount(&CellUserHome::btnComment), comments + 1) << describe();
        openTile(&CellUserHome::btnFavorite, "GXMyCollectController");
        ASSERT_FALSE(HasFatalFailure());
        auto* collect = qobject_cast<GXMyCollectController*>(driver().screen());
        ASSERT_TRUE(collect) << describe();
        driver().tap(collect->btnActivity());
        EXPECT_TRUE(driver().waitForText(title)) << describe();
        openTile(&CellUserHome::btnComment, "GXMyCmtController");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(driver().scrollTo(words, true)) << describe();
    });
}

// The owner renames 棋艺社 and gives it a new introduction in 资料编辑 of its page: the page, his
// 我的圈子 and 小红's (a member) show the new name and introduction, the circle's chat room is
// titled with it, and a post he published there before names it on its row in 刚刚发生 and on its
// page, after a relaunch of the application and of the peers too.
TEST_F(CampusRecordTour, ACircleEditedByItsOwnerShowsInEveryRowOfIt) {
    const QString name = QStringLiteral("棋艺研究社");
    const QString intro = QStringLiteral("每周六下午对弈");
    const QString title = QStringLiteral("改名前发的帖子");
    PostController* composer = compose(QStringLiteral("发帖"), QStringLiteral("棋艺社"));
    ASSERT_TRUE(composer) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("标题(选填)"))) << describe();
    ASSERT_TRUE(driver().type(title));
    driver().tap(composer->tvContent());
    ASSERT_TRUE(driver().type(QStringLiteral("周六下午老地方")));
    driver().tap(composer->btnCommit());
    ASSERT_TRUE(toasted(QStringLiteral("发布成功"))) << driver().toasts().join(' ').toStdString();
    // The circle's page from 我的圈子.
    const auto openCircle = [&](const QString& circle) {
        ASSERT_TRUE(openCircleOfMine(circle)) << describe();
    };
    openCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    auto* page = qobject_cast<GXCircleDetailsViewController*>(driver().screen());
    ASSERT_TRUE(page && page->viewDetails());
    pf::Button* more = page->viewDetails()->btnMore();
    ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(more); })) << describe();
    driver().tap(more);
    ASSERT_TRUE(driver().tap(QStringLiteral("资料编辑"))) << describe();
    ASSERT_TRUE(waitForScreen("GXCircleCreateViewController")) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社"))) << describe();
    ASSERT_TRUE(driver().type(name));
    ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社的同学们在这里交流。"))) << describe();
    ASSERT_TRUE(driver().type(intro));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView()) << describe();
    driver().tap(bar->righView());
    ASSERT_TRUE(toasted(QStringLiteral("编辑圈子成功"))) << driver().toasts().join(' ').toStdString();

    nowAndAfterARelaunch([&] {
        GXCircleMineView* mine = openMyCircles();
        ASSERT_TRUE(mine) << describe();
        const QStringList managed = circleNames(mine->arrManager());
        EXPECT_TRUE(managed.contains(name)) << managed.join(' ').toStdString();
        EXPECT_FALSE(managed.contains(QStringLiteral("棋艺社"))) << managed.join(' ').toStdString();
        openCircle(name);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(driver().waitForText(intro)) << describe();
        auto* circle = qobject_cast<GXCircleDetailsViewController*>(driver().screen());
        ASSERT_TRUE(circle && circle->viewDetails()) << describe();
        pf::Button* room = circle->viewDetails()->btnChatRoom();
        ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(room); })) << describe();
        driver().tap(room);
        ASSERT_TRUE(waitForScreen("GXCircleChatroomController")) << describe();
        auto* chat = qobject_cast<GXController*>(driver().screen());
        ASSERT_TRUE(chat && chat->navbar()) << describe();
        EXPECT_EQ(chat->navbar()->title(), name);

        openRecentPosts();
        ASSERT_FALSE(HasFatalFailure());
        // Pulled down: the list as the peers give it now.
        driver().swipe(QPointF(160, 140), QPointF(160, 420));
        driver().settle(1500);
        ASSERT_TRUE(driver().scrollTo(title, true)) << describe();
        GXDCellPost* row = nullptr;
        for (pf::View* view : driver().findAll("GXDCellPost"))
            if (auto* cell = qobject_cast<GXDCellPost*>(view); cell && cell->labTitle()->text() == title)
                row = cell;
        ASSERT_TRUE(row) << describe();
        EXPECT_EQ(row->bottomBar().labCircle->text(), name);
        ASSERT_TRUE(openPost(title)) << describe();
        auto* page = driver().find<DynamicDetailView>();
        ASSERT_TRUE(page && page->circleName()) << describe();
        EXPECT_EQ(page->circleName()->labTitle()->text(), name);
    });
    if (HasFatalFailure()) return;
    relaunchAs(QStringLiteral("student2"));
    if (HasFatalFailure()) return;
    GXCircleMineView* hers = openMyCircles();
    ASSERT_TRUE(hers) << describe();
    EXPECT_TRUE(circleNames(hers->arrJoin()).contains(name)) << describe();
}

// A post 小明 publishes and then deletes on its page (the more menu, confirmed) is gone from
// 刚刚发生 and 我的帖子, and the home's 帖子 counts it no more.
TEST_F(CampusRecordTour, ADeletedPostIsGoneFromItsListsAndTheirCount) {
    const int before = homeCount(&CellUserHome::btnPost);
    ASSERT_GE(before, 0) << describe();
    const QString title = QStringLiteral("发了就删的帖子");
    PostController* composer = compose(QStringLiteral("发帖"), QStringLiteral("篮球社0"));
    ASSERT_TRUE(composer) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("标题(选填)"))) << describe();
    ASSERT_TRUE(driver().type(title));
    driver().tap(composer->tvContent());
    ASSERT_TRUE(driver().type(QStringLiteral("写错了，马上删掉")));
    driver().tap(composer->btnCommit());
    ASSERT_TRUE(toasted(QStringLiteral("发布成功"))) << driver().toasts().join(' ').toStdString();
    ASSERT_EQ(homeCount(&CellUserHome::btnPost), before + 1) << describe();

    openRecentPosts();
    if (HasFatalFailure()) return;
    driver().swipe(QPointF(160, 140), QPointF(160, 420));
    driver().settle(1500);
    ASSERT_TRUE(openPost(title)) << describe();
    pf::View* more = button(QStringLiteral("更多"));
    ASSERT_TRUE(more) << describe();
    driver().tap(more);
    ASSERT_TRUE(driver().tap(QStringLiteral("删除"))) << describe();
    // The question's own button, drawn over the menu's.
    ASSERT_TRUE(driver().waitForText(QStringLiteral("真的要删除该贴吗？"))) << describe();
    driver().settle(800);
    pf::View* confirm = button(QStringLiteral("删除"));
    ASSERT_TRUE(confirm) << describe();
    driver().tap(confirm);
    ASSERT_TRUE(toasted(QStringLiteral("删除成功"))) << driver().toasts().join(' ').toStdString();

    nowAndAfterARelaunch([&] {
        EXPECT_EQ(homeCount(&CellUserHome::btnPost), before) << describe();
        openTile(&CellUserHome::btnPost, "GXMyPostController");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(driver().scrollTo(title, true)) << describe();
        openRecentPosts();
        ASSERT_FALSE(HasFatalFailure());
        driver().swipe(QPointF(160, 140), QPointF(160, 420));
        driver().settle(1500);
        EXPECT_FALSE(driver().scrollTo(title, true)) << describe();
    });
}

// A comment on an activity that names 小红 is in her 与我相关, on her own phone, and its row opens
// the activity of the name it shows.
TEST_F(CampusRecordTour, AnActivityCommentsMentionIsInTheMentionedStudentsRelatedToMe) {
    const QString title = QStringLiteral("填表报名：编程马拉松");
    const QString words = QStringLiteral("报名的时候记得叫上我");
    ASSERT_NO_FATAL_FAILURE(openActivity(title));
    ASSERT_TRUE(driver().tap(QStringLiteral("评论互动"))) << describe();
    ASSERT_NO_FATAL_FAILURE(
        writeComment(QStringLiteral("@小红 ") + words, "GXActivityDetailsViewController"));
    ASSERT_TRUE(driver().waitForText(words, true)) << describe();

    relaunchAs(QStringLiteral("student2"));
    nowAndAfterARelaunch([&] {
        ASSERT_NO_FATAL_FAILURE(openRelatedToMe());
        ASSERT_TRUE(driver().scrollTo(words, true)) << describe();
        ASSERT_NO_FATAL_FAILURE(tapIntoActivity(title));
    });
}

// 小明 answers 小红's comment on an activity from its page (the comment's reply button): the answer is
// in her 与我相关, on her own phone, as a comment on that activity, and its row opens it. Failed
// before: the peers kept no one an activity's answer answered, so it reached nobody.
TEST_F(CampusRecordTour, AnAnswerOnAnActivityIsInTheAnsweredStudentsRelatedToMe) {
    const QString title = QStringLiteral("填表报名：编程马拉松");
    const QString hers = QStringLiteral("要自己带电脑吗？");
    const QString answer = QStringLiteral("要带，现场有电源");
    QNetworkAccessManager manager;
    const QJsonObject done =
        QJsonDocument::fromJson(
            testing_support::askTourPeers(manager, "POST", "/sid/activityService/vid/postActivityComment",
                                          "10002", {{"idActivity", "s2"}, {"comments", hers}}))
            .object();
    ASSERT_EQ(done.value("json").toObject().value("state").toInt(), 1)
        << QJsonDocument(done).toJson().toStdString();

    ASSERT_NO_FATAL_FAILURE(openActivity(title));
    ASSERT_TRUE(driver().tap(QStringLiteral("评论互动"))) << describe();
    ASSERT_TRUE(driver().scrollTo(hers, true)) << describe();
    CommentView* row = nullptr;
    for (pf::View* view : driver().findAll("CommentView"))
        if (auto* c = qobject_cast<CommentView*>(view); c && c->comment() && c->comment()->content == hers)
            row = c;
    ASSERT_TRUE(row) << describe();
    driver().tap(row->replyButton());
    ASSERT_TRUE(waitForScreen("sendCommentController")) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("内容(不超过500个字)"))) << describe();
    ASSERT_TRUE(driver().type(answer));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(waitForScreen("GXActivityDetailsViewController")) << describe();
    // The page tells whom it answers.
    EXPECT_TRUE(driver().waitForText(QStringLiteral("回复小红: ") + answer, true)) << describe();

    relaunchAs(QStringLiteral("student2"));
    nowAndAfterARelaunch([&] {
        ASSERT_NO_FATAL_FAILURE(openRelatedToMe());
        ASSERT_TRUE(driver().scrollTo(answer, true)) << describe();
        EXPECT_TRUE(driver().find(QStringLiteral("活动"))) << describe();
        ASSERT_NO_FATAL_FAILURE(tapIntoActivity(title));
    });
}

// 小红 has put 小明 on her black list: his answer to her comment on an activity, written on its page,
// is refused with the words his phone toasts, and his composer stays open. Failed before: "评论成功",
// and the answer reached her 与我相关.
TEST_F(CampusRecordTour, AnAnswerToSomeoneWhoBlacklistedHimIsRefusedWithTheirListsWords) {
    const QString title = QStringLiteral("填表报名：编程马拉松");
    const QString hers = QStringLiteral("有人一起组队吗？");
    QNetworkAccessManager manager;
    const auto asHer = [&](const QString& path, const QUrlQuery& fields) {
        const QJsonObject done =
            QJsonDocument::fromJson(testing_support::askTourPeers(manager, "POST", path, "10002", fields))
                .object();
        EXPECT_EQ(done.value("json").toObject().value("state").toInt(), 1)
            << QJsonDocument(done).toJson().toStdString();
    };
    asHer(QStringLiteral("/sid/userDetailService/vid/pullBlackUser"),
          {{"codeUser", "10001"}, {"state", "1"}});
    asHer(QStringLiteral("/sid/activityService/vid/postActivityComment"),
          {{"idActivity", "s2"}, {"comments", hers}});
    if (HasFailure()) return;

    // The refusal is this tour's to see.
    expectFailure(QStringLiteral("/sid/activityService/vid/postActivityComment"),
                  QStringLiteral("对方已将你加入黑名单，你不能评论Ta"));
    ASSERT_NO_FATAL_FAILURE(openActivity(title));
    ASSERT_TRUE(driver().tap(QStringLiteral("评论互动"))) << describe();
    ASSERT_TRUE(driver().scrollTo(hers, true)) << describe();
    CommentView* row = nullptr;
    for (pf::View* view : driver().findAll("CommentView"))
        if (auto* c = qobject_cast<CommentView*>(view); c && c->comment() && c->comment()->content == hers)
            row = c;
    ASSERT_TRUE(row) << describe();
    driver().tap(row->replyButton());
    ASSERT_TRUE(waitForScreen("sendCommentController")) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("内容(不超过500个字)"))) << describe();
    ASSERT_TRUE(driver().type(QStringLiteral("我来组队")));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    EXPECT_TRUE(toasted(QStringLiteral("对方已将你加入黑名单，你不能评论Ta")))
        << driver().toasts().join(' ').toStdString();
    EXPECT_TRUE(waitForScreen("sendCommentController")) << describe();
}

// A subject opened from 我的收藏 and commented on: the comment is under the subject, 我的评论 lists it
// as a comment on 小红's subject and the home's 评论 counts it. Failed before: the subject's page kept
// the comment to itself (and every subject opened the one page of 新生入学指南).
TEST_F(CampusRecordTour, ASubjectsCommentIsInMyCommentsAndTheirCount) {
    const QString subject = QStringLiteral("校园美食地图");
    const QString words = QStringLiteral("三食堂的煲仔饭也在地图上吗");
    const int before = homeCount(&CellUserHome::btnComment);
    ASSERT_GE(before, 0) << describe();
    ASSERT_NO_FATAL_FAILURE(commentOnAFavouriteSubject(subject, words));

    nowAndAfterARelaunch([&] {
        EXPECT_EQ(homeCount(&CellUserHome::btnComment), before + 1) << describe();
        openTile(&CellUserHome::btnComment, "GXMyCmtController");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(driver().scrollTo(words, true)) << describe();
        EXPECT_TRUE(driver().find(QStringLiteral("评论小红的专题"), true)) << describe();
        // The row opens the subject it was written on.
        ASSERT_TRUE(driver().tap(words)) << describe();
        ASSERT_TRUE(waitForScreen("GXCullingSubjectController")) << describe();
        EXPECT_TRUE(driver().waitForText(subject)) << describe();
    });
}

// A comment on a subject that names 小红 is in her 与我相关, on her own phone, as a mention on that
// subject, and its row opens the subject. Failed before: the comment named nobody, so her 与我相关
// never showed it.
TEST_F(CampusRecordTour, ASubjectCommentsMentionIsInTheMentionedStudentsRelatedToMe) {
    const QString subject = QStringLiteral("校园美食地图");
    const QString words = QStringLiteral("周末一起去吃二食堂的麻辣烫");
    ASSERT_NO_FATAL_FAILURE(commentOnAFavouriteSubject(subject, QStringLiteral("@小红 ") + words));

    relaunchAs(QStringLiteral("student2"));
    nowAndAfterARelaunch([&] {
        ASSERT_NO_FATAL_FAILURE(openRelatedToMe());
        ASSERT_TRUE(driver().scrollTo(words, true)) << describe();
        EXPECT_TRUE(driver().find(QStringLiteral("专题"))) << describe();
        ASSERT_TRUE(driver().tap(subject)) << describe();
        ASSERT_TRUE(waitForScreen("GXCullingSubjectController")) << describe();
        EXPECT_TRUE(driver().waitForText(subject)) << describe();
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
