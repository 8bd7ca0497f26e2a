// The activity list and detail against the local peer: paging through relative next pages,
// posters, the join button, join / quit / favourite with their counters and the opener's block,
// description links, badges, comments and the join form.
#include "ActivitiesTestFixture.h"

#include "activities/ActivityDetailCells.h"
#include "activities/CellForActivityList.h"
#include "activities/GXActivityConfirmView.h"
#include "activities/GXActivityConfirmViewController.h"
#include "activities/GXActivityDetailsView.h"
#include "activities/GXActivityDetailsViewController.h"
#include "activities/GXActivityListController.h"
#include "kit/GXCachedImageView.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TextField.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <cmath>

using activities_test::ActivitiesFixture;
using activities_test::kMe;
using peers::ActivitiesPeer;

namespace {

class GXActivityScreensTest : public ActivitiesFixture {
protected:
    void addActivities(int n) {
        for (int i = 0; i < n; ++i) {
            ActivitiesPeer::Activity a;
            a.id = QString("a%1").arg(i);
            a.title = QString("活动%1").arg(i);
            a.timestamp = 1790000000000LL - i * 1000;
            peer->addActivity(a);
        }
    }
    GXActivityDetailsViewController* openDetail(const QString& id) {
        auto* screen = new GXActivityDetailsViewController();
        screen->setActivityId(id);
        return push(screen);
    }
    static void scrollBeyondEnd(GXPullRefreshTableView* list) {
        auto* table = list->table();
        const double end = table->contentSize().height() - table->bounds().height();
        table->beginDragForTesting();
        table->dragToForTesting(QPointF(0, end + 1));
        table->dragToForTesting(QPointF(0, end + 40));
        table->endDragForTesting(false);
        settle();
    }
};

TEST_F(GXActivityScreensTest, ListPagesThroughTheNextPagesItIsGiven) {
    addActivities(45);
    peer->setPosters({QJsonObject{{"code", "p1"}, {"url", "sns://campus/activity/a1"}, {"fileUrl", ""}}});
    auto* list = push(new GXActivityListController());
    EXPECT_EQ(list->arrActivities().size(), 20);
    EXPECT_FALSE(list->nextPageURL().isEmpty());
    EXPECT_EQ(list->arrAd().size(), 1);
    EXPECT_EQ(list->table()->table()->tableHeaderView(), list->cellAd());
    scrollBeyondEnd(list->table());
    EXPECT_EQ(list->arrActivities().size(), 40);
    scrollBeyondEnd(list->table());
    EXPECT_EQ(list->arrActivities().size(), 45);
    EXPECT_TRUE(list->nextPageURL().isEmpty());
    EXPECT_FALSE(list->table()->loadMoreEnabled());
    // No row twice, in the service's order.
    QStringList ids;
    for (const auto& a : list->arrActivities()) ids << a.mdlId;
    EXPECT_EQ(ids.removeDuplicates(), 0);
    EXPECT_EQ(ids.first(), "a0");
    EXPECT_EQ(ids.last(), "a44");

    const QList<ActivitiesPeer::Request> pages = peer->requestsTo(ActivitiesPeer::kList);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].field("pageType"), "pre");
    EXPECT_FALSE(pages[0].has("timestamp"));
    EXPECT_FALSE(pages[0].has("codeActivityType"));
    EXPECT_EQ(pages[2].field("pageType"), "more");
    EXPECT_EQ(pages[2].field("timestamp"), QString::number(1790000000000LL - 39 * 1000));
    EXPECT_EQ(list->listTitle(), "校园活动");
    shoot(list, "activity-list");

    // The first row opens its detail and counts the view.
    list->list()->didSelectRow(list->table()->table(), pf::IndexPath{0, 0});
    settle();
    EXPECT_EQ(topClass(), "GXActivityDetailsViewController");
    EXPECT_TRUE(
        testing_support::spinUntil([&] { return peer->requestsTo(ActivitiesPeer::kViewAct).size() == 1; }));
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kViewAct).first().field("id"), "a0");
}

TEST_F(GXActivityScreensTest, ListOfATypeSendsItsCodeWithEveryPage) {
    addActivities(25);
    auto* list = new GXActivityListController();
    list->setCurrentAcType("00");
    list->setCurrentAcTypeName("精品活动");
    push(list);
    scrollBeyondEnd(list->table());
    EXPECT_EQ(list->listTitle(), "精品活动");
    for (const ActivitiesPeer::Request& r : peer->requestsTo(ActivitiesPeer::kList))
        EXPECT_EQ(r.field("codeActivityType"), "00");
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kList).size(), 2);
}

TEST_F(GXActivityScreensTest, ListFailureKeepsRowsAndSaysSo) {
    addActivities(25);
    auto* list = push(new GXActivityListController());
    toasts();
    peer->setFault(ActivitiesPeer::kList, peers::HttpTestServer::Reply::withStatus(500));
    scrollBeyondEnd(list->table());
    EXPECT_EQ(list->arrActivities().size(), 20);
    EXPECT_EQ(toasts(), QStringList{"服务器连接失败"});
}

TEST_F(GXActivityScreensTest, BadgesFollowTheTakenDownMarkThenTheState) {
    struct Case {
        const char* state;
        QVariant stateActivity;
        const char* badge;
    };
    const Case cases[] = {{"1", QStringLiteral("1"), "user_subscript_no_list"},
                          {"1", 0, "user_subscript_doing_list"},
                          {"2", 0, "user_subscript_done_list"},
                          {"0", 0, "user_subscript_begining_list"},
                          {"", 0, "user_subscript_begining_list"},
                          // The mark is compared as text: a number 1 reads as "1".
                          {"2", 1, "user_subscript_no_list"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badge);
        GXActivityListModel model;
        model.mdlState = c.state;
        model.mdlStateActivity = c.stateActivity;
        EXPECT_EQ(CellForActivityList::stateImageForActivity(model), c.badge);
    }
}

TEST_F(GXActivityScreensTest, JoinButtonFollowsTheStateRule) {
    struct Case {
        const char* state;
        bool joined;
        std::optional<bool> enabled;
    };
    const Case cases[] = {{"1", false, true},         {"1", true, true},       {"0", false, false},
                          {"0", true, false},         {"2", false, false},     {"2", true, true},
                          {"7", false, std::nullopt}, {"", true, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.state).arg(c.joined).toStdString());
        EXPECT_EQ(GXActivityDetailsViewController::joinButtonEnabled(c.state, c.joined), c.enabled);
    }
}

TEST_F(GXActivityScreensTest, DescriptionLinksOpenTheirObject) {
    struct Case {
        const char* url;
        int type;
        const char* id;
    };
    const Case cases[] = {{"sns://campus/9/7", 7, "9"},
                          {"sns://campus/a1/2", 2, "a1"},
                          {"http://example.org/x", 9, "http://example.org/x"},
                          {"https://example.org/x", 9, "https://example.org/x"},
                          {"ftp://example.org/x", 0, ""},
                          {"sns://other/9/7", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const ObjectLink link = GXActivityDetailsViewController::linkForDescriptionURL(QUrl(c.url));
        EXPECT_EQ(link.linkedObjtype(), c.type);
        if (c.type) EXPECT_EQ(link.linkedObjid(), c.id);
    }
}

TEST_F(GXActivityScreensTest, JoinQuitAndFavouriteMoveTheCountersAndTellTheOpenerOnce) {
    ActivitiesPeer::Activity a;
    a.id = "s1";
    a.title = "草坪音乐节";
    a.poster = "/none.png";
    peer->addActivity(a);
    me.numberActivities = 3;
    me.numberFavorites = 1;
    int told = 0;
    auto* screen = new GXActivityDetailsViewController();
    screen->setActivityId("s1");
    screen->setCompletionBlock([&told](bool changed) { told += changed ? 1 : 100; });
    push(screen);
    ASSERT_TRUE(screen->isLoaded());
    EXPECT_EQ(screen->viewDetails()->btnParticipate()->title(), "参加");
    shoot(screen, "activity-detail");

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* toast;
        bool joined, favourite;
        int activities, favourites;
    };
    const Step steps[] = {
        {"join directly", [&] { screen->participateClicked(); }, "加入成功！", true, false, 4, 1},
        {"favourite", [&] { screen->moreClicked(); }, "收藏成功！", true, true, 4, 2},
        {"unfavourite", [&] { screen->moreClicked(); }, "取消收藏成功！", true, false, 4, 1},
        {"quit",
         [&] {
             screen->participateClicked();
             auto* alert = window->findChild<GXAlertView*>();
             ASSERT_TRUE(alert);
             alert->doneButtonClicked();
         },
         "退出成功！", false, false, 3, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        toasts();
        s.act();
        if (auto* sheet = window->findChild<pf::ActionSheet*>()) {
            sheet->tapButtonForTesting(0);
            clock.advance(1000);  // the sheet answers once it has slid away
        }
        settle();
        EXPECT_EQ(toasts(), QStringList{s.toast});
        EXPECT_EQ(peer->isJoined(kMe, "s1"), s.joined);
        EXPECT_EQ(screen->modelDetails().isJoined(), s.joined);
        EXPECT_EQ(peer->isFavorite(kMe, "s1"), s.favourite);
        EXPECT_EQ(int(me.numberActivities), s.activities);
        EXPECT_EQ(int(me.numberFavorites), s.favourites);
        EXPECT_EQ(screen->viewDetails()->btnParticipate()->title(), s.joined ? "退出" : "参加");
        flush();
    }
    // The raw "state" of the quit reply was text.
    EXPECT_TRUE(screen->needRefresh());
    screen->back();
    screen->back();
    EXPECT_EQ(told, 1);
}

TEST_F(GXActivityScreensTest, RefusalsKeepTheStateAndShowTheReplysWords) {
    ActivitiesPeer::Activity paid;
    paid.id = "s3";
    paid.cost = "12.5";
    peer->addActivity(paid);
    peer->setJoined(kMe, "s3", true);
    peer->setFavorite(kMe, "s3", true);
    auto* screen = openDetail("s3");
    // A paid activity the user joined is left through the support staff: no quit is sent.
    screen->participateClicked();
    auto* alert = window->findChild<GXAlertView*>();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->content().contains("收费项目"));
    alert->doneButtonClicked();
    settle();
    EXPECT_TRUE(peer->requestsTo(ActivitiesPeer::kQuit).isEmpty());
    EXPECT_EQ(screen->factValue(8), "12.5元");
    // The favourite the peer already lost answers "未收藏" with state 0.
    peer->setFavorite(kMe, "s3", false);
    toasts();
    screen->moreClicked();
    window->findChild<pf::ActionSheet*>()->tapButtonForTesting(0);
    clock.advance(1000);
    settle();
    EXPECT_EQ(toasts(), QStringList{"未收藏"});
    EXPECT_TRUE(screen->modelDetails().isFavorite());
    EXPECT_FALSE(screen->needRefresh());
}

TEST_F(GXActivityScreensTest, JoinByFormPrefillsSendsTelAndResetsTheDetail) {
    ActivitiesPeer::Activity a;
    a.id = "s2";
    a.methodJoin = "2";
    a.cost = "8";
    peer->addActivity(a);
    me.numberActivities = 0;
    auto* screen = openDetail("s2");
    screen->participateClicked();
    settle();
    auto* form = qobject_cast<GXActivityConfirmViewController*>(top());
    ASSERT_TRUE(form);
    QPointer<pf::View> dimming = form->viewAlertBg();
    ASSERT_TRUE(dimming);
    EXPECT_FALSE(form->viewConfirm()->lblCostTip()->isHidden());
    EXPECT_EQ(form->viewConfirm()->lblCostTip()->text(), "注意：需要收取费用，金额：8");
    shoot(form, "activity-form");
    toasts();
    form->confirm();
    EXPECT_EQ(toasts(), QStringList{"请输入真实姓名"});
    form->viewConfirm()->txtfName()->setText(" ");
    form->viewConfirm()->txtfContactWay()->setText("13800000000");
    form->confirm();
    EXPECT_EQ(toasts(), QStringList{"请输入联系地址"});
    form->viewConfirm()->txtfAddress()->setText("3号楼");
    form->confirm();
    settle();
    EXPECT_EQ(toasts(), QStringList{"加入成功！"});
    const ActivitiesPeer::Request sent = peer->requestsTo(ActivitiesPeer::kJoin).last();
    EXPECT_EQ(sent.field("realName"), " ");
    EXPECT_EQ(sent.field("tel"), "13800000000");
    EXPECT_EQ(sent.field("address"), "3号楼");
    EXPECT_EQ(int(me.numberActivities), 1);
    clock.advance(1000);
    flush();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->viewDetails()->btnParticipate()->title(), "退出");
    nav.reset();
    flush();
    EXPECT_FALSE(dimming) << "the form's dimming view, never shown, went with the form";
}

TEST_F(GXActivityScreensTest, AClosedDetailTakesItsRowsAlongWhetherOrNotATableShowedThem) {
    ActivitiesPeer::Activity a;
    a.id = "s4";
    peer->addActivity(a);
    // Loaded, the header row shows in the facts table while the photo row waits for the comments
    // page; failed, neither was shown.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failed" : "loaded");
        if (fails) peer->setFault(ActivitiesPeer::kDetail, peers::HttpTestServer::Reply::withStatus(500));
        auto* screen = openDetail("s4");
        QPointer<CellBasicHeader> header(screen->viewDetails()->header());
        QPointer<CellPhotos> photos(screen->viewDetails()->photoCell());
        ASSERT_TRUE(header && photos);
        EXPECT_EQ(header->parent() != nullptr, !fails);
        EXPECT_EQ(photos->parent(), nullptr);
        nav->popViewController(false);
        flush();
        EXPECT_FALSE(header);
        EXPECT_FALSE(photos);
    }
}

TEST_F(GXActivityScreensTest, JoinFormMakesWayForTheKeyboard) {
    ActivitiesPeer::Activity a;
    a.id = "s2";
    a.methodJoin = "2";
    peer->addActivity(a);
    auto* screen = openDetail("s2");
    screen->participateClicked();
    settle();
    auto* form = qobject_cast<GXActivityConfirmViewController*>(top());
    ASSERT_TRUE(form);
    GXActivityConfirmView* v = form->viewConfirm();
    pf::ScrollView* scroll = v->scrvConfirm();
    const double k = pf::Keyboard::kHeight;
    const double grown = v->btnConfirm()->frame().bottom() + 10 + k;
    // Each field's container just clears the keyboard, never below the top; moving to another
    // field while the keyboard stays up makes way for that one.
    const struct {
        pf::TextField* field;
        pf::View* container;
    } rows[] = {{v->txtfAddress(), v->viewAddress()},
                {v->txtfName(), v->viewName()},
                {v->txtfContactWay(), v->viewContactWay()}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field->placeholder().toStdString());
        row.field->becomeFirstResponder();
        clock.advance(500);
        flush();
        EXPECT_EQ(scroll->contentSize(), QSizeF(scroll->bounds().width(), grown));
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y(),
                         std::max(0.0, k - (v->frame().height() - row.container->frame().bottom())));
    }
    EXPECT_GT(v->frame().height() - v->viewAddress()->frame().bottom(), 0);
    // The keyboard goes: the form back to its top and its own size.
    pf::Keyboard::shared().firstResponder()->resignFirstResponder();
    clock.advance(500);
    flush();
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(scroll->contentSize(), scroll->frame().size());
}

TEST_F(GXActivityScreensTest, ThumbnailsComeThroughTheQueueOnceEachInOrder) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QDir().mkpath(files.path() + "/activities");
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < 4; ++i) {
        QImage picture(24, 24, QImage::Format_RGB32);
        picture.fill(colours[i]);
        ASSERT_TRUE(picture.save(files.path() + QString("/activities/photo%1.png").arg(i + 1)));
    }
    server.serveFiles("/fs/", files.path());
    ActivitiesPeer::Activity a;
    a.id = "s1";
    a.photos = 4;
    peer->addActivity(a);
    auto* screen = openDetail("s1");
    // Page 2 filled, then filled again by a refresh while the downloads wait.
    screen->selectPage(2);
    screen->refreshComments();
    CellPhotos* cell = screen->viewDetails()->photoCell();
    auto thumbnail = [cell](int i) {
        return cell->contentView()->findChild<GXCachedImageView*>(QString::number(4000 + i),
                                                                  Qt::FindDirectChildrenOnly);
    };
    ASSERT_TRUE(testing_support::spinUntil([&] {
        for (int i = 0; i < 3; ++i)
            if (!thumbnail(i) || thumbnail(i)->image().pixels().pixelColor(12, 12) != colours[i])
                return false;
        return true;
    }));
    settle();
    QStringList fetched;
    for (const auto& exchange : server.exchanges())
        if (exchange.path.startsWith("/fs/activities/")) fetched << exchange.path.mid(15);
    EXPECT_EQ(fetched, (QStringList{"photo1.png", "photo2.png", "photo3.png"}));
    // Shown again: the pictures come from memory, nothing is fetched.
    screen->refreshComments();
    settle();
    EXPECT_EQ(server.fileHits("/fs/activities/photo1.png"), 1);
}

TEST_F(GXActivityScreensTest, CommentsPageInBothOrdersAndDeleteTheOwn) {
    ActivitiesPeer::Activity a;
    a.id = "s1";
    peer->addActivity(a);
    for (int i = 0; i < 25; ++i)
        peer->addComment({QString("c%1").arg(i), "s1", i == 0 ? kMe : "20001", "同学",
                          QString("评论%1").arg(i), 1780000000000LL + i * 60000LL});
    auto* screen = openDetail("s1");
    EXPECT_EQ(screen->modelDetails().mdlComments.size(), 10);
    EXPECT_EQ(screen->modelDetails().numberComments(), 25);
    screen->selectPage(2);
    settle();
    EXPECT_TRUE(screen->viewDetails()->btnSort()->isEnabled());
    shoot(screen, "activity-comments");
    // A comment row shows the whole comment below its top inset (its time in the last line too).
    pf::TableView* table = screen->viewDetails()->tableComment()->table();
    table->layoutIfNeeded();
    auto* cell = table->findChild<CellForActivityComments*>();
    ASSERT_TRUE(cell && cell->viewComment()->comment());
    EXPECT_GE(cell->viewComment()->frame().height(),
              CommentView::heightForComment(*cell->viewComment()->comment(), table->bounds().width()));
    screen->loadMoreComments();
    settle();
    screen->loadMoreComments();
    settle();
    screen->loadMoreComments();
    settle();
    EXPECT_EQ(screen->modelDetails().mdlComments.size(), 25);
    EXPECT_FALSE(screen->viewDetails()->tableComment()->loadMoreEnabled());
    EXPECT_EQ(screen->modelDetails().mdlComments.first()->cmtid, "c0");

    screen->sortClicked();
    settle();
    EXPECT_EQ(screen->modelDetails().mdlComments.first()->cmtid, "c24");
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kComments).last().field("modeView"), "1");
    EXPECT_EQ(screen->viewDetails()->btnSort()->title(), "倒序查看");

    // The own comment (the oldest, last in reverse order) goes.
    screen->sortClicked();
    settle();
    me.numberComments = 5;
    CommentView row;
    row.setComment(screen->modelDetails().mdlComments.first());
    toasts();
    screen->didSelectDeleteComment(&row);
    settle();
    EXPECT_EQ(toasts(), QStringList{"评论已删除"});
    EXPECT_EQ(peer->commentCount("s1"), 24);
    EXPECT_EQ(screen->modelDetails().numberComments(), 24);
    EXPECT_EQ(int(me.numberComments), 4);
}

TEST_F(GXActivityScreensTest, ALongTitleShowsBothItsLinesAboveTheCreator) {
    ActivitiesPeer::Activity a;
    a.id = "s1";
    a.title = "二〇二六年秋季校园十佳歌手大赛暨新生才艺展示决赛夜";
    peer->addActivity(a);
    auto* screen = openDetail("s1");
    pf::Label* title = screen->viewDetails()->header()->labTitle();
    // Room for both lines as the label draws them (a line that does not fit is left out).
    EXPECT_GE(title->frame().height() + 0.5, 2 * pf::Font::lineHeight(title->font()));
    EXPECT_DOUBLE_EQ(title->frame().center().y(), 161.5);
    EXPECT_LE(title->frame().bottom(), 188);
}

TEST_F(GXActivityScreensTest, FactsHideEmptyCircleAndOrganiser) {
    ActivitiesPeer::Activity a;
    a.id = "s4";
    a.state = "2";
    a.statActivity = "1";
    peer->addActivity(a);
    auto* screen = openDetail("s4");
    EXPECT_EQ(screen->factHeight(2), 0);
    EXPECT_EQ(screen->factHeight(5), 0);
    EXPECT_EQ(screen->factHeight(3), 40);
    EXPECT_EQ(screen->factValue(6), "已下架");
    EXPECT_EQ(screen->factValue(8), "免费");
}

}  // namespace
