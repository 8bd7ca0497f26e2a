// The friends' feed as a student walks it: tapping the head of a row opens the page of the person the
// row names (and nothing else), and the page shows the name and department the row showed.
#include "support/TourFixture.h"

#include "feeditems/GXDCell.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "userrows/CellUserHome.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class FeedNamesTour : public TourTest {
protected:
    std::string describe() { return driver().describe().toStdString(); }
    bool waitForScreen(const char* name) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(name); });
    }
    // The row on show whose name label reads name; nullptr for none.
    GXDCell* rowNamed(const QString& name) {
        for (pf::View* view : driver().findAll("GXDCell"))
            if (auto* cell = qobject_cast<GXDCell*>(view); cell && cell->labUserName()->text() == name)
                return cell;
        return nullptr;
    }
};

// The first rows of 好友动态 (a circle made, joined, recommended), each by its head: the person's page
// opens, naming the row's person with the row's department, and going back shows the feed again.
// Before, the head took no tap (the row's circle opened, a circle no page knew), and the top row
// was "同学0", whose page was nobody's.
TEST_F(FeedNamesTour, ARowsHeadOpensThePageOfThePersonItNames) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("好友动态"))) << describe();
    ASSERT_TRUE(waitForScreen("DynamicController")) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("GXDCell").isEmpty(); })) << describe();
    driver().settle(1000);
    struct Shown {
        QString name;
        QString department;
    };
    QList<Shown> rows;
    for (pf::View* view : driver().findAll("GXDCell")) {
        auto* cell = qobject_cast<GXDCell*>(view);
        if (!cell || cell->labUserName()->text().isEmpty() || !driver().isVisible(cell->ivUserHead()))
            continue;
        if (rows.size() < 3) rows.append({cell->labUserName()->text(), cell->labSchool()->text()});
    }
    ASSERT_FALSE(rows.isEmpty()) << describe();
    for (const Shown& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        GXDCell* cell = rowNamed(row.name);
        ASSERT_TRUE(cell) << describe();
        driver().tap(cell->ivUserHead());
        ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
        auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
        CellUserHome* header = nullptr;
        const bool named = driver().waitFor([&] {
            header = page->headerCell();
            return header && !header->labName()->text().isEmpty();
        });
        EXPECT_TRUE(named) << "the page names nobody\n" << describe();
        if (named) {
            EXPECT_EQ(header->labName()->text().toStdString(), row.name.toStdString());
            EXPECT_FALSE(row.department.isEmpty());
            EXPECT_TRUE(header->labSchool()->text().startsWith(row.department))
                << row.department.toStdString() << " / " << header->labSchool()->text().toStdString();
        }
        ASSERT_TRUE(driver().back());
        ASSERT_TRUE(waitForScreen("DynamicController")) << describe();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
