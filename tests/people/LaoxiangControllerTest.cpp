// The people lists by kind against the find-people peer: what each kind asks and shows, paging by
// path and its end, the sex filter, the nearby kind on the location stand-in, the hometown road of
// the fellow townsmen, failures, and opening a person from a tile.
#include "PeopleFindFixture.h"

#include "kit/SearchResultEmptyCell.h"
#include "people/LaoxiangCell.h"
#include "people/LaoxiangController.h"
#include "people/LaoxiangPersonView.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/LocationManager.h"
#include "platform/TableView.h"
#include "services/GXServiceURLs.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "userrows/GXUserCenterPersonModel.h"
#include "userrows/HometownController.h"

#include <QJsonArray>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace people_testing;
using peers::PeopleFindPeer;
using Reply = peers::HttpTestServer::Reply;

// Checks the static tables by kind without opening a screen. A change to one kind's path, title,
// row height, empty text or paging has to be matched in the table of cases below.
TEST(LaoxiangKindsTest, EachKindHasItsListTitleRowAndEmptyText) {
    testing_support::ScopedApplicationContext context(
        testing_support::ScopedApplicationContext::testConfiguration("http://127.0.0.1:9"));
    // The first kind takes its title from the current user's school, so a user with a school name
    // is put in place before the titles are read.
    GXUserCenterModel me;
    me.mdlNameSchool = "东南大学";
    // The source hands out a pointer to the local variable me, so it must not outlive this test;
    // the last line takes it away again.
    GXUserCenterModel::setCurrentSource([&me] { return &me; });
    struct Case {
        int type;
        const char* path;
        const char* title;
        double height;
        const char* empty;  // null: the row's own text
        bool pages;
    };
    // The second kind has an empty title here because its title is the hometown's name, which the
    // screen learns only with its data.
    const Case cases[] = {
        {1, "/findSchoolfellow", "东南大学", 104, "圈子里还没有你的校友哦，\n快拉同学进来入住吧！", true},
        {2, "/findFellowTownsman", "", 104, "圈子里还没有你的老乡哦，\n快拉几个老乡进来入住吧！", true},
        {3, "/findMaybeKnowPerson", "可能认识", 126, "暂时没有可能认识的人，快去\n人气推荐结识好友", true},
        {4, "/findNearbyPerson", "附近的人", 126, nullptr, true},
        {5, "/hotPerson", "达人榜", 104, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(LaoxiangController::listUrlForType(c.type), GXServiceURLs::findPersonService() + c.path);
        EXPECT_EQ(LaoxiangController::titleForType(c.type), QString::fromUtf8(c.title));
        EXPECT_EQ(LaoxiangController::rowHeightForType(c.type), c.height);
        // The test is for a null string, not merely an empty one: null tells the screen to leave
        // the empty row's own text in place.
        EXPECT_EQ(LaoxiangController::emptyTextForType(c.type).isNull(), c.empty == nullptr);
        if (c.empty) {
            EXPECT_EQ(LaoxiangController::emptyTextForType(c.type), QString::fromUtf8(c.empty));
        }
        EXPECT_EQ(LaoxiangController::pagesForType(c.type), c.pages);
    }
    // Without this a later test could reach the destroyed local user through the captured
    // reference.
    GXUserCenterModel::setCurrentSource(nullptr);
}

class LaoxiangControllerTest : public PeopleFindTest {
protected:
    // The kind is set before the push because the first load starts with it, and the kind decides
    // which list is asked.
    LaoxiangController* open(int type) {
        auto* screen = new LaoxiangController();
        screen->setControllerType(type);
        return push(screen);
    }
    static pf::TableView* table(LaoxiangController* screen) { return screen->table()->table(); }
    // A row asked of the screen as its table asks, and left to the table as the table's rows are.
    static LaoxiangCell* row(LaoxiangController* screen, int r) {
        pf::TableViewCell* cell = screen->cellForRow(table(screen), {0, r});
        if (cell && !cell->parentWidget()) cell->setParent(table(screen));
        // The cast gives null when the row is of another class, such as the row of an empty list,
        // so callers assert the result before using it.
        return qobject_cast<LaoxiangCell*>(cell);
    }
    // Scripts one page of n people with the given "more" (null: no key).
    void scriptPage(const char* path, int n, const QJsonValue& more, const QString& msg = {}) {
        // People are numbered from 0, so the code and name of entry i can be predicted. The script
        // replaces the peer's own answer for that path until another reply is set.
        QJsonArray list;
        for (int i = 0; i < n; ++i)
            list.append(QJsonObject{{"codeUser", personCode(i)}, {"nameUser", "同学" + QString::number(i)}});
        QJsonObject data{{"list", list}};
        // Only a JSON null leaves the key out. An empty string is still sent as "more", which is a
        // different case and is tested as such below.
        if (!more.isNull()) data.insert("more", more);
        server.reply("*", path, Reply::envelope(1, 1, msg, data));
    }
};

// Walks through all 40 people as pages of 15, 15 and 10, checking after the first page and after
// the last what was asked and what is shown.
TEST_F(LaoxiangControllerTest, SchoolmatesPageByPathWithAGetAndEndOnAShortPage) {
    LaoxiangController* screen = open(1);
    // The first page goes out as a GET without fields; 15 of 40 people, five rows of three.
    auto sent = requests(PeopleFindPeer::kSchoolfellow);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_TRUE(sent[0].formFields.isEmpty());
    EXPECT_FALSE(screen->table()->isHidden());
    EXPECT_EQ(screen->userList().size(), 15);
    EXPECT_EQ(screen->numberOfRows(table(screen), 0), 5);
    // The reply's path is kept as it came, query included, and is the address of the next request.
    EXPECT_EQ(screen->nextPageURL(), QString(PeopleFindPeer::kSchoolfellow) + "?page=2");
    EXPECT_TRUE(screen->table()->loadMoreEnabled());
    EXPECT_TRUE(screen->table()->pullDownEnabled());

    // Two more pages: 15 then 10, the last without "more"; the rows grow, paging ends.
    ASSERT_TRUE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->table()));
    settle();
    ASSERT_TRUE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->table()));
    settle();
    sent = requests(PeopleFindPeer::kSchoolfellow);
    ASSERT_EQ(sent.size(), 3);
    // The target is compared because it holds the query; the page number travels there and not in
    // a form field.
    EXPECT_EQ(sent[2].target, QByteArray(PeopleFindPeer::kSchoolfellow) + "?page=3");
    EXPECT_EQ(screen->userList().size(), 40);
    EXPECT_FALSE(screen->list()->hasMore());
    EXPECT_FALSE(screen->table()->loadMoreEnabled());
    // False means that the pull was not taken up, so after the last page no request goes out.
    EXPECT_FALSE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->table()));
    // 40 people: fourteen rows, the last one of one; a person's tile shows the name.
    EXPECT_EQ(screen->numberOfRows(table(screen), 0), 14);
    // Row 13 starts at person 13 * 3 = 39, the last of 40, so only its first tile is filled and
    // the other two have to be hidden.
    LaoxiangCell* last = row(screen, 13);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->userViewArray()[0]->isHidden());
    EXPECT_TRUE(last->userViewArray()[1]->isHidden());
    EXPECT_TRUE(last->userViewArray()[2]->isHidden());
    LaoxiangCell* first = row(screen, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->userViewArray()[0]->nameLabel()->text(), "同学0");
    // Schoolmates have no caption under the tile, unlike the kinds that show a relation or a
    // distance.
    EXPECT_TRUE(first->userViewArray()[0]->maybeView()->isHidden());
}

// A page counts as full at 15 entries. With 14 the list ends although the reply names a next page,
// so the path alone does not keep paging alive.
TEST_F(LaoxiangControllerTest, FifteenEntriesKeepPagingFourteenEndItThoughTheNextPathIsKept) {
    struct Case {
        int entries;
        bool loadMore;
    };
    for (const Case c : {Case{15, true}, Case{14, false}}) {
        SCOPED_TRACE(c.entries);
        // The page is scripted before the screen opens, since opening sends the first request at
        // once.
        scriptPage(PeopleFindPeer::kMaybeKnow, c.entries,
                   "/sid/findPersonService/vid/findMaybeKnowPerson?page=2");
        LaoxiangController* screen = open(3);
        EXPECT_EQ(screen->nextPageURL(), "/sid/findPersonService/vid/findMaybeKnowPerson?page=2");
        EXPECT_EQ(screen->table()->loadMoreEnabled(), c.loadMore);
    }
}

TEST_F(LaoxiangControllerTest, AMorePathOffTheMainHostEndsPaging) {
    // Three paths that must not be followed: a full address on another host, a path without its
    // leading slash, and an empty one.
    for (const char* more : {"http://elsewhere.example/steal?page=2", "sid/relative?page=2", ""}) {
        SCOPED_TRACE(more);
        // The page is full with 15 entries, so its length cannot be what ends the paging; only the
        // rejected path can.
        scriptPage(PeopleFindPeer::kSchoolfellow, 15, QString::fromUtf8(more));
        LaoxiangController* screen = open(1);
        EXPECT_TRUE(screen->nextPageURL().isEmpty());
        EXPECT_FALSE(screen->list()->hasMore());
        EXPECT_FALSE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->table()));
        // One request is the first load alone, proving that the pull asked nothing. The record is
        // then cleared so that the next path counts from zero.
        EXPECT_EQ(server.requestCount(PeopleFindPeer::kSchoolfellow), 1);
        server.clearRecord();
    }
}

TEST_F(LaoxiangControllerTest, AnEmptyPageKeepsEarlierRowsAndShowsTheMessageUnlessSuccess) {
    LaoxiangController* screen = open(3);
    ASSERT_EQ(screen->userList().size(), 15);
    // Reading the messages also takes them away. This call drops earlier ones, so the comparisons
    // below see only what each reload brought.
    toasts();
    // The word "success" is the server's routine text and is not shown to the user; any other
    // message of an empty page is.
    for (const char* msg : {"success", "没有更多了"}) {
        SCOPED_TRACE(msg);
        scriptPage(PeopleFindPeer::kMaybeKnow, 0, QJsonValue::Null, QString::fromUtf8(msg));
        screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
        settle();
        // A pull-down asks for the first page again, yet an empty answer does not wipe the fifteen
        // people already shown; it only ends paging.
        EXPECT_EQ(screen->userList().size(), 15);
        EXPECT_FALSE(screen->table()->loadMoreEnabled());
        EXPECT_EQ(toasts(),
                  QString::fromUtf8(msg) == "success" ? QStringList() : QStringList{QString::fromUtf8(msg)});
    }
    // A refusal shows its message and leaves the rows.
    server.reply("*", PeopleFindPeer::kMaybeKnow, Reply::envelope(0, 1, "服务繁忙"));
    screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
    settle();
    EXPECT_EQ(toasts(), QStringList{"服务繁忙"});
    EXPECT_EQ(screen->userList().size(), 15);
}

TEST_F(LaoxiangControllerTest, AnEmptyListShowsTheKindsEmptyRow) {
    resetPeers(0);
    struct Case {
        int type;
        const char* text;
    };
    // One kind with a text of its own and one without: the fifth kind's text is null, so the row
    // shows its built-in wording.
    for (const Case c : {Case{1, "圈子里还没有你的校友哦，\n快拉同学进来入住吧！"},
                         Case{5, "暂无搜索结果\n换个筛选条件试试呢"}}) {
        SCOPED_TRACE(c.type);
        LaoxiangController* screen = open(c.type);
        // The list has no people, but the table still has one row for the notice, with its own
        // height of 236 in place of the 104 of both kinds.
        ASSERT_EQ(screen->numberOfRows(table(screen), 0), 1);
        EXPECT_EQ(screen->heightForRow(table(screen), {0, 0}), 236);
        // The helper row() casts to the people cell and would give null here, so this row is
        // fetched, and handed to the table, by hand.
        auto* empty = qobject_cast<SearchResultEmptyCell*>(screen->cellForRow(table(screen), {0, 0}));
        ASSERT_TRUE(empty);
        if (!empty->parentWidget()) empty->setParent(table(screen));
        EXPECT_EQ(empty->title(), QString::fromUtf8(c.text));
    }
}

TEST_F(LaoxiangControllerTest, TheSexFilterGoesWithTheFirstAndEveryNextPage) {
    LaoxiangController* screen = open(1);
    EXPECT_TRUE(requests(PeopleFindPeer::kSchoolfellow)[0].formFields.isEmpty());
    screen->filterButtonClick();
    ASSERT_TRUE(screen->filterSheet());
    // The title is checked before the tap, so a reordered sheet fails here and not later as a
    // wrong filter.
    EXPECT_EQ(screen->filterSheet()->buttonTitleAtIndex(2), "只看美女");
    screen->filterSheet()->tapButtonForTesting(2);
    settle();
    EXPECT_EQ(screen->currentFilter(), "2");
    // The peer answers by the filter, so seeing only gender "2" shows both that the choice was
    // sent and that the unfiltered rows were replaced.
    for (const auto& person : screen->userList()) EXPECT_EQ(person->mdlGender, "2");
    ASSERT_TRUE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->table()));
    settle();
    const auto sent = requests(PeopleFindPeer::kSchoolfellow);
    // Three requests: the unfiltered first page, the filtered first page and the filtered second
    // page. Only the last two are POSTs with the action field.
    ASSERT_EQ(sent.size(), 3);
    for (int i : {1, 2}) {
        EXPECT_EQ(sent[i].method, "POST");
        EXPECT_EQ(sent[i].formField("action"), "2");
    }
    // Cancel changes nothing.
    screen->filterButtonClick();
    // Index 3 is the cancel button. The count staying at three shows that no reload follows.
    screen->filterSheet()->tapButtonForTesting(3);
    settle();
    EXPECT_EQ(requests(PeopleFindPeer::kSchoolfellow).size(), 3);
}

TEST_F(LaoxiangControllerTest, NearbyWaitsForTheLocationAndSendsItWithSixDigits) {
    pf::LocationManager::resetForTesting();
    LaoxiangController* screen = open(4);
    // Opening alone asks nothing, as the request needs coordinates; the table stays hidden until
    // there are people to show.
    EXPECT_EQ(server.requestCount(PeopleFindPeer::kNearby), 0);
    EXPECT_TRUE(screen->table()->isHidden());
    pf::LocationManager::deliverFixForTesting({32.0584, 118.79647});
    settle();
    const auto sent = requests(PeopleFindPeer::kNearby);
    ASSERT_EQ(sent.size(), 1);
    // Shorter fractions are padded with zeros: 32.0584 goes out as 32.058400 and 118.79647 as
    // 118.796470.
    EXPECT_EQ(sent[0].formField("latitude"), "32.058400");
    EXPECT_EQ(sent[0].formField("longitude"), "118.796470");
    ASSERT_EQ(screen->userList().size(), 15);
    // The distance is the caption under the tile.
    LaoxiangPersonView* tile = row(screen, 0)->userViewArray()[0];
    EXPECT_FALSE(tile->maybeView()->isHidden());
    EXPECT_EQ(tile->maybeView()->title(), "100米");

    // A failure shows "定位失败" and asks nothing.
    LaoxiangController* failing = open(4);
    // The first screen's request is removed from the record, so a count of zero speaks for the
    // failing screen alone.
    server.clearRecord();
    pf::LocationManager::deliverFailureForTesting("denied");
    flush();
    EXPECT_TRUE(toasts().contains("定位失败"));
    EXPECT_EQ(server.requestCount(PeopleFindPeer::kNearby), 0);
    EXPECT_TRUE(failing->table()->isHidden());
    pf::LocationManager::resetForTesting();
}

TEST_F(LaoxiangControllerTest, CaptionsOfMayKnowAreTheRelation) {
    LaoxiangController* screen = open(3);
    LaoxiangPersonView* tile = row(screen, 0)->userViewArray()[0];
    EXPECT_EQ(tile->maybeView()->title(), "校友,1个共同好友");
    // The layout is run directly so that the caption's frame is worked out before it is read.
    tile->layoutSubviews();
    // A caption wider than 82 points gets the width 97.
    EXPECT_LE(tile->maybeView()->frame().width(), 97);
    // The caption starts at 101 in a row 126 high, which leaves it 25 points. The kinds without
    // captions use rows of 104, where it would not fit.
    EXPECT_DOUBLE_EQ(tile->maybeView()->frame().y(), 101);
}

TEST_F(LaoxiangControllerTest, FellowTownsmenWithoutHometownPickOneSaveItAndLoadAgain) {
    // With the clock set by hand the one-second delay is checked exactly, without waiting: nothing
    // at 999 ms, the picker at 1000 ms.
    pf::Clock::shared().setManual(true);
    LaoxiangController* screen = open(2);
    EXPECT_TRUE(toasts().contains(QString::fromUtf8(PeopleFindPeer::kNoHometown)));
    EXPECT_EQ(nav->topViewController(), screen);
    // The picker opens a second after the message.
    pf::Clock::shared().advance(999);
    EXPECT_EQ(nav->topViewController(), screen);
    pf::Clock::shared().advance(1);
    flush();
    auto* picker = qobject_cast<HometownController*>(nav->topViewController());
    ASSERT_TRUE(picker);
    pf::Clock::shared().setManual(false);
    // Picking Nanjing ("320100" under Jiangsu) saves it and loads the townsmen again.
    pf::IndexPath nanjing{-1, -1};
    // The city is looked up by its code, not by a fixed position, so the test survives a change in
    // the order of districts. The section stays -1 if it is not found, which the assertion below
    // catches.
    for (int s = 0; s < picker->table()->numberOfSections() && nanjing.section < 0; ++s)
        for (int r = 0; r < picker->table()->numberOfRows(s); ++r)
            if (picker->districtAt({s, r}).code == "320100") nanjing = {s, r};
    ASSERT_GE(nanjing.section, 0);
    picker->didSelectRow(picker->table(), nanjing);
    settle();
    const auto saves = server.requests(peers::UserCenterPeer::kSaveUserInfo);
    ASSERT_EQ(saves.size(), 1);
    // The whole field list is compared, so saving the hometown must send the district and no other
    // user field along with it.
    EXPECT_EQ(saves[0].formFields, (peers::FieldList{{"districtCode", "320100"}}));
    EXPECT_TRUE(toasts().contains("修改成功"));
    EXPECT_EQ(screen->title(), "南京市");
    // Two requests: the first, refused for want of a hometown, and the one sent after the save.
    // The screen reloads by itself, without a pull.
    EXPECT_EQ(server.requestCount(PeopleFindPeer::kTownsman), 2);
    EXPECT_EQ(screen->userList().size(), 15);
}

TEST_F(LaoxiangControllerTest, TheFirstReplyEntryWithADistrictTitlesTheTownsmen) {
    // The hometown is set before the screen opens, so the first load succeeds, and the absence of
    // messages shows that the picker's road is not entered.
    setHometown("320100");
    LaoxiangController* screen = open(2);
    EXPECT_EQ(screen->title(), "南京市");
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(LaoxiangControllerTest, ATransportFailureEndsTheLoadingAndKeepsTheRows) {
    LaoxiangController* screen = open(1);
    ASSERT_EQ(screen->userList().size(), 15);
    toasts();
    // A dropped connection and an HTTP status 500 are treated alike: the same message, and the
    // list left as it was.
    for (const Reply& fault : {Reply::dropped(), Reply::withStatus(500)}) {
        find->setFault(PeopleFindPeer::kSchoolfellow, fault);
        // A pull-down that fails ends at once, not after the list's safety time.
        screen->table()->setLoadingLatest(true);
        screen->list()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
        settle();
        EXPECT_FALSE(screen->table()->isLoadingLatest());
        EXPECT_EQ(toasts(), QStringList{kNetworkFail});
        EXPECT_EQ(screen->userList().size(), 15);
        // A failure is not the end of the list: the next page's path is kept, so the user can go
        // on paging once the network is back.
        EXPECT_TRUE(screen->list()->hasMore());
    }
}

TEST_F(LaoxiangControllerTest, TilesOpenTheirPersonAndTheOwnTileTheOwnHome) {
    LaoxiangController* screen = open(1);
    LaoxiangCell* cell = row(screen, 0);
    ASSERT_TRUE(cell);
    // A tap on the middle tile.
    cell->tapAt(QPointF(150, 50));
    flush();
    // The class name is wrapped in a QByteArray so that the text is compared; two plain char
    // pointers would be compared by address.
    EXPECT_EQ(nav->topViewController()->metaObject()->className(), QByteArray("GXUserDetailsViewController"));
    // The middle tile of row 0 is index 1, hence person 1. The code is read as a Qt property, so
    // the test needs no header of the opened page.
    EXPECT_EQ(nav->topViewController()->property("userCode").toString(), personCode(1));
    nav->popViewController(false);
    // A row of one person: taps on the hidden tiles open nobody.
    cell->setUserArray({screen->userList()[0]});
    EXPECT_TRUE(cell->userViewArray()[1]->isHidden());
    EXPECT_TRUE(cell->userViewArray()[2]->isHidden());
    cell->tapAt(QPointF(250, 50));
    flush();
    EXPECT_EQ(nav->topViewController(), screen);
    // The user's own code leads to the own home page instead of a details page, with a way back
    // because it was pushed onto the list.
    screen->didClickPerson(kMe);
    flush();
    auto* home = qobject_cast<GXUserCenterRootViewController*>(nav->topViewController());
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->shouldShowBack());
}

// This kind is one fixed list: neither further pages nor a pull-down reload is offered, even
// though the list is not empty.
TEST_F(LaoxiangControllerTest, TheRankingKindBadgesTheFirstRowOnlyAndNeverPages) {
    LaoxiangController* screen = open(5);
    EXPECT_FALSE(screen->table()->loadMoreEnabled());
    EXPECT_FALSE(screen->table()->pullDownEnabled());
    LaoxiangCell* first = row(screen, 0);
    for (auto* tile : first->userViewArray()) EXPECT_FALSE(tile->colorView()->isHidden());
    // The second row is checked as well because the badges belong to the first three people only;
    // a badge here would mark the fourth to the sixth.
    LaoxiangCell* second = row(screen, 1);
    for (auto* tile : second->userViewArray()) EXPECT_TRUE(tile->colorView()->isHidden());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
