// The post detail screen against the local post-detail peer: a removed post and a failed first
// load, the order and poster-only reloads, the more menu's favourite confirmation, moderation
// toasts (an empty message shows none) and the circle-refresh flag, and deleting a post.
#include "emoji/GXEmojiLabel.h"
#include "feeditems/GXPostRemoved.h"
#include "kit/GXActionSheetView.h"
#include "kit/GXActivity.h"
#include "kit/GXAlertView.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXController.h"
#include "kit/GXLocationController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/PostDetailPeer.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Render.h"
#include "platform/Window.h"
#include "postdetail/DynamicDetailController.h"
#include "postdetail/DynamicDetailView.h"
#include "postdetail/PostDetailScreens.h"
#include "posts/PostsScreens.h"
#include "posts/sendCommentController.h"
#include "router/GXScreenRegistry.h"
#include "services/GXHTTPQueue.h"
#include "services/GXSessionState.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareHandler.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareSheet.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::PostDetailPeer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// The signed-in user: the author of "mine", a moderator of the circle of "p0", and the caller the
// peer sees.
constexpr char kScreenUser[] = "10001";

// Puts three posts into a peer that answers on the fixture's server and opens the detail screen on
// one of them. The tests press buttons or call the screen's methods, let requests and deletions
// run, then compare what the screen shows with what the peer has stored.
class DynamicDetailControllerTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so the tests can count on a server and a
        // context.
        ASSERT_TRUE(startPeerAndContext(QString::fromLatin1(kScreenUser)));
        peer = std::make_unique<PostDetailPeer>();
        // Another's post in a circle the user moderates, which gives the more menu its pin,
        // essence and delete rows.
        PostDetailPeer::Post other;
        other.fields = QJsonObject{{"codeCreator", "20002"}, {"titlePost", "标题"}, {"contentPost", "正文"}};
        // Comments c1 to c3 come from 20003 and not from the poster 20002, so the poster-only mode
        // has nothing to list.
        for (int i = 1; i <= 3; ++i)
            other.comments.append({QString("c%1").arg(i), "20003", "n", "评论", 1000 + i, {}, {}, {}});
        other.circleId = "c1";
        other.moderators = {kScreenUser};
        peer->addPost("p0", other);
        // No circle and no title: its menu has a delete row because the user wrote it, not through
        // a moderator's rank.
        PostDetailPeer::Post own;
        own.fields = QJsonObject{{"codeCreator", kScreenUser}, {"contentPost", "我的"}};
        peer->addPost("mine", own);
        PostDetailPeer::Post removed;
        // The peer turns down the detail request for this post, which is how a removed post looks
        // to the screen.
        removed.refused = true;
        peer->addPost("gone", removed);
        // The caller is looked up at every request, so changing the member takes effect without
        // installing the peer again.
        peer->install(server, [this](const HttpTestServer::Request&) { return caller; });
        openWindow();
    }
    void TearDown() override {
        // The window goes before the context, so its views are not left standing without it.
        closeWindow();
        closeContext();
    }
    // Opened as a link opens it, with the values it carries; from a circle page (the screen below),
    // the circle tab's list kind and the page itself.
    DynamicDetailController* open(const QString& postid, bool fromCirclePage = false) {
        // A plain page at the bottom of the stack, so that going back from the detail has
        // somewhere to land.
        auto* below = new GXController();
        QVariantMap values{{"initpostid", postid}};
        if (fromCirclePage) {
            values.insert("postType", 1);
            // Stored as a QObject pointer, the form in which the value travels in the map to the
            // screen's own property.
            values.insert("circledc", QVariant::fromValue<QObject*>(below));
        }
        auto* screen = qobject_cast<DynamicDetailController*>(
            GXScreenRegistry::propertyFactory<DynamicDetailController>()(values));
        // A further call in the same test replaces the stack, and the screens the old one owned go
        // with it. Pointers from an earlier call must not be used after that.
        nav = std::make_unique<pf::NavigationController>(below);
        window->setRootViewController(nav.get());
        // Tests read the detail right after this returns, so the first load has to have ended by
        // then.
        return push(screen);
    }
    // Gives null when no alert is up.
    GXAlertView* alert() const {
        for (pf::View* v : window->subviews())
            if (auto* a = qobject_cast<GXAlertView*>(v)) return a;
        return nullptr;
    }
    // The manual clock keeps toasts from going away by themselves, so a test that goes through
    // several steps removes them between two looks. An open alert goes as well. The views are
    // deleted later, hence the flush at the end.
    void clearToasts() {
        for (pf::View* v : window->subviews()) {
            if (qobject_cast<GXTipView*>(v) || qobject_cast<GXAlertView*>(v)) {
                v->removeFromSuperview();
                v->deleteLater();
            }
        }
        flush();
    }
    // Finds the reload button, which has no accessor: it lies directly on the screen's view. The
    // points badge lies there too and is left out. The toolbar's buttons do not count, as a loaded
    // screen gives an empty list.
    static QList<pf::Button*> looseButtons(DynamicDetailController* screen) {
        QList<pf::Button*> buttons;
        for (pf::View* v : screen->view()->subviews())
            if (auto* b = qobject_cast<pf::Button*>(v); b && b != screen->pointsBadge()) buttons << b;
        return buttons;
    }
    // Chooses a row of the more menu by its title.
    static void choose(DynamicDetailController* screen, const QString& title) {
        screen->showMoreMenu();
        GXActionSheetView* sheet = nullptr;
        // No break at the first match: should an earlier sheet still be there, the one added last
        // is taken.
        for (pf::View* v : screen->view()->subviews())
            if (auto* s = qobject_cast<GXActionSheetView*>(v)) sheet = s;
        ASSERT_TRUE(sheet);
        const qsizetype index = sheet->titleArray().indexOf(title);
        ASSERT_GE(index, 0) << title.toStdString();
        // Titles and buttons run in parallel, so the index found in one is used in the other.
        sheet->buttonClick(sheet->buttonArray().at(index));
        settle();
    }

    // Toasts stay until the test looks: the app's delays run on this clock only.
    testing_support::ManualClock clock;
    std::unique_ptr<PostDetailPeer> peer;
    QString caller = kScreenUser;
};

TEST_F(DynamicDetailControllerTest, AFullPostAndAnOwnPostDraw) {
    for (const char* postid : {"p0", "mine"}) {
        SCOPED_TRACE(postid);
        auto* screen = open(postid);
        ASSERT_TRUE(screen->detail());
        // Drawing must give more than an empty picture, for a post with title, comments and circle
        // as well as for one with a text alone.
        const QImage shot = pf::Render::toImage(screen->view(), 1);
        EXPECT_FALSE(pf::Render::isBlank(shot));
        // With the variable set, the pictures are also saved there for a look by eye; without it
        // nothing is written.
        if (const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR"); !folder.isEmpty())
            shot.save(QStringLiteral("%1/postdetail-%2.png").arg(folder, postid));
    }
}

// As the application goes: its window, with every view in it, goes before the screens.
TEST_F(DynamicDetailControllerTest, TheWindowGoingFirstLeavesTheScreenNothingToLetGoOf) {
    // A guarded pointer, as the test asks twice whether the screen still lives: yes after the
    // window has gone, no after the stack has.
    QPointer<DynamicDetailController> screen = open("p0");
    ASSERT_TRUE(screen->body());
    // The stack is the application's, not the window's.
    std::unique_ptr<pf::NavigationController> stack(nav.release());
    // Without a parent the stack is no longer deleted along with the window; the local pointer
    // alone owns it.
    stack->setParent(nullptr);
    window.reset();
    ASSERT_TRUE(screen);
    // The body was a view in the window and went with it. The screen must then report null and not
    // keep the old address.
    EXPECT_FALSE(screen->body());
    // The screen is destroyed with its views already gone, which must not make it touch them
    // again.
    stack.reset();
    EXPECT_FALSE(screen);
}

TEST_F(DynamicDetailControllerTest, RemovedPostHidesTheToolbar) {
    auto* screen = open("gone");
    EXPECT_EQ(toasts(), QStringList{"帖子已被删除!"});
    EXPECT_FALSE(screen->detail());
    EXPECT_TRUE(screen->toolbarLine()->isHidden());
    for (pf::Button* button : screen->toolbarButtons()) EXPECT_TRUE(button->isHidden());
    // No reload button either: asking again would not bring a removed post back, unlike the failed
    // load in the next test.
    EXPECT_TRUE(looseButtons(screen).isEmpty());
}

TEST_F(DynamicDetailControllerTest, FailedFirstLoadOffersReload) {
    // Set before the screen opens, because opening already sends the first request.
    peer->setDetailFault(Reply::withStatus(502));
    auto* screen = open("p0");
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    // The toolbar stays, which tells a load that may still succeed from a post that is gone.
    EXPECT_FALSE(screen->toolbarLine()->isHidden());
    const auto reload = looseButtons(screen);
    ASSERT_EQ(reload.size(), 1);
    // With the fault lifted the same button loads the post, and then disappears.
    peer->setDetailFault(std::nullopt);
    reload.first()->sendActions(pf::Control::TouchUpInside);
    settle();
    ASSERT_TRUE(screen->detail());
    EXPECT_EQ(screen->body()->textLabel()->text(), "正文");
    EXPECT_TRUE(looseButtons(screen).isEmpty());
}

TEST_F(DynamicDetailControllerTest, OrderButtonsReloadWithTheirMode) {
    auto* screen = open("p0");
    ASSERT_TRUE(screen->detail());
    // Kept to show at the end that the reloads filled this very object and did not put a new one
    // in its place.
    const auto shown = screen->detail();
    EXPECT_EQ(server.lastRequest().formField("modeView"), "0");
    // Button 1 is the order and button 2 the poster only; button 0, used further down, opens the
    // composer.
    screen->toolbarButtons()[1]->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_EQ(server.lastRequest().formField("modeView"), "1");
    EXPECT_EQ(screen->toolbarButtons()[1]->title(), "倒序查看");
    // Mode "1" lists the oldest comment first, so floor 1 leads.
    EXPECT_EQ(shown->arrComment.first()->floor, 1);
    // Pressed from mode "1", the poster-only button leads to "2", and another press would lead
    // back to "1".
    screen->toolbarButtons()[2]->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_EQ(server.lastRequest().formField("modeView"), "2");
    EXPECT_EQ(screen->toolbarButtons()[2]->title(), "看所有人");
    EXPECT_TRUE(shown->arrComment.isEmpty());  // the poster wrote none
    EXPECT_EQ(screen->detail(), shown);        // refilled in place
}

// Adding a favourite is sent at once, while taking it away waits for the alert.
TEST_F(DynamicDetailControllerTest, FavouriteCancellationAsksFirst) {
    auto* screen = open("p0");
    choose(screen, "收藏");
    EXPECT_EQ(toasts(), QStringList{"收藏成功"});
    EXPECT_TRUE(peer->isFavorite("p0", kScreenUser));
    clearToasts();
    // The row can be found under this title only because the first answer has already changed the
    // detail's flag.
    choose(screen, "取消收藏");
    ASSERT_TRUE(alert());
    EXPECT_TRUE(peer->isFavorite("p0", kScreenUser));  // nothing sent before the confirmation
    alert()->doneButtonClicked();
    settle();
    EXPECT_FALSE(peer->isFavorite("p0", kScreenUser));
    // The peer and the detail on screen must agree, or the menu would go on offering to cancel.
    EXPECT_FALSE(screen->detail()->isMyFavorite);
    EXPECT_TRUE(toasts().contains("已从您的收藏中取消"));
}

TEST_F(DynamicDetailControllerTest, ModerationToastsTheMessageAndMarksCircleRefresh) {
    auto* screen = open("p0");
    choose(screen, "置顶");
    // The toast is the message of the peer's answer, which is why the empty message below shows
    // none.
    EXPECT_EQ(toasts(), QStringList{"已置顶"});
    EXPECT_TRUE(screen->detail()->isTop);
    EXPECT_FALSE(screen->needsCircleRefresh());  // pinning leaves the circle page alone
    clearToasts();
    choose(screen, "取消置顶");
    EXPECT_TRUE(toasts().isEmpty());  // success with an empty message: no toast, no network tip
    EXPECT_FALSE(screen->detail()->isTop);
    choose(screen, "设置精华");
    // Making a post essence changes what the circle page shows, so this flag is set where pinning
    // left it alone.
    EXPECT_TRUE(screen->needsCircleRefresh());
    EXPECT_TRUE(peer->isEssence("p0"));
}

TEST_F(DynamicDetailControllerTest, DeletingTheOwnPostGoesBack) {
    auto* screen = open("mine");
    QPointer<DynamicDetailController> guard(screen);
    choose(screen, "删除");
    ASSERT_TRUE(alert());
    alert()->doneButtonClicked();
    settle();
    EXPECT_FALSE(peer->exists("mine"));
    // The delete request is still the last one the server saw: going back has not sent another.
    EXPECT_EQ(server.lastRequest().formField("type"), "1");
    EXPECT_TRUE(toasts().contains("删除成功"));
    // Only the page below is left on the stack.
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(DynamicDetailControllerTest, ScreenGoneBeforeItsReply) {
    // Takes the place of the peer's answer on this route. The 30 ms leave time to pop the screen
    // first, and the message would show as a toast if the reply still reached a living screen.
    server.handle("POST", PostDetailPeer::kDetail, [](const HttpTestServer::Request&) {
        Reply r = Reply::envelope(0, 1, "帖子不存在");
        r.delayMs = 30;
        return r;
    });
    // Built by hand, since the fixture's own way of opening returns only after the load has ended.
    auto* screen = new DynamicDetailController();
    screen->setInitpostid("p0");
    nav = std::make_unique<pf::NavigationController>(new GXController());
    window->setRootViewController(nav.get());
    nav->pushViewController(screen, false);
    // Asked for its effect and not its value: the view has to come up before the screen is popped.
    screen->view();
    nav->popViewController(false);
    // The popped screen is deleted here, and the wait that follows lets the late answer arrive.
    flush();
    settle();
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(DynamicDetailControllerTest, FavouritesMoveTheUsersCountNeverBelowZero) {
    GXUserCenterModel me;
    me.numberFavorites = 0;
    // The source hands out the address of a local variable, so it has to be cleared again before
    // the test ends.
    GXUserCenterModel::setCurrentSource([&me] { return &me; });
    auto* screen = open("p0");
    choose(screen, "收藏");
    EXPECT_EQ(me.numberFavorites, 1);
    clearToasts();
    // The post is a favourite but the count is back at 0, as when the two have drifted apart.
    // Taking one away must leave 0 and not -1.
    me.numberFavorites = 0;
    choose(screen, "取消收藏");
    alert()->doneButtonClicked();
    settle();
    EXPECT_EQ(me.numberFavorites, 0);
    GXUserCenterModel::setCurrentSource({});
}

TEST_F(DynamicDetailControllerTest, DeletionsAndEssenceReachTheCirclePageThatOpenedThePost) {
    // The circle page that opened the detail hears what changed when the detail goes back; a
    // detail opened elsewhere tells no page below it.
    struct Case {
        const char* name;
        QString postid;
        QStringList choices;
        bool deletes;   // every deletion, the own post's too, is told once, with its post
        QString heard;  // "refresh/posts/essence"; empty: nothing
        bool fromCirclePage = true;
    };
    // The cases build on one another through the peer: the essence set in the second makes the
    // third tell "-1" for essence too. The last can choose "设置精华" again because the deleted post
    // has been put back as a plain one.
    const Case cases[] = {
        {"pin only", "p0", {"置顶"}, false, {}},
        {"essence", "p0", {"设置精华"}, false, "true/0/1"},
        // Still essence from the case before: the essence count goes down too.
        {"a moderator deletes another's post", "p0", {"删除"}, true, "true/-1/-1"},
        {"the own post", "mine", {"删除"}, true, "true/-1/0"},
        {"essence, opened elsewhere", "p0", {"设置精华"}, false, {}, false},
    };
    // The values the circle page's links carry land on the screen's own properties.
    for (const char* value : {"initpostid", "postType", "circledc"})
        EXPECT_GE(DynamicDetailController::staticMetaObject.indexOfProperty(value), 0) << value;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, and held by reference in the action below, which is why the
        // registry is reset before the case ends.
        QStringList heard;
        GXScreenRegistry::registerAction("GXCircleDetailsViewController::postChanged",
                                         [&heard, this](pf::ViewController* page, const QVariantMap& v) {
                                             // The word goes to the page at the bottom of the
                                             // stack. The stack is read when the action runs,
                                             // since it is only built after this registration.
                                             EXPECT_EQ(page, nav->viewControllers().value(0));
                                             heard << QStringLiteral("%1/%2/%3")
                                                          .arg(v.value("refresh").toBool() ? "true" : "false")
                                                          .arg(v.value("posts").toInt())
                                                          .arg(v.value("essence").toInt());
                                         });
        QStringList removed;
        // The window serves as the observer's key, by which the observer is taken off again before
        // the list it fills goes away.
        GXChangeNotice<GXPostRemoved>::observe(window.get(),
                                               [&](const GXPostRemoved& post) { removed << post.postId; });
        auto* screen = open(c.postid, c.fromCirclePage);
        EXPECT_EQ(screen->property("postType").toInt(), c.fromCirclePage ? 1 : 0);
        for (const QString& choice : c.choices) choose(screen, choice);
        // A confirmed deletion leaves the screen by itself. For the other choices the test has to
        // go back, because the circle page hears of a change only then.
        if (c.deletes) {
            ASSERT_TRUE(alert());
            alert()->doneButtonClicked();
            settle();
        } else {
            screen->back();
            flush();
        }
        pf::NotificationCenter::defaultCenter().removeObserver(window.get());
        EXPECT_EQ(removed, c.deletes ? QStringList{c.postid} : QStringList());
        EXPECT_EQ(heard, c.heard.isEmpty() ? QStringList() : QStringList{c.heard});
        clearToasts();
        GXScreenRegistry::resetForTesting();
        // Puts a post with the same id back for the later cases, with the user as moderator again
        // so that the menu keeps its rows.
        if (c.deletes) {
            PostDetailPeer::Post again;
            again.fields = QJsonObject{{"codeCreator", c.postid == "mine" ? kScreenUser : "20002"}};
            again.circleId = "c1";
            again.moderators = {kScreenUser};
            peer->addPost(c.postid, again);
        }
    }
}

TEST_F(DynamicDetailControllerTest, SharesCarryTheCutTextsPictureAndLink) {
    // The sheet keeps its record in static state, so shares left by another test would spoil the
    // count.
    ShareSheet::resetForTesting();
    // No title, no text and no picture, so each part of the share has to fall back on something.
    PostDetailPeer::Post bare;
    bare.fields = QJsonObject{{"codeCreator", "20002"}};
    peer->addPost("bare", bare);
    PostDetailPeer::Post wordy;
    // 99 letters and two emoji are 101 characters, one over the limit, so the second emoji goes
    // and the first stays whole.
    wordy.fields = QJsonObject{{"codeCreator", "20002"}, {"contentPost", QString(99, QChar('a')) + "😀😀"}};
    peer->addPost("wordy", wordy);

    auto* screen = open("bare");
    choose(screen, "分享");
    EXPECT_TRUE(ShareSheet::presented().isEmpty());  // half a second later
    // The delay runs on the manual clock and ends here without any real waiting.
    clock.advance(DynamicDetailController::kShareDelayMs);
    ASSERT_EQ(ShareSheet::presented().size(), 1);
    const ShareObj empty = ShareSheet::presented().last();
    EXPECT_EQ(empty.type, ShareObj::Post);
    EXPECT_EQ(empty.owner, "bare");
    EXPECT_EQ(empty.title, "精彩分享");
    EXPECT_EQ(empty.content, "精彩分享");
    // Without a picture in the post the application's own icon is sent as image data.
    EXPECT_EQ(empty.imgData, pf::Image::named("app_icon").pngData());
    EXPECT_TRUE(empty.shareLink.endsWith("/post/bare"));

    screen = open("wordy");
    choose(screen, "分享");
    clock.advance(DynamicDetailController::kShareDelayMs);
    const ShareObj cut = ShareSheet::presented().last();
    // A hundred characters as the reader counts them: the first emoji whole (two code units).
    EXPECT_EQ(cut.content, QString(99, QChar('a')) + "😀");
    // The post has no title, so the cut text serves as the title as well.
    EXPECT_EQ(cut.title, cut.content);
}

// The screen listens to the shared handler from the time it opens, and gets the answers a sign-in
// with another service would give.
TEST_F(DynamicDetailControllerTest, AuthorisationsBindOrToastTheirCancellation) {
    auto* screen = open("p0");
    ASSERT_TRUE(ShareHandler::sharedInstance().hasListener(screen));
    struct Case {
        int type;
        std::optional<int> err;
        QStringList toasts;
        // What the peer has bound so far, not what this case adds: the list grows over the first
        // three cases and must stay the same over the rest.
        QStringList bound;
    };
    // Types 5, 3 and 0 bind the sources "01", "07" and "03"; type 1 does nothing. With an error
    // nothing is bound: code 0 shows a toast naming the service for types 4 and 5, while code 2
    // for type 0 stays silent.
    const Case cases[] = {
        {5, std::nullopt, {"绑定成功"}, {"01"}},
        {3, std::nullopt, {"绑定成功"}, {"01", "07"}},
        {0, std::nullopt, {"绑定成功"}, {"01", "07", "03"}},
        {1, std::nullopt, {}, {"01", "07", "03"}},
        {4, 0, {"已取消QQ授权"}, {"01", "07", "03"}},
        {5, 0, {"已取消微博授权"}, {"01", "07", "03"}},
        {0, 2, {}, {"01", "07", "03"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CredentialObj resp;
        resp.type = c.type;
        if (c.err) resp.err = CredentialObj::Error{QStringLiteral("ShareSDK"), *c.err};
        resp.userID = "acct";
        resp.accessToken = "secret-token";
        resp.expirationDate = QDateTime::fromSecsSinceEpoch(1800000000);
        ShareHandler::sharedInstance().shareManagerAuthorizeResp(resp);
        // Waits until the queue has neither running nor waiting requests, or the bindings might be
        // read before the peer has them. A case that sends nothing passes at once.
        EXPECT_TRUE(spinUntil([] {
            return GXHTTPQueue::shared().runningCount() == 0 && GXHTTPQueue::shared().waitingCount() == 0;
        }));
        flush();
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(peer->boundSources(), c.bound);
        clearToasts();
    }
    // The handler outlives the screen, so the screen has to take itself off the listeners when it
    // goes.
    nav.reset();
    flush();
    EXPECT_FALSE(ShareHandler::sharedInstance().hasListener(screen));
}

TEST_F(DynamicDetailControllerTest, AFirstCommentEarnsThePointsBadgeForThreeSeconds) {
    struct Case {
        const char* name;
        bool everCommented;
        bool newComment;
        bool badge;
    };
    // The badge needs both: a new comment, and a post the user had never commented on before. A
    // reply earns nothing even then.
    const Case cases[] = {
        {"first comment", false, true, true},
        {"a further comment", true, true, false},
        {"a reply", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = open("p0");
        // Set straight on the loaded detail, so the peer needs no history of comments.
        screen->detail()->everCommented = c.everCommented;
        // Called as the composer would call it when it is done, without opening one.
        screen->composerFinished(c.newComment);
        EXPECT_EQ(!screen->pointsBadge()->isHidden(), c.badge);
        if (c.badge) {
            // The button's bounds are turned into the screen's coordinates, in which the badge's
            // frame is given. The badge is 70 wide, so it starts 35 left of the button's centre;
            // starting 35 above the button's top with a height of 25, it leaves a gap of 10.
            const QRectF button = screen->toolbarButtons()[0]->convertRectTo(
                screen->toolbarButtons()[0]->bounds(), screen->view());
            EXPECT_EQ(screen->pointsBadge()->frame(),
                      QRectF(button.center().x() - 35, button.top() - 35, 70, 25));
            EXPECT_EQ(screen->pointsBadge()->currentTitle(), "积分+1");
        }
        // The body reloads the post.
        EXPECT_TRUE(spinUntil([this] { return server.requestCount(PostDetailPeer::kDetail) >= 2; }));
        settle();
        // Ends the badge's time in one step. In the cases without a badge it must simply stay
        // hidden.
        clock.advance(DynamicDetailController::kBadgeMs);
        EXPECT_TRUE(screen->pointsBadge()->isHidden());
        clearToasts();
        // The count starts again at 0, so that the two requests awaited above are this case's
        // opening and reload.
        server.clearRecord();
    }
}

TEST_F(DynamicDetailControllerTest, TheComposerOpensForThePostOrAComment) {
    // The composer is opened through the registry, so its class has to be registered first.
    GXScreenRegistry::registerScreens<sendCommentController>();
    int stops = 0;
    pf::NotificationCenter::defaultCenter().addObserver(window.get(), QStringLiteral("stopPlayer"),
                                                        [&stops](const pf::Notification&) { ++stops; });
    auto* screen = open("p0");
    ASSERT_TRUE(screen->detail());
    screen->toolbarButtons()[0]->sendActions(pf::Control::TouchUpInside);
    flush();
    auto* composer = qobject_cast<sendCommentController*>(nav->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->postID(), "p0");
    // An empty comment id means the composer writes to the post itself.
    EXPECT_TRUE(composer->commentID().isEmpty());
    EXPECT_EQ(composer->everCommented(), screen->detail()->everCommented);
    nav->popViewController(false);
    flush();

    const auto comment = screen->detail()->arrComment.first();
    screen->didClickComment(comment);
    flush();
    composer = qobject_cast<sendCommentController*>(nav->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->commentID(), comment->cmtid);
    // For a comment the composer gets the comment's own parent id, read from the comment and not
    // from the screen.
    EXPECT_EQ(composer->postID(), comment->parentid);
    // Each of the two openings has told a running player to stop, once.
    EXPECT_EQ(stops, 2);
    // The observer holds a reference to the local counter and must go before it does.
    pf::NotificationCenter::defaultCenter().removeObserver(window.get());
    GXScreenRegistry::resetForTesting();
}

TEST_F(DynamicDetailControllerTest, AnAcceptedApplicationMovesTheJoinButton) {
    // The apply page is opened by name; its success block reaches the body only while it lives.
    struct Case {
        const char* name;
        int range;
        const char* relation;
        const char* title;
        bool enabled;
    };
    // The two ranges where joining needs an application. They end in different relations, but the
    // button can no longer be pressed in either.
    const Case cases[] = {
        {"the circle reviews applications", 2, "2", "待审核", false},
        {"the circle lets applicants in", 4, "0", "已加入", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap opened;
        GXScreenRegistry::registerScreen("GXCircleApplyJoinViewController",
                                         [&opened](const QVariantMap& values) {
                                             opened = values;
                                             return new GXController();
                                         });
        PostDetailPeer::Post p;
        p.fields = QJsonObject{{"codeCreator", "20002"}, {"contentPost", "圈子里的帖子"}};
        p.circleId = "c1";
        p.rangeCircle = c.range;
        // The user is neither author nor moderator here, and the join button is there to be
        // pressed.
        p.moderators = {"20002"};
        peer->addPost("apply", p);
        auto* screen = open("apply");
        ASSERT_TRUE(screen->body());
        pf::Button* join = screen->body()->joinButton();
        ASSERT_FALSE(join->isHidden());
        ASSERT_TRUE(join->isUserInteractionEnabled());
        join->sendActions(pf::Control::TouchUpInside);
        // Lets the animated push end, and with it anything the press would have done later.
        clock.advance(1000);
        flush();
        // Pressing the button opens the page but does not join: no join request may leave before
        // the application is accepted.
        EXPECT_EQ(server.requestCount(PostDetailPeer::kJoinCircle), 0);
        EXPECT_EQ(opened.value("circleId").toString(), "c1");
        // Taken out as a copy, which stays callable after the detail has gone.
        const auto block = opened.value("successBlock").value<GXScreenBlock>();
        ASSERT_TRUE(block);
        // Plays the accepted application: the relation and the button change on the open screen
        // without a reload.
        block();
        EXPECT_EQ(screen->detail()->isJoin, c.relation);
        EXPECT_EQ(join->title(), c.title);
        EXPECT_EQ(join->isUserInteractionEnabled(), c.enabled);
        // The page outlives the detail: its block then reaches nothing.
        const QPointer<DynamicDetailView> body = screen->body();
        nav.reset();
        flush();
        EXPECT_FALSE(body);
        block();
        GXScreenRegistry::resetForTesting();
    }
}

TEST_F(DynamicDetailControllerTest, BodyTapsOpenTheirScreens) {
    // The real screens are registered, so the taps go the whole way from the address in the tap to
    // the opened page's property.
    registerPostsScreens();
    registerPostDetailScreens();
    auto* screen = open("p0");
    ASSERT_TRUE(screen->detail());
    // Each row names a tap, the class it should open and one property that shows the right value
    // was handed over. Pictures are presented over the screen; the others are pushed onto the
    // stack.
    struct Case {
        const char* name;
        std::function<void()> tap;
        const char* opened;
        const char* property;
        QVariant value;
        bool presented;
    };
    const Case cases[] = {
        {"link", [screen] { screen->didClickLink("http://127.0.0.1/a"); }, "GXWebviewController", "url",
         "http://127.0.0.1/a", false},
        {"video", [screen] { screen->didClickVideo("http://127.0.0.1/v"); }, "GXWebviewController", "url",
         "http://127.0.0.1/v", false},
        {"more participants", [screen] { screen->didClickMore(QUrl("http://127.0.0.1/join")); },
         "ParticipantController", "url", "http://127.0.0.1/join", false},
        {"a picture of the post", [screen] { screen->didTapPosterOf("p0", "post", 1); }, "IMGOrigController",
         "initIndex", 1, true},
        {"a comment's picture",
         [screen] {
             // The list of pictures is passed on as it came and compared whole, the nested map
             // included.
             screen->didClickCommentImage({QVariantMap{{"big", "http://127.0.0.1/b.png"}}}, 0);
         },
         "IMGOrigController", "arrUrls", QVariantList{QVariantMap{{"big", "http://127.0.0.1/b.png"}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap();
        clock.advance(1000);  // the animated push or presentation ends
        flush();
        pf::ViewController* opened =
            c.presented ? screen->presentedViewController() : nav->topViewController();
        ASSERT_TRUE(opened);
        // The class is compared by name through the meta-object, so no header of these screens is
        // needed here.
        EXPECT_STREQ(opened->metaObject()->className(), c.opened);
        EXPECT_EQ(opened->property(c.property), c.value);
        // Takes the opened page away again, so that the next tap starts from the detail.
        if (c.presented)
            screen->dismissViewController(false);
        else
            nav->popViewController(false);
        clock.advance(1000);
        flush();
    }
    // Kept out of the table because the position is read as a coordinate from the map's class and
    // not as a single named property.
    screen->didClickLocation(31.02, 121.43);
    flush();
    auto* map = qobject_cast<GXLocationController*>(nav->topViewController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->coordinate().latitude, 31.02);
    EXPECT_EQ(map->coordinate().longitude, 121.43);
    GXScreenRegistry::resetForTesting();
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
