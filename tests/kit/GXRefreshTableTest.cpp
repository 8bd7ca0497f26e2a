// The kit's refresh table on the test clock, with a loader that holds its answers until the test
// gives them: loads, pull-downs (with and without a delay), failures that keep the rows, the toast
// or the screen's own failure view, overtaken answers, the indicator; then its kinds of sections
// with their cells and taps.
#include "kit/GXActivity.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXRefreshTable.h"
#include "kit/GXTipView.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/Application.h"
#include "platform/TableViewCell.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

namespace refresh_table_test {

using Table = GXRefreshTable<int>;
using Rows = QList<int>;

// The text the toast must carry. kTransport below says "offline", so a toast matching this shows
// that the table puts up its own wording and not the failure's.
constexpr char kNetworkFail[] = "网络异常, 请稍后再试";
const ServiceFailure kRefused = ServiceFailure::refused(QStringLiteral("系统繁忙"));
const ServiceFailure kTransport = ServiceFailure::network(QStringLiteral("offline"));

// The object name is how the tests read back which row a cell shows. It is set on recycled cells
// too, since a dequeued one still bears the name of its last row.
pf::TableViewCell* namedCell(pf::TableView* table, const QString& name) {
    pf::TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("named"));
    if (!cell) cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("named"));
    cell->setObjectName(name);
    return cell;
}

// Holds a table whose loads stay open until answer() is called, so a test can look at the state
// between a load's start and its end, or answer loads out of order.
class GXRefreshTableTest : public ::testing::Test {
public:
    // Also called by hand between the cases of a test, on the same fixture object. That is why the
    // recording lists are emptied here and the activity counter, which is not part of the table,
    // is reset.
    void SetUp() override {
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        GXActivity::resetForTesting();
        calls.clear();
        loaded.clear();
        taps.clear();
        table = std::make_unique<Table>(QRectF(0, 0, 320, 400));
        table->setBlankText(QStringLiteral("空"));
        // The default section: rows 44 high, cells named after the number they show, taps noted as
        // number@index. Tapping the third of 10, 20, 30 notes "30@2".
        table->setRowSection(
            [](pf::TableView* t, const int& row, int) { return namedCell(t, QString::number(row)); }, 44,
            [this](const int& row, int index) { taps << QStringLiteral("%1@%2").arg(row).arg(index); });
        // Keeps the callback instead of calling it, so the load counts as running until answer()
        // picks it up.
        table->setLoader([this](Table::Done done) { calls.append(std::move(done)); });
        table->setOnLoaded([this](const ServiceFailure& failure) { loaded.append(failure); });
    }
    // The table goes first, then pending events and deferred deletions are worked off while the
    // window and application still exist for them.
    void TearDown() override {
        table.reset();
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GXActivity::resetForTesting();
        window.reset();
        app.reset();
    }
    // Replies to a load by the order it was started in; -1 takes the newest. Answered callbacks
    // stay in the list, so indexes don't shift and the same load can be answered again. A failed
    // ASSERT here leaves this helper but not the calling test.
    void answer(const Rows& rows, const ServiceFailure& failure = {}, int index = -1) {
        ASSERT_FALSE(calls.isEmpty());
        calls.at(index < 0 ? int(calls.size()) - 1 : index)(rows, failure);
    }
    // The finger pulls the table down past the header's threshold and lets go.
    void pull() {
        GXPullRefreshTableView* pullList = table->tableView();
        // The loading flag is set by hand before the delegate hears of the pull. It then stays set
        // until the table under test clears it, which is what the isLoadingLatest() checks look
        // at.
        pullList->setLoadingLatest(true);
        pullList->delegate()->pullRefreshTableViewDidTriggerDownRefresh(pullList);
    }
    // Looks at the window's direct subviews. Comparing the whole list catches a second toast as
    // well as a wrong text.
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }
    // Reads section 0 back from its cells, not from the table's data. Layout runs first so that
    // cells exist; a row without a cell is left out and shows up as a shorter list.
    Rows shownRows() const {
        Rows shown;
        pf::TableView* t = table->table();
        t->layoutIfNeeded();
        for (int row = 0; row < t->numberOfRows(0); ++row)
            if (pf::TableViewCell* cell = t->cellForRow(pf::IndexPath::forRow(row, 0)))
                shown << cell->objectName().toInt();
        return shown;
    }

    // Declared first and so destroyed last, after the table, window and application. SetUp() does
    // not replace it, so its time runs on from case to case.
    testing_support::ManualClock clock;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<Table> table;
    // In order of starting. As nothing is removed, the size is also the number of loads started
    // since SetUp().
    QList<Table::Done> calls;
    QList<ServiceFailure> loaded;
    QStringList taps;
};

// What a load, a pull-down and their answers leave: rows in the table, the blank label, the toast,
// the pull-down's loading state, the indicator and the loads started.
TEST_F(GXRefreshTableTest, LoadsPullDownsAndFailuresKeepWhatTheTableShows) {
    const QStringList none;
    const QStringList network{QString::fromUtf8(kNetworkFail)};
    struct Case {
        // The expectations describe the state after act, with the first load already answered.
        const char* name;
        std::function<void(GXRefreshTableTest&)> act;
        Rows rows;
        bool blank;
        QStringList toasts;
        // Includes the load that brought 1, 2: a value of 2 means that act started one load, 1
        // that it started none.
        int calls;
        int indicator;
        // True just for the case that leaves its load unanswered; in the others something must
        // have cleared the flag pull() set.
        bool stillPulling;
    };
    // Rows 1, 2 shown before each case's act.
    const std::vector<Case> cases = {
        {"a pull-down loads again and replaces the rows",
         [](GXRefreshTableTest& t) {
             t.pull();
             t.answer({7});
         },
         {7},
         false,
         none,
         2,
         0,
         false},
        {"a pull-down while a load runs starts nothing and ends with that load",
         [](GXRefreshTableTest& t) {
             // refresh() is call 1 and the pull adds none, so the total stays at 2. The one answer
             // has to end both the load and the pull's loading state.
             t.table->refresh();
             t.pull();
             EXPECT_TRUE(t.table->tableView()->isLoadingLatest());
             t.answer({8, 9});
         },
         {8, 9},
         false,
         none,
         2,
         0,
         false},
        {"a failed reload keeps the rows and toasts",
         [](GXRefreshTableTest& t) {
             t.pull();
             // The empty list comes along with a failure and must not be taken for an answer
             // without rows, which would wipe 1, 2 and show the blank label.
             t.answer({}, kTransport);
         },
         {1, 2},
         false,
         network,
         2,
         0,
         false},
        {"a refused reload keeps the rows silently",
         [](GXRefreshTableTest& t) {
             t.pull();
             t.answer({}, kRefused);
         },
         {1, 2},
         false,
         none,
         2,
         0,
         false},
        {"the screen's own failure view: no toast",
         [](GXRefreshTableTest& t) {
             // Same failure as in the toast case above, so the missing toast is down to this
             // switch.
             t.table->setSilentOnFailure(true);
             t.pull();
             t.answer({}, kTransport);
         },
         {1, 2},
         false,
         none,
         2,
         0,
         false},
        {"an empty answer shows the blank label",
         [](GXRefreshTableTest& t) {
             t.table->load();
             // No failure is given, so the empty list counts as the real content: the old rows go
             // and the label appears.
             t.answer({});
         },
         {},
         true,
         none,
         2,
         0,
         false},
        {"a load overtakes the running one, whose answer is dropped",
         [](GXRefreshTableTest& t) {
             // Call 0 brought 1, 2; refresh() is call 1 and load() call 2. Unlike a pull-down,
             // load() starts a new request while one is running, yet the indicator is held once,
             // not twice. The older call is answered first, then the newer, whose 6 stays.
             t.table->refresh();
             t.table->load();
             EXPECT_EQ(t.table->progressShown(), 1);
             t.answer({5}, {}, 1);
             t.answer({6}, {}, 2);
         },
         {6},
         false,
         none,
         3,
         0,
         false},
        {"a running load shows the indicator once",
         [](GXRefreshTableTest& t) { t.pull(); },
         {1, 2},
         false,
         none,
         2,
         1,
         true},
        {"a pull-down the screen may not load now ends at once",
         [](GXRefreshTableTest& t) {
             // Set after the first load, which therefore still went through. No request follows
             // the pull, so no answer will come to clear the loading flag; the table has to do it
             // by itself.
             t.table->setCanLoad([] { return false; });
             t.pull();
         },
         {1, 2},
         false,
         none,
         1,
         0,
         false},
        {"a pull-down with a delay loads after it",
         [](GXRefreshTableTest& t) {
             t.table->setPullDownDelay(0.5);
             t.pull();
             // The delay is in seconds, the clock in milliseconds: at 499 just the first load has
             // been started, at 500 the second one is.
             t.clock.advance(499);
             EXPECT_EQ(t.calls.size(), 1);
             t.clock.advance(1);
             // Relies on the delayed load having started, as answer() replies to the newest call;
             // without it the reply would go to the first load again.
             t.answer({3});
         },
         {3},
         false,
         none,
         2,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp() once and will run TearDown() after the body,
        // so this order keeps the two paired while giving each case a fresh table.
        TearDown();
        SetUp();
        table->load();
        answer({1, 2});
        ASSERT_EQ(shownRows(), (Rows{1, 2}));
        c.act(*this);
        // The rows held and the rows drawn are compared separately, so new data without a reload
        // of the cells would be noticed.
        EXPECT_EQ(table->rows(), c.rows);
        EXPECT_EQ(shownRows(), c.rows);
        EXPECT_EQ(!table->labBlank()->isHidden(), c.blank);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(calls.size(), c.calls);
        // The table's own share and the overall counter agree because this is the sole table using
        // it.
        EXPECT_EQ(table->progressShown(), c.indicator);
        EXPECT_EQ(GXActivity::counter(), c.indicator);
        EXPECT_EQ(table->tableView()->isLoadingLatest(), c.stillPulling);
    }
}

// The failure reaches the screen's hook as it came; a table that goes first takes its indicator
// along and its late answer reaches nobody.
TEST_F(GXRefreshTableTest, FailuresReachTheHookAsTheyCameAndAGoneTableHearsNothing) {
    table->load();
    answer({}, kTransport);
    table->load();
    answer({}, kRefused);
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.at(0).layer(), ServiceFailure::Layer::Network);
    EXPECT_EQ(loaded.at(1).layer(), kRefused.layer());
    // Tried on a table that never had rows. In the cases above, a refusal over 1, 2 leaves the
    // label hidden.
    EXPECT_FALSE(table->labBlank()->isHidden()) << "a refusal is an answer: the empty table says so";

    table->load();
    EXPECT_EQ(GXActivity::counter(), 1);
    // A copy of the callback that outlives the table, like a reply still under way when a screen
    // closes. Calling it afterwards must neither reach into the destroyed table nor fire the hook,
    // so the count stays at 2.
    Table::Done late = calls.last();
    table.reset();
    EXPECT_EQ(GXActivity::counter(), 0);
    late({1}, {});
    EXPECT_EQ(loaded.size(), 2);
}

// Each kind of sections: the cells, heights, headers and taps the table shows, and no load-more
// footer under a pull-down header.
TEST_F(GXRefreshTableTest, RowSectionsSectionsPerRowAndOwnSectionsShowTheirCellsAndTaps) {
    // use picks the sections before anything is loaded, so they must follow the rows that arrive
    // later.
    struct Case {
        const char* name;
        std::function<void(GXRefreshTableTest&)> use;
        QList<int> rowsPerSection;
        double contentHeight;
        // forRow() takes the row first and the section second: forRow(1, 2) is row 1 of section 2,
        // noted as "s2r1".
        pf::IndexPath tapAt;
        // Empty means that the tap must leave no note.
        QString tap;
        pf::IndexPath cellAt;
        QString cell;
    };
    using P = pf::IndexPath;
    const std::vector<Case> cases = {
        {"a row section",
         [](GXRefreshTableTest&) {},
         {3},
         3 * 44,
         P::forRow(2, 0),
         "30@2",
         P::forRow(1, 0),
         "20"},
        {"a row section with a header",
         [](GXRefreshTableTest& t) {
             // Replaces the section from SetUp(). The empty braces leave out the tap handler, and
             // the header of 12 adds to three rows of 30, giving 102.
             t.table->setRowSection(
                 [](pf::TableView* tv, const int& row, int) { return namedCell(tv, QString::number(row)); },
                 30, {}, 12, [](pf::TableView*) { return new pf::View(); });
         },
         {3},
         12 + 3 * 30,
         P::forRow(0, 0),
         "",
         P::forRow(1, 0),
         "20"},
        {"a section per row: row r shows r / 10 rows",
         [](GXRefreshTableTest& t) {
             // 10, 20, 30 become sections of 1, 2 and 3 rows, six rows of 10 in all. The inner
             // functions run after this one has returned, so they copy row and index and don't
             // hold on to the reference.
             t.table->setSectionPerRow([&t](const int& row, int index) {
                 GXSectionedTable::Section s;
                 s.rows = [row] { return row / 10; };
                 s.cell = [row](pf::TableView* tv, int r) {
                     return namedCell(tv, QStringLiteral("%1.%2").arg(row).arg(r));
                 };
                 s.height = [](int) { return 10.0; };
                 s.tap = [&t, index](int r) { t.taps << QStringLiteral("s%1r%2").arg(index).arg(r); };
                 return s;
             });
         },
         {1, 2, 3},
         6 * 10,
         P::forRow(1, 2),
         "s2r1",
         P::forRow(0, 0),
         "10.0"},
        {"the screen's own sections over the rows",
         [](GXRefreshTableTest& t) {
             GXSectionedTable::Section title;
             title.rows = [] { return 1; };
             title.cell = [](pf::TableView* tv, int) { return namedCell(tv, QStringLiteral("title")); };
             title.height = [](int) { return 20.0; };
             GXSectionedTable::Section rows;
             // Asks the table for its count when called, so the section set up over no rows has
             // three after the load. It has no cell maker, which is why the case checks the
             // title's cell instead.
             rows.rows = [&t] { return t.table->rowCount(); };
             rows.height = [](int) { return 50.0; };
             rows.tap = [&t](int r) { t.taps << QString::number(t.table->rowAt(r)); };
             t.table->setSections({title, rows});
         },
         {1, 3},
         20 + 3 * 50,
         P::forRow(0, 1),
         "10",
         P::forRow(0, 0),
         "title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.use(*this);
        table->load();
        answer({10, 20, 30});
        pf::TableView* t = table->table();
        t->layoutIfNeeded();
        QList<int> rowsPerSection;
        for (int s = 0; s < t->numberOfSections(); ++s) rowsPerSection << t->numberOfRows(s);
        EXPECT_EQ(rowsPerSection, c.rowsPerSection);
        EXPECT_EQ(t->contentSize().height(), c.contentHeight) << "no load-more footer below the rows";
        EXPECT_FALSE(table->tableView()->loadMoreEnabled());
        EXPECT_EQ(table->findChildren<RefreshTableHeaderView*>().size(), 1) << "a pull-down header";
        pf::TableViewCell* cell = t->cellForRow(c.cellAt);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->objectName(), c.cell);
        t->tapRowForTesting(c.tapAt);
        // Compares the whole list, so a tap reported twice fails too.
        EXPECT_EQ(taps, c.tap.isEmpty() ? QStringList() : QStringList{c.tap});
        EXPECT_FALSE(t->indexPathForSelectedRow());
    }
}

}  // namespace refresh_table_test

}  // namespace CAMPUS_TEST_FILE
}  // namespace
