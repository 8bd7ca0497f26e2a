/*
 * Checks a table view against a data source whose row heights repeat in a short cycle, so that
 * positions can be worked out by hand and compared exactly. The fixture's source is both data
 * source and delegate: the table pulls counts, heights, titles and cells from it, and it counts or
 * records what it was asked and told. Tests change the source or the table's frame, header or
 * offset, let the table lay itself out, then read back geometry, cells and recorded calls.
 * Separate tests cover the cell pool, the delegate's event order with menus, and the default
 * section heights. The source must be detached before it is destroyed whenever the table outlives
 * it.
 */
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <functional>
#include <set>

namespace {
namespace CAMPUS_TEST_FILE {

using pf::IndexPath;

// Two sections of 100 rows; row heights 40, 50, 60 in turn; titled headers and a footer.
struct Source : pf::TableViewDataSource, pf::TableViewDelegate {
    int sections = 2;
    // Three entries although two sections are the default, because one test raises the section
    // count to 3.
    int rows[3] = {100, 100, 100};
    // Counts cells built because the pool had none to give; reused cells leave it unchanged, which
    // is how the tests measure recycling.
    int made = 0;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deleted;
    int numberOfSections(pf::TableView*) override { return sections; }
    int numberOfRows(pf::TableView*, int section) override { return rows[section]; }
    pf::TableViewCell* cellForRow(pf::TableView* tv, const IndexPath& ip) override {
        auto* cell = tv->dequeueReusableCell("row");
        if (!cell) {
            cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, "row");
            ++made;
        }
        // Set on every call, since a dequeued cell still carries the text of the row it showed
        // before.
        cell->textLabel()->setText(QStringLiteral("第%1组 第%2行").arg(ip.section).arg(ip.row));
        return cell;
    }
    QString titleForHeader(pf::TableView*, int section) override {
        return QStringLiteral("分组%1").arg(section);
    }
    // Section 0 has no footer title, so its footer takes no height and only section 1 adds one to
    // the content.
    QString titleForFooter(pf::TableView*, int section) override { return section == 1 ? "完" : QString(); }
    // A full pass over the default two sections raises this by 200, one call per row.
    int heightsAsked = 0;
    double heightForRow(pf::TableView*, const IndexPath& ip) override {
        ++heightsAsked;
        // Depends on the row number alone: rows 0, 1, 2, 3 are 40, 50, 60, 40 high, and three rows
        // together make 150.
        return 40 + (ip.row % 3) * 10;
    }
    double heightForHeader(pf::TableView*, int) override { return 30; }
    void didSelectRow(pf::TableView*, const IndexPath& ip) override { selected.push_back(ip); }
    bool canEditRow(pf::TableView*, const IndexPath& ip) override { return ip.section == 0; }
    // The row count drops before deleteRows() is called, because the table reads its counts back
    // from this source and must find the row already gone.
    void commitEditingStyle(pf::TableView* tv, EditingStyle style, const IndexPath& ip) override {
        deleted.push_back(ip);
        --rows[ip.section];
        tv->deleteRows({ip});
    }
};

class TableViewTest : public ::testing::Test {
protected:
    // Leaves the table loaded, with 100 points of header view above section 0. The expected
    // positions in the tests start from there.
    void SetUp() override {
        table.setDataSource(&source);
        table.setDelegate(&source);
        auto* header = new pf::View(QRectF(0, 0, 320, 100));
        table.setTableHeaderView(header);
        table.reloadData();
    }
    // Members are destroyed in reverse order, so the source goes before the table; clearing both
    // pointers first keeps the table from holding a dead source.
    void TearDown() override {
        table.setDataSource(nullptr);
        table.setDelegate(nullptr);
    }
    testing_support::ManualClock clock;
    pf::TableView table{QRectF(0, 0, 320, 480)};
    Source source;
};

TEST_F(TableViewTest, ANewHeaderViewAfterTheSectionCountChangedWithoutAReload) {
    table.layoutIfNeeded();
    // Starting from 2 sections, the counts go up, down by two, then up again, so each step differs
    // from the one before it.
    for (const int count : {3, 1, 2}) {
        SCOPED_TRACE(count);
        source.sections = count;
        // Setting the header view is the only notice the table gets: no reloadData() follows the
        // new count, yet the section headers must match it.
        table.setTableHeaderView(new pf::View(QRectF(0, 0, 320, 60)));
        table.setContentOffset(QPointF(0, 0));
        table.layoutIfNeeded();
        // Goes through all three possible sections, so a header left over from a larger count is
        // caught as well as a missing one.
        for (int s = 0; s < 3; ++s) EXPECT_EQ(table.headerViewForSection(s) != nullptr, s < count) << s;
        EXPECT_EQ(table.rectForHeader(0).top(), 60);
    }
}

// Section 0's header lies at 100 to 130, below the table's header view, so row 0 starts at 130.
TEST_F(TableViewTest, GeometryComesFromTheDelegateHeights) {
    // 100 rows of 40/50/60: 34×40 + 33×50 + 33×60 = 4990 per section.
    EXPECT_EQ(table.rectForRow(IndexPath{0, 0}), QRectF(0, 130, 320, 40));
    // Rows 0 and 1 take 40 and 50, so row 2 starts at 130 + 90 = 220.
    EXPECT_EQ(table.rectForRow(IndexPath{0, 2}), QRectF(0, 220, 320, 60));
    // Section 0 has no footer, so section 1's header follows its last row directly, at 5120.
    EXPECT_EQ(table.rectForHeader(1), QRectF(0, 130 + 4990, 320, 30));
    EXPECT_EQ(table.rectForFooter(1).height(), 22);  // a titled footer of a plain table
    EXPECT_EQ(table.contentSize().height(), 100 + 2 * (30 + 4990) + 22);
    EXPECT_EQ(table.indexPathForRowAtPoint(QPointF(5, 225)), (IndexPath{0, 2}));
    EXPECT_FALSE(table.indexPathForRowAtPoint(QPointF(5, 110)).has_value());  // in the header
    ASSERT_NE(table.headerViewForSection(0), nullptr);
    EXPECT_EQ(qobject_cast<pf::Label*>(table.headerViewForSection(0)->viewWithTag(1))->text(), "分组0");
}

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndScrolledAwayCellsAreReused) {
    // At offset 0 the rows start at 130 and the screen ends at 480: seven rows end at 470, so row
    // 7 is the last one showing.
    const QList<IndexPath> first = table.indexPathsForVisibleRows();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), (IndexPath{0, 0}));
    const int madeAtStart = source.made;
    EXPECT_LT(madeAtStart, 20);  // a screen and a margin, not 200 rows
    // Remembers the cells by address, so that the same objects can be recognised after the scroll.
    std::set<pf::TableViewCell*> early;
    for (pf::TableViewCell* c : table.visibleCells()) early.insert(c);

    table.setContentOffset(QPointF(0, 3000));
    const QList<IndexPath> later = table.indexPathsForVisibleRows();
    ASSERT_FALSE(later.isEmpty());
    EXPECT_TRUE(table.rectForRow(later.first()).intersects(QRectF(0, 3000, 320, 480)));
    EXPECT_EQ(table.cellForRow(IndexPath{0, 0}), nullptr);
    int recycled = 0;
    for (pf::TableViewCell* c : table.visibleCells()) recycled += early.count(c);
    // At least one cell now on screen must be an object that served the first rows.
    EXPECT_GT(recycled, 0);
    EXPECT_LE(source.made, madeAtStart + 6);  // a different mix of heights needs a few more at most

    // The texts follow the rows, not the recycled cells.
    pf::TableViewCell* cell = table.cellForRow(later.first());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(),
              QStringLiteral("第%1组 第%2行").arg(later.first().section).arg(later.first().row));
}

// Over 500 reloads of two rows the source hands out 1000 cells, so a pool without a limit would
// show up clearly in the count.
TEST(TableViewPoolTest, CellsMadeAgainOnEveryReloadDoNotPileUpInThePool) {
    // A data source that never dequeues: every reload makes new cells under an identifier.
    struct Maker : pf::TableViewDataSource {
        int numberOfSections(pf::TableView*) override { return 1; }
        int numberOfRows(pf::TableView*, int) override { return 2; }
        pf::TableViewCell* cellForRow(pf::TableView*, const IndexPath&) override {
            return new pf::TableViewCell(pf::TableViewCell::Style::Default, "fresh");
        }
    } maker;
    testing_support::ManualClock clock;
    pf::TableView table{QRectF(0, 0, 320, 480)};
    table.setDataSource(&maker);
    for (int reload = 0; reload < 500; ++reload) table.reloadData();
    // Runs before the count so that cells whose deletion waits for the event loop are gone by
    // then.
    testing_support::spin();
    const auto cells = table.findChildren<pf::TableViewCell*>(Qt::FindDirectChildrenOnly);
    // Two cells for the rows on show, plus at most 64 kept for reuse.
    EXPECT_LE(cells.size(), 2 + 64);
    table.setDataSource(nullptr);
}

TEST_F(TableViewTest, ScrollToRowAndTapSelect) {
    table.scrollToRow(IndexPath{1, 50}, pf::TableView::ScrollPosition::Top, false);
    // Row 50 starts at 5150 + 2490 = 7640, well short of the largest offset, 9682, so the end of
    // the content does not hold the scroll back.
    EXPECT_EQ(table.contentOffset().y(), table.rectForRow(IndexPath{1, 50}).top());
    ASSERT_NE(table.cellForRow(IndexPath{1, 50}), nullptr);

    table.tapRowForTesting(IndexPath{1, 51});
    EXPECT_EQ(source.selected, (std::vector<IndexPath>{{1, 51}}));
    EXPECT_TRUE(table.cellForRow(IndexPath{1, 51})->isSelected());
    // Deselecting must clear both records of the selection, the table's index path and the cell's
    // own state.
    table.deselectRow(IndexPath{1, 51}, true);
    EXPECT_FALSE(table.indexPathForSelectedRow().has_value());
    EXPECT_FALSE(table.cellForRow(IndexPath{1, 51})->isSelected());
}

TEST_F(TableViewTest, DeletingARowReloadsAndOnlyEditableRowsDelete) {
    // The refusal comes from canEditRow(): the source is never asked to commit, so its list of
    // deletions stays empty.
    table.commitDeleteForTesting(IndexPath{1, 0});  // section 1 is not editable
    EXPECT_TRUE(source.deleted.empty());
    table.commitDeleteForTesting(IndexPath{0, 0});
    EXPECT_EQ(source.deleted, (std::vector<IndexPath>{{0, 0}}));
    EXPECT_EQ(table.numberOfRows(0), 99);
    // Heights go by row number, so the row that moves up into place 0 is 40 high, not the 50 it
    // had as row 1.
    EXPECT_EQ(table.rectForRow(IndexPath{0, 0}).height(), 40);  // heights asked again
}

TEST_F(TableViewTest, ReloadWithFewerRowsKeepsTheOffsetInRange) {
    // Within range for the full content, whose largest offset is 9682, but far past the end once
    // the rows are cut.
    table.setContentOffset(QPointF(0, 9000));
    source.rows[0] = 3;
    source.rows[1] = 3;
    table.reloadData();
    // Two sections of three rows make 100 + 2 × (30 + 150) + 22 = 482 points, so in a table 480
    // high the offset comes down to 2.
    EXPECT_EQ(table.contentOffset().y(), table.maximumContentOffset().y());
    // All six rows fit on the screen at that offset.
    EXPECT_EQ(table.visibleCells().size(), 6);
}

// Content that grows shorter under a table scrolled to its end, without a reload: the table ends
// at the new end, its last row drawn at its foot, no blank past it (a page whose content lies in
// the table's header, as the subject page's does, shrinks that way when its comments reload).
// Failed before for a header grown shorter in place: the offset stayed past the end.
TEST_F(TableViewTest, ContentGrownShorterWithoutAReloadKeepsTheOffsetInRange) {
    struct Case {
        const char* what;
        std::function<void()> shorten;
    };
    // Each case scrolls to the end of the longer content before shortening it; otherwise the
    // offset would still be in range afterwards and nothing would be tested.
    const Case cases[] = {
        {"the header's frame, then a layout",
         [&] {
             // Resizing the view in place does not go through a table setter, so this case asks
             // for the layout itself, once to grow and once to shrink.
             table.tableHeaderView()->setFrame(QRectF(0, 0, 320, 1000));
             table.setNeedsLayout();
             table.layoutIfNeeded();
             table.setContentOffset(table.maximumContentOffset());
             table.tableHeaderView()->setFrame(QRectF(0, 0, 320, 100));
             table.setNeedsLayout();
             table.layoutIfNeeded();
         }},
        {"a shorter header view",
         [&] {
             table.setTableHeaderView(new pf::View(QRectF(0, 0, 320, 1000)));
             table.setContentOffset(table.maximumContentOffset());
             // With the 1000 point header the largest offset is 10582; with 100 it is 9682, so an
             // offset left alone would end 900 points past the content. No layout is requested
             // here: the setter alone must correct it.
             table.setTableHeaderView(new pf::View(QRectF(0, 0, 320, 100)));
         }},
        {"a shorter footer view",
         [&] {
             table.setTableFooterView(new pf::View(QRectF(0, 0, 320, 1000)));
             table.setContentOffset(table.maximumContentOffset());
             table.setTableFooterView(new pf::View(QRectF(0, 0, 320, 10)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one table, so each starts again from a 100 point header and no footer
        // view.
        table.setTableHeaderView(new pf::View(QRectF(0, 0, 320, 100)));
        table.setTableFooterView(nullptr);
        table.layoutIfNeeded();
        c.shorten();
        EXPECT_EQ(table.contentOffset().y(), table.maximumContentOffset().y());
        // Checked apart from maximumContentOffset(), so that a wrong maximum cannot agree with
        // itself.
        EXPECT_EQ(table.contentOffset().y() + table.frame().height(), table.contentSize().height());
        const QList<pf::TableViewCell*> cells = table.visibleCells();
        ASSERT_FALSE(cells.isEmpty());
        const QRectF last = table.rectForRow(IndexPath{1, 99});
        bool drawn = false;
        for (pf::TableViewCell* cell : cells)
            if (*table.indexPathForCell(cell) == IndexPath{1, 99})
                drawn = !cell->isHidden() && cell->frame() == last;
        // A cell in the visible list is not enough: it must also be unhidden and lie exactly where
        // the last row belongs.
        EXPECT_TRUE(drawn);
    }
}

TEST_F(TableViewTest, LayoutAsksForRowHeightsAgainOnlyWhenPositionsChange) {
    // SetUp() has already loaded the table, so later counts are measured from here.
    const int asked = source.heightsAsked;
    table.setContentOffset(QPointF(0, 2000));
    table.setNeedsLayout();
    table.layoutIfNeeded();
    table.setFrame(QRectF(0, 0, 320, 400));  // only taller or shorter: the rows stay
    EXPECT_EQ(source.heightsAsked, asked);

    table.setFrame(QRectF(0, 0, 300, 400));
    // A new width may change row heights, so all 200 rows are asked once more, and only once.
    EXPECT_EQ(source.heightsAsked, asked + 200);
    table.tableHeaderView()->setFrame(QRectF(0, 0, 300, 50));
    table.setNeedsLayout();
    table.layoutIfNeeded();
    // The shorter header view moves every row, which costs one more pass of 200.
    EXPECT_EQ(source.heightsAsked, asked + 400);
    // Below a 50 point header view and a 30 point section header, row 0 starts at 80.
    EXPECT_EQ(table.rectForRow(IndexPath{0, 0}), QRectF(0, 80, 300, 40));
    for (pf::TableViewCell* cell : table.visibleCells())
        EXPECT_EQ(cell->frame(), table.rectForRow(*table.indexPathForCell(cell)));
}

TEST_F(TableViewTest, ScrollingPlacesCellsSeparatorsAndStickyHeaders) {
    // The separator is expected as the cell's last subview: half a point high at the bottom edge,
    // from the inset to the right edge.
    auto checkCells = [&](double inset) {
        ASSERT_FALSE(table.visibleCells().isEmpty());
        for (pf::TableViewCell* cell : table.visibleCells()) {
            EXPECT_EQ(cell->frame(), table.rectForRow(*table.indexPathForCell(cell)));
            const pf::View* line = cell->subviews().constLast();
            EXPECT_EQ(line->frame(), QRectF(inset, cell->frame().height() - 0.5, 320 - inset, 0.5));
            EXPECT_FALSE(line->isHidden());
        }
    };
    // Covers a small scroll, a long jump, a shift by a fraction of a row and an offset inside
    // section 1, which starts at 5120.
    for (double y : {40.0, 3000.0, 3017.5, 5200.0}) {
        SCOPED_TRACE(y);
        table.setContentOffset(QPointF(0, y));
        checkCells(15);
    }
    // The header of the section at the top stays in view; the one before sits at its section's end.
    EXPECT_EQ(table.headerViewForSection(1)->frame().y(), 5200);
    // The cells on show must take the new inset at once, without a scroll or a reload.
    table.setSeparatorLeftInset(40);
    checkCells(40);

    table.setContentOffset(QPointF(0, 3000));
    // Offset 3000 lies inside section 0, whose rows run to 5120, so its header is held at the top.
    EXPECT_EQ(table.headerViewForSection(0)->frame().y(), 3000);
    // A reload that moves the sections places every header again, also those out of view.
    source.rows[0] = 10;  // 490 points of rows: section 1 now starts at 620
    table.reloadData();
    // The content is still 620 + 30 + 4990 + 22 = 5662 high, so 3000 remains a valid offset and is
    // kept.
    EXPECT_EQ(table.contentOffset().y(), 3000);
    EXPECT_EQ(table.headerViewForSection(1)->frame().y(), 3000);
    // Section 0 now ends at 620, above the screen, so its header rests at 590, the lowest place
    // that keeps it inside its section.
    EXPECT_EQ(table.headerViewForSection(0)->frame().y(), 100 + 30 + 490 - 30);
    checkCells(40);
}

// Records what the table tells its delegate beyond selection.
struct TableRecorder : Source {
    QStringList events;
    bool keepOld = false;
    static QString at(const IndexPath& ip) { return QStringLiteral("%1.%2").arg(ip.section).arg(ip.row); }
    void didHighlightRow(pf::TableView*, const IndexPath& ip) override { events << "highlight " + at(ip); }
    void didUnhighlightRow(pf::TableView*, const IndexPath& ip) override {
        events << "unhighlight " + at(ip);
    }
    std::optional<IndexPath> willDeselectRow(pf::TableView*, const IndexPath& ip) override {
        events << "will deselect " + at(ip);
        // An empty answer refuses the deselection, while returning the path lets it go ahead.
        return keepOld ? std::nullopt : std::optional<IndexPath>(ip);
    }
    void didDeselectRow(pf::TableView*, const IndexPath& ip) override { events << "deselect " + at(ip); }
    void accessoryButtonTapped(pf::TableView*, const IndexPath& ip) override {
        events << "accessory " + at(ip);
    }
    // Only row 1 is indented, which leaves row 0 as the unindented comparison.
    int indentationLevelForRow(pf::TableView*, const IndexPath& ip) override { return ip.row == 1 ? 2 : 0; }
    void willDisplayHeaderView(pf::TableView*, pf::View*, int section) override {
        events << QStringLiteral("show header %1").arg(section);
    }
    void didEndDisplayingHeaderView(pf::TableView*, pf::View*, int section) override {
        events << QStringLiteral("hide header %1").arg(section);
    }
    bool shouldShowMenuForRow(pf::TableView*, const IndexPath&) override { return true; }
    bool canPerformAction(pf::TableView*, const QString& action, const IndexPath&) override {
        return action == "copy:";
    }
    void performAction(pf::TableView*, const QString& action, const IndexPath& ip) override {
        events << action + " " + at(ip);
    }
    void willBeginEditingRow(pf::TableView*, const IndexPath& ip) override {
        events << "begin editing " + at(ip);
    }
    void didEndEditingRow(pf::TableView*, const IndexPath& ip) override { events << "end editing " + at(ip); }
};

// Events are cleared before each step, so the lists compared below hold that step's calls alone.
TEST(TableViewEventsTest, HighlightDeselectAccessoryIndentHeadersAndMenus) {
    testing_support::ManualClock clock;
    pf::TableView table(QRectF(0, 0, 320, 480));
    TableRecorder recorder;
    table.setDataSource(&recorder);
    table.setDelegate(&recorder);
    table.reloadData();
    table.layoutIfNeeded();
    EXPECT_TRUE(recorder.events.contains("show header 0"));
    recorder.events.clear();
    table.reloadData();
    table.layoutIfNeeded();
    EXPECT_TRUE(recorder.events.contains("hide header 0")) << "the titled header made again";

    recorder.events.clear();
    table.tapRowForTesting({0, 0});
    table.tapRowForTesting({0, 2});
    // The first tap finds nothing selected and deselects nothing. On the second, the new row's
    // highlight comes and goes before the old row is asked to deselect.
    EXPECT_EQ(recorder.events, (QStringList{"highlight 0.0", "unhighlight 0.0", "highlight 0.2",
                                            "unhighlight 0.2", "will deselect 0.0", "deselect 0.0"}));
    recorder.keepOld = true;
    recorder.events.clear();
    table.tapRowForTesting({0, 3});
    EXPECT_FALSE(recorder.events.contains("deselect 0.2"));
    // Keeping the old row does not block the new one: the tap on row 3 is still reported as a
    // selection.
    EXPECT_EQ(recorder.selected.back(), (IndexPath{0, 3}));

    // Indentation moves the content; the detail button answers on its own.
    table.cellForRow({0, 1})->layoutIfNeeded();
    // Two levels of indentation at 10 points each.
    EXPECT_EQ(table.cellForRow({0, 1})->contentView()->frame().x(), 20);
    EXPECT_EQ(table.cellForRow({0, 0})->contentView()->frame().x(), 0);
    pf::TableViewCell* cell = table.cellForRow({0, 4});
    cell->setAccessoryType(pf::TableViewCell::AccessoryType::DetailDisclosureButton);
    const size_t selections = recorder.selected.size();
    recorder.events.clear();
    const QRectF row = table.rectForRow({0, 4});
    // Five points in from the right edge falls on the detail button, which reports the accessory
    // and leaves the selection count unchanged.
    table.tapAtForTesting(QPointF(row.right() - 5, row.center().y()));
    EXPECT_TRUE(recorder.events.contains("accessory 0.4"));
    EXPECT_EQ(recorder.selected.size(), selections);

    // The context menu: the edit menu's copy, then deletion, with the editing around it.
    recorder.events.clear();
    QMenu* menu = table.contextMenuForRow({0, 5});
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QAction* action : menu->actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"拷贝", "删除"}));
    // The menu is opened and closed around the trigger because the editing calls are expected on
    // either side of the action.
    menu->popup(QPoint(0, 0));
    menu->actions().front()->trigger();
    menu->close();
    EXPECT_EQ(recorder.events, (QStringList{"begin editing 0.5", "copy: 0.5", "end editing 0.5"}));
    // Section 1 rows cannot be edited: only the edit menu.
    QMenu* other = table.contextMenuForRow({1, 0});
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->actions().size(), 1);
    // This menu is never popped up, so the test deletes it by itself.
    delete other;
    // The recorder is declared after the table and is destroyed first, so it is detached here.
    table.setDataSource(nullptr);
    table.setDelegate(nullptr);
}

// Without delegate heights a header or footer takes the style's default, titled or not.
TEST(TableViewDefaultsTest, SectionHeaderAndFooterHeightsFollowTheStyleAndTitles) {
    struct Titles : pf::TableViewDataSource {
        int numberOfSections(pf::TableView*) override { return 2; }
        int numberOfRows(pf::TableView*, int) override { return 1; }
        // Returns no cell: the test reads section heights alone, and the table must load without
        // one.
        pf::TableViewCell* cellForRow(pf::TableView*, const IndexPath&) override { return nullptr; }
        // Section 0 is titled, section 1 is not.
        QString titleForHeader(pf::TableView*, int section) override {
            return section == 0 ? "头" : QString();
        }
        QString titleForFooter(pf::TableView*, int section) override {
            return section == 0 ? "尾" : QString();
        }
    };
    struct Case {
        pf::TableView::Style style;
        // Expected heights, titled for section 0 and untitled for section 1.
        double titledHeader, titledFooter, plainHeader, plainFooter;
    };
    // An untitled section takes no room in the plain style, but keeps 10 points above and below
    // its rows in the grouped one.
    const Case cases[] = {
        {pf::TableView::Style::Plain, 22, 22, 0, 0},
        {pf::TableView::Style::Grouped, 38, 30, 10, 10},
    };
    testing_support::ManualClock clock;
    for (const Case& c : cases) {
        Titles titles;
        pf::TableView table(QRectF(0, 0, 320, 480), c.style);
        table.setDataSource(&titles);
        table.reloadData();
        // The style is printed as a number on failure to tell which case it was.
        EXPECT_EQ(table.rectForHeader(0).height(), c.titledHeader) << int(c.style);
        EXPECT_EQ(table.rectForFooter(0).height(), c.titledFooter) << int(c.style);
        EXPECT_EQ(table.rectForHeader(1).height(), c.plainHeader) << int(c.style);
        EXPECT_EQ(table.rectForFooter(1).height(), c.plainFooter) << int(c.style);
        table.setDataSource(nullptr);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
