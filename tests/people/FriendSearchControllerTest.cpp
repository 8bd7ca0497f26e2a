// The second friend search against the find-people peer: the entries above the followed users and
// their pages, the name filter and its search, and a search whose reply is empty.
#include "HeldAnswer.h"
#include "PeopleFindFixture.h"

#include "people/FriendSearchController.h"
#include "people/FriendSearchFocusCell.h"
#include "people/LaoxiangController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "userrows/GXUserCenterPersonModel.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace people_testing;
using peers::PeopleFindPeer;
using Reply = peers::HttpTestServer::Reply;

class FriendSearchControllerTest : public PeopleFindTest {
protected:
    FriendSearchController* open() {
        followPeople(25);
        auto* screen = push(new FriendSearchController());
        EXPECT_TRUE(testing_support::spinUntil([&] { return screen->nameList().size() == 25; }));
        return screen;
    }
    static pf::TableView* table(FriendSearchController* s) { return s->table()->table(); }
};

TEST_F(FriendSearchControllerTest, EntriesAboveFollowedUsersPagedByTimestamp) {
    FriendSearchController* screen = open();
    EXPECT_EQ(screen->title(), "搜索好友");
    EXPECT_EQ(screen->numberOfSections(table(screen)), 2);
    EXPECT_EQ(screen->numberOfRows(table(screen), 0), 1);
    EXPECT_EQ(screen->heightForRow(table(screen), {0, 0}), 93);
    ASSERT_EQ(screen->attentionList().size(), 20);
    EXPECT_EQ(screen->heightForRow(table(screen), {1, 0}), 71);
    EXPECT_TRUE(screen->table()->loadMoreEnabled());
    ASSERT_TRUE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->table()));
    settle();
    EXPECT_EQ(
        requests(peers::UserCenterPeer::kMyAttentionList).last().formFields,
        (peers::FieldList{{"timestamp", screen->attentionList()[19]->mdlTimestamp}, {"pageType", "more"}}));
    EXPECT_EQ(screen->attentionList().size(), 25);
    EXPECT_FALSE(screen->list()->hasMore());
    EXPECT_FALSE(screen->table()->loadMoreEnabled());
    screen->laoxiangdButtonClick();
    flush();
    auto* list = qobject_cast<LaoxiangController*>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->controllerType(), 2);
}

// The peers answer on the server's thread. The fellow townsmen that the last screen above asks for
// may still be being answered when the test ends and its user-centre peer goes before the server:
// the answer reads the caller's hometown from what the server keeps, never from the peer that went.
TEST_F(FriendSearchControllerTest, ATownsmanPageAnsweredAfterTheUserCentrePeerWent) {
    setHometown("320100");
    HeldAnswer townsmen(server, "*", PeopleFindPeer::kTownsman);
    ASSERT_TRUE(townsmen.installed());
    open()->laoxiangdButtonClick();
    ASSERT_TRUE(townsmen.waitUntilAnswering());
    userCenter.reset();
    townsmen.letGo();
    const auto answer = townsmen.waitForAnswer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    const QJsonObject data =
        QJsonDocument::fromJson(answer->body).object()["json"].toObject()["data"].toObject();
    EXPECT_EQ(data["list"].toArray().size(), PeopleFindPeer::kListPage) << answer->body.toStdString();
}

TEST_F(FriendSearchControllerTest, ANameIsSearchedForAndAnEmptyReplyKeepsTheResults) {
    FriendSearchController* screen = open();
    screen->tfdSearch()->txfield()->setText("学2");
    screen->searchBarTextDidChange(screen->tfdSearch());
    EXPECT_EQ(screen->searchState(), FriendSearchController::Names);
    EXPECT_FALSE(screen->table()->loadMoreEnabled());
    // "同学2" and "同学20" to "同学24".
    ASSERT_EQ(screen->numberOfRows(table(screen), 0), 6);
    const QString name = screen->filteredNameList()[0].nameUser;
    screen->didSelectRow(table(screen), {0, 0});
    settle();
    EXPECT_EQ(requests(PeopleFindPeer::kFindPerson).last().formFields, (peers::FieldList{{"key", name}}));
    EXPECT_EQ(screen->searchState(), FriendSearchController::Results);
    const int shown = static_cast<int>(screen->searchResultArray().size());
    ASSERT_GT(shown, 0);
    server.reply("POST", PeopleFindPeer::kFindPerson, Reply::ok(QJsonObject{{"list", QJsonArray{}}}));
    screen->searchButtonClick();
    settle();
    EXPECT_EQ(screen->searchResultArray().size(), shown);
    EXPECT_TRUE(toasts().contains("圈子内暂无此人"));
    // Clearing the text goes back to the followed users.
    screen->tfdSearch()->txfield()->setText("");
    screen->searchBarTextDidChange(screen->tfdSearch());
    EXPECT_EQ(screen->searchState(), FriendSearchController::Followed);
}

// The results page by path on a list of their own: a next page carries no text, a pull-down
// searches the last text again and replaces the rows; going back to the followed users shows their
// list as it was. A transport failure of the followed users toasts and keeps their rows.
TEST_F(FriendSearchControllerTest, ResultsPageByPathAndAPullDownSearchesAgain) {
    FriendSearchController* screen = open();
    screen->tfdSearch()->txfield()->setText("同学");
    screen->searchButtonClick();
    settle();
    ASSERT_EQ(screen->searchState(), FriendSearchController::Results);
    EXPECT_EQ(screen->list(), screen->searchList());
    EXPECT_TRUE(screen->followedList()->isHidden());
    ASSERT_EQ(screen->searchResultArray().size(), 15);
    EXPECT_EQ(screen->numberOfSections(table(screen)), 1);
    EXPECT_TRUE(screen->table()->loadMoreEnabled());
    ASSERT_TRUE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->table()));
    settle();
    EXPECT_TRUE(requests(PeopleFindPeer::kFindPerson).last().formFields.isEmpty());
    EXPECT_EQ(screen->searchResultArray().size(), 30);
    screen->tfdSearch()->txfield()->setText("别的");
    screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
    settle();
    EXPECT_EQ(requests(PeopleFindPeer::kFindPerson).last().formFields, (peers::FieldList{{"key", "同学"}}));
    EXPECT_EQ(screen->searchResultArray().size(), 15);

    screen->tfdSearch()->txfield()->setText("");
    screen->searchBarTextDidChange(screen->tfdSearch());
    EXPECT_EQ(screen->list(), screen->followedList());
    EXPECT_TRUE(screen->searchList()->isHidden());
    EXPECT_EQ(screen->numberOfRows(table(screen), 1), 20);
    toasts();
    server.reply("POST", peers::UserCenterPeer::kMyAttentionList, Reply::withStatus(500));
    screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
    settle();
    EXPECT_EQ(toasts(), QStringList{kNetworkFail});
    EXPECT_EQ(screen->attentionList().size(), 20);
    EXPECT_TRUE(screen->table()->loadMoreEnabled());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
