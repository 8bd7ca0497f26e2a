/*
 * Checks that a table built from section descriptions asks them for its counts, heights, headers,
 * cells and taps, and adds nothing of its own around the rows. The fixture's section functions
 * read a row count from the fixture and write taps back to it, so a test can change the data and
 * see when the table notices. Counts are asked for when the table is first read and then kept
 * until a reload. Replacing the sections, even from inside a tap, is covered as well.
 */
#include "kit/GXSectionedTable.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/TableViewCell.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

// A cell that says which section and row it shows.
pf::TableViewCell* labelledCell(pf::TableView* table, const QString& name) {
    // Both sections share one identifier, so a cell may move between them; the name is set after
    // dequeuing for that reason.
    const QString identifier = QStringLiteral("labelled");
    pf::TableViewCell* cell = table->dequeueReusableCell(identifier);
    if (!cell) cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, identifier);
    cell->setObjectName(name);
    return cell;
}

class GXSectionedTableTest : public ::testing::Test {
protected:
    void SetUp() override { list = std::make_unique<GXSectionedTable>(QRectF(0, 0, 320, 400)); }

    // Two sections: "a" with `aRows` rows of 30 points and a header of 20, "b" with 2 rows of 50
    // and no header. Taps are written down as "a0", "b1"…
    void useTwoSections() {
        GXSectionedTable::Section a;
        // Captures the fixture, not the number, so a later change of aRows is seen the next time
        // the section is asked.
        a.rows = [this] { return aRows; };
        a.cell = [](pf::TableView* t, int row) { return labelledCell(t, QStringLiteral("a%1").arg(row)); };
        a.height = [](int) { return 30.0; };
        a.tap = [this](int row) { taps << QStringLiteral("a%1").arg(row); };
        a.header = [](pf::TableView*) { return new pf::View(QRectF(0, 0, 320, 20)); };
        a.headerHeight = 20;
        GXSectionedTable::Section b;
        b.rows = [] { return 2; };
        b.cell = [](pf::TableView* t, int row) { return labelledCell(t, QStringLiteral("b%1").arg(row)); };
        b.height = [](int) { return 50.0; };
        b.tap = [this](int row) { taps << QStringLiteral("b%1").arg(row); };
        list->setSections({a, b});
    }

    int aRows = 3;
    QStringList taps;
    // Declared last and so destroyed first, while the members its sections point to still exist.
    std::unique_ptr<GXSectionedTable> list;
};

TEST_F(GXSectionedTableTest, SectionsGiveTheRowsHeightsAndHeadersWithNothingBelowTheRows) {
    useTwoSections();
    pf::TableView* table = list->table();
    table->layoutIfNeeded();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(0), 3);
    EXPECT_EQ(table->numberOfRows(1), 2);
    EXPECT_EQ(table->rectForHeader(0).height(), 20);
    EXPECT_EQ(table->rectForHeader(1).height(), 0) << "a section without a header has none";
    EXPECT_EQ(table->rectForFooter(0).height(), 0);
    // Section 1 has no header, so its first row starts right below section 0: 20 + 90 = 110. Its
    // two rows of 50 then end the content at 210.
    EXPECT_EQ(table->rectForRow(pf::IndexPath::forRow(0, 1)).top(), 20 + 3 * 30);
    EXPECT_EQ(table->rectForRow(pf::IndexPath::forRow(1, 1)).height(), 50);
    EXPECT_TRUE(table->headerViewForSection(0));
    EXPECT_EQ(table->contentSize().height(), 20 + 3 * 30 + 2 * 50) << "no load-more footer below the rows";
    EXPECT_TRUE(list->findChildren<RefreshTableHeaderView*>().isEmpty()) << "no pull-down header";
    ASSERT_TRUE(table->cellForRow(pf::IndexPath::forRow(1, 1)));
    EXPECT_EQ(table->cellForRow(pf::IndexPath::forRow(1, 1))->objectName(), "b1");
}

TEST_F(GXSectionedTableTest, ATapGoesToItsSectionWithTheRowDeselected) {
    useTwoSections();
    pf::TableView* table = list->table();
    table->layoutIfNeeded();
    table->tapRowForTesting(pf::IndexPath::forRow(2, 0));
    table->tapRowForTesting(pf::IndexPath::forRow(0, 1));
    // One tap in each section: the row handed over counts from the start of its own section, so
    // the first row of "b" is 0 and not 3.
    EXPECT_EQ(taps, QStringList({"a2", "b0"}));
    EXPECT_FALSE(table->indexPathForSelectedRow());

    // A tap that replaces the sections (its own with them) finishes safely.
    GXSectionedTable::Section only;
    only.rows = [] { return 1; };
    only.height = [](int) { return 10.0; };
    // setSections() drops the section this function belongs to while it is still running. The note
    // written afterwards uses the captured fixture pointer, so the function must stay alive until
    // it returns.
    only.tap = [this](int) {
        list->setSections({});
        taps << QStringLiteral("replaced");
    };
    list->setSections({only});
    table->layoutIfNeeded();
    table->tapRowForTesting(pf::IndexPath::forRow(0, 0));
    EXPECT_EQ(taps.last(), "replaced");
    EXPECT_EQ(table->numberOfSections(), 0);
}

TEST_F(GXSectionedTableTest, ReloadAsksTheSectionsAgainAndMissingPartsGiveBlankRows) {
    // Set up before the screen has its data, the sections are not asked until the table is read.
    int asked = 0;
    GXSectionedTable::Section early;
    // Counts the questions in its own answer, so one early read would show up as asked == 1.
    early.rows = [&asked] { return ++asked; };
    list->setSections({early});
    EXPECT_EQ(asked, 0);

    useTwoSections();
    pf::TableView* table = list->table();
    EXPECT_EQ(table->numberOfRows(0), 3);
    EXPECT_EQ(asked, 0) << "replaced before it was read";
    aRows = 5;
    EXPECT_EQ(table->numberOfRows(0), 3) << "until reloaded";
    list->reload();
    EXPECT_EQ(table->numberOfRows(0), 5);
    // A negative count is taken as no rows.
    aRows = -1;
    list->reload();
    EXPECT_EQ(table->numberOfRows(0), 0);

    // A section with rows but no cell maker, height or tap shows blank rows and ignores taps.
    GXSectionedTable::Section bare;
    bare.rows = [] { return 2; };
    list->setSections({bare});
    table->layoutIfNeeded();
    // Without a height function the two rows are 0 high. The tap below still addresses row 1 and
    // must pass without a handler.
    EXPECT_EQ(table->contentSize().height(), 0);
    table->tapRowForTesting(pf::IndexPath::forRow(1, 0));
    EXPECT_EQ(taps, QStringList());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
