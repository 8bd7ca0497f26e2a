// A user's posts against the local user-centre peer: page sizes and the end of the list for
// oneself and for another user, newer pages, failures and the empty list.
#include "feeditems/GXDCellPost.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/UserCenterPeer.h"
#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "services/GXSessionState.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"
#include "usercenter/GXMyPostController.h"
#include "usercenter/UserCenterScreenTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::UserCenterPeer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace mypost_tests {

// Tests choose how many posts each author has, then open the list of one author. The base fixture
// supplies the peer, the recording server and the navigation stack.
class GXMyPostTest : public usercenter_testing::UserCenterScreenTest {
protected:
    // A fresh peer where each author wrote n posts, an hour apart.
    void resetPeer(int own, int other) {
        // The two-argument version hides the base's resetPeer(), so the call must be qualified. It
        // comes first, because posts left from an earlier case would change the page sizes.
        UserCenterScreenTest::resetPeer();
        for (int i = 0; i < own; ++i) addPost(kMe, i);
        for (int i = 0; i < other; ++i) addPost(kOther, i);
    }
    // The index fixes both the id and the age: a higher i is a newer post, so with n posts the
    // list must start at n - 1. The LL suffix makes the product 64-bit; as a 32-bit int it would
    // overflow from i = 597.
    void addPost(const QString& author, int i) {
        peer->addPost({author + "-" + QString::number(i),
                       author,
                       "标题" + QString::number(i),
                       "正文",
                       1000000 + i * 3600000LL,
                       105,
                       {}});
    }
    GXMyPostController* open(const QString& userCode) {
        auto* screen = new GXMyPostController();
        screen->setUserCode(userCode);
        return push(screen);
    }
};

TEST_F(GXMyPostTest, PagesEndAtTheirOwnSize) {
    struct Case {
        const char* name;
        const char* userCode;
        int posts;
        int firstPage;
        bool loadMore;
        int type;
        const char* title;
        const char* wire;  // the request's path
    };
    // Own lists page by 20 and other users' by 10. A first page that is exactly full keeps
    // load-more on even when nothing is left, as with 20 of 20; 19 ends the list at once. The 25
    // case needs a second page of 5.
    const Case cases[] = {
        {"own, 20", "", 20, 20, true, 207, "我的帖子", UserCenterPeer::kPostList},
        {"own, 19", "", 19, 19, false, 207, "我的帖子", UserCenterPeer::kPostList},
        {"own, 25", "", 25, 20, true, 207, "我的帖子", UserCenterPeer::kPostList},
        {"other, 10", kOther, 10, 10, true, 105, "Ta的帖子", UserCenterPeer::kUserPost},
        {"other, 9", kOther, 9, 9, false, 105, "Ta的帖子", UserCenterPeer::kUserPost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool other = *c.userCode != 0;
        // Only the author under test gets posts, so a request for the wrong user would come back
        // with no rows.
        resetPeer(other ? 0 : c.posts, other ? c.posts : 0);
        server.clearRecord();
        GXMyPostController* screen = open(QString::fromLatin1(c.userCode));
        ASSERT_EQ(screen->list()->rows().size(), c.firstPage);
        EXPECT_EQ(screen->list()->tableView()->loadMoreEnabled(), c.loadMore);
        // Pull-down is offered on one's own list only.
        EXPECT_EQ(screen->list()->tableView()->pullDownEnabled(), !other);
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_EQ(server.requestCount(c.wire), 1);
        // Read before any older page is loaded, since lastRequest() would then describe a later
        // request.
        const auto first = server.lastRequest();
        EXPECT_EQ(first.formField("timestamp"), "0");
        EXPECT_EQ(first.formField("pageType"), other ? QString() : QString("pre"));
        EXPECT_EQ(first.formField("codeUser"), other ? QString(kOther) : QString());
        for (const auto& post : screen->list()->rows()) {
            // addPost() passes 105 for both authors, yet rows of the own list must carry 207, so
            // the type depends on which list was asked for.
            EXPECT_EQ(post->type, c.type);
            EXPECT_FALSE(post->isTop);
            EXPECT_FALSE(post->isEssence);
        }
        // Newest first; older pages follow until the end.
        EXPECT_EQ(screen->list()->rows().first()->post.postid,
                  QString("%1-%2").arg(other ? kOther : kMe).arg(c.posts - 1));
        // With 25 posts one round brings the last 5. With exactly 20 the round adds no rows and
        // only turns load-more off. settle() has to come before the next check of the flag, which
        // changes when the reply is handled.
        while (screen->list()->tableView()->loadMoreEnabled()) {
            screen->list()->loadOlder();
            settle();
        }
        EXPECT_EQ(screen->list()->rows().size(), c.posts);
        // Each post has a section of its own, so the table must have as many sections as there are
        // rows.
        EXPECT_EQ(screen->list()->table()->numberOfSections(), c.posts);
    }
}

TEST_F(GXMyPostTest, NewerPagesFailuresAndTheEmptyList) {
    resetPeer(3, 0);
    GXMyPostController* screen = open(QString());
    ASSERT_EQ(screen->list()->rows().size(), 3);
    EXPECT_FALSE(screen->list()->tableView()->loadMoreEnabled());

    // A pull-down reads the first page again (posts taken away meanwhile go with it); a newer post
    // goes on top.
    screen->list()->loadNewer();
    settle();
    // Still 3 and not 6: the page read again replaces the rows instead of being added to them.
    EXPECT_EQ(screen->list()->rows().size(), 3);
    EXPECT_EQ(server.lastRequest().formField("timestamp"), "0");
    EXPECT_EQ(server.lastRequest().formField("pageType"), "pre");
    // Index 3 continues after the posts 0 to 2 made above, which makes this one the newest.
    addPost(kMe, 3);
    screen->list()->loadNewer();
    settle();
    ASSERT_EQ(screen->list()->rows().size(), 4);
    EXPECT_EQ(screen->list()->rows().first()->post.postid, QString("%1-3").arg(kMe));

    // Failures: the network toast, or silence for a refusal; the rows stay.
    peer->setFault(UserCenterPeer::kPostList, Reply::withStatus(500));
    screen->list()->loadNewer();
    settle();
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    // A refusal is a reply that arrives but reports failure; its message must not reach the user,
    // unlike the network error above.
    peer->setFault(UserCenterPeer::kPostList, Reply::envelope(0, 1, "稍后再试"));
    screen->list()->loadNewer();
    settle();
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(screen->list()->rows().size(), 4);
    // The counter is back at zero, so every activity indicator begun was also ended, on the failed
    // loads too.
    EXPECT_EQ(GXActivity::counter(), 0);

    // An older page without a list ends the list.
    resetPeer(20, 0);
    // The refusal set above is not lifted by hand: the full page of 20 expected here relies on
    // resetPeer() having dropped it.
    screen = open(QString());
    ASSERT_TRUE(screen->list()->tableView()->loadMoreEnabled());
    // A successful reply with no list in it, which differs from a failure: load-more goes off
    // while the 20 rows stay.
    peer->setFault(UserCenterPeer::kPostList, Reply::ok(QJsonObject{}));
    screen->list()->loadOlder();
    settle();
    EXPECT_FALSE(screen->list()->tableView()->loadMoreEnabled());
    EXPECT_EQ(screen->list()->rows().size(), 20);

    // Empty lists say so, each in its words.
    resetPeer(0, 0);
    screen = open(QString());
    EXPECT_FALSE(screen->list()->labBlank()->isHidden());
    EXPECT_TRUE(screen->list()->tableView()->isHidden());
    EXPECT_EQ(screen->list()->labBlank()->text(), "你还未发表任何帖子");
    // The peer is still empty for both authors, so only the user code changes the wording.
    screen = open(kOther);
    EXPECT_EQ(screen->list()->labBlank()->text(), "TA暂时没发布帖子");
}

}  // namespace mypost_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
