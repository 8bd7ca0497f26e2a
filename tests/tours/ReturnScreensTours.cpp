// What a student just did shows on the screen they did it on and on every screen they go back to:
// a post deleted from 我的帖子 (and a pull there), an activity joined and quit, a circle left from
// its introduction, a person unfollowed and one put on the blacklist from their pages, a fan put on
// the blacklist from 我的粉丝.
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "activities/ActivityDetailCells.h"
#include "activities/GXActivityDetailsViewController.h"
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleMineView.h"
#include "feeditems/GXDCellPost.h"
#include "kit/GXNavigationBar.h"
#include "peers/PostDetailPeer.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "usercenter/GXMyPostController.h"
#include "usercenter/GXUserCenterPersonsViewController.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace {
namespace CAMPUS_TEST_FILE {

using tour_steps::StepsTour;

class ReturnScreensTour : public StepsTour {
protected:
    // The list a tile of 我的家 opens, as its screen class.
    template <class Screen>
    Screen* openList(Tile tile, const char* screen) {
        return qobject_cast<Screen*>(openTile(tile, screen));
    }
};

// 我的帖子: a post deleted on the page its row opened is gone from the list the page goes back to,
// and stays gone after a pull. A post deleted on another phone goes at the next pull: the pull
// reads the first page again instead of asking only for newer posts.
TEST_F(ReturnScreensTour, ADeletedPostLeavesMyPostsAndAPullReadsTheListAgain) {
    auto* mine = openList<GXMyPostController>(&CellUserHome::btnPost, "GXMyPostController");
    ASSERT_TRUE(mine) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return mine->list()->rows().size() >= 3; })) << describe();
    const auto listed = [&](const QString& postId) {
        for (const auto& post : mine->list()->rows())
            if (post->post.postid == postId) return true;
        return false;
    };
    // The drawn row of the post (several of the student's posts share a title); nullptr when none.
    const auto drawnRow = [&](const QString& postId) -> GXDCellPost* {
        for (pf::View* view : driver().findAll("GXDCellPost")) {
            auto* cell = qobject_cast<GXDCellPost*>(view);
            if (cell && cell->dynamicPost() && cell->dynamicPost()->post.postid == postId) return cell;
        }
        return nullptr;
    };
    const auto drawn = [&](const QString& postId) { return drawnRow(postId) != nullptr; };
    const std::shared_ptr<GXDynamicPost> deleted = mine->list()->rows().first();
    const QString title = deleted->post.title;
    const QString postId = deleted->post.postid;
    ASSERT_FALSE(title.isEmpty()) << describe();

    // Its page, from its row's title; deleted there through the more menu.
    ASSERT_TRUE(driver().waitFor([&] {
        return drawnRow(postId) && driver().isVisible(drawnRow(postId)->labTitle());
    })) << describe();
    driver().tap(drawnRow(postId)->labTitle());
    ASSERT_TRUE(waitForScreen("DynamicDetailController")) << describe();
    ASSERT_TRUE(driver().waitForText(title, true)) << describe();
    ASSERT_TRUE(tapWhenShown(QStringLiteral("更多"))) << describe();
    ASSERT_TRUE(tapWhenShown(QStringLiteral("删除"))) << describe();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("真的要删除该贴吗？"))) << describe();
    driver().settle(800);
    // The question's own button, drawn over the menu's.
    pf::View* confirm = nullptr;
    for (pf::View* view : driver().findAll("pf::Button"))
        if (testing_support::TourDriver::textOf(view) == QStringLiteral("删除")) confirm = view;
    ASSERT_TRUE(confirm) << describe();
    driver().tap(confirm);
    ASSERT_TRUE(toasted(QStringLiteral("删除成功"))) << driver().toasts().join(' ').toStdString();

    // Back on 我的帖子: the row is gone, before and after a pull.
    ASSERT_TRUE(waitForScreen("GXMyPostController")) << describe();
    driver().settle(1000);
    EXPECT_FALSE(listed(postId)) << describe();
    EXPECT_FALSE(drawn(postId)) << describe();
    driver().scrollToTop();
    driver().swipe(QPointF(160, 140), QPointF(160, 420));
    driver().settle(1500);
    EXPECT_FALSE(listed(postId)) << describe();
    EXPECT_FALSE(drawn(postId)) << describe();

    // The first of the student's posts now, deleted on another phone: a pull takes its row away.
    ASSERT_FALSE(mine->list()->rows().isEmpty()) << describe();
    const QString otherId = mine->list()->rows().first()->post.postid;
    ASSERT_TRUE(drawn(otherId)) << describe();
    QNetworkAccessManager manager;
    const QByteArray answer = testing_support::askTourPeers(
        manager, "POST", peers::PostDetailPeer::kDeletePost, "10001", {{"idPost", otherId}, {"type", "1"}});
    ASSERT_EQ(QJsonDocument::fromJson(answer).object().value("json").toObject().value("state").toInt(), 1)
        << answer.toStdString();
    ASSERT_TRUE(listed(otherId)) << describe();
    driver().scrollToTop();
    driver().swipe(QPointF(160, 140), QPointF(160, 420));
    EXPECT_TRUE(driver().waitFor([&] { return !listed(otherId); })) << describe();
    EXPECT_FALSE(drawn(otherId)) << describe();
    EXPECT_FALSE(mine->list()->rows().isEmpty()) << describe();
}

// An activity's page counts the student among those who take part (参加) as they join, and no
// more as they quit.
TEST_F(ReturnScreensTour, AnActivitysJoinedCountFollowsAJoinAndAQuit) {
    const QString title = QStringLiteral("直接报名：草坪音乐节");
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("校园活动"))) << describe();
    ASSERT_TRUE(waitForScreen("GXActivityListController")) << describe();
    GXActivityDetailsViewController* page = nullptr;
    const auto openPage = [&] {
        page = nullptr;
        if (!tapWhenShown(title) || !waitForScreen("GXActivityDetailsViewController")) return false;
        page = qobject_cast<GXActivityDetailsViewController*>(driver().screen());
        return page && driver().waitFor([&] { return page->isLoaded(); });
    };
    ASSERT_TRUE(openPage()) << describe();
    // The value of the page's 参加 row as it shows; empty while the row does not show (the facts
    // are scrolled to their last row, 费用, for it).
    const auto joinedShown = [&]() -> QString {
        if (!driver().find(QStringLiteral("费用"))) driver().scrollTo(QStringLiteral("费用"));
        for (pf::View* view : driver().findAll("CellForActivityBasic")) {
            auto* cell = qobject_cast<CellForActivityBasic*>(view);
            if (cell && cell->labTitle()->text() == QStringLiteral("参加")) return cell->labValue()->text();
        }
        return {};
    };
    ASSERT_TRUE(driver().waitFor([&] { return !joinedShown().isEmpty(); })) << describe();
    const int before = joinedShown().toInt();

    // The page's join button (its title is the row's too), tapped once it shows with that title.
    const auto button = [&] { return page->viewDetails()->btnParticipate(); };
    const auto tapButton = [&](const QString& title) {
        if (!driver().waitFor([&] { return button()->title() == title && driver().isVisible(button()); }))
            return false;
        driver().tap(button());
        return true;
    };
    ASSERT_TRUE(tapButton(QStringLiteral("参加"))) << describe();
    ASSERT_TRUE(toasted(QStringLiteral("加入成功！"))) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return button()->title() == QStringLiteral("退出"); })) << describe();
    EXPECT_EQ(joinedShown(), QString::number(before + 1)) << describe();

    // Opened again from the list, the page has the count from the peers; quit there.
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXActivityListController")) << describe();
    ASSERT_TRUE(openPage()) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return !joinedShown().isEmpty(); })) << describe();
    ASSERT_EQ(joinedShown(), QString::number(before + 1)) << describe();
    ASSERT_TRUE(tapButton(QStringLiteral("退出"))) << describe();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("您确定退出吗？"))) << describe();
    ASSERT_TRUE(tapWhenShown(QStringLiteral("确认"))) << describe();
    ASSERT_TRUE(toasted(QStringLiteral("退出成功！"))) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return button()->title() == QStringLiteral("参加"); })) << describe();
    EXPECT_EQ(joinedShown(), QString::number(before)) << describe();
}

// A circle left from its introduction: the introduction and the circle's page count one member
// less, and 我的圈子 lists it no more.
TEST_F(ReturnScreensTour, ALeftCircleShowsOnItsIntroductionItsPageAndMyCircles) {
    const QString circle = QStringLiteral("摄影社4");
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
    ASSERT_TRUE(tapWhenShown(QStringLiteral("我的圈子"))) << describe();
    GXCircleMineView* mine = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        mine = driver().find<GXCircleMineView>();
        return mine && !mine->arrJoin().isEmpty();
    })) << describe();
    const auto joined = [&] {
        QStringList names;
        for (const GXCirclePtr& c : mine->arrJoin()) names << c->mdlName;
        return names;
    };
    ASSERT_TRUE(joined().contains(circle)) << joined().join(' ').toStdString();
    ASSERT_TRUE(driver().scrollTo(circle)) << describe();
    ASSERT_TRUE(driver().tap(circle)) << describe();
    ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
    auto* page = qobject_cast<GXCircleDetailsViewController*>(driver().screen());
    const auto pageCount = [&] { return page->viewDetails()->labMember()->text(); };
    ASSERT_TRUE(driver().waitFor([&] {
        return pageCount().endsWith(QStringLiteral("人")) && pageCount() != "0人";
    })) << describe();
    const int members = pageCount().chopped(1).toInt();
    ASSERT_GT(members, 1) << describe();
    const QString before = QString::number(members);
    const QString after = QString::number(members - 1);

    // 圈子介绍, from the circle's description; left there.
    ASSERT_TRUE(tapWhenShown(circle + QStringLiteral("的同学们在这里交流。"))) << describe();
    ASSERT_TRUE(waitForScreen("GXCircleIntroController")) << describe();
    ASSERT_TRUE(driver().waitForText(before)) << describe();
    ASSERT_TRUE(tapWhenShown(QStringLiteral("退出圈子"))) << describe();
    ASSERT_TRUE(pressAlert(QStringLiteral("确定"))) << describe();
    ASSERT_TRUE(toasted(QStringLiteral("退出圈子成功"))) << driver().toasts().join(' ').toStdString();
    EXPECT_TRUE(driver().waitForText(after)) << describe();
    EXPECT_FALSE(driver().find(before)) << describe();

    // Back on the circle's page.
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
    EXPECT_TRUE(driver().waitForText(after + QStringLiteral("人"))) << describe();
    EXPECT_EQ(pageCount(), after + QStringLiteral("人")) << describe();

    // Back on 我的圈子.
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXCircleRoot2Controller")) << describe();
    driver().settle(1000);
    mine = driver().find<GXCircleMineView>();
    ASSERT_TRUE(mine) << describe();
    EXPECT_FALSE(joined().contains(circle)) << joined().join(' ').toStdString();
    EXPECT_FALSE(driver().scrollTo(circle)) << describe();
}

class FollowsTour : public ReturnScreensTour {
protected:
    GXUserDetailsViewController* page() {
        return qobject_cast<GXUserDetailsViewController*>(driver().screen());
    }
    // The person of this row of a people list (我的关注, 我的粉丝), their page opened from it, its
    // header drawn.
    QString openPerson(GXUserCenterPersonsViewController* people, int row) {
        if (!driver().waitFor([&] { return people->list()->rows().size() > row; })) return {};
        const QString name = people->list()->rows().at(row)->mdlNameUser;
        if (!driver().scrollTo(name) || !driver().tap(name)) return {};
        if (!waitForScreen("GXUserDetailsViewController")) return {};
        if (!driver().waitFor([&] { return page()->headerCell() && driver().find(name); })) return {};
        return name;
    }
    int fans() { return page()->headerCell()->btnFan()->labNumber()->text().toInt(); }
    pf::Button* followButton() { return page()->headerCell()->btnFollowing(); }
    QStringList names(GXUserCenterPersonsViewController* people) {
        QStringList names;
        for (const auto& person : people->list()->rows()) names << person->mdlNameUser;
        return names;
    }
    // The person of the page on show put on the blacklist from the bar's menu.
    void blacklist() {
        auto* bar = driver().find<GXNavigationBar>();
        ASSERT_TRUE(bar && bar->righView()) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(bar->righView()); })) << describe();
        driver().tap(bar->righView());
        ASSERT_TRUE(tapSheetButton(QStringLiteral("拉入黑名单"))) << describe();
        // The dialog's button of the same title, over the sheet that is going.
        ASSERT_TRUE(pressAlert(QStringLiteral("拉入黑名单"))) << describe();
        ASSERT_TRUE(toasted(QStringLiteral("已拉入黑名单"))) << driver().toasts().join(' ').toStdString();
    }
    // Back from a person's page on the people list it was opened from, which no longer lists them.
    void backOnListWithout(GXUserCenterPersonsViewController* people, const QString& name) {
        ASSERT_TRUE(driver().back());
        ASSERT_TRUE(waitForScreen("GXUserCenterPersonsViewController")) << describe();
        driver().settle(1000);
        EXPECT_FALSE(names(people).contains(name)) << names(people).join(' ').toStdString();
        EXPECT_FALSE(driver().scrollTo(name)) << describe();
    }
};

// A person unfollowed on their page: the page offers 关注 and counts one fan less, and 我的关注,
// which it goes back to, lists them no more.
TEST_F(FollowsTour, AnUnfollowedPersonLeavesMyFollows) {
    auto* follows = openList<GXUserCenterPersonsViewController>(&CellUserHome::btnFollow,
                                                                "GXUserCenterPersonsViewController");
    ASSERT_TRUE(follows) << describe();
    const QString name = openPerson(follows, 1);
    ASSERT_FALSE(name.isEmpty()) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return followButton()->title() == QStringLiteral("取消关注"); }))
        << describe();
    const int before = fans();
    ASSERT_TRUE(driver().isVisible(followButton())) << describe();
    driver().tap(followButton());
    ASSERT_TRUE(pressAlert(QStringLiteral("确认"))) << describe();
    EXPECT_TRUE(driver().waitFor([&] { return followButton()->title() == QStringLiteral("关注"); }))
        << describe();
    EXPECT_EQ(fans(), before - 1) << describe();
    backOnListWithout(follows, name);
}

// A followed person put on the blacklist from their page: the page offers 关注 again and counts one
// fan less, and 我的关注 lists them no more.
TEST_F(FollowsTour, ABlacklistedPersonIsNoLongerFollowed) {
    auto* follows = openList<GXUserCenterPersonsViewController>(&CellUserHome::btnFollow,
                                                                "GXUserCenterPersonsViewController");
    ASSERT_TRUE(follows) << describe();
    const QString name = openPerson(follows, 2);
    ASSERT_FALSE(name.isEmpty()) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return followButton()->title() == QStringLiteral("取消关注"); }))
        << describe();
    const int before = fans();
    ASSERT_NO_FATAL_FAILURE(blacklist());
    EXPECT_EQ(followButton()->title(), QStringLiteral("关注")) << describe();
    EXPECT_EQ(fans(), before - 1) << describe();
    backOnListWithout(follows, name);
}

// A fan put on the blacklist from their page, opened from 我的粉丝: the blacklist ends their follow
// of the student too, so 我的粉丝, which the page goes back to, lists them no more, and 我的家 counts
// one fan less.
TEST_F(FollowsTour, ABlacklistedFanLeavesMyFansAndMyFanCount) {
    const int before = homeCount(&CellUserHome::btnFan);
    ASSERT_GT(before, 0) << describe();
    auto* fansList = openList<GXUserCenterPersonsViewController>(&CellUserHome::btnFan,
                                                                 "GXUserCenterPersonsViewController");
    ASSERT_TRUE(fansList) << describe();
    const QString name = openPerson(fansList, 0);
    ASSERT_FALSE(name.isEmpty()) << describe();
    ASSERT_NO_FATAL_FAILURE(blacklist());
    ASSERT_NO_FATAL_FAILURE(backOnListWithout(fansList, name));

    // Back on 我的家: its fan tile, as drawn.
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(waitForScreen("GXUserCenterRootViewController")) << describe();
    const auto fanTile = [&] {
        CellUserHome* home = driver().find<CellUserHome>();
        return home ? home->btnFan()->labNumber()->text() : QString();
    };
    driver().settle(1500);
    EXPECT_EQ(fanTile(), QString::number(before - 1)) << describe();
}

// 小红 puts 小明, her fan, on the blacklist from his page: the blacklist ends his follow of her too,
// so his page on her screen counts his follows as the record does then (one less), not as it read
// them before. Failed before: the page kept the count it had read.
class HerFollowsTour : public FollowsTour {
protected:
    QString student() const override { return QStringLiteral("student2"); }
};

TEST_F(HerFollowsTour, APersonBlacklistedFromTheirPageShowsTheirFollowsAsTheRecordHasThem) {
    auto* fansList = openList<GXUserCenterPersonsViewController>(&CellUserHome::btnFan,
                                                                 "GXUserCenterPersonsViewController");
    ASSERT_TRUE(fansList) << describe();
    const QString him = QStringLiteral("小明");
    ASSERT_TRUE(driver().waitFor([&] { return names(fansList).contains(him); }))
        << names(fansList).join(' ').toStdString();
    ASSERT_TRUE(driver().scrollTo(him) && driver().tap(him)) << describe();
    ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return page()->headerCell() && driver().find(him); })) << describe();
    const auto follows = [&] { return page()->headerCell()->btnFollow()->labNumber()->text(); };
    const int before = follows().toInt();
    ASSERT_GT(before, 0) << describe();
    ASSERT_NO_FATAL_FAILURE(blacklist());
    // His follows as the record counts them now.
    QNetworkAccessManager manager;
    const int recorded =
        QJsonDocument::fromJson(testing_support::askTourPeers(manager, "POST",
                                                              "/sid/userDetailService/vid/getUserInfo4New",
                                                              "10002", {{"codeUser", "10001"}}))
            .object()
            .value("json")
            .toObject()
            .value("data")
            .toObject()
            .value("numAttention")
            .toVariant()
            .toInt();
    ASSERT_EQ(recorded, before - 1) << "the record does not end his follow of her";
    EXPECT_TRUE(driver().waitFor([&] { return follows() == QString::number(recorded); }))
        << "his page shows 关注 " << follows().toStdString() << ", the record " << recorded;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
