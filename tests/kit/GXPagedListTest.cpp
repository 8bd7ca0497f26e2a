// The kit's paged list on the test clock, with a loader that holds its answers until the test gives
// them: each cursor shape through first page, newer, older, short and empty pages, refusals,
// transport failures, overtaken answers and a list that goes first; then the options and the
// finger gestures.
#include "kit/GXActivity.h"
#include "kit/GXPagedList.h"
#include "kit/GXTipView.h"
#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "services/ServiceFailure.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

// Named, so that the unity build keeps these apart from the other files' helpers.
namespace paged_list_test {

using Shape = GXPageCursor::Shape;
using List = GXPagedList<int>;
using Rows = QList<int>;

constexpr char kNetworkFail[] = "网络异常, 请稍后再试";
constexpr char kBlank[] = "还没有内容";
constexpr int kPageSize = 3;

const ServiceFailure kRefused = ServiceFailure::refused(QStringLiteral("系统繁忙"));
const ServiceFailure kTransport{ServiceFailure::Layer::HTTPStatus, 503, QString()};

const char* shapeName(Shape shape) {
    switch (shape) {
        case Shape::TimeStamp:
            return "time stamp";
        case Shape::PageNumber:
            return "page number";
        case Shape::Offset:
            return "offset";
        case Shape::Path:
            return "path";
    }
    return "";
}

class GXPagedListTest : public ::testing::Test {
public:
    struct Call {
        GXPageCursor cursor;
        List::Done done;
    };

    void SetUp() override {
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        GXActivity::resetForTesting();
    }
    void TearDown() override {
        list.reset();
        flush();
        GXActivity::resetForTesting();
        window.reset();
        app.reset();
    }
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A list of int rows whose stamp is the number itself, its loader holding every call.
    void make(Shape shape, int pageSize = kPageSize, double height = 400) {
        list.reset();
        calls.clear();
        clearToasts();
        GXActivity::resetForTesting();
        list = std::make_unique<List>(QRectF(0, 0, 320, height), shape);
        list->setPageSize(pageSize);
        list->setBlankText(kBlank);
        list->setStamp([](const int& row) { return QString::number(row); });
        list->setRowHeight(44);
        list->setCellMaker([](pf::TableView*, const int&, int) { return GXCell::blankCell(); });
        list->setLoader([this](const GXPageCursor& cursor, List::Done done) {
            calls.append({cursor, std::move(done)});
        });
    }
    // Answers the call `index` (the last one by default) with rows or a failure.
    void answer(const Rows& rows, const ServiceFailure& failure = {}, int index = -1) {
        ASSERT_FALSE(calls.isEmpty());
        const int at = index < 0 ? int(calls.size()) - 1 : index;
        auto done = calls.at(at).done;
        done(rows, failure);
    }
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }
    void clearToasts() {
        for (pf::View* v : window->subviews()) {
            if (qobject_cast<GXTipView*>(v)) {
                v->removeFromSuperview();
                v->deleteLater();
            }
        }
        flush();
    }
    bool blankShown() const { return !list->labBlank()->isHidden(); }

    testing_support::ManualClock clock;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<List> list;
    QList<Call> calls;
};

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
            if (c.blank) EXPECT_EQ(list->labBlank()->text(), kBlank);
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

TEST(ServiceFailureTest, TransportIsNetworkOrHttpStatus) {
    using L = ServiceFailure::Layer;
    for (L layer : {L::None, L::Network, L::HTTPStatus, L::Envelope, L::Session, L::Reply, L::Thrift}) {
        SCOPED_TRACE(ServiceFailure::layerName(layer).toStdString());
        EXPECT_EQ(ServiceFailure(layer, 0, {}).isTransport(), layer == L::Network || layer == L::HTTPStatus);
    }
}

}  // namespace paged_list_test

}  // namespace CAMPUS_TEST_FILE
}  // namespace
