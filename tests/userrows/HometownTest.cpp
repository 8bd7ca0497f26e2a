// The hometown picker: grouping a fixture district database, the groups opening and closing, and
// the choice handed back.
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "services/DatabaseManager.h"
#include "support/ScreenFixture.h"
#include "userrows/HometownController.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

namespace hometown_tests {

// A district database of the given rows (code, name, level, parent; an empty parent is NULL).
QString fixtureDatabase(const QTemporaryDir& dir, const QList<QStringList>& rows) {
    // The file lives inside the caller's temporary folder, which QTemporaryDir deletes when it is
    // destroyed, so the returned path is good only while dir is in scope.
    const QString path = dir.filePath("districts.sqlite");
    {
        // The handle and the query sit in their own block because Qt wants every object using a
        // connection gone before removeDatabase is called on its name.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "hometown-fixture");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(
            query.exec("CREATE TABLE t_code_district (CODE_DISTRICT TEXT, NAME_DISTRICT TEXT, "
                       "LEV_DISTRICT INTEGER, CODE_PARENT TEXT)"));
        // Each row must hold four strings, as they are read by fixed index.
        for (const QStringList& row : rows) {
            query.prepare("INSERT INTO t_code_district VALUES (?, ?, ?, ?)");
            query.addBindValue(row[0]);
            // An empty name is stored as NULL too, not just an empty parent; the row 999901 relies
            // on this for the null name checked below.
            query.addBindValue(row[1].isEmpty() ? QVariant() : row[1]);
            query.addBindValue(row[2].toInt());
            query.addBindValue(row[3].isEmpty() ? QVariant() : row[3]);
            EXPECT_TRUE(query.exec());
        }
        db.close();
    }
    // Freeing the connection name lets a later call register it again for another file.
    QSqlDatabase::removeDatabase("hometown-fixture");
    return path;
}

TEST(HometownDataTest, DistrictsGroupUnderTheirTopLevelDistrict) {
    QTemporaryDir dir;
    // dir is declared before the database object and so is destroyed after it, which keeps the
    // file in place while it is read.
    const DatabaseManager database(fixtureDatabase(dir, {
                                                            {"320000", "江苏省", "1", ""},
                                                            {"320100", "南京市", "2", "320000"},
                                                            {"320102", "玄武区", "3", "320100"},
                                                            {"460000", "海南省", "1", ""},
                                                            {"110000", "北京市", "1", ""},
                                                            {"110000", "北京", "1", ""},
                                                            {"110101", "东城区", "2", "110000"},
                                                            {"999900", "无主之地", "2", ""},
                                                            {"999901", "", "2", "320000"},
                                                        }));
    // Of the nine rows, four have level 1 and become groups in the order they were inserted:
    // 320000, 460000, then 110000 twice.
    const auto top = HometownController::districtData(database);
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->name, "江苏省");
    // A district two levels down and one without a parent are nowhere; a nameless one stays.
    ASSERT_EQ(top[0]->arrSubs.size(), 2);
    EXPECT_EQ(top[0]->arrSubs[0]->name, "南京市");
    EXPECT_TRUE(top[0]->arrSubs[1]->name.isNull());
    EXPECT_TRUE(top[1]->arrSubs.isEmpty());
    // Of two top-level districts with one code, the first takes the sub-districts.
    EXPECT_EQ(top[2]->arrSubs.size(), 1);
    EXPECT_TRUE(top[3]->arrSubs.isEmpty());
    // A path that cannot be opened gives an empty list, not a failure.
    EXPECT_TRUE(HometownController::districtData(DatabaseManager("/nonexistent/citys.sqlite")).isEmpty());
}

// No peer: the context points at a closed port.
class HometownScreenTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        // The context is set up before the window and dropped after it, so the screens live
        // entirely within its lifetime.
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration("http://127.0.0.1:9"));
        openWindow();
    }
    void TearDown() override {
        closeWindow();
        context.reset();
    }
    HometownController* open(bool withBlock) {
        auto* screen = new HometownController();
        // The block writes into the fixture as code, blank, name, for example "110101 东城区". It
        // captures this, so the fixture has to outlive the screen.
        if (withBlock)
            screen->setCompletionBlock([this](const GXDistrict& d) { chosen = d.code + " " + d.name; });
        openNavigation();
        nav->pushViewController(screen, false);
        screen->view();
        return screen;
    }

    // Unset means the block was not called, which an empty string could not tell apart from a call
    // with empty fields.
    std::optional<QString> chosen;
};

TEST_F(HometownScreenTest, GroupsOpenAndCloseAndTheChoiceGoesBack) {
    HometownController* screen = open(true);
    auto* table = screen->table();
    // No fixture rows are used here, so the counts are lower bounds. This one is an ASSERT because
    // the lines below index the first section.
    ASSERT_GT(table->numberOfSections(), 30);
    for (bool showing : screen->arrShowing()) EXPECT_TRUE(showing);
    // Beijing's districts; the district below a district is not among them.
    EXPECT_EQ(screen->arrDistrict()[0]->name, "北京市");
    const int beijing = table->numberOfRows(0);
    // Row 1 is selected further down, so two rows are the least the test can work with.
    EXPECT_GE(beijing, 2);
    for (int row = 0; row < beijing; ++row) EXPECT_NE(screen->districtAt({0, row}).code, "110108");

    // The test owns the header view it asked for and deletes it below; the header found inside it
    // is a child and goes with it.
    auto* container = screen->viewForHeader(table, 0);
    auto* header = container->findChild<TableHeader*>();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->labText()->text(), "北京市");
    header->clicked();
    EXPECT_FALSE(screen->arrShowing()[0]);
    EXPECT_EQ(table->numberOfRows(0), 0);
    header->clicked();
    EXPECT_EQ(table->numberOfRows(0), beijing);
    delete container;

    // The chosen district is compared by reading the screen again after it has left the top of the
    // stack, so going back must not destroy it on the spot.
    screen->didSelectRow(table, {0, 1});
    EXPECT_EQ(chosen, screen->districtAt({0, 1}).code + " " + screen->districtAt({0, 1}).name);
    EXPECT_NE(nav->topViewController(), screen);

    // Without a block the screen only goes back.
    chosen.reset();
    HometownController* plain = open(false);
    plain->didSelectRow(plain->table(), {0, 0});
    EXPECT_FALSE(chosen);
    EXPECT_NE(nav->topViewController(), plain);
}

}  // namespace hometown_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
