// The kit's paged list on its screen, with a loader that holds its answers until the test gives
// them: the finger's gestures, a pull-down that waits, a list laid out by its screen, the load-more
// row, silent and sectioned lists, and several feeds shown one at a time.
#include "PagedListFixture.h"

#include "kit/GXActivity.h"
#include "kit/GXPagedList.h"
#include "platform/TableView.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace paged_list_testing;

// The finger: a pull-down loads a newer page once while one runs and ends with its answer; a
// scroll beyond the end loads an older page once; an older page waits for a first page.
TEST_F(GXPagedListTest, GesturesLoadOnceAtATime) {
    make(Shape::TimeStamp, 10, 400);
    auto* table = list->table();
    auto drag = [table](std::initializer_list<double> offsets) {
        table->beginDragForTesting();
        for (double y : offsets) table->dragToForTesting(QPointF(0, y));
        table->endDragForTesting(false);
    };
    list->loadFirstPage();
    EXPECT_FALSE(list->loadOlder()) << "an older page waits for the first page";
    answer({20, 19, 18, 17, 16, 15, 14, 13, 12, 11});
    ASSERT_EQ(calls.size(), 1);

    drag({-70});
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(list->tableView()->isLoadingLatest());
    drag({-70});
    EXPECT_EQ(calls.size(), 2) << "one newer load at a time";
    answer({21});
    EXPECT_FALSE(list->tableView()->isLoadingLatest());
    EXPECT_EQ(list->rows().size(), 11);

    const double end = table->contentSize().height() - table->bounds().height();
    drag({end + 1, end + 40});
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls.last().cursor.stamp, "11");
    EXPECT_TRUE(list->tableView()->isLoadingMore());
    drag({end + 1, end + 60});
    EXPECT_EQ(calls.size(), 3);
    answer({10, 9});
    EXPECT_FALSE(list->tableView()->isLoadingMore());
    EXPECT_FALSE(list->tableView()->loadMoreEnabled());
    EXPECT_EQ(GXActivity::counter(), 0);

    // A tap goes to the row's handler with the row.
    QList<int> tapped;
    list->setTap([&](const int& row, int index) { tapped << row << index; });
    list->didSelectRow(table, pf::IndexPath{0, 1});
    EXPECT_EQ(tapped, (QList<int>{20, 1}));
}

// A list that waits after the pull: the newer page goes out only once the delay has passed.
TEST_F(GXPagedListTest, PullDownCanWaitBeforeItLoads) {
    make(Shape::Offset, 10, 400);
    list->setPullDownDelay(0.5);
    list->loadFirstPage();
    answer({1, 2, 3});
    list->table()->beginDragForTesting();
    list->table()->dragToForTesting(QPointF(0, -70));
    list->table()->endDragForTesting(false);
    EXPECT_EQ(calls.size(), 1);
    clock.advance(499);
    EXPECT_EQ(calls.size(), 1);
    clock.advance(1);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls.last().cursor.isNewer());
    EXPECT_EQ(calls.last().cursor.offset, 0);

    // A pull-down the screen refuses to load ends at once, after the pause as well.
    bool may = true;
    for (double delay : {0.0, 0.5}) {
        make(Shape::Offset, 10, 400);
        list->setPullDownDelay(delay);
        may = true;
        list->setCanLoad([&](const GXPageCursor&) { return may; });
        list->loadFirstPage();
        answer({1, 2, 3});
        may = false;
        list->table()->beginDragForTesting();
        list->table()->dragToForTesting(QPointF(0, -70));
        list->table()->endDragForTesting(false);
        clock.advance(500);
        EXPECT_EQ(calls.size(), 1);
        EXPECT_FALSE(list->tableView()->isLoadingLatest()) << delay;
    }
}

// A list laid out by its screen: title rows and a section of their own around the rows, taps and
// scrolls to the screen; a pull-down still loads the first page again.
TEST_F(GXPagedListTest, ListLaidOutByItsScreen) {
    struct Screen : GXPullRefreshTableViewDelegate {
        const List* list = nullptr;
        QList<pf::IndexPath> taps;
        int scrolls = 0;
        int numberOfSections(pf::TableView*) override { return 2; }
        int numberOfRows(pf::TableView*, int section) override {
            return section == 0 ? 1 : int(list->rows().size()) + 1;
        }
        double heightForRow(pf::TableView*, const pf::IndexPath& at) override {
            return at.row == 0 ? 20 : 50;
        }
        double heightForHeader(pf::TableView*, int section) override { return section == 0 ? 5 : 0; }
        void didSelectRow(pf::TableView*, const pf::IndexPath& at) override { taps << at; }
        void pullRefreshTableViewDidScroll(pf::TableView*) override { ++scrolls; }
    };
    make(Shape::PageNumber);
    Screen screen;
    screen.list = list.get();
    list->setTableLayout(&screen);
    list->loadFirstPage();
    answer({1, 2, 3});
    EXPECT_EQ(list->rows(), (Rows{1, 2, 3}));

    pf::TableView* table = list->table();
    EXPECT_EQ(list->numberOfSections(table), 2);
    EXPECT_EQ(list->numberOfRows(table, 1), 4);
    EXPECT_EQ(list->heightForRow(table, {1, 0}), 20);
    EXPECT_EQ(list->heightForRow(table, {1, 2}), 50);
    EXPECT_EQ(list->heightForHeader(table, 0), 5);
    list->didSelectRow(table, {1, 2});
    EXPECT_EQ(screen.taps, (QList<pf::IndexPath>{{1, 2}}));
    list->pullRefreshTableViewDidScroll(table);
    EXPECT_EQ(screen.scrolls, 1);

    // A pull-down loads the first page again and replaces the rows; a refusal keeps them.
    EXPECT_TRUE(list->loadNewer());
    EXPECT_TRUE(calls.last().cursor.replaces);
    answer({4});
    EXPECT_EQ(list->rows(), (Rows{4}));
    list->loadNewer();
    answer({}, kRefused);
    EXPECT_EQ(list->rows(), (Rows{4}));
    list->setTableLayout(nullptr);
    EXPECT_EQ(list->numberOfRows(table, 0), 1);
}

// A list whose footer waits for the rows to fill it: a short list shows none, a full one loads
// more, the end takes it away.
TEST_F(GXPagedListTest, MoreOnlyOnceTheRowsFillTheList) {
    make(Shape::TimeStamp, kPageSize, 400);
    list->setMoreOnlyWhenFilled(true);
    auto footerShown = [&] {
        auto* footer = list->tableView()->viewLoadMore();
        return list->tableView()->loadMoreEnabled() && footer && !footer->isHidden();
    };
    list->loadFirstPage();
    answer({30, 29, 28});
    EXPECT_TRUE(list->hasMore());
    EXPECT_FALSE(footerShown()) << "3 rows of 44 do not fill 400";
    for (int first = 27; first > 15; first -= 3) {
        list->loadOlder();
        answer({first, first - 1, first - 2});
    }
    ASSERT_EQ(list->rows().size(), 15);
    EXPECT_TRUE(footerShown());
    list->loadOlder();
    answer({1});
    EXPECT_FALSE(list->hasMore());
    EXPECT_FALSE(footerShown());
}

// Silent failures; rows shown as sections of several table rows.
TEST_F(GXPagedListTest, SilentAndSectionedLists) {
    // Failures: the usual list shows the network toast, a silent one shows nothing; both keep rows.
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "usual");
        make(Shape::Offset);
        list->setSilentOnFailure(silent);
        list->loadFirstPage();
        answer({1, 2});
        list->loadFirstPage();
        answer({}, kTransport);
        EXPECT_EQ(list->rows(), (Rows{1, 2}));
        EXPECT_EQ(toasts(), silent ? QStringList() : QStringList{QString::fromUtf8(kNetworkFail)});
    }

    // Sections: row r shows r % 10 table rows under a header of height r / 10.
    make(Shape::Offset);
    QList<QPair<int, int>> tapped;
    List::Sections sections;
    sections.rows = [](const int& row, int) { return row % 10; };
    sections.height = [](const int& row, const pf::IndexPath& at) { return double(row + at.row); };
    sections.headerHeight = [](const int& row, int) { return double(row / 10); };
    sections.tap = [&](const int& row, const pf::IndexPath& at) { tapped.append({row, at.row}); };
    list->setSections(sections);
    list->loadFirstPage();
    answer({12, 31});
    auto* table = list->table();
    EXPECT_EQ(list->numberOfSections(table), 2);
    EXPECT_EQ(list->numberOfRows(table, 0), 2);
    EXPECT_EQ(list->numberOfRows(table, 1), 1);
    EXPECT_EQ(list->numberOfRows(table, 2), 0);
    EXPECT_EQ(list->heightForRow(table, pf::IndexPath::forRow(1, 0)), 13);
    EXPECT_EQ(list->heightForHeader(table, 1), 3);
    pf::TableViewCell* blank = list->cellForRow(table, pf::IndexPath::forRow(0, 1));
    EXPECT_NE(blank, nullptr) << "no cell maker: a blank cell";
    // Left to the table, as the cells it asks for are.
    if (blank && !blank->parentWidget()) blank->setParent(table);
    list->didSelectRow(table, pf::IndexPath::forRow(0, 1));
    EXPECT_EQ(tapped, (QList<QPair<int, int>>{{31, 0}}));
}

// Several feeds in one list, one shown at a time: each with its own rows, cursor, end of paging and
// running loads; switching shows the feed's rows and paging state; an answer for a hidden feed lands
// in that feed and leaves the table, the footer and the blank label as they are.
TEST_F(GXPagedListTest, SeveralFeedsShowOneAtATime) {
    const Rows first{30, 29, 28};
    const Rows other{10, 9, 8};
    struct Expect {
        int shown;
        Rows rows;        // of the feed shown, in the table too
        bool more;        // of the feed shown, the footer too
        Rows hiddenRows;  // of feed 1 when it is not shown, else of feed 0
        bool hiddenMore;
        bool blank;
        QStringList toasts;
        int indicator;
        int lastFeed;  // of the last load
        QString lastStamp;
    };
    struct Case {
        const char* name;
        std::function<void(GXPagedListTest&)> act;
        Expect e;
    };
    const QStringList none;
    const QStringList network{kNetworkFail};
    // Feed 0 shows `first`, feed 1 `other`; feed 0 is shown.
    auto both = [first, other](GXPagedListTest& t) {
        t.list->loadFirstPage();
        t.answer(first);
        t.list->showFeed(1);
        t.list->loadFirstPage();
        t.answer(other);
        t.list->showFeed(0);
    };
    const Case cases[] = {
        {"a new feed shows nothing and has not answered",
         [&](GXPagedListTest& t) {
             t.list->loadFirstPage();
             t.answer(first);
             t.list->showFeed(1);
         },
         {1, {}, true, first, true, false, none, 0, 0, "0"}},
        {"switching shows each feed's rows and paging",
         [&](GXPagedListTest& t) {
             t.list->loadFirstPage();
             t.answer(first);
             t.list->showFeed(1);
             t.list->loadFirstPage();
             t.answer({5});
             EXPECT_FALSE(t.list->tableView()->loadMoreEnabled()) << "feed 1 ended";
             t.list->showFeed(0);
         },
         {0, first, true, {5}, false, false, none, 0, 1, "0"}},
        {"each feed pages from its own cursor, both loading at once",
         [&](GXPagedListTest& t) {
             both(t);
             EXPECT_TRUE(t.list->loadOlder());
             t.list->showFeed(1);
             EXPECT_TRUE(t.list->loadOlder()) << "feed 0's older load is not feed 1's";
             EXPECT_EQ(t.calls.at(2).cursor.stamp, "28");
             EXPECT_EQ(t.calls.at(2).cursor.feed, 0);
             t.answer({7, 6, 5}, {}, 3);
             t.answer({27}, {}, 2);  // feed 0's, hidden: ends feed 0 there
         },
         {1, {10, 9, 8, 7, 6, 5}, true, {30, 29, 28, 27}, false, false, none, 0, 1, "8"}},
        {"an answer for a hidden feed lands there, the table untouched",
         [&](GXPagedListTest& t) {
             t.list->loadFirstPage();
             t.list->showFeed(1);
             t.answer(first, {}, 0);
             EXPECT_EQ(t.list->table()->numberOfRows(0), 0);
         },
         {1, {}, true, first, true, false, none, 0, 0, "0"}},
        {"a hidden feed's short first page ends only that feed",
         [&](GXPagedListTest& t) {
             both(t);
             t.list->showFeed(1);
             t.list->loadFeedFirstPage(0);
             EXPECT_TRUE(t.calls.last().cursor.replaces);
             t.answer({40});
         },
         {1, other, true, {40}, false, false, none, 0, 0, "0"}},
        {"a hidden feed's empty answer leaves the shown blank label",
         [&](GXPagedListTest& t) {
             t.list->loadFirstPage();
             t.answer(first);
             t.list->loadFeedFirstPage(1);
             t.answer({});
         },
         {0, first, true, {}, false, false, none, 0, 1, "0"}},
        {"the shown feed's blank label, the hidden feed's rows",
         [&](GXPagedListTest& t) {
             t.list->loadFeedFirstPage(1);
             t.answer(other);
             t.list->loadFirstPage();
             t.answer({});
         },
         {0, {}, false, other, true, true, none, 0, 0, "0"}},
        {"a hidden feed's refusal keeps its rows silently",
         [&](GXPagedListTest& t) {
             both(t);
             t.list->showFeed(1);
             t.list->loadOlder();
             t.list->showFeed(0);
             t.answer({}, kRefused);
         },
         {0, first, true, other, true, false, none, 0, 1, "8"}},
        {"a hidden feed's transport failure says so and keeps its rows",
         [&](GXPagedListTest& t) {
             both(t);
             t.list->showFeed(1);
             t.list->loadOlder();
             t.list->showFeed(0);
             t.answer({}, kTransport);
         },
         {0, first, true, other, true, false, network, 0, 1, "8"}},
        {"an overtaken answer of a hidden feed is dropped",
         [&](GXPagedListTest& t) {
             both(t);
             t.list->loadOlder();
             t.list->loadFirstPage();
             t.list->showFeed(1);
             t.answer({27, 26, 25}, {}, 2);  // overtaken
             t.answer({31}, {}, 3);
         },
         {1, other, true, {31}, false, false, none, 0, 0, "0"}},
        {"running loads of both feeds: one indicator each",
         [&](GXPagedListTest& t) {
             both(t);
             t.list->loadOlder();
             t.list->showFeed(1);
             t.list->loadOlder();
         },
         {1, other, true, first, true, false, none, -1, 1, "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(Shape::TimeStamp);
        list->setFeeds(2);
        QList<int> loadedFeeds;
        list->setOnLoaded(
            [&](const GXPageCursor& cursor, const ServiceFailure&) { loadedFeeds << cursor.feed; });
        c.act(*this);
        const Expect& e = c.e;
        EXPECT_EQ(list->shownFeed(), e.shown);
        EXPECT_EQ(list->rows(), e.rows);
        EXPECT_EQ(list->table()->numberOfRows(0), e.rows.size());
        EXPECT_EQ(list->hasMore(), e.more);
        EXPECT_EQ(list->tableView()->loadMoreEnabled(), e.more);
        const int hidden = e.shown == 0 ? 1 : 0;
        EXPECT_EQ(list->rowsOfFeed(hidden), e.hiddenRows);
        EXPECT_EQ(list->rowsOfFeed(e.shown), e.rows);
        EXPECT_EQ(list->feedHasMore(hidden), e.hiddenMore);
        EXPECT_EQ(blankShown(), e.blank);
        EXPECT_EQ(toasts(), e.toasts);
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last().cursor.feed, e.lastFeed);
        EXPECT_EQ(calls.last().cursor.stamp, e.lastStamp);
        if (e.indicator >= 0) {
            EXPECT_EQ(GXActivity::counter(), e.indicator);
            EXPECT_FALSE(list->isFeedLoading(0) || list->isFeedLoading(1));
        } else {
            EXPECT_EQ(GXActivity::counter(), 2);
            EXPECT_TRUE(list->isFeedLoading(0) && list->isFeedLoading(1));
        }
        // Every answer taken reached the hook with its feed.
        for (int feed : loadedFeeds) EXPECT_TRUE(feed == 0 || feed == 1);
        // Owner gone: the hidden feed's answers reach nobody either.
        auto done = calls.last().done;
        list.reset();
        EXPECT_EQ(GXActivity::counter(), 0);
        done({1, 2, 3}, kTransport);
        EXPECT_EQ(toasts(), e.toasts);
    }
}

// The shown feed's gestures stay its own: a hidden feed's answer does not end the shown feed's
// pull-down, and the hook hears the hidden answer with its feed after the feed is put back.
TEST_F(GXPagedListTest, HiddenFeedAnswersLeaveTheShownGesture) {
    make(Shape::TimeStamp, 10, 400);
    list->setFeeds(3);
    QList<QPair<int, int>> loaded;  // feed, rows shown at the hook
    list->setOnLoaded([&](const GXPageCursor& cursor, const ServiceFailure&) {
        loaded.append({cursor.feed, int(list->rows().size())});
    });
    list->loadFirstPage();
    answer({20, 19, 18, 17, 16, 15, 14, 13, 12, 11});
    list->loadFeedFirstPage(2);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.last().cursor.feed, 2);
    auto* table = list->table();
    table->beginDragForTesting();
    table->dragToForTesting(QPointF(0, -70));
    table->endDragForTesting(false);
    ASSERT_EQ(calls.size(), 3);
    EXPECT_TRUE(list->tableView()->isLoadingLatest());
    answer({5, 4}, {}, 1);
    EXPECT_TRUE(list->tableView()->isLoadingLatest()) << "feed 2's answer is not the pull-down's";
    EXPECT_EQ(list->rowsOfFeed(2), (Rows{5, 4}));
    EXPECT_FALSE(list->feedHasMore(2));
    answer({21}, {}, 2);
    EXPECT_FALSE(list->tableView()->isLoadingLatest());
    EXPECT_EQ(loaded, (QList<QPair<int, int>>{{0, 10}, {2, 10}, {0, 11}}));
    // Feed 2 shown: its rows and its end; feed 1 never loaded.
    list->showFeed(2);
    EXPECT_EQ(list->rows(), (Rows{5, 4}));
    EXPECT_FALSE(list->tableView()->loadMoreEnabled());
    EXPECT_FALSE(list->loadOlder());
    list->showFeed(1);
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_FALSE(blankShown()) << "no page of feed 1 answered yet";
    EXPECT_EQ(GXActivity::counter(), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
