// A user's comments against the local user-centre peer: page sizes per user, where a row leads,
// the empty lists.
#include "kit/GXPullRefreshTableView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "usercenter/GXMyCmtController.h"
#include "usercenter/UserCenterScreenTest.h"

namespace {
namespace CAMPUS_TEST_FILE {

using peers::UserCenterPeer;

namespace mycmt_tests {

// comment() fills the peer before open() pushes the screen, so the first load already finds the
// rows a test expects.
class GXMyCmtControllerTest : public usercenter_testing::UserCenterScreenTest {
protected:
    // Ids run x0, x1 and on, the stamp rises with i so the last comment added is the newest, and
    // the type cycles through 1 to 4: with n = 4, x0 has type 1 and x3 has type 4.
    void comment(const QString& author, int n) {
        for (int i = 0; i < n; ++i)
            peer->addComment(author, author + "-" + QString::number(i), QString::number(i % 4 + 1),
                             "x" + QString::number(i), "评论" + QString::number(i), 1000 + i);
    }
    // The user code is set before the push, so the screen knows whose comments to ask for when it
    // loads. An empty code means the current user.
    GXMyCmtController* open(const QString& usercode) {
        auto* screen = new GXMyCmtController();
        screen->setUsercode(usercode);
        return push(screen);
    }
};

TEST_F(GXMyCmtControllerTest, PagesEndAtTheirOwnSize) {
    struct Case {
        const char* name;
        const char* usercode;
        int comments;
        bool loadMore;
    };
    // Each pair straddles a page size, 20 for oneself and 10 for another user: a full first page
    // leaves load-more on, one row less turns it off.
    for (const Case& c : {Case{"own, 20", "", 20, true}, Case{"own, 19", "", 19, false},
                          Case{"other, 10", kOther, 10, true}, Case{"other, 9", kOther, 9, false}}) {
        SCOPED_TRACE(c.name);
        resetPeer();
        // An empty literal starts with its terminating zero, so "" selects the current user's side
        // here and in the checks below.
        const bool other = *c.usercode != 0;
        comment(other ? kOther : kMe, c.comments);
        server.clearRecord();
        GXMyCmtController* screen = open(QString::fromLatin1(c.usercode));
        EXPECT_EQ(screen->list()->rows().size(), c.comments);
        EXPECT_EQ(screen->list()->tableView()->loadMoreEnabled(), c.loadMore);
        // The two lists have separate request paths, and only the other user's request names a
        // codeUser.
        EXPECT_EQ(
            server.requestCount(other ? UserCenterPeer::kUserCommentList : UserCenterPeer::kCommentList), 1);
        EXPECT_EQ(server.lastRequest().formField("codeUser"), other ? QString(kOther) : QString());
        EXPECT_EQ(screen->title(), other ? "Ta的评论" : "我的评论");
    }
}

TEST_F(GXMyCmtControllerTest, RowsOpenWhatWasCommentedAndEmptyListsSaySo) {
    comment(kMe, 4);
    GXMyCmtController* screen = open(QString());
    QStringList opened;
    for (const char* name :
         {"DynamicDetailController", "GXActivityDetailsViewController", "GXCullingSubjectController"})
        GXScreenRegistry::registerScreen(
            QString::fromLatin1(name), [&opened, name](const QVariantMap& values) {
                // Takes the first value in the map's key order, so the check depends on the id
                // passed and not on the key each screen uses for it.
                opened << QString::fromLatin1(name) + " " + values.values().value(0).toString();
                return new GXController();
            });
    // Newest first: types 4 (nothing), 3, 2, 1.
    for (int section = 0; section < 4; ++section)
        screen->list()->didSelectRow(screen->list()->table(), {section, 0});
    // Four taps give three entries: x3, the newest, has type 4 and opens nothing.
    EXPECT_EQ(opened, QStringList({"GXCullingSubjectController x2", "GXActivityDetailsViewController x1",
                                   "DynamicDetailController x0"}));

    resetPeer();
    screen = open(QString());
    EXPECT_TRUE(screen->list()->tableView()->isHidden());
    EXPECT_EQ(screen->list()->labBlank()->text(), "您还没有发表任何评论");
    screen = open(kOther);
    EXPECT_FALSE(screen->list()->labBlank()->isHidden());
    EXPECT_TRUE(screen->list()->labBlank()->text().isEmpty());
}

}  // namespace mycmt_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
