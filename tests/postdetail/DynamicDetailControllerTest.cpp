// The post detail screen against the local post-detail peer: a removed post and a failed first
// load, the order and poster-only reloads, the more menu's favourite confirmation, moderation
// toasts (an empty message shows none) and the circle-refresh flag, and deleting a post.
#include "kit/GXActionSheetView.h"
#include "kit/GXActivity.h"
#include "kit/GXAlertView.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/PostDetailPeer.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "postdetail/DynamicDetailController.h"
#include "postdetail/DynamicDetailView.h"
#include "posts/GXEmojiLabel.h"
#include "services/GXSessionState.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <memory>
#include <optional>

using peers::HttpTestServer;
using peers::PostDetailPeer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

constexpr char kScreenUser[] = "10001";

class DynamicDetailControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        GXActivity::resetForTesting();
        GXSessionState::setUserCode(kScreenUser);
        peer = std::make_unique<PostDetailPeer>();
        PostDetailPeer::Post other;
        other.fields = QJsonObject{{"codeCreator", "20002"}, {"titlePost", "标题"}, {"contentPost", "正文"}};
        for (int i = 1; i <= 3; ++i)
            other.comments.append({QString("c%1").arg(i), "20003", "n", "评论", 1000 + i, {}, {}});
        other.circleId = "c1";
        other.moderators = {kScreenUser};
        peer->addPost("p0", other);
        PostDetailPeer::Post own;
        own.fields = QJsonObject{{"codeCreator", kScreenUser}, {"contentPost", "我的"}};
        peer->addPost("mine", own);
        PostDetailPeer::Post removed;
        removed.refused = true;
        peer->addPost("gone", removed);
        peer->install(server, [this](const HttpTestServer::Request&) { return caller; });
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        nav.reset();
        window.reset();
        app.reset();
        flush();
        GXActivity::resetForTesting();
        context.reset();
    }
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void settle() {
        EXPECT_TRUE(spinUntil([] { return GXActivity::counter() == 0; }));
        flush();
    }
    DynamicDetailController* open(const QString& postid) {
        auto* screen = new DynamicDetailController();
        screen->setInitpostid(postid);
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
        nav->pushViewController(screen, false);
        screen->view();
        settle();
        return screen;
    }
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }
    GXAlertView* alert() const {
        for (pf::View* v : window->subviews())
            if (auto* a = qobject_cast<GXAlertView*>(v)) return a;
        return nullptr;
    }
    void clearToasts() {
        for (pf::View* v : window->subviews()) {
            if (qobject_cast<GXTipView*>(v) || qobject_cast<GXAlertView*>(v)) {
                v->removeFromSuperview();
                v->deleteLater();
            }
        }
        flush();
    }
    static QList<pf::Button*> looseButtons(DynamicDetailController* screen) {
        QList<pf::Button*> buttons;
        for (pf::View* v : screen->view()->subviews())
            if (auto* b = qobject_cast<pf::Button*>(v)) buttons << b;
        return buttons;
    }
    // Chooses a row of the more menu by its title.
    static void choose(DynamicDetailController* screen, const QString& title) {
        screen->showMoreMenu();
        GXActionSheetView* sheet = nullptr;
        for (pf::View* v : screen->view()->subviews())
            if (auto* s = qobject_cast<GXActionSheetView*>(v)) sheet = s;
        ASSERT_TRUE(sheet);
        const qsizetype index = sheet->titleArray().indexOf(title);
        ASSERT_GE(index, 0) << title.toStdString();
        sheet->buttonClick(sheet->buttonArray().at(index));
        settle();
    }

    // Toasts stay until the test looks: the app's delays run on this clock only.
    testing_support::ManualClock clock;
    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<PostDetailPeer> peer;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
    QString caller = kScreenUser;
};

TEST_F(DynamicDetailControllerTest, RemovedPostHidesTheToolbar) {
    auto* screen = open("gone");
    EXPECT_EQ(toasts(), QStringList{"帖子已被删除!"});
    EXPECT_FALSE(screen->detail());
    EXPECT_TRUE(screen->toolbarLine()->isHidden());
    for (pf::Button* button : screen->toolbarButtons()) EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(looseButtons(screen).isEmpty());
}

TEST_F(DynamicDetailControllerTest, FailedFirstLoadOffersReload) {
    peer->setDetailFault(Reply::withStatus(502));
    auto* screen = open("p0");
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    EXPECT_FALSE(screen->toolbarLine()->isHidden());
    const auto reload = looseButtons(screen);
    ASSERT_EQ(reload.size(), 1);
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
    const auto shown = screen->detail();
    EXPECT_EQ(server.lastRequest().formField("modeView"), "0");
    screen->toolbarButtons()[1]->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_EQ(server.lastRequest().formField("modeView"), "1");
    EXPECT_EQ(screen->toolbarButtons()[1]->title(), "倒序查看");
    EXPECT_EQ(shown->arrComment.first()->floor, 1);
    screen->toolbarButtons()[2]->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_EQ(server.lastRequest().formField("modeView"), "2");
    EXPECT_EQ(screen->toolbarButtons()[2]->title(), "看所有人");
    EXPECT_TRUE(shown->arrComment.isEmpty());  // the poster wrote none
    EXPECT_EQ(screen->detail(), shown);        // refilled in place
}

TEST_F(DynamicDetailControllerTest, FavouriteCancellationAsksFirst) {
    auto* screen = open("p0");
    choose(screen, "收藏");
    EXPECT_EQ(toasts(), QStringList{"收藏成功"});
    EXPECT_TRUE(peer->isFavorite("p0", kScreenUser));
    clearToasts();
    choose(screen, "取消收藏");
    ASSERT_TRUE(alert());
    EXPECT_TRUE(peer->isFavorite("p0", kScreenUser));  // nothing sent before the confirmation
    alert()->doneButtonClicked();
    settle();
    EXPECT_FALSE(peer->isFavorite("p0", kScreenUser));
    EXPECT_FALSE(screen->detail()->isMyFavorite);
    EXPECT_TRUE(toasts().contains("已从您的收藏中取消"));
}

TEST_F(DynamicDetailControllerTest, ModerationToastsTheMessageAndMarksCircleRefresh) {
    auto* screen = open("p0");
    choose(screen, "置顶");
    EXPECT_EQ(toasts(), QStringList{"已置顶"});
    EXPECT_TRUE(screen->detail()->isTop);
    EXPECT_FALSE(screen->needsCircleRefresh());  // pinning leaves the circle page alone
    clearToasts();
    choose(screen, "取消置顶");
    EXPECT_TRUE(toasts().isEmpty());  // success with an empty message: no toast, no network tip
    EXPECT_FALSE(screen->detail()->isTop);
    choose(screen, "设置精华");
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
    EXPECT_EQ(server.lastRequest().formField("type"), "1");
    EXPECT_TRUE(toasts().contains("删除成功"));
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(DynamicDetailControllerTest, ScreenGoneBeforeItsReply) {
    server.handle("POST", PostDetailPeer::kDetail, [](const HttpTestServer::Request&) {
        Reply r = Reply::envelope(0, 1, "帖子不存在");
        r.delayMs = 30;
        return r;
    });
    auto* screen = new DynamicDetailController();
    screen->setInitpostid("p0");
    nav = std::make_unique<pf::NavigationController>(new GXController());
    window->setRootViewController(nav.get());
    nav->pushViewController(screen, false);
    screen->view();
    nav->popViewController(false);
    flush();
    settle();
    EXPECT_TRUE(toasts().isEmpty());
}

}  // namespace
