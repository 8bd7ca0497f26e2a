// The activity list and detail against the local peer: paging through relative next pages,
// posters, the join button, join / quit / favourite with their counters and the opener's block,
// description links, badges, comments and the join form.
#include "ActivitiesTestFixture.h"

#include "activities/ActivityDetailCells.h"
#include "activities/GXActivityConfirmView.h"
#include "activities/GXActivityConfirmViewController.h"
#include "activities/GXActivityDetailsView.h"
#include "activities/GXActivityDetailsViewController.h"
#include "activities/GXActivityListController.h"
#include "activityrows/CellForActivityList.h"
#include "kit/GXCachedImageView.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/UINavigationControllerBackSwipe.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/Reachability.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "posters/MainAdCell.h"
#include "services/GXFileManager.h"
#include "sharing/ShareSheet.h"
#include "support/OnScreenKeyboard.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <cmath>

// The fixture's Q_OBJECT screen (its header): its meta-object code compiles with this source.
#include "moc_ActivitiesTestFixture.cpp"

namespace {
namespace CAMPUS_TEST_FILE {

using activities_test::ActivitiesFixture;
using activities_test::kMe;
using peers::ActivitiesPeer;

namespace {

class GXActivityScreensTest : public ActivitiesFixture {
protected:
    // Ids run a0, a1 and so on, with stamps one second apart going back in time, so a0 is the
    // newest and a39 has the stamp 1790000000000 - 39000.
    void addActivities(int n) {
        for (int i = 0; i < n; ++i) {
            ActivitiesPeer::Activity a;
            a.id = QString("a%1").arg(i);
            a.title = QString("活动%1").arg(i);
            a.timestamp = 1790000000000LL - i * 1000;
            peer->addActivity(a);
        }
    }
    // The id has to be set before the push, since the push sets off the load that asks for it.
    // Callers read the loaded detail straight after this returns.
    GXActivityDetailsViewController* openDetail(const QString& id) {
        auto* screen = new GXActivityDetailsViewController();
        screen->setActivityId(id);
        return push(screen);
    }
    // The join form of an activity that joins by form ("s2"), opened from its detail.
    GXActivityConfirmViewController* openJoinForm(const QString& cost = QStringLiteral("0")) {
        // The join method "2" is what makes the button open a form instead of joining at once. The
        // result is null when another screen ended up on top, so callers assert it before use.
        ActivitiesPeer::Activity a;
        a.id = "s2";
        a.methodJoin = "2";
        a.cost = cost;
        peer->addActivity(a);
        openDetail("s2")->participateClicked();
        settle();
        return qobject_cast<GXActivityConfirmViewController*>(top());
    }
    static void scrollBeyondEnd(GXPullRefreshTableView* list) {
        auto* table = list->table();
        // The offset at which the last row rests on the lower edge. The drag goes 1 and then 40
        // points past it to ask for more, and settling lets the next page arrive before the caller
        // looks.
        const double end = table->contentSize().height() - table->bounds().height();
        table->beginDragForTesting();
        table->dragToForTesting(QPointF(0, end + 1));
        table->dragToForTesting(QPointF(0, end + 40));
        table->endDragForTesting(false);
        settle();
    }
};

TEST_F(GXActivityScreensTest, ListPagesThroughTheNextPagesItIsGiven) {
    // 45 rows make pages of 20, 20 and 5, so the test meets a first page, a middle one and a last
    // one that names no successor.
    addActivities(45);
    peer->setPosters({QJsonObject{{"code", "p1"}, {"url", "sns://campus/activity/a1"}, {"fileUrl", ""}}});
    auto* list = push(new GXActivityListController());
    EXPECT_EQ(list->arrActivities().size(), 20);
    EXPECT_FALSE(list->nextPageURL().isEmpty());
    EXPECT_EQ(list->arrAd().size(), 1);
    // With a poster in the reply, the carousel becomes the header of the table.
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
    // removeDuplicates returns how many entries it took out, so 0 means that the three pages did
    // not overlap.
    EXPECT_EQ(ids.removeDuplicates(), 0);
    EXPECT_EQ(ids.first(), "a0");
    EXPECT_EQ(ids.last(), "a44");

    const QList<ActivitiesPeer::Request> pages = peer->requestsTo(ActivitiesPeer::kList);
    // Opening the list and scrolling twice must cost exactly three requests. The size is asserted
    // because the lines below index up to 2.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].field("pageType"), "pre");
    // The first request has no row to continue from, so it carries no stamp; a list without a type
    // leaves the type code out altogether.
    EXPECT_FALSE(pages[0].has("timestamp"));
    EXPECT_FALSE(pages[0].has("codeActivityType"));
    EXPECT_EQ(pages[2].field("pageType"), "more");
    // A further page is asked for with the stamp of the last row held. Before the third page that
    // is row 40, the activity a39.
    EXPECT_EQ(pages[2].field("timestamp"), QString::number(1790000000000LL - 39 * 1000));
    EXPECT_EQ(list->listTitle(), "校园活动");
    shoot(list, "activity-list");

    // The first row opens its detail and counts the view.
    list->list()->didSelectRow(list->table()->table(), pf::IndexPath{0, 0});
    settle();
    EXPECT_EQ(topClass(), "GXActivityDetailsViewController");
    // The view is counted by a request of its own, so the test waits for it instead of expecting
    // it as soon as the detail is open.
    EXPECT_TRUE(
        testing_support::spinUntil([&] { return peer->requestsTo(ActivitiesPeer::kViewAct).size() == 1; }));
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kViewAct).first().field("id"), "a0");
}

TEST_F(GXActivityScreensTest, ListOfATypeSendsItsCodeWithEveryPage) {
    addActivities(25);
    auto* list = new GXActivityListController();
    // Type and name are set before the push, because the first page is requested then and must
    // already carry the code.
    list->setCurrentAcType("00");
    list->setCurrentAcTypeName("精品活动");
    push(list);
    scrollBeyondEnd(list->table());
    EXPECT_EQ(list->listTitle(), "精品活动");
    for (const ActivitiesPeer::Request& r : peer->requestsTo(ActivitiesPeer::kList))
        EXPECT_EQ(r.field("codeActivityType"), "00");
    // The loop above would pass with no requests at all; the count of two, one page of 20 and one
    // of 5, gives it its meaning.
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kList).size(), 2);
}

TEST_F(GXActivityScreensTest, ListFailureKeepsRowsAndSaysSo) {
    addActivities(25);
    auto* list = push(new GXActivityListController());
    // Reading the toasts also removes them, so the next reading holds just what the failing page
    // shows.
    toasts();
    // The fault comes after the first page has loaded, so it strikes the second page and the 20
    // rows are there to be kept.
    peer->setFault(ActivitiesPeer::kList, peers::HttpTestServer::Reply::withStatus(500));
    scrollBeyondEnd(list->table());
    EXPECT_EQ(list->arrActivities().size(), 20);
    EXPECT_EQ(toasts(), QStringList{"服务器连接失败"});
}

// A first page lost on the network is no answer: the list says so in its words and shows no empty
// list; the failure reaches the list as the transport failure it was.
TEST_F(GXActivityScreensTest, ALostFirstPageIsNoEmptyList) {
    addActivities(25);
    peer->setFault(ActivitiesPeer::kList, peers::HttpTestServer::Reply::withStatus(500));
    auto* list = new GXActivityListController();
    QList<ServiceFailure::Layer> layers;
    push(list);
    // The observer is attached after the push has made the first attempt, so it records the second
    // one, started by loadFirstPage below. The toasts of the first attempt are dropped for the
    // same reason.
    list->list()->setOnLoaded([&](const GXPageCursor&, const ServiceFailure& f) { layers << f.layer(); });
    toasts();
    list->list()->loadFirstPage();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !layers.isEmpty(); }));
    // One entry, with the HTTP layer: the failure is reported once and has not been turned into
    // some general error on its way up.
    EXPECT_EQ(layers, QList<ServiceFailure::Layer>{ServiceFailure::Layer::HTTPStatus});
    EXPECT_EQ(toasts(), QStringList{"服务器连接失败"});
    // An error does not count as an answer, and the label for an empty list stays hidden, as
    // nobody knows yet whether the list is empty.
    EXPECT_FALSE(list->list()->hasAnswered());
    EXPECT_TRUE(list->list()->labBlank()->isHidden());
}

TEST_F(GXActivityScreensTest, BadgesFollowTheTakenDownMarkThenTheState) {
    struct Case {
        const char* state;
        QVariant stateActivity;
        const char* badge;
    };
    // The taken-down mark wins over the state: state "2" with the mark gives the same badge as
    // state "1" with it. Without the mark, "1" is running, "2" is done, and an empty state is
    // shown like "0".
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
        // Has no value for a state outside "0", "1" and "2": the rule then says neither enabled
        // nor disabled.
        std::optional<bool> enabled;
    };
    // State "1" enables the button for everybody, so one can join or quit. State "0" disables it
    // even for a joined user, and state "2" leaves it enabled just for those who joined.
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
        // Type 0 means that there is no linked object, so the id is left unchecked.
        if (c.type) {
            EXPECT_EQ(link.linkedObjid(), c.id);
        }
    }
}

TEST_F(GXActivityScreensTest, JoinQuitAndFavouriteMoveTheCountersAndTellTheOpenerOnce) {
    ActivitiesPeer::Activity a;
    a.id = "s1";
    a.title = "草坪音乐节";
    a.poster = "/none.png";
    peer->addActivity(a);
    // The counters start at 3 and 1, so the steps can show movement both up and down, back to
    // where they began.
    me.numberActivities = 3;
    me.numberFavorites = 1;
    int told = 0;
    auto* screen = new GXActivityDetailsViewController();
    screen->setActivityId("s1");
    screen->setCompletionBlock([&told] { ++told; });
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
    // The steps build on one another and must run in this order: quitting needs the join of the
    // first step, and taking the favourite back needs the favourite of the second.
    const Step steps[] = {
        {"join directly", [&] { screen->participateClicked(); }, "加入成功！", true, false, 4, 1},
        {"favourite", [&] { screen->moreClicked(); }, "收藏成功！", true, true, 4, 2},
        {"unfavourite", [&] { screen->moreClicked(); }, "取消收藏成功！", true, false, 4, 1},
        {"quit",
         [&] {
             // For a joined user the same button asks first, and the request to quit goes out when
             // the alert is confirmed.
             screen->participateClicked();
             auto* alert = window->findChild<GXAlertView*>();
             // An assertion in this lambda leaves the lambda and not the test, so after a missing
             // alert the checks of the step below still run and fail too.
             ASSERT_TRUE(alert);
             alert->doneButtonClicked();
         },
         "退出成功！", false, false, 3, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        toasts();
        s.act();
        // Just the two favourite steps open a sheet, whose first button switches the favourite.
        // Joining and quitting find none and go straight on.
        if (auto* sheet = window->findChild<pf::ActionSheet*>()) {
            sheet->tapButtonForTesting(0);
            clock.advance(1000);  // the sheet answers once it has slid away
        }
        settle();
        // Comparing the whole list, and not looking for one text in it, also catches a step that
        // shows its toast twice.
        EXPECT_EQ(toasts(), QStringList{s.toast});
        // The peer shows that the request arrived and the model shows that the page took it over;
        // either could be right without the other.
        EXPECT_EQ(peer->isJoined(kMe, "s1"), s.joined);
        EXPECT_EQ(screen->modelDetails().isJoined(), s.joined);
        EXPECT_EQ(peer->isFavorite(kMe, "s1"), s.favourite);
        EXPECT_EQ(int(me.numberActivities), s.activities);
        EXPECT_EQ(int(me.numberFavorites), s.favourites);
        EXPECT_EQ(screen->viewDetails()->btnParticipate()->title(), s.joined ? "退出" : "参加");
        // The next step searches the window by type, so the sheet or alert just answered has to be
        // gone by then.
        flush();
    }
    // The raw "state" of the quit reply was text.
    EXPECT_TRUE(screen->needRefresh());
    // Going back twice must tell the opener once. The steps have brought everything back to its
    // starting state, yet the page still counts as changed.
    screen->back();
    screen->back();
    EXPECT_EQ(told, 1);
}

TEST_F(GXActivityScreensTest, RefusalsKeepTheStateAndShowTheReplysWords) {
    ActivitiesPeer::Activity paid;
    paid.id = "s3";
    paid.cost = "12.5";
    peer->addActivity(paid);
    // Joined and favourite are set on the peer before the page opens, so the detail loads with
    // both and the button leads to quitting.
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
    // The page still believes in the favourite that the peer has just dropped, so its first sheet
    // button asks for a removal which the peer refuses.
    screen->moreClicked();
    window->findChild<pf::ActionSheet*>()->tapButtonForTesting(0);
    clock.advance(1000);
    settle();
    EXPECT_EQ(toasts(), QStringList{"未收藏"});
    // A refusal changes nothing on the page: the favourite stays as loaded, and with nothing
    // changed there is no reason for the opener to refresh.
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
    // A QPointer turns null when its object is deleted. That is how the last line of the test can
    // tell whether the view went, without touching freed memory.
    QPointer<pf::View> dimming = form->viewAlertBg();
    ASSERT_TRUE(dimming);
    EXPECT_FALSE(form->viewConfirm()->lblCostTip()->isHidden());
    EXPECT_EQ(form->viewConfirm()->lblCostTip()->text(), "注意：需要收取费用，金额：8");
    shoot(form, "activity-form");
    toasts();
    // With every field empty the name is the first thing asked for. Once name and contact are
    // filled in, the next attempt asks for the address, so a failed check shows one toast and not
    // one for every gap.
    form->confirm();
    EXPECT_EQ(toasts(), QStringList{"请输入真实姓名"});
    // A single space passes as a name and reaches the peer unchanged, as the request below shows:
    // the form neither trims it nor treats it as empty.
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
    // The counter rises from the 0 set above to 1, so joining by form counts once, just like
    // joining directly.
    EXPECT_EQ(int(me.numberActivities), 1);
    // The form leaves by itself after a success. Once the clock has moved on, the same detail is
    // on top again and already offers to quit.
    clock.advance(1000);
    flush();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->viewDetails()->btnParticipate()->title(), "退出");
    // Releasing the stack destroys the screens it holds, so the dimming view must go with them.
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
        // Both rows are watched while the page is open. After the pop they must be gone, whether
        // or not a table had taken them in.
        QPointer<CellBasicHeader> header(screen->viewDetails()->header());
        QPointer<CellPhotos> photos(screen->viewDetails()->photoCell());
        ASSERT_TRUE(header && photos);
        // A row that a table has shown has a parent that deletes it, but the photo row has none in
        // either round, nor has the header after a failed load. Qt's parent chain would not free
        // these, so the page has to.
        EXPECT_EQ(header->parent() != nullptr, !fails);
        EXPECT_EQ(photos->parent(), nullptr);
        nav->popViewController(false);
        flush();
        EXPECT_FALSE(header);
        EXPECT_FALSE(photos);
    }
}

TEST_F(GXActivityScreensTest, JoinFormMakesWayForTheKeyboard) {
    testing_support::OnScreenKeyboard drawn;  // the desktop's covers nothing and needs no way
    auto* form = openJoinForm();
    ASSERT_TRUE(form);
    GXActivityConfirmView* v = form->viewConfirm();
    pf::ScrollView* scroll = v->scrvConfirm();
    const double k = pf::Keyboard::kOnScreenHeight;
    // The scroll view grows to the lower edge of the confirm button, plus a gap of 10, plus the
    // height of the keyboard, so that the button can still be scrolled into sight.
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
        // No field gives up the focus in between, so the second and third rounds test the move
        // from one field to another with the keyboard still up.
        row.field->becomeFirstResponder();
        clock.advance(500);
        flush();
        EXPECT_EQ(scroll->contentSize(), QSizeF(scroll->bounds().width(), grown));
        // The form scrolls by the part of the keyboard that the space under the container does not
        // absorb. With a keyboard of 200 and 80 points below the container that is 120; with 250
        // points below, the difference is negative and the offset stays 0.
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y(),
                         std::max(0.0, k - (v->frame().height() - row.container->frame().bottom())));
    }
    // There is some space below the address field, so its offset is smaller than the height of the
    // keyboard. Without this the formula above could pass while ignoring that space.
    EXPECT_GT(v->frame().height() - v->viewAddress()->frame().bottom(), 0);
    // The keyboard goes: the form back to its top and its own size.
    pf::Keyboard::shared().firstResponder()->resignFirstResponder();
    // Time is moved on so that the form has finished sliding back before its offset and size are
    // compared.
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
        // Every picture has one plain colour, so a single pixel from its middle tells which photo
        // a thumbnail shows. PNG keeps the colour exact.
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
    // The refresh comes while the first downloads may still be waiting; the same picture must not
    // be queued a second time for it.
    screen->refreshComments();
    CellPhotos* cell = screen->viewDetails()->photoCell();
    // Thumbnails are found by their object names, "4000" for the first. The result is null until
    // the row has been filled, which the wait below allows for.
    auto thumbnail = [cell](int i) {
        return cell->contentView()->findChild<GXCachedImageView*>(QString::number(4000 + i),
                                                                  Qt::FindDirectChildrenOnly);
    };
    // Waits for three thumbnails although the activity has four photos: the row shows the first
    // three, and the list of fetched files confirms that the fourth is not loaded.
    ASSERT_TRUE(testing_support::spinUntil([&] {
        for (int i = 0; i < 3; ++i)
            if (!thumbnail(i) || thumbnail(i)->image().pixels().pixelColor(12, 12) != colours[i])
                return false;
        return true;
    }));
    // Settling once more gives a surplus download time to show up before the requests are counted.
    settle();
    QStringList fetched;
    // The prefix "/fs/activities/" is 15 characters long, so mid(15) leaves the bare file name.
    // The exchanges are listed in order, so the comparison checks the order of the downloads as
    // well as their number.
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
    // Comments lie one minute apart with c0 the oldest. It is also the one comment written by the
    // signed-in user, which the deletion at the end relies on.
    for (int i = 0; i < 25; ++i)
        peer->addComment({QString("c%1").arg(i),
                          "s1",
                          i == 0 ? kMe : "20001",
                          "同学",
                          QString("评论%1").arg(i),
                          1780000000000LL + i * 60000LL,
                          {},
                          {}});
    auto* screen = openDetail("s1");
    // The detail itself brings the first ten comments, while the total of 25 comes from the
    // reply's count and not from the comments held.
    EXPECT_EQ(screen->modelDetails().mdlComments.size(), 10);
    EXPECT_EQ(screen->modelDetails().numberComments(), 25);
    screen->selectPage(2);
    settle();
    EXPECT_TRUE(screen->viewDetails()->btnSort()->isEnabled());
    shoot(screen, "activity-comments");
    // A comment row shows the whole comment below its top inset (its time in the last line too).
    pf::TableView* table = screen->viewDetails()->tableComment()->table();
    // The table makes its rows during layout, so without this the search for a cell could find
    // nothing.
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
    // Exactly 25 after three further loads: all comments are there, and a load too many has added
    // none twice.
    EXPECT_EQ(screen->modelDetails().mdlComments.size(), 25);
    EXPECT_FALSE(screen->viewDetails()->tableComment()->loadMoreEnabled());
    EXPECT_EQ(screen->modelDetails().mdlComments.first()->cmtid, "c0");

    screen->sortClicked();
    settle();
    // Switching the order replaces the list, so c24 now stands first. The request carries the
    // order as "modeView", with "1" for newest first.
    EXPECT_EQ(screen->modelDetails().mdlComments.first()->cmtid, "c24");
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kComments).last().field("modeView"), "1");
    EXPECT_EQ(screen->viewDetails()->btnSort()->title(), "倒序查看");

    // The own comment (the oldest, last in reverse order) goes.
    screen->sortClicked();
    // A second click restores the oldest-first order, which brings the user's own c0 back to the
    // front for the deletion.
    settle();
    me.numberComments = 5;
    // The handler takes the comment from the row it is given. This row lives until the test ends,
    // so it outlasts the request.
    CommentView row;
    row.setComment(screen->modelDetails().mdlComments.first());
    toasts();
    screen->didSelectDeleteComment(&row);
    settle();
    EXPECT_EQ(toasts(), QStringList{"评论已删除"});
    // Three counts move together: the peer's comments and the page's total go from 25 to 24, and
    // the user's own counter from 5 to 4.
    EXPECT_EQ(peer->commentCount("s1"), 24);
    EXPECT_EQ(screen->modelDetails().numberComments(), 24);
    EXPECT_EQ(int(me.numberComments), 4);
}

// The comments are a list: a further page or a refresh lost on the way keeps the comments and
// says so in the page's words.
TEST_F(GXActivityScreensTest, ALostCommentPageOrRefreshKeepsTheCommentsAndSaysSo) {
    ActivitiesPeer::Activity a;
    a.id = "s1";
    peer->addActivity(a);
    for (int i = 0; i < 25; ++i)
        peer->addComment({QString("c%1").arg(i),
                          "s1",
                          "20001",
                          "同学",
                          QString("评论%1").arg(i),
                          1780000000000LL + i * 60000LL,
                          {},
                          {}});
    auto* screen = openDetail("s1");
    screen->selectPage(2);
    settle();
    // Asserted before the faults are set, since the loop compares with these ten after each
    // failure.
    ASSERT_EQ(screen->modelDetails().mdlComments.size(), 10);
    const struct {
        const char* name;
        bool refresh;
    } cases[] = {{"further page", false}, {"refresh", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toasts();
        // The fault is set anew in every round and lifted at its end, so the detail and the first
        // comments were loaded without it.
        peer->setFault(ActivitiesPeer::kComments, peers::HttpTestServer::Reply::withStatus(500));
        if (c.refresh)
            screen->refreshComments();
        else
            screen->loadMoreComments();
        settle();
        EXPECT_EQ(toasts(), QStringList{"服务器连接失败"});
        // A lost refresh must leave the ten in place just as a lost further page does.
        EXPECT_EQ(screen->modelDetails().mdlComments.size(), 10);
        peer->setFault(ActivitiesPeer::kComments, std::nullopt);
    }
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
    // The middle of the title stays at 161.5 whatever its height, so a taller title grows both
    // ways. Ending at 188 or above then allows a height of at most 2 × 26.5 = 53.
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
    // An empty fact gets a row of height 0 instead of being left out, so the other rows keep their
    // numbers; row 3 still has its 40 points.
    EXPECT_EQ(screen->factHeight(2), 0);
    EXPECT_EQ(screen->factHeight(5), 0);
    EXPECT_EQ(screen->factHeight(3), 40);
    // The taken-down mark wins over state "2" here too, as it does for the badges of the list.
    EXPECT_EQ(screen->factValue(6), "已下架");
    EXPECT_EQ(screen->factValue(8), "免费");
}

TEST_F(GXActivityScreensTest, ListPagesOnWhileARepliesNamesANextPageWhateverItsSize) {
    using Reply = peers::HttpTestServer::Reply;
    // Builds one entry with the stamp as text, which allows a stamp that is no number.
    const auto entry = [](const char* id, const char* stamp) {
        return QJsonObject{{"idActivity", id}, {"titleActivity", id}, {"timestamp", stamp}, {"state", "1"}};
    };
    // A first page of two that names a next page; its last stamp is no number.
    peer->setFault(
        ActivitiesPeer::kList,
        Reply::ok(QJsonObject{{"activityList", QJsonArray{entry("a0", "1790000000000"), entry("a1", "t-1")}},
                              {"nextPage", QString(ActivitiesPeer::kList) + "?after=t-1"}}));
    auto* list = push(new GXActivityListController());
    // Two rows are far fewer than the usual 20, yet the list expects more, because the reply names
    // a next page. A rule based on the size of the page would stop here.
    EXPECT_EQ(list->arrActivities().size(), 2);
    EXPECT_TRUE(list->nextPageURL().endsWith("?after=t-1"));
    EXPECT_TRUE(list->list()->hasMore());
    EXPECT_TRUE(list->table()->loadMoreEnabled());
    // The next page, as short, names none: paging ends there.
    peer->setFault(ActivitiesPeer::kList,
                   Reply::ok(QJsonObject{{"activityList", QJsonArray{entry("a2", "1789999990000")}}}));
    list->loadNextPage();
    settle();
    EXPECT_EQ(list->arrActivities().size(), 3);
    EXPECT_TRUE(list->nextPageURL().isEmpty());
    EXPECT_FALSE(list->list()->hasMore());
    EXPECT_FALSE(list->table()->loadMoreEnabled());
    // With nothing more to load the call says no and sends nothing; the count of two requests
    // below would show a third.
    EXPECT_FALSE(list->list()->loadOlder());
    const QList<ActivitiesPeer::Request> pages = peer->requestsTo(ActivitiesPeer::kList);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].field("pageType"), "more");
    // The stamp of the last row is passed on as the text it came as. Turned into a number, "t-1"
    // could not come back unchanged.
    EXPECT_EQ(pages[1].field("timestamp"), "t-1");
}

TEST_F(GXActivityScreensTest, ThePosterCarouselGoesWithTheListAndComesBackWithPosters) {
    using Reply = peers::HttpTestServer::Reply;
    addActivities(3);
    // Closed before its first page answered, and closed after a first page without posters.
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "no posters" : "before the first page");
        // In the first round the answer is held back for 200 milliseconds so that the list is
        // closed while its request is still out. In the second round the peer answers normally,
        // with no posters set.
        peer->setFault(ActivitiesPeer::kList,
                       answered ? std::nullopt
                                : std::optional<Reply>(
                                      Reply::ok(QJsonObject{{"activityList", QJsonArray{}}}).delay(200)));
        auto* list = new GXActivityListController();
        // The list goes straight onto the stack because the first round needs it still waiting;
        // elsewhere push() is followed by checks on rows already loaded.
        nav->pushViewController(list, false);
        list->view();
        if (answered) settle();
        QPointer<MainAdCell> carousel(list->cellAd());
        ASSERT_TRUE(carousel);
        // Without posters the carousel exists but is not the table's header, so the table cannot
        // be relied on to delete it.
        EXPECT_EQ(list->table()->table()->tableHeaderView(), nullptr);
        nav->popViewController(false);
        flush();
        EXPECT_FALSE(carousel);
        // In the first round the delayed answer may arrive only now, after the list has gone, and
        // must not bring the test down.
        settle();
    }
    // Posters, then a first page whose posters are an empty list, then posters again.
    peer->setFault(ActivitiesPeer::kList, std::nullopt);
    peer->setPosters({QJsonObject{{"code", "p1"}, {"url", "sns://campus/activity/a1"}, {"fileUrl", ""}}});
    auto* list = push(new GXActivityListController());
    pf::TableView* table = list->table()->table();
    EXPECT_EQ(table->tableHeaderView(), list->cellAd());
    // An empty poster list is an answer of its own: it clears the posters and takes the carousel
    // off the table.
    peer->setFault(ActivitiesPeer::kList,
                   Reply::ok(QJsonObject{{"activityList", QJsonArray{}}, {"posters", QJsonArray{}}}));
    list->loadFirstPage();
    settle();
    EXPECT_TRUE(list->arrAd().isEmpty());
    EXPECT_EQ(table->tableHeaderView(), nullptr);
    peer->setFault(ActivitiesPeer::kList, std::nullopt);
    list->loadFirstPage();
    settle();
    // The carousel is asked for again and not compared with an earlier pointer, as it may have
    // been made anew after leaving the table.
    ASSERT_TRUE(list->cellAd());
    EXPECT_EQ(table->tableHeaderView(), list->cellAd());
    EXPECT_EQ(list->cellAd()->arrItems().size(), 1);
}

TEST_F(GXActivityScreensTest, TheDetailIsTitledViewAndKeepsSidewaysDragsForItsPages) {
    ActivitiesPeer::Activity a;
    a.id = "s1";
    peer->addActivity(a);
    // Installed before the detail opens, so the refusal below comes from the page and not from a
    // stack without the gesture.
    UINavigationControllerBackSwipe::install(nav.get());
    auto* screen = openDetail("s1");
    EXPECT_EQ(screen->strPageName(), "查看");
    EXPECT_EQ(screen->navbar()->title(), "查看");
    EXPECT_EQ(screen->viewDetails()->header()->labCreator()->text(), "创建人:校团委");
    EXPECT_FALSE(nav->backSwipeForTesting());
    EXPECT_EQ(top(), screen);
    // Another screen over it swipes back as usual.
    push(new GXController());
    // Another screen accepts the swipe on the same stack. After the slide the detail is on top
    // again, so the refusal holds for that page alone.
    EXPECT_TRUE(nav->backSwipeForTesting());
    clock.advance(1000);
    flush();
    EXPECT_EQ(top(), screen);
}

TEST_F(GXActivityScreensTest, QuitAlertsNameTheirOwnButtons) {
    const struct {
        const char* name;
        const char* cost;
        const char* done;
        pf::TextAlignment alignment;
    } cases[] = {{"free", "0", "确认", pf::TextAlignment::Center},
                 {"paid", "12.5", "联系客服", pf::TextAlignment::Left}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActivitiesPeer::Activity a;
        // Every case has an activity of its own, "q-free" and "q-paid", so the joined state of one
        // cannot affect the other.
        a.id = QString("q-") + c.name;
        a.cost = c.cost;
        peer->addActivity(a);
        peer->setJoined(kMe, a.id, true);
        auto* screen = openDetail(a.id);
        // The user has joined, so the button raises an alert. Its wording depends on the cost: a
        // free activity asks for confirmation, a paid one offers the support staff.
        screen->participateClicked();
        auto* alert = window->findChild<GXAlertView*>();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->btnDone()->title(), c.done);
        EXPECT_EQ(alert->btnCancel()->title(), "取消");
        EXPECT_EQ(alert->labContent()->textAlignment(), c.alignment);
        if (QString(c.name) == "free") {
            clock.advance(1000);  // the alert has faded in
            flush();
            // The whole window is drawn, because the alert lies in the window and not in the view
            // of the page.
            const QImage shot = pf::Render::toImage(window.get(), 1);
            const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR");
            if (!folder.isEmpty()) shot.save(folder + "/activity-detail-quit.png");
        }
        alert->cancelButtonClicked();
        clock.advance(1000);
        flush();
        EXPECT_FALSE(window->findChild<GXAlertView*>());
        // Cancelling closes the alert and sends no quit, whether the activity is free or paid.
        EXPECT_TRUE(peer->requestsTo(ActivitiesPeer::kQuit).isEmpty());
        nav->popViewController(false);
        flush();
    }
}

TEST_F(GXActivityScreensTest, TheSharePreviewIsThePostersMiddleUnscaled) {
    ActivitiesPeer::Activity a;
    a.id = "s1";
    a.title = "草坪音乐节";
    a.poster = "/posters/s1.png";
    peer->addActivity(a);
    // A 300 × 200 poster, blue but for its red middle of 100 × 100, already in the file cache.
    QImage poster(300, 200, QImage::Format_RGB32);
    poster.fill(Qt::blue);
    // The red square covers x from 100 to 199 and y from 50 to 149, exactly the middle: (300 -
    // 100) / 2 = 100 and (200 - 100) / 2 = 50.
    for (int y = 50; y < 150; ++y)
        for (int x = 100; x < 200; ++x) poster.setPixelColor(x, y, Qt::red);
    // The folders must exist before the poster can be saved. The file is named after the full
    // address, server and path, under which the page looks for it.
    GXFileManager::createAllPath();
    ASSERT_TRUE(poster.save(GXFileManager::filePathForURL(QUrl(server.baseUrl() + a.poster)), "PNG"));
    // The record of presented shares outlives a single test, so it is emptied here and again at
    // the end.
    ShareSheet::resetForTesting();
    auto* screen = openDetail("s1");
    screen->moreClicked();
    auto* sheet = window->findChild<pf::ActionSheet*>();
    ASSERT_TRUE(sheet);
    // The second button of the sheet shares; the first one switches the favourite.
    sheet->tapButtonForTesting(1);
    clock.advance(1000);
    settle();
    ASSERT_EQ(ShareSheet::presented().size(), 1);
    const QImage preview = QImage::fromData(ShareSheet::presented().first().imgData);
    ASSERT_EQ(preview.size(), QSize(100, 100));
    // All four corners are red just when the cut sits exactly in the middle at full size. A poster
    // shrunk as a whole, or a cut shifted by one pixel, would bring blue to an edge.
    for (const QPoint at : {QPoint(0, 0), QPoint(99, 0), QPoint(50, 50), QPoint(0, 99), QPoint(99, 99)})
        EXPECT_EQ(preview.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
    ShareSheet::resetForTesting();
}

// A page whose first load fails has nothing to show: the toast and the reload view both, each
// drawn whole where the student sees it; a tap on the reload view loads the page.
TEST_F(GXActivityScreensTest, AFailedDetailShowsTheToastAndTheReloadViewDrawn) {
    ActivitiesPeer::Activity a;
    a.id = "s1";
    peer->addActivity(a);
    struct Case {
        const char* name;
        peers::HttpTestServer::Reply reply;
        QString toast;
    };
    // A dropped connection and a bad HTTP status give the same general text, while a refusal by
    // the service shows the words of its reply.
    const Case cases[] = {
        {"connection dropped", peers::HttpTestServer::Reply::dropped(), "网络异常, 请稍后再试"},
        {"HTTP status 500", peers::HttpTestServer::Reply::withStatus(500), "网络异常, 请稍后再试"},
        {"refused", peers::HttpTestServer::Reply::envelope(0, 1, "活动已删除"), "活动已删除"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer->setFault(ActivitiesPeer::kDetail, c.reply);
        auto* screen = openDetail("s1");
        settle();
        // The tips are looked up in the window and not through toasts(), which would take them off
        // before they could be measured.
        QList<GXTipView*> tips;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) tips << tip;
        ASSERT_EQ(tips.size(), 1);
        EXPECT_EQ(tips.first()->title(), c.toast);
        EXPECT_EQ(testing_support::pixelsCutFromView(tips.first()), 0);
        toasts();
        clock.advance(1000);  // the progress indicator fades out
        // The button is told by its title and must have a superview, so one that was made but not
        // placed on the page does not count.
        pf::Button* reload = nullptr;
        for (auto* button : screen->view()->findChildren<pf::Button*>())
            if (button->title() == "点击屏幕 重新加载" && button->superview()) reload = button;
        ASSERT_TRUE(reload);
        EXPECT_FALSE(reload->isHidden());
        EXPECT_EQ(testing_support::pixelsCutFromView(reload), 0);
        EXPECT_FALSE(screen->isLoaded());
        // The fault is lifted before the tap, so the reload succeeds. No toast may follow, as
        // success shows itself in the page.
        peer->setFault(ActivitiesPeer::kDetail, std::nullopt);
        reload->sendActions(pf::Control::TouchUpInside);
        settle();
        EXPECT_TRUE(screen->isLoaded());
        EXPECT_TRUE(toasts().isEmpty());
        nav->popViewController(false);
        flush();
    }
}

TEST_F(GXActivityScreensTest, NoDetailIsAskedForWhileTheNetworkIsUnreachable) {
    ActivitiesPeer::Activity a;
    a.id = "s1";
    peer->addActivity(a);
    // Gives null when no such button is placed on the page, which the last check uses to show that
    // it has gone after a successful load.
    const auto reloadButton = [](pf::ViewController* screen) -> pf::Button* {
        for (auto* button : screen->view()->findChildren<pf::Button*>())
            if (button->title() == "点击屏幕 重新加载" && button->superview()) return button;
        return nullptr;
    };
    // The network status is shared by the whole process, so the test sets it back at the end;
    // otherwise later tests would start offline.
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::NotReachable);
    auto* offline = openDetail("s1");
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    // The page checks the network before it asks: the toast appears although no request has
    // reached the peer.
    EXPECT_TRUE(peer->requestsTo(ActivitiesPeer::kDetail).isEmpty());
    EXPECT_FALSE(offline->isLoaded());
    nav->popViewController(false);
    flush();
    // A failed load offers the reload button; offline it only says so, online it loads again.
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::ReachableViaWiFi);
    peer->setFault(ActivitiesPeer::kDetail, peers::HttpTestServer::Reply::withStatus(500));
    auto* screen = openDetail("s1");
    ASSERT_TRUE(reloadButton(screen));
    // The peer would answer properly from here on, so what stops the next tap is the missing
    // network alone.
    peer->setFault(ActivitiesPeer::kDetail, std::nullopt);
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::NotReachable);
    toasts();
    reloadButton(screen)->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    // Still one, the load that failed with status 500; the tap while offline has added none. The
    // tap after the network is back makes it two.
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kDetail).size(), 1);
    ASSERT_TRUE(reloadButton(screen));
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::ReachableViaWiFi);
    reloadButton(screen)->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kDetail).size(), 2);
    EXPECT_TRUE(screen->isLoaded());
    EXPECT_FALSE(reloadButton(screen));
    pf::Reachability::resetForTesting();
}

TEST_F(GXActivityScreensTest, FactRowsTurnWhiteInsideTheirMarginsWhenPressed) {
    CellForActivityBasic cell;
    cell.setFrame(QRectF(0, 0, 320, 40));
    // The backgrounds get their frames during layout, so it has to run before they are read.
    cell.layoutIfNeeded();
    ASSERT_TRUE(cell.backgroundView() && cell.selectedBackgroundView());
    // A margin of 10 on either side leaves 320 - 2 × 10 = 300 points.
    EXPECT_EQ(cell.backgroundView()->frame(), QRectF(10, 0, 300, 40));
    EXPECT_EQ(cell.selectedBackgroundView()->frame(), QRectF(10, 0, 300, 40));
    // At rest the row's own background is fully transparent, so just the pressed state paints the
    // white area.
    EXPECT_EQ(cell.backgroundView()->backgroundColor().alpha(), 0);
    EXPECT_EQ(cell.selectedBackgroundView()->backgroundColor(), QColor(Qt::white));
}

TEST_F(GXActivityScreensTest, TheJoinFormsPicturesStretchBetweenTheirCaps) {
    // A cost above zero is needed for the fee notice, whose picture is the first case.
    auto* form = openJoinForm("8");
    ASSERT_TRUE(form);
    GXActivityConfirmView* v = form->viewConfirm();
    // Takes the first image view directly inside the container. If there is none, the null image
    // returned makes the case fail at its first check.
    const auto fieldPicture = [](pf::View* container) {
        for (pf::View* sub : container->subviews())
            if (auto* picture = qobject_cast<pf::ImageView*>(sub)) return picture->image();
        return pf::Image();
    };
    const struct {
        const char* name;
        pf::Image image;
        pf::EdgeInsets caps;
    } cases[] = {
        {"fee notice", v->imgvCostTip()->image(), {20, 90, 20, 90}},
        {"name", fieldPicture(v->viewName()), {9, 10, 9, 10}},
        {"contact", fieldPicture(v->viewContactWay()), {9, 10, 9, 10}},
        {"address", fieldPicture(v->viewAddress()), {9, 10, 9, 10}},
        {"confirm", v->btnConfirm()->backgroundImage(), {11, 10, 11, 10}},
        {"confirm pressed", v->btnConfirm()->backgroundImage(pf::Control::Highlighted), {11, 10, 11, 10}},
        {"cancel", v->btnCancel()->backgroundImage(), {11, 10, 11, 10}},
        {"cancel pressed", v->btnCancel()->backgroundImage(pf::Control::Highlighted), {11, 10, 11, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.image.isNull());
        // Besides the caps, the picture must be marked as resizable, so the caps take effect when
        // it is stretched to the size of its view.
        EXPECT_TRUE(c.image.isResizable());
        EXPECT_EQ(c.image.capInsets(), c.caps);
    }
    // Title and subtitle as high as their text, the subtitle 10 below the title.
    for (pf::Label* label : {v->lblTitle(), v->lblSubtitle()}) {
        SCOPED_TRACE(label->text().toStdString());
        // Measures the text wrapped at the label's own width with no limit on the height. The
        // label should have that height rounded up to a whole point, so 20.3 would become 21.
        const double text = pf::Font::sizeOfText(label->text(), label->font(),
                                                 QSizeF(label->frame().width(), pf::Font::kUnbounded))
                                .height();
        EXPECT_DOUBLE_EQ(label->frame().height(), std::ceil(text));
    }
    EXPECT_DOUBLE_EQ(v->lblSubtitle()->frame().top(), v->lblTitle()->frame().bottom() + 10);
    shoot(form, "activity-join-form");
}

// An opener that has only the screen's name hands its block among the values, and the page keeps
// it as the block it tells on the back button after a change.
TEST_F(GXActivityScreensTest, TheRegistrysBlockIsThePagesCompletionBlock) {
    int told = 0;
    const GXScreenBlock changed = [&told] { ++told; };
    // This screen is not pushed onto a stack that would own it, so the smart pointer deletes it
    // when the test ends.
    std::unique_ptr<pf::ViewController> created(
        GXScreenRegistry::propertyFactory<GXActivityDetailsViewController>()(
            {{"activityId", "s1"}, {"completionBlock", QVariant::fromValue(changed)}}));
    auto* screen = qobject_cast<GXActivityDetailsViewController*>(created.get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->activityId(), "s1");
    ASSERT_TRUE(screen->completionBlock());
    // Calling the stored block and seeing the counter move proves that it is the one handed over,
    // which a check for its mere presence would not.
    screen->completionBlock()();
    EXPECT_EQ(told, 1);
    // An empty block takes the old one away, after which the page has none to call.
    screen->setCompletionBlock({});
    EXPECT_FALSE(screen->completionBlock());
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
