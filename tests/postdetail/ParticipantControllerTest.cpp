// The participants grid against a loopback server: the title with the count, pages appended
// while scrolling beyond the end, an empty first page that stops paging, tile geometry, and
// refused or failed pages that keep what was loaded.
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"
#include "postdetail/ParticipantController.h"
#include "postdetail/UserSquaredView.h"
#include "services/GXFileManager.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// Makes n users numbered from first up to first + n - 1, with codes from 30000 + first.
// participantUsers(0, 24) and participantUsers(24, 6) therefore join without overlap: codes 30000
// to 30023, then 30024 to 30029.
QJsonArray participantUsers(int first, int n) {
    QJsonArray users;
    for (int i = first; i < first + n; ++i)
        users.append(
            QJsonObject{{"codeUser", QString::number(30000 + i)}, {"nameUser", QString("同学%1").arg(i)}});
    return users;
}

class ParticipantControllerTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its server. The window is opened after the context and closed before it.
        ASSERT_TRUE(startPeerAndContext());
        openWindow();
    }
    void TearDown() override {
        closeWindow();
        closeContext();
    }
    // Takes a path on the test server or a full address. The URL and title are set before the
    // screen is pushed, and tests read the first page as soon as this returns, so the replies must
    // be registered before the call.
    ParticipantController* open(const QString& path, const QString& title = {}) {
        auto* screen = new ParticipantController();
        screen->setUrl(path.startsWith("http") ? path : server.baseUrl() + path);
        screen->setTitle(title);
        openNavigation();
        return push(screen);
    }
    // Drags just past the last offset and then further, which asks the screen for its next page,
    // and settles so that the reply has been handled on return. The end offset is the content
    // height minus the visible height; 24 tiles, for example, make 6 rows of 131, a content height
    // of 786.
    static void scrollBeyondEnd(ParticipantController* screen) {
        pf::ScrollView* scroll = screen->scrollView();
        const double end = scroll->contentSize().height() - scroll->bounds().height();
        scroll->beginDragForTesting();
        scroll->dragToForTesting(QPointF(0, end + 1));
        scroll->dragToForTesting(QPointF(0, end + 40));
        scroll->endDragForTesting(false);
        settle();
    }

    // Toasts stay until the test looks: the app's delays run on this clock only.
    testing_support::ManualClock clock;
};

TEST_F(ParticipantControllerTest, TitleCountsAndNineUsersMakeThreeRows) {
    // The count comes as text here and as a number in the next test; the title must show both in
    // the same way.
    server.reply("GET", "/join", Reply::ok(QJsonObject{{"list", participantUsers(0, 9)}, {"count", "9"}}));
    auto* screen = open("/join");
    EXPECT_EQ(screen->navbar()->title(), "参与者(9)");
    const auto tiles = screen->tiles();
    ASSERT_EQ(tiles.size(), 9);
    // Four tiles fill a row, so tile i sits in column i % 4 and row i / 4. Tile 5 is at column 1,
    // row 1, which is x = width, y = 131; tile 8 starts the third row at y = 262. Three rows of
    // 131 make the content height of 393.
    const double width = screen->view()->bounds().width() / 4;
    EXPECT_EQ(tiles[5]->frame(), QRectF(width, 131, width, 131));
    EXPECT_EQ(tiles[8]->frame(), QRectF(0, 262, width, 131));
    EXPECT_EQ(screen->scrollView()->contentSize().height(), 393);
    EXPECT_EQ(tiles[8]->nameLabel()->text(), "同学8");
    EXPECT_TRUE(screen->noMore());  // no next link
    EXPECT_FALSE(pf::Render::isBlank(pf::Render::toImage(screen->view(), 1)));
}

TEST_F(ParticipantControllerTest, PagesAppendUntilTheLastAndAnEmptyFirstPageStops) {
    server.reply(
        "GET", "/join",
        Reply::ok(QJsonObject{{"list", participantUsers(0, 24)}, {"count", 30}, {"moreJoin", "/join2"}}));
    // The count of 99 differs from the first page's 30 on purpose, so a title rewritten by a later
    // page would show.
    server.reply("GET", "/join2", Reply::ok(QJsonObject{{"list", participantUsers(24, 6)}, {"count", 99}}));
    auto* screen = open("/join", "点赞的人");
    EXPECT_EQ(screen->navbar()->title(), "点赞的人(30)");
    // The link came as a path and is held with the server's address in front.
    EXPECT_EQ(screen->urlMore(), server.baseUrl() + "/join2");
    scrollBeyondEnd(screen);
    EXPECT_EQ(screen->users().size(), 30);
    EXPECT_EQ(screen->tiles().size(), 30);
    EXPECT_EQ(screen->navbar()->title(), "点赞的人(30)");  // later pages leave the count alone
    EXPECT_TRUE(screen->noMore());
    scrollBeyondEnd(screen);
    // The second scroll past the end must send nothing once noMore() is set, so the server has
    // still seen one request.
    EXPECT_EQ(server.requests("/join2").size(), 1);

    // The reply has no users but does carry a link. An empty first page must end paging anyway, so
    // the link is not followed.
    server.reply("GET", "/empty", Reply::ok(QJsonObject{{"list", QJsonArray{}}, {"moreJoin", "/join2"}}));
    auto* empty = open("/empty");
    EXPECT_TRUE(empty->noMore());
    EXPECT_TRUE(empty->tiles().isEmpty());
}

TEST_F(ParticipantControllerTest, RefusedAndFailedPagesKeepTheGrid) {
    server.reply("GET", "/join",
                 Reply::ok(QJsonObject{
                     {"list", participantUsers(0, 24)},
                     {"moreJoin", "http://127.0.0.1:" + QString::number(server.port()) + "/join2"}}));
    // The three replies are used in turn, one for each scroll: a refusal with its own message, an
    // HTTP 500, then a good page. The screen has to keep its next link after both failures, or the
    // later scrolls would have nothing to ask for.
    server.replySequence("GET", "/join2",
                         {Reply::envelope(0, 1, "列表已关闭"), Reply::withStatus(500),
                          Reply::ok(QJsonObject{{"list", participantUsers(24, 2)}})});
    auto* screen = open("/join");
    // The first page sent no count, so the title has no brackets, and the default title stands
    // because none was given.
    EXPECT_EQ(screen->navbar()->title(), "参与者");
    scrollBeyondEnd(screen);
    scrollBeyondEnd(screen);
    EXPECT_EQ(screen->users().size(), 24);
    QStringList toasts;
    // The toasts are direct subviews of the window and not of the screen. Both are still there,
    // because nothing has moved the manual clock forward.
    for (pf::View* v : window->subviews())
        if (auto* tip = qobject_cast<GXTipView*>(v)) toasts << tip->title();
    EXPECT_TRUE(toasts.contains("列表已关闭"));
    EXPECT_TRUE(toasts.contains("网络异常, 请稍后再试"));
    scrollBeyondEnd(screen);
    // 24 users from the first page and 2 from the third attempt: the failed attempts added nothing
    // and lost nothing.
    EXPECT_EQ(screen->users().size(), 26);
}

TEST_F(ParticipantControllerTest, TilesTakeAvatarsFromTheUserTheCacheOrADownload) {
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    server.reply("GET", "/fs/a.png", Reply::raw(bytes, "image/png"));
    server.reply("GET", "/fs/auth.png", Reply::raw(bytes, "image/png"));
    Reply slow = Reply::raw(bytes, "image/png");
    // The delay keeps this request open long enough for the tile to be destroyed while the
    // download is still running.
    slow.delayMs = 200;
    server.reply("GET", "/fs/slow.png", slow);
    struct Case {
        const char* name;
        QString head;
        bool cachedFirst;
        int fetches;
    };
    // Both cases use the same address, so only the file in the avatar cache makes the difference
    // between one request and none.
    const Case cases[] = {
        {"downloaded", "/fs/a.png", false, 1},
        {"from the avatar cache", "/fs/a.png", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an avatar left by an earlier case or test could stand in for the download
        // that the first case counts.
        GXFileManager::clearHeadCache();
        const QUrl url = server.url(c.head);
        if (c.cachedFirst) {
            QFile file(GXFileManager::headFilePathForURL(url));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Request counts start again for each case, so fetches is the number for that case alone.
        server.clearRecord();
        GXUser user;
        user.setName("同学");
        user.setUrlHead(url);
        // The certification icon is fetched in both cases, even when the avatar comes from the
        // cache. It has its own address, so it does not add to the avatar's request count.
        user.setUrlAuthIcon(server.url("/fs/auth.png").toString());
        UserSquaredView tile(QRectF(0, 0, 80, 131));
        tile.setUser(user);
        // Read right after setUser, before the event loop has run: the spinner turns only when a
        // download was started. With the avatar in the cache it must not turn at all.
        EXPECT_EQ(tile.spinner()->isAnimating(), c.fetches > 0);
        EXPECT_EQ(tile.spinner()->frame().center(), tile.avatar()->frame().center());
        EXPECT_EQ(tile.certificationView()->frame(), QRectF(54.5, 41, 21, 21));
        EXPECT_TRUE(spinUntil(
            [&tile] { return !tile.isDownloading() && !tile.certificationView()->image().isNull(); }));
        EXPECT_FALSE(tile.spinner()->isAnimating());
        EXPECT_FALSE(tile.user().head().isNull());  // kept with the user
        EXPECT_EQ(tile.avatar()->image(pf::Control::Normal).size(), QSizeF(8, 8));
        EXPECT_EQ(server.requestCount(c.head), c.fetches);
    }

    // A tile that goes away cancels its download on the wire.
    server.clearRecord();
    GXUser slowUser;
    slowUser.setUrlHead(server.url("/fs/slow.png"));
    // Held by pointer so that the test can destroy the tile at a chosen moment.
    auto tile = std::make_unique<UserSquaredView>(QRectF(0, 0, 80, 131));
    tile->setUser(slowUser);
    // Waits until the request has reached the server. If the tile were destroyed earlier, there
    // might be no open request for the server to see dropped.
    ASSERT_TRUE(spinUntil([this] { return server.requestCount("/fs/slow.png") == 1; }));
    tile.reset();
    EXPECT_TRUE(spinUntil([this] { return server.droppedRequests().size() == 1; }));
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
