// The kit's paged list on the test clock, with a loader that holds its answers until the test gives
// them: each cursor shape through first page, newer, older, short and empty pages, refusals,
// transport failures, overtaken answers and a list that goes first; then the options and the end
// of paging (the list on its screen: GXPagedListScreenTest.cpp).
#include "PagedListFixture.h"

#include "kit/GXActivity.h"
#include "kit/GXPagedList.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace paged_list_testing;

// Each cursor shape through each page outcome: the rows, the paging state, the blank label, the
// toast, the indicator and where the last load started.
TEST_F(GXPagedListTest, PagesPerCursorShape) {
    const Rows first{30, 29, 28};
    struct Expect {
        Rows rows;
        bool more;
        QString stamp;  // of the last load
        int page;
        int offset;
    };
    struct Case {
        const char* name;
        std::function<void(GXPagedListTest&)> act;
        Expect timeStamp, pageNumber, offset;
        bool blank;
        QStringList toasts;
        int indicator;
    };
    const QStringList none;
    const QStringList network{kNetworkFail};
    auto firstPage = [first](GXPagedListTest& t) {
        t.list->loadFirstPage();
        t.answer(first);
    };
    const Case cases[] = {
        {"first page",
         firstPage,
         {first, true, "0", 1, 0},
         {first, true, "0", 1, 0},
         {first, true, "0", 1, 0},
         false,
         none,
         0},
        // A newer page on top never ends paging; where a newer page is the first page again it
        // replaces the rows and decides anew.
        {"newer",
         [&](GXPagedListTest& t) {
             firstPage(t);
             EXPECT_TRUE(t.list->loadNewer());
             t.answer({32, 31});
         },
         {{32, 31, 30, 29, 28}, true, "30", 1, 0},
         {{32, 31}, false, "0", 1, 0},
         {{32, 31}, false, "0", 1, 0},
         false,
         none,
         0},
        {"older",
         [&](GXPagedListTest& t) {
             firstPage(t);
             EXPECT_TRUE(t.list->loadOlder());
             t.answer({27, 26, 25});
         },
         {{30, 29, 28, 27, 26, 25}, true, "28", 2, 3},
         {{30, 29, 28, 27, 26, 25}, true, "28", 2, 3},
         {{30, 29, 28, 27, 26, 25}, true, "28", 2, 3},
         false,
         none,
         0},
        {"two older pages",
         [&](GXPagedListTest& t) {
             firstPage(t);
             t.list->loadOlder();
             t.answer({27, 26, 25});
             t.list->loadOlder();
             t.answer({24, 23, 22});
         },
         {{30, 29, 28, 27, 26, 25, 24, 23, 22}, true, "25", 3, 6},
         {{30, 29, 28, 27, 26, 25, 24, 23, 22}, true, "25", 3, 6},
         {{30, 29, 28, 27, 26, 25, 24, 23, 22}, true, "25", 3, 6},
         false,
         none,
         0},
        {"short older page ends paging",
         [&](GXPagedListTest& t) {
             firstPage(t);
             t.list->loadOlder();
             t.answer({27});
             EXPECT_FALSE(t.list->loadOlder()) << "ended";
         },
         {{30, 29, 28, 27}, false, "28", 2, 3},
         {{30, 29, 28, 27}, false, "28", 2, 3},
         {{30, 29, 28, 27}, false, "28", 2, 3},
         false,
         none,
         0},
        {"short first page",
         [&](GXPagedListTest& t) {
             t.list->loadFirstPage();
             t.answer({30, 29});
         },
         {{30, 29}, false, "0", 1, 0},
         {{30, 29}, false, "0", 1, 0},
         {{30, 29}, false, "0", 1, 0},
         false,
         none,
         0},
        {"empty",
         [&](GXPagedListTest& t) {
             t.list->loadFirstPage();
             t.answer({});
         },
         {{}, false, "0", 1, 0},
         {{}, false, "0", 1, 0},
         {{}, false, "0", 1, 0},
         true,
         none,
         0},
        {"refused first page shows the blank label silently",
         [&](GXPagedListTest& t) {
             t.list->loadFirstPage();
             t.answer({}, kRefused);
         },
         {{}, true, "0", 1, 0},
         {{}, true, "0", 1, 0},
         {{}, true, "0", 1, 0},
         true,
         none,
         0},
        {"refused older page keeps the rows",
         [&](GXPagedListTest& t) {
             firstPage(t);
             t.list->loadOlder();
             t.answer({}, kRefused);
         },
         {first, true, "28", 2, 3},
         {first, true, "28", 2, 3},
         {first, true, "28", 2, 3},
         false,
         none,
         0},
        {"transport failure on the first page leaves the blank label",
         [&](GXPagedListTest& t) {
             t.list->loadFirstPage();
             t.answer({}, kTransport);
         },
         {{}, true, "0", 1, 0},
         {{}, true, "0", 1, 0},
         {{}, true, "0", 1, 0},
         false,
         network,
         0},
        {"transport failure keeps the rows",
         [&](GXPagedListTest& t) {
             firstPage(t);
             t.list->loadOlder();
             t.answer({}, ServiceFailure::network("cut"));
         },
         {first, true, "28", 2, 3},
         {first, true, "28", 2, 3},
         {first, true, "28", 2, 3},
         false,
         network,
         0},
        {"a first page overtakes a running older page",
         [&](GXPagedListTest& t) {
             firstPage(t);
             t.list->loadOlder();
             t.list->loadFirstPage();
             EXPECT_EQ(GXActivity::counter(), 1) << "the overtaken load gave its indicator back";
             t.answer({40, 39, 38}, {}, 2);
             t.answer({27, 26, 25}, {}, 1);  // dropped
         },
         {{40, 39, 38}, true, "0", 1, 0},
         {{40, 39, 38}, true, "0", 1, 0},
         {{40, 39, 38}, true, "0", 1, 0},
         false,
         none,
         0},
        {"an overtaken first page is dropped, also when it fails",
         [&](GXPagedListTest& t) {
             t.list->loadFirstPage();
             t.list->loadFirstPage();
             t.answer({}, kTransport, 0);  // dropped: no toast
             t.answer(first, {}, 1);
             t.answer({1, 2, 3}, {}, 1);  // answered twice: the second goes nowhere
         },
         {first, true, "0", 1, 0},
         {first, true, "0", 1, 0},
         {first, true, "0", 1, 0},
         false,
         none,
         0},
        {"running: one indicator per load",
         [&](GXPagedListTest& t) {
             firstPage(t);
             EXPECT_TRUE(t.list->loadOlder());
             EXPECT_FALSE(t.list->loadOlder()) << "one older load at a time";
             EXPECT_TRUE(t.list->loadNewer() || t.list->shape() != Shape::TimeStamp);
         },
         {first, true, "30", 1, 0},
         {first, true, "0", 1, 0},
         {first, true, "0", 1, 0},
         false,
         none,
         -1},
    };
    for (Shape shape : {Shape::TimeStamp, Shape::PageNumber, Shape::Offset}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shapeName(shape)) + ": " + c.name);
            make(shape);
            c.act(*this);
            const Expect& e = shape == Shape::TimeStamp    ? c.timeStamp
                              : shape == Shape::PageNumber ? c.pageNumber
                                                           : c.offset;
            EXPECT_EQ(list->rows(), e.rows);
            EXPECT_EQ(list->table()->numberOfRows(0), e.rows.size());
            EXPECT_EQ(list->hasMore(), e.more);
            EXPECT_EQ(list->tableView()->loadMoreEnabled(), e.more);
            EXPECT_EQ(blankShown(), c.blank);
            if (c.blank) {
                EXPECT_EQ(list->labBlank()->text(), kBlank);
            }
            EXPECT_EQ(toasts(), c.toasts);
            ASSERT_FALSE(calls.isEmpty());
            const GXPageCursor& last = calls.last().cursor;
            EXPECT_EQ(last.shape, shape);
            switch (shape) {
                case Shape::TimeStamp:
                    EXPECT_EQ(last.stamp, e.stamp);
                    break;
                case Shape::PageNumber:
                    EXPECT_EQ(last.page, e.page);
                    break;
                case Shape::Offset:
                    EXPECT_EQ(last.offset, e.offset);
                    break;
                case Shape::Path:
                    ADD_FAILURE() << "the table holds no path pages (they have tests of their own)";
                    break;
            }
            if (c.indicator >= 0) {
                EXPECT_EQ(GXActivity::counter(), c.indicator);
                EXPECT_FALSE(list->isLoading());
            } else {
                // Still running: an indicator per load; the list that goes takes them down.
                const int running = shape == Shape::TimeStamp ? 2 : 1;
                EXPECT_EQ(GXActivity::counter(), running);
                EXPECT_EQ(list->progressShown(), running);
            }
            // Owner gone: the list goes before its answers; they reach nobody.
            if (!calls.isEmpty()) {
                auto done = calls.last().done;
                list.reset();
                EXPECT_EQ(GXActivity::counter(), 0);
                done({1, 2, 3}, kTransport);
                EXPECT_EQ(toasts(), c.toasts);
            }
        }
    }
}

// Pages whose server names the next one: older pages follow the path, a page without one is the
// last, and a dropped or failed answer leaves the path as it was.
TEST_F(GXPagedListTest, PathPagesFollowTheNamedPath) {
    make(Shape::Path);
    auto answerWith = [this](const Rows& rows, const QString& next, const ServiceFailure& failure = {},
                             int index = -1) {
        const int at = index < 0 ? int(calls.size()) - 1 : index;
        calls.at(at).done(rows, failure, next);
    };
    list->loadFirstPage();
    EXPECT_TRUE(calls.last().cursor.path.isEmpty());
    answerWith({30, 29, 28}, "/more?p=2");
    EXPECT_TRUE(list->hasMore());
    ASSERT_TRUE(list->loadOlder());
    EXPECT_EQ(calls.last().cursor.path, "/more?p=2");
    answerWith({}, "/more?p=9", kTransport);
    EXPECT_EQ(toasts(), QStringList{kNetworkFail});
    ASSERT_TRUE(list->loadOlder());
    EXPECT_EQ(calls.last().cursor.path, "/more?p=2") << "a failed page names nothing";
    list->loadFirstPage();  // overtakes the older page
    answerWith({27, 26, 25}, "/more?p=9", {}, 2);
    answerWith({40, 39, 38}, "/more?p=3");
    EXPECT_EQ(list->rows(), (Rows{40, 39, 38}));
    ASSERT_TRUE(list->loadOlder());
    EXPECT_EQ(calls.last().cursor.path, "/more?p=3");
    answerWith({37, 36, 35}, QString());
    EXPECT_FALSE(list->hasMore()) << "a full page without a path is the last";
    EXPECT_FALSE(list->loadOlder());
    EXPECT_EQ(list->rows().size(), 6);
    // A first page without a path: nothing older.
    make(Shape::Path);
    list->loadFirstPage();
    answerWith({1, 2, 3}, QString());
    EXPECT_FALSE(list->hasMore());
    EXPECT_FALSE(list->loadOlder());
    EXPECT_EQ(GXActivity::counter(), 0);
}

// A list that ends at the total its server announces: the rows received since the first page
// against the total of the latest page, whatever the pages' size; an empty further page ends it, a
// page without a total ends by its size, a failed one changes nothing, and a first page decides
// anew. Only the rows that count toward the total are counted.
TEST_F(GXPagedListTest, PagingEndsAtTheAnnouncedTotal) {
    struct Step {
        GXPageDirection direction;
        Rows rows;
        GXPageTotal total;
        ServiceFailure failure;
        bool more;
        int nextOffset;
    };
    const auto newer = GXPageDirection::Newer;
    const auto older = GXPageDirection::Older;
    const struct {
        const char* name;
        bool countsHeadings;  // rows below 0 are headings that the total does not count
        std::vector<Step> steps;
    } cases[] = {
        {"full pages up to the total",
         true,
         {{newer, {9, 8, 7}, 7, {}, true, 3},
          {older, {6, 5, 4}, 7, {}, true, 6},
          {older, {3}, 7, {}, false, 7}}},
        {"a short page below the total goes on",
         true,
         {{newer, {9, 8}, 5, {}, true, 2}, {older, {7, 6}, 5, {}, true, 4}, {older, {5}, 5, {}, false, 5}}},
        {"a full page that reaches the total ends", true, {{newer, {9, 8, 7}, 3, {}, false, 3}}},
        {"an empty further page ends below the total",
         true,
         {{newer, {9, 8, 7}, 10, {}, true, 3}, {older, {}, 10, {}, false, 3}}},
        {"an empty first page ends", true, {{newer, {}, 4, {}, false, 0}}},
        {"a page without a total ends by its size",
         true,
         {{newer, {9, 8, 7}, std::nullopt, {}, true, 3}, {older, {6}, std::nullopt, {}, false, 4}}},
        {"a failed page keeps the paging and the total",
         true,
         {{newer, {9, 8, 7}, 9, {}, true, 3},
          {older, {}, 4, kTransport, true, 3},
          {older, {}, 4, kRefused, true, 3},
          {older, {6, 5, 4}, 9, {}, true, 6}}},
        {"a first page decides anew",
         true,
         {{newer, {9, 8, 7}, 3, {}, false, 3}, {newer, {19, 18, 17}, 8, {}, true, 3}}},
        {"headings do not count",
         false,
         {{newer, {-1, 9, 8}, 4, {}, true, 3}, {older, {-2, 7, 6}, 4, {}, false, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(Shape::Offset);
        list->setEndsAtTotal(true);
        if (!c.countsHeadings) list->setCountsTowardTotal([](const int& row) { return row >= 0; });
        GXPageTotal lastTotal;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(i);
            if (step.direction == newer)
                list->loadFirstPage();
            else
                ASSERT_TRUE(list->loadOlder());
            calls.last().done(step.rows, step.failure, step.total);
            if (!step.failure) lastTotal = step.total ? step.total : lastTotal;
            EXPECT_EQ(list->hasMore(), step.more);
            EXPECT_EQ(list->tableView()->loadMoreEnabled(), step.more);
            EXPECT_EQ(list->announcedTotal(), lastTotal);
            EXPECT_EQ(list->cursorFor(older).offset, step.nextOffset);
        }
        EXPECT_EQ(list->loadOlder(), c.steps.back().more);
    }

    // Lists of several feeds keep a total each.
    make(Shape::Offset);
    list->setEndsAtTotal(true);
    list->setFeeds(2);
    list->loadFirstPage();
    list->loadFeedFirstPage(1);
    calls.at(1).done({5, 4, 3}, {}, GXPageTotal(3));
    calls.at(0).done({9, 8, 7}, {}, GXPageTotal(30));
    EXPECT_TRUE(list->hasMore());
    EXPECT_EQ(list->announcedTotal(), GXPageTotal(30));
    EXPECT_FALSE(list->feedHasMore(1));
    list->showFeed(1);
    EXPECT_EQ(list->announcedTotal(), GXPageTotal(3));
    EXPECT_FALSE(list->loadOlder());
}

// A list that ends where a page names no next path, whatever the pages' size, in any shape.
TEST_F(GXPagedListTest, PagingEndsWhereNoNextPathIsNamed) {
    for (Shape shape : {Shape::Path, Shape::TimeStamp}) {
        SCOPED_TRACE(shapeName(shape));
        make(shape);
        list->setEndsWithoutNextPath(true);
        list->loadFirstPage();
        calls.last().done({9}, {}, QStringLiteral("/p2"));
        EXPECT_TRUE(list->hasMore()) << "a short page with a next path goes on";
        ASSERT_TRUE(list->loadOlder());
        EXPECT_EQ(calls.last().cursor.path, "/p2");
        calls.last().done({8, 7, 6}, {}, QString());
        EXPECT_FALSE(list->hasMore()) << "a full page without one ends";
        EXPECT_FALSE(list->tableView()->loadMoreEnabled());
        EXPECT_FALSE(list->loadOlder());
    }
}

// A page whose reply says itself whether it is the last, whatever its size; one that says nothing
// of it leaves paging as it was.
TEST_F(GXPagedListTest, ThePageSaysWhereItEnds) {
    make(Shape::TimeStamp);
    list->setRefreshFromStart(true);
    list->loadFirstPage();
    calls.last().done({30}, {}, GXPageEnd::More);
    EXPECT_TRUE(list->hasMore()) << "a short page that says more goes on";
    ASSERT_TRUE(list->loadOlder());
    calls.last().done({29, 28, 27}, {}, GXPageEnd::Last);
    EXPECT_FALSE(list->hasMore()) << "a full page that says it is the last ends";
    EXPECT_FALSE(list->tableView()->loadMoreEnabled());
    ASSERT_TRUE(list->loadNewer());
    calls.last().done({}, {}, GXPageEnd::Unchanged);
    EXPECT_FALSE(list->hasMore()) << "an empty refresh that says nothing leaves the end";
    ASSERT_TRUE(list->loadNewer());
    calls.last().done({31, 30, 29}, kTransport, GXPageEnd::More);
    EXPECT_FALSE(list->hasMore()) << "a failed page says nothing";
    ASSERT_TRUE(list->loadNewer());
    calls.last().done({31, 30, 29}, {}, GXPageEnd::More);
    EXPECT_TRUE(list->hasMore());
    ASSERT_TRUE(list->loadNewer());
    calls.last().done({}, {}, GXPageEnd::Unchanged);
    EXPECT_TRUE(list->hasMore()) << "nor does it end a list that goes on";
}

// The options for lists that break a rule, and the indicator switch.
TEST_F(GXPagedListTest, OptionsForListsThatBreakARule) {
    // A pull-down that loads from the start and replaces the rows.
    make(Shape::TimeStamp);
    list->setRefreshFromStart(true);
    list->loadFirstPage();
    answer({30, 29, 28});
    list->loadOlder();
    answer({27, 26, 25});
    list->loadNewer();
    EXPECT_EQ(calls.last().cursor.stamp, "0");
    EXPECT_TRUE(calls.last().cursor.replaces);
    answer({31, 30, 29});
    EXPECT_EQ(list->rows(), (Rows{31, 30, 29}));
    EXPECT_TRUE(list->hasMore());
    list->loadOlder();
    EXPECT_EQ(calls.last().cursor.stamp, "29");

    // A page that merges: rows already shown are not shown twice.
    make(Shape::TimeStamp);
    list->setMerge([](Rows& rows, Rows page, const GXPageCursor&) {
        for (int row : page)
            if (!rows.contains(row)) rows.append(row);
        std::sort(rows.begin(), rows.end(), std::greater<int>());
    });
    list->loadFirstPage();
    answer({30, 29, 28});
    list->loadOlder();
    answer({28, 27, 26});
    EXPECT_EQ(list->rows(), (Rows{30, 29, 28, 27, 26}));
    EXPECT_TRUE(list->hasMore()) << "the page's size decides the end";

    // A list that never ends.
    make(Shape::PageNumber);
    list->setNeverEnds(true);
    list->loadFirstPage();
    answer({});
    EXPECT_TRUE(list->hasMore());
    EXPECT_TRUE(list->loadOlder());
    EXPECT_EQ(calls.last().cursor.page, 2);

    // A list that loads only when it may.
    make(Shape::TimeStamp);
    bool may = false;
    list->setCanLoad([&](const GXPageCursor&) { return may; });
    list->loadFirstPage();
    EXPECT_FALSE(list->loadNewer());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(GXActivity::counter(), 0);
    may = true;
    list->loadFirstPage();
    answer({30, 29, 28});
    EXPECT_EQ(list->rows(), (Rows{30, 29, 28}));

    // A row in a section of its own.
    make(Shape::TimeStamp);
    list->setSectionPerRow(true);
    list->loadFirstPage();
    answer({30, 29, 28});
    EXPECT_EQ(list->numberOfSections(list->table()), 3);
    EXPECT_EQ(list->numberOfRows(list->table(), 2), 1);
    QList<int> tapped;
    list->setTap([&](const int& row, int) { tapped << row; });
    list->didSelectRow(list->table(), pf::IndexPath{2, 0});
    EXPECT_EQ(tapped, (QList<int>{28}));
    // Its header by the row: the first row's takes no room.
    list->setSectionHeader([](int section) { return section == 0 ? 0.0 : 8.0; },
                           [] { return new pf::View(); });
    list->reloadRows();
    EXPECT_EQ(list->table()->rectForHeader(0).height(), 0);
    EXPECT_EQ(list->table()->rectForHeader(2).height(), 8);

    // No indicator, and a loaded hook after every answer that was not dropped.
    make(Shape::Offset);
    list->setShowsProgress(false);
    QList<ServiceFailure::Layer> loaded;
    list->setOnLoaded([&](const GXPageCursor&, const ServiceFailure& f) { loaded << f.layer(); });
    list->loadFirstPage();
    EXPECT_EQ(GXActivity::counter(), 0);
    list->loadFirstPage();
    answer({}, {}, 0);
    answer({1, 2, 3}, {}, 1);
    list->loadOlder();
    answer({}, kTransport);
    list->loadOlder();
    answer({}, kRefused);
    EXPECT_EQ(loaded,
              (QList<ServiceFailure::Layer>{ServiceFailure::Layer::None, ServiceFailure::Layer::HTTPStatus,
                                            ServiceFailure::Layer::Envelope}));
    EXPECT_EQ(calls.last().cursor.offset, 3);

    // A transport failure in the screen's own words; the rows stay.
    make(Shape::TimeStamp);
    list->setTransportFailureText(QStringLiteral("服务器连接失败"));
    list->loadFirstPage();
    answer({30, 29, 28});
    list->loadOlder();
    answer({}, kTransport);
    EXPECT_EQ(toasts(), QStringList{"服务器连接失败"});
    EXPECT_EQ(list->rows(), (Rows{30, 29, 28}));
}

// The options of the end of paging, each through the pages that tell them apart: whether paging
// goes on after each page, and the rows after the last. Pull-downs load from the start.
TEST_F(GXPagedListTest, EndOfPagingOptions) {
    using End = GXFirstPageEnd;
    enum Step { First, Older, PullDown };
    struct Page {
        Step step;
        Rows rows;
        bool more;  // after the page
    };
    struct Case {
        const char* name;
        bool olderOnlyEmpty;
        End first;
        QList<Page> pages;
        Rows rows;
    };
    const Rows full{30, 29, 28};
    const Case cases[] = {
        {"by size: a short older page ends",
         false,
         End::BySize,
         {{First, full, true}, {Older, {27}, false}},
         {30, 29, 28, 27}},
        {"by size: a short first page ends, a full pull-down opens again",
         false,
         End::BySize,
         {{First, {30}, false}, {PullDown, full, true}, {PullDown, {}, false}},
         {}},
        {"only an empty older page ends",
         true,
         End::BySize,
         {{First, full, true}, {Older, {27}, true}, {Older, {26, 25, 24}, true}, {Older, {}, false}},
         {30, 29, 28, 27, 26, 25, 24}},
        {"an empty pull-down changes nothing, a short one ends",
         false,
         End::BySizeUnlessEmpty,
         {{First, full, true}, {PullDown, {}, true}, {PullDown, {31}, false}, {PullDown, {}, false}},
         {31}},
        {"an empty first page on an empty list changes nothing",
         false,
         End::BySizeUnlessEmpty,
         {{First, {}, true}},
         {}},
        {"a short first page leaves paging open, a full one opens it again",
         true,
         End::FullOrEmptyOnly,
         {{First, {30}, true},
          {Older, {}, false},
          {PullDown, {31}, false},
          {PullDown, full, true},
          {PullDown, {31}, true}},
         {31}},
        {"a page that brings nothing ends an empty list only",
         true,
         End::FullOrEmptyOnly,
         {{First, {}, false}, {PullDown, full, true}, {PullDown, {}, true}, {PullDown, {}, false}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(Shape::TimeStamp);
        list->setRefreshFromStart(true);
        list->setOlderEndsOnlyWhenEmpty(c.olderOnlyEmpty);
        list->setFirstPageEnd(c.first);
        int index = 0;
        for (const Page& page : c.pages) {
            SCOPED_TRACE(index++);
            if (page.step == First) {
                list->loadFirstPage();
            } else {
                ASSERT_TRUE(page.step == Older ? list->loadOlder() : list->loadNewer());
            }
            answer(page.rows);
            EXPECT_EQ(list->hasMore(), page.more);
        }
        EXPECT_EQ(list->rows(), c.rows);
    }
}

TEST(ServiceFailureTest, TransportIsNetworkOrHttpStatus) {
    using L = ServiceFailure::Layer;
    for (L layer : {L::None, L::Network, L::HTTPStatus, L::Envelope, L::Session, L::Reply, L::Thrift}) {
        SCOPED_TRACE(ServiceFailure::layerName(layer).toStdString());
        EXPECT_EQ(ServiceFailure(layer, 0, {}).isTransport(), layer == L::Network || layer == L::HTTPStatus);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
