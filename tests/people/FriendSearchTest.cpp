// The find-friends hub and the chat-partner picker against the find-people peer: the entries, the
// followed names and their filter, the nickname search with its pages and states, failures, and
// starting a chat (one partner per person, the stack when a chat is open already).
#include "PeopleFindFixture.h"

#include "kit/GXPullRefreshTableView.h"
#include "kit/SearchResultEmptyCell.h"
#include "people/FriendSearch3Controller.h"
#include "people/FriendSearchFocusCell.h"
#include "people/GXSelectChatterController.h"
#include "people/LaoxiangController.h"
#include "people/RandomOnlineController.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "userrows/GXUserCenterPersonModel.h"

#include <QJsonArray>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace people_testing;
using peers::PeopleFindPeer;
using Reply = peers::HttpTestServer::Reply;

// The right edge of a view's frame in its superview.
double rightOf(const pf::View* v) { return v->frame().right(); }

// Plays animations as the standard model does (final values at once, the end after the duration)
// and keeps the running ones of 0.3 s that begin from the current state: the search bar's.
class SearchBarDriver final : public pf::Animation::Driver {
public:
    // The driver is set for all animations, not for one view, so it works from construction to
    // destruction. The destructor takes it out again, because the tests keep it as a local and the
    // pointer would otherwise outlive it.
    SearchBarDriver() { pf::Animation::setDriver(this); }
    ~SearchBarDriver() override { pf::Animation::setDriver(nullptr); }
    // Runs the animation block at once, so frames already hold their final values when the caller
    // returns, and leaves the completion to a timer. The completion is moved out of the request
    // because the request is gone when the timer fires.
    pf::Clock::TimerId play(pf::Animation::Request r) override {
        // The duration is a double and is compared loosely, but the options must match exactly: an
        // animation with a further flag set is played and not counted.
        const bool bar = qFuzzyCompare(r.duration, 0.3) && r.options == pf::Animation::BeginFromCurrentState;
        if (bar) ++running;
        if (r.animations) r.animations();
        auto completion = std::move(r.completion);
        // A delay of 0 and a duration of 0.3 give 300 ms. Rounding matters, since cutting off a
        // product just below 300 would give 299. The timer keeps a pointer to this driver, so the
        // driver has to live until its timers have fired.
        return pf::Clock::shared().schedule(qRound64((r.delay + r.duration) * 1000), [this, bar, completion] {
            // Lowered before the completion runs, so a bar animation started from the completion
            // is counted afresh.
            if (bar) --running;
            if (completion) completion(true);
        });
    }
    // One bar animation plays and ends after 0.3 s on the test clock.
    void expectOneEnds(pf::Clock& clock) {
        // Call this straight after the action and with the clock in manual mode. The animation
        // must still run at 299 ms and end with the next one, so a shorter or a longer duration
        // both fail.
        EXPECT_EQ(running, 1);
        clock.advance(299);
        EXPECT_EQ(running, 1);
        clock.advance(1);
        EXPECT_EQ(running, 0);
    }
    int running = 0;
};

class FriendSearch3Test : public PeopleFindTest {
protected:
    FriendSearch3Controller* open() { return push(new FriendSearch3Controller()); }
    static pf::TableView* table(FriendSearch3Controller* s) { return s->dataTable()->table(); }
    // The handler is given just the bar, so the text has to be in its field before the call.
    // settle() then lets the answer arrive, and callers can check the result at once.
    void search(FriendSearch3Controller* s, const QString& text) {
        s->searchBar()->txfield()->setText(text);
        s->searchBarSearchButtonClicked(s->searchBar());
        settle();
    }
};

TEST_F(FriendSearch3Test, EntriesOpenOnlineUsersTownsmenAndMayKnow) {
    FriendSearch3Controller* screen = open();
    EXPECT_EQ(screen->searchState(), FriendSearch3Controller::Entries);
    ASSERT_EQ(screen->numberOfRows(table(screen), 0), 3);
    EXPECT_EQ(screen->heightForRow(table(screen), {0, 0}), 80);
    EXPECT_EQ(screen->menuArray()[1].title, "找老乡");
    // The followed names are asked for when the screen opens, before anybody types, and exactly
    // once.
    EXPECT_TRUE(testing_support::spinUntil(
        [&] { return server.requestCount(peers::UserCenterPeer::kAttentionNameList) == 1; }));
    // One tapped row and what it should open. The type of row 0 is never compared, because the
    // cast to LaoxiangController gives null there.
    struct Case {
        int row;
        const char* screen;
        int type;
    };
    for (const Case c : {Case{0, "RandomOnlineController", 0}, Case{1, "LaoxiangController", 2},
                         Case{2, "LaoxiangController", 3}}) {
        screen->didSelectRow(table(screen), {0, c.row});
        flush();
        pf::ViewController* top = nav->topViewController();
        EXPECT_EQ(QByteArray(top->metaObject()->className()), c.screen);
        if (auto* list = qobject_cast<LaoxiangController*>(top)) {
            EXPECT_EQ(list->controllerType(), c.type);
        }
        // Each round has to start from the hub again. settle() lets whatever the opened screen
        // asked for finish, and toasts() discards the messages it left.
        nav->popToViewController(screen, false);
        settle();
        toasts();
    }
}

TEST_F(FriendSearch3Test, TypingFiltersTheFollowedNamesAndCancelGoesBack) {
    // Must come before open(), because the screen asks for the names as it opens.
    followPeople(12);
    FriendSearch3Controller* screen = open();
    ASSERT_TRUE(testing_support::spinUntil([&] { return screen->attentionList().size() == 12; }));
    screen->textFieldDidBeginEditing(screen->searchBar()->txfield());
    EXPECT_EQ(screen->searchState(), FriendSearch3Controller::Names);
    EXPECT_FALSE(screen->cancelButton()->isHidden());
    // The text is still empty at this point, and an empty filter lets all twelve names through.
    EXPECT_EQ(screen->numberOfRows(table(screen), 0), 12);
    // The twelve people are numbered from 0 to 11, so there is no "同学12" to match as well.
    screen->searchBar()->txfield()->setText("学1");
    screen->searchBarTextDidChange(screen->searchBar());
    // "同学1", "同学10", "同学11".
    EXPECT_EQ(screen->numberOfRows(table(screen), 0), 3);
    EXPECT_EQ(screen->heightForRow(table(screen), {0, 0}), 40);
    // Row 1 counts within the filtered names, "同学1", "同学10", "同学11", so it has to open person 10
    // and not the second person followed.
    screen->didSelectRow(table(screen), {0, 1});
    flush();
    EXPECT_EQ(nav->topViewController()->property("userCode").toString(), personCode(10));
    nav->popViewController(false);
    // Cancel undoes all that editing changed: the state, the text and the button.
    screen->searchBarCancelButtonClicked();
    EXPECT_EQ(screen->searchState(), FriendSearch3Controller::Entries);
    EXPECT_TRUE(screen->searchBar()->txfield()->text().isEmpty());
    EXPECT_TRUE(screen->cancelButton()->isHidden());
}

TEST_F(FriendSearch3Test, TheCancelButtonSlidesInAndOutWithTheBar) {
    FriendSearch3Controller* screen = open();
    // The opening work has to finish while the clock still runs by itself. After that, time moves
    // only when the test advances it, and the driver set below sees nothing but the bar's
    // animations.
    settle();
    pf::Clock& clock = pf::Clock::shared();
    clock.setManual(true);
    GXSearchBar* bar = screen->searchBar();
    pf::TextField* field = bar->txfield();
    // The field ends 25 points before the bar's right edge: 320 and 295 here, 260 and 235 while
    // editing. The cancel button starts at 260, in the 60 points the bar gives up.
    EXPECT_EQ(bar->frame().width(), 320);
    EXPECT_EQ(rightOf(field), 295);
    EXPECT_TRUE(screen->cancelButton()->isHidden());
    SearchBarDriver driver;
    screen->textFieldDidBeginEditing(field);
    // The clock has not moved yet. The driver applies final values at once, so the end position
    // can be read before the 300 ms have passed.
    EXPECT_EQ(bar->frame().width(), 260);
    EXPECT_EQ(rightOf(field), 235);
    EXPECT_FALSE(screen->cancelButton()->isHidden());
    EXPECT_EQ(screen->cancelButton()->frame().left(), 260);
    driver.expectOneEnds(clock);
    screen->searchBarCancelButtonClicked();
    EXPECT_EQ(bar->frame().width(), 320);
    EXPECT_EQ(rightOf(field), 295);
    // The button is hidden as soon as cancel is handled, not when the animation ends.
    EXPECT_TRUE(screen->cancelButton()->isHidden());
    driver.expectOneEnds(clock);
    // The clock is shared by the whole process, so manual mode has to be switched off for the
    // tests that follow.
    clock.setManual(false);
}

TEST_F(FriendSearch3Test, WithoutFollowedUsersTypingChangesNothing) {
    FriendSearch3Controller* screen = open();
    screen->textFieldDidBeginEditing(screen->searchBar()->txfield());
    // Editing replaces the three entries by the followed names, and nobody is followed here, so
    // the table is empty.
    EXPECT_EQ(screen->numberOfRows(table(screen), 0), 0);
    screen->searchBarCancelButtonClicked();
    screen->searchBar()->txfield()->setText("同");
    screen->searchBarTextDidChange(screen->searchBar());
    // With names to filter, the same text would have led to the Names state.
    EXPECT_EQ(screen->searchState(), FriendSearch3Controller::Entries);
}

TEST_F(FriendSearch3Test, SearchPagesByPathAndANewSearchForgetsTheOldPath) {
    FriendSearch3Controller* screen = open();
    search(screen, "同学");
    EXPECT_EQ(screen->searchState(), FriendSearch3Controller::Results);
    auto sent = requests(PeopleFindPeer::kFindPerson);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].formFields, (peers::FieldList{{"key", "同学"}}));
    EXPECT_EQ(screen->searchResultArray().size(), 15);
    // The next page is a whole path with its query, taken from the reply. That is why later pages
    // need no form fields.
    EXPECT_TRUE(screen->searchNextPageURL().startsWith(QString(PeopleFindPeer::kFindPerson) + "?"));
    EXPECT_TRUE(screen->dataTable()->pullDownEnabled());
    EXPECT_TRUE(screen->dataTable()->loadMoreEnabled());
    // The next two pages carry no text; the last ends paging.
    ASSERT_TRUE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->dataTable()));
    // The next pull needs the path that this reply brings, so the two pulls cannot be sent
    // together.
    settle();
    ASSERT_TRUE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->dataTable()));
    settle();
    sent = requests(PeopleFindPeer::kFindPerson);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[2].formFields.isEmpty());
    // 15, 15 and a last page of 10. The last reply leaves no path, which turns pull-down off and
    // makes a further pull return false.
    EXPECT_EQ(screen->searchResultArray().size(), 40);
    EXPECT_TRUE(screen->searchNextPageURL().isEmpty());
    EXPECT_FALSE(screen->dataTable()->pullDownEnabled());
    EXPECT_FALSE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->dataTable()));

    // A new search whose reply has no "more" at all does not keep the previous search's path.
    search(screen, "同学");
    // Without a path at this point the check after the next search would prove nothing.
    ASSERT_FALSE(screen->searchNextPageURL().isEmpty());
    QJsonArray one{QJsonObject{{"codeUser", personCode(3)}, {"nameUser", "同学3"}}};
    // From here on this fixed reply takes the place of the peer's own answer.
    server.reply("POST", PeopleFindPeer::kFindPerson, Reply::ok(QJsonObject{{"list", one}}));
    search(screen, "同学3");
    EXPECT_EQ(screen->searchResultArray().size(), 1);
    EXPECT_TRUE(screen->searchNextPageURL().isEmpty());
    EXPECT_FALSE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->dataTable()));
}

TEST_F(FriendSearch3Test, AnEmptySearchShowsTheEmptyRowAndToastFailuresKeepTheState) {
    FriendSearch3Controller* screen = open();
    // Reading the toasts also empties them, so each later check sees just what came since the last
    // read.
    toasts();
    search(screen, "没有这个人");
    EXPECT_EQ(toasts(), QStringList{"圈子内暂无此人"});
    // The single row is not a person but the notice that nothing was found, which is why it has
    // its own height and does nothing when tapped.
    ASSERT_EQ(screen->numberOfRows(table(screen), 0), 1);
    EXPECT_EQ(screen->heightForRow(table(screen), {0, 0}), 236);
    // The screen is asked directly and makes a new cell that no table holds, so the test has to
    // delete it.
    const std::unique_ptr<pf::TableViewCell> empty(screen->cellForRow(table(screen), {0, 0}));
    EXPECT_TRUE(qobject_cast<SearchResultEmptyCell*>(empty.get()));
    screen->didSelectRow(table(screen), {0, 0});
    EXPECT_EQ(nav->topViewController(), screen);

    // A transport failure toasts and leaves the state; a refusal is silent.
    screen->searchBarCancelButtonClicked();
    // The cancel above put the screen back to Entries, so a dropped search that changed the state
    // would show.
    find->setFault(PeopleFindPeer::kFindPerson, Reply::dropped());
    search(screen, "同学");
    EXPECT_EQ(toasts(), QStringList{kNetworkFail});
    EXPECT_EQ(screen->searchState(), FriendSearch3Controller::Entries);
    find->setFault(PeopleFindPeer::kFindPerson, Reply::envelope(0, 1, "拒绝"));
    search(screen, "同学");
    EXPECT_TRUE(toasts().isEmpty());
    // Unlike the dropped search, a refused one still moves on to Results, though it says nothing.
    EXPECT_EQ(screen->searchState(), FriendSearch3Controller::Results);
}

TEST_F(FriendSearch3Test, OwnRowHasNoChatButtonAndOtherRowsStartOneChatEach) {
    // Row 0 is the signed-in user and row 1 somebody else, so one reply covers both kinds of row.
    QJsonArray list{
        QJsonObject{{"codeUser", kMe}, {"nameUser", "小明"}},
        QJsonObject{{"codeUser", personCode(7)}, {"nameUser", "同学7"}, {"iconUser", "http://x/7.png"}}};
    server.reply("POST", PeopleFindPeer::kFindPerson, Reply::ok(QJsonObject{{"list", list}}));
    FriendSearch3Controller* screen = open();
    search(screen, "小");
    flush();
    // These cells belong to the table and must not be deleted here. A missing cell and one of
    // another class both end as null, which the next assertion catches.
    auto* own = qobject_cast<FriendSearchFocusCell*>(table(screen)->cellForRow({0, 0}));
    auto* other = qobject_cast<FriendSearchFocusCell*>(table(screen)->cellForRow({0, 1}));
    ASSERT_TRUE(own && other);
    EXPECT_TRUE(own->chatButton()->isHidden());
    EXPECT_FALSE(other->chatButton()->isHidden());
    screen->didSelectRow(table(screen), {0, 0});
    flush();
    auto* home = qobject_cast<GXUserCenterRootViewController*>(nav->topViewController());
    ASSERT_TRUE(home);
    // The user's own page has been pushed on top of the search here, so it needs a way back.
    EXPECT_TRUE(home->shouldShowBack());
    nav->popViewController(false);

    // The first chat makes and saves one partner; the second reuses it. From a chat, the stack
    // becomes the root and the new chat.
    screen->chatButtonClick(other->chatButton());
    flush();
    pf::ViewController* chat = topChat();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->property("userCode").toString(), personCode(7));
    // Asserted, not just expected, because the next lines index the list.
    ASSERT_EQ(chatStore.partners.size(), 1);
    EXPECT_EQ(chatStore.partners[0]->name(), "同学7");
    EXPECT_EQ(chatStore.partners[0]->iconUrl(), "http://x/7.png");
    // The partner stands for the other person, while its receiver is the signed-in user.
    EXPECT_EQ(chatStore.partners[0]->receiverId(), kMe);
    EXPECT_EQ(chatStore.saves, 1);
    // Pressed while the first chat is still on top. The cell is still valid, because its screen
    // stays in the stack below that chat.
    screen->chatButtonClick(other->chatButton());
    flush();
    EXPECT_EQ(chatStore.inserts, 1);
    ASSERT_EQ(nav->viewControllers().size(), 2);
    EXPECT_EQ(nav->viewControllers()[1]->objectName(), "ChatingViewController");
}

class SelectChatterTest : public PeopleFindTest {
protected:
    GXSelectChatterController* open() { return push(new GXSelectChatterController()); }
    static pf::TableView* table(GXSelectChatterController* s) { return s->table()->table(); }
};

TEST_F(SelectChatterTest, FollowedUsersPageByTimestampAndAShortPageEndsPaging) {
    followPeople(25);
    GXSelectChatterController* screen = open();
    ASSERT_TRUE(testing_support::spinUntil([&] { return screen->model().arrAttention().size() == 20; }));
    EXPECT_EQ(screen->title(), "选择聊天对象");
    auto sent = requests(peers::UserCenterPeer::kMyAttentionList);
    ASSERT_EQ(sent.size(), 1);
    // The first page starts from timestamp "0" with "pre". Later pages send the timestamp of the
    // last row held, with "more".
    EXPECT_EQ(sent[0].formFields, (peers::FieldList{{"timestamp", "0"}, {"pageType", "pre"}}));
    ASSERT_EQ(screen->model().arrAttention().size(), 20);
    EXPECT_TRUE(screen->table()->loadMoreEnabled());
    EXPECT_TRUE(screen->labBlank()->isHidden());
    ASSERT_TRUE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->table()));
    ASSERT_TRUE(testing_support::spinUntil([&] { return screen->model().arrAttention().size() == 25; }));
    sent = requests(peers::UserCenterPeer::kMyAttentionList);
    // Index 19 is still the last row of the first page, since the second page was added behind it.
    // That page brings 5 rows, fewer than the 20 of a full one, and so ends the paging.
    EXPECT_EQ(sent[1].formFields,
              (peers::FieldList{{"timestamp", screen->model().arrAttention()[19]->mdlTimestamp},
                                {"pageType", "more"}}));
    EXPECT_EQ(screen->model().arrAttention().size(), 25);
    EXPECT_FALSE(screen->attentionList()->hasMore());
    EXPECT_FALSE(screen->table()->loadMoreEnabled());
    EXPECT_EQ(screen->list()->numberOfRows(table(screen), 0), 25);
}

// Typing filters the followed users into a plain table of their own: the matching rows in the
// picker's cells, no pull-down and no footer, the paged lists hidden; a tapped row starts the chat.
TEST_F(SelectChatterTest, TypingShowsTheMatchingFollowedUsersAndATapStartsTheChat) {
    followPeople(12);
    GXSelectChatterController* screen = open();
    ASSERT_TRUE(testing_support::spinUntil([&] { return screen->model().arrAttention().size() == 12; }));
    // The names in the cells on screen.
    auto rowsShown = [&] {
        // Collects the names from the cells themselves and not from the model, so a table that was
        // not reloaded after a filter change is noticed.
        QStringList names;
        pf::TableView* table = screen->filterTable()->table();
        // Cells are built during layout, so without this the loop could meet those of the previous
        // filter.
        table->layoutIfNeeded();
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            pf::TableViewCell* shown = table->cellForRow(pf::IndexPath::forRow(row, 0));
            if (!shown) break;  // below the screen
            auto* cell = qobject_cast<FriendSearchFocusCell*>(shown);
            // Returned in place of names, so the failed comparison says what went wrong.
            if (!cell) return QStringList{"no focus cell"};
            EXPECT_TRUE(cell->chatButton()->isHidden());
            EXPECT_EQ(cell->frame().height(), 80);
            names << cell->user()->mdlNameUser;
        }
        return names;
    };
    screen->searchbar()->txfield()->setText("学1");
    screen->searchBarTextDidChange(screen->searchbar());
    EXPECT_EQ(screen->model().state, SelectChatterModel::Filter);
    // list() is the paged list in use. While filtering there is none, so it is null and must not
    // be called through.
    EXPECT_FALSE(screen->list());
    EXPECT_FALSE(screen->filterTable()->isHidden());
    EXPECT_TRUE(screen->attentionList()->isHidden());
    EXPECT_TRUE(screen->searchList()->isHidden());
    // The filter keeps the order of the followed users, who come with the highest number first
    // here. The hub lists its names the other way round.
    EXPECT_EQ(rowsShown(), (QStringList{"同学11", "同学10", "同学1"}));
    EXPECT_TRUE(screen->filterTable()->findChildren<GXPullRefreshTableView*>().isEmpty())
        << "no pull-down, no load-more footer";
    EXPECT_TRUE(screen->labBlank()->isHidden());
    EXPECT_TRUE(screen->labNoSearched()->isHidden());
    // An empty text shows everybody followed, a narrower one fewer.
    screen->searchbar()->txfield()->setText("");
    screen->searchBarTextDidChange(screen->searchbar());
    EXPECT_EQ(screen->filterTable()->table()->numberOfRows(0), 12);
    // Twelve rows of 80 points are 960 high, more than may fit on the screen, so just the first
    // two names are compared.
    EXPECT_EQ(rowsShown().mid(0, 2), (QStringList{"同学11", "同学10"}));
    screen->searchbar()->txfield()->setText("同学10");
    screen->searchBarTextDidChange(screen->searchbar());
    EXPECT_EQ(rowsShown(), QStringList{"同学10"});
    EXPECT_EQ(server.requestCount(PeopleFindPeer::kFindPerson), 0) << "filtering asks nobody";
    // Row 0 of the filtered table is person 10, but row 0 of all followed users is person 11. A
    // tap resolved against the wrong list would open the wrong chat.
    screen->filterTable()->table()->tapRowForTesting(pf::IndexPath::forRow(0, 0));
    flush();
    pf::ViewController* chat = topChat();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->property("userCode").toString(), personCode(10));
}

TEST_F(SelectChatterTest, FilterSearchAndTheirLabels) {
    GXSelectChatterController* screen = open();
    // Nobody followed: the blank label invites a search and stays while typing.
    ASSERT_TRUE(testing_support::spinUntil([&] { return !screen->labBlank()->isHidden(); }));
    screen->searchbar()->txfield()->setText("zz");
    screen->searchBarTextDidChange(screen->searchbar());
    EXPECT_EQ(screen->model().state, SelectChatterModel::Filter);
    // The filter looks through the followed users alone, so with nobody followed no text can
    // match.
    EXPECT_EQ(screen->filterTable()->table()->numberOfRows(0), 0);
    EXPECT_TRUE(screen->labNoSearched()->isHidden());
    EXPECT_FALSE(screen->labBlank()->isHidden());
    // An empty text is not searched.
    screen->searchbar()->txfield()->setText("");
    ASSERT_TRUE(screen->searchbar()->txfield()->becomeFirstResponder());
    // The key press goes through the field and not straight to the handler, so the whole way from
    // the key to the search is covered.
    screen->searchbar()->txfield()->returnForTesting();
    EXPECT_EQ(server.requestCount(PeopleFindPeer::kFindPerson), 0);
    // A search that finds nobody shows "暂无此人".
    screen->searchbar()->txfield()->setText("没有这个人");
    screen->searchBarSearchButtonClicked(screen->searchbar());
    settle();
    EXPECT_EQ(screen->model().state, SelectChatterModel::Search);
    // The two labels exclude each other here: once a search has run, the invitation to search
    // gives way to the notice that nobody was found.
    EXPECT_FALSE(screen->labNoSearched()->isHidden());
    EXPECT_TRUE(screen->labBlank()->isHidden());
    screen->searchbar()->txfield()->setText("同学");
    screen->searchBarSearchButtonClicked(screen->searchbar());
    settle();
    // The notice belongs to the last search and has to go when a new one finds people.
    EXPECT_TRUE(screen->labNoSearched()->isHidden());
    EXPECT_EQ(screen->model().arrSearch().size(), 15);
    EXPECT_TRUE(screen->table()->pullDownEnabled());
    ASSERT_TRUE(screen->list()->pullRefreshTableViewDidTriggerUpRefresh(screen->table()));
    settle();
    EXPECT_EQ(screen->model().arrSearch().size(), 30);
    // The second page is fetched by the path from the first reply, so the search text is not sent
    // again.
    EXPECT_TRUE(requests(PeopleFindPeer::kFindPerson).last().formFields.isEmpty());
}

TEST_F(SelectChatterTest, TheSearchButtonSlidesInWhileEditing) {
    GXSelectChatterController* screen = open();
    settle();
    pf::Clock& clock = pf::Clock::shared();
    clock.setManual(true);
    GXSearchBar* bar = screen->searchbar();
    pf::TextField* field = bar->txfield();
    pf::Button* button = bar->btnSearch();
    // Hidden: the button waits just outside the right edge and the field spans the bar.
    EXPECT_EQ(button->frame().left(), 320);
    // The button is faint but not fully transparent while it waits outside, and it becomes opaque
    // as it slides in.
    EXPECT_DOUBLE_EQ(button->alpha(), 0.3);
    EXPECT_EQ(rightOf(field), 295);
    SearchBarDriver driver;
    screen->textFieldDidBeginEditing(field);
    // The button moves 50 points in from the right edge at 320, and the field gives way to 250,
    // which leaves 20 points between them.
    EXPECT_EQ(button->frame().left(), 270);
    EXPECT_DOUBLE_EQ(button->alpha(), 1);
    EXPECT_EQ(rightOf(field), 250);
    driver.expectOneEnds(clock);
    // Ending the edit plays the same move backwards, again as one animation of 300 ms.
    screen->textFieldDidEndEditing(field);
    EXPECT_EQ(button->frame().left(), 320);
    EXPECT_DOUBLE_EQ(button->alpha(), 0.3);
    EXPECT_EQ(rightOf(field), 295);
    driver.expectOneEnds(clock);
    clock.setManual(false);
}

TEST_F(SelectChatterTest, ChoosingOneselfIsRefusedAndAPartnerIsReused) {
    QJsonArray list{QJsonObject{{"codeUser", kMe}, {"nameUser", "小明"}},
                    QJsonObject{{"codeUser", personCode(4)}, {"nameUser", "同学4"}}};
    server.reply("POST", PeopleFindPeer::kFindPerson, Reply::ok(QJsonObject{{"list", list}}));
    auto existing = std::make_shared<RecordedPartner>();
    // The id is the other person and the receiver the signed-in user, the same pairing that a
    // newly made partner gets.
    existing->id = personCode(4);
    existing->receiver = kMe;
    // Put into the store directly, past its counters, so inserts and saves still stand at 0 when
    // the picker opens.
    chatStore.partners.append(existing);
    GXSelectChatterController* screen = open();
    screen->searchbar()->txfield()->setText("同");
    screen->searchBarSearchButtonClicked(screen->searchbar());
    settle();
    // Clears earlier messages, so the comparison below sees nothing but the refusal.
    toasts();
    screen->list()->didSelectRow(table(screen), {0, 0});
    EXPECT_EQ(toasts(), QStringList{"不可以与自己私信"});
    EXPECT_EQ(nav->topViewController(), screen);
    screen->list()->didSelectRow(table(screen), {0, 1});
    flush();
    pf::ViewController* chat = topChat();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->property("userCode").toString(), personCode(4));
    // Both counters at 0 show that the chat used the stored partner as it was, with no second one
    // made and nothing written back.
    EXPECT_EQ(chatStore.inserts, 0);
    EXPECT_EQ(chatStore.saves, 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
