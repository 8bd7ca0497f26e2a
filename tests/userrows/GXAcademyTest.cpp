// The department picker against a local server: the reply rules, the marked current department,
// and the choice handed back once (never on the way back).
#include "peers/HttpTestServer.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "session/GXAcademy.h"
#include "support/ScreenFixture.h"
#include "userrows/CellForUserCenterSchool.h"
#include "userrows/GXAcademyController.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;

namespace {

constexpr char kDepartments[] = "/sid/userCenterService/vid/schDepartmentList";

// Equality rests on the code. A missing dictionary gives no department at all, which differs from
// a department without a code.
TEST(GXAcademyModelTest, SameDepartmentByItsCode) {
    EXPECT_FALSE(GXAcademy::academyFromDic(QVariant()));
    const auto a =
        GXAcademy::academyFromDic(QVariantMap{{"codeDepartment", "01"}, {"nameDepartment", "计算机学院"}});
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isEqualToAcademy(*a));
    // Three ways of having no code: an invalid QVariant, one holding a null QString and one
    // holding nullptr. QVariant tells them apart, but the comparison has to count them as the
    // same.
    GXAcademy noCode, emptyCode, nullCode;
    emptyCode.code = QString();
    nullCode.code = QVariant::fromValue(nullptr);
    EXPECT_TRUE(noCode.isEqualToAcademy(emptyCode));
    EXPECT_TRUE(noCode.isEqualToAcademy(nullCode));
    EXPECT_FALSE(noCode.isEqualToAcademy(*a));
    // No name is set here, so the match with a named department comes from the code "01" alone.
    GXAcademy same;
    same.code = "01";
    EXPECT_TRUE(a->isEqualToAcademy(same));
}

class GXAcademyTest : public testing_support::ScreenFixture {
protected:
    // A failed ASSERT in SetUp() leaves it at once and skips the test body, but TearDown() still
    // runs, so closing has to cope with a window that was never opened.
    void SetUp() override {
        ASSERT_TRUE(startPeerAndContext());
        openWindow();
    }
    // The reverse of SetUp(): the window goes first, while the context its screens rely on still
    // exists.
    void TearDown() override {
        closeWindow();
        closeContext();
    }
    // The school, the current department and the block are set before the push, so the screen has
    // them when it asks for its list. By the time this returns, the request has reached the
    // server.
    GXAcademyController* open(const QString& current = {}) {
        auto* picker = new GXAcademyController();
        picker->setSchoolid("10086");
        picker->setInitAcademyid(current);
        picker->academyBlock = [this](const GXAcademy& chosen) { chosenCodes << chosen.code.toString(); };
        openNavigation();
        return push(picker);
    }

    // One entry for each call of academyBlock, so the length shows how often a choice was handed
    // back and the content shows which.
    QStringList chosenCodes;
};

TEST_F(GXAcademyTest, ListStatesAndTheMarkedRow) {
    // The null entry in the middle must be skipped without leaving a gap: the list has 2 rows, and
    // "02" is at row 1, not 2.
    const QJsonArray two{QJsonObject{{"codeDepartment", "01"}, {"nameDepartment", "计算机学院"}},
                         QJsonValue(),
                         QJsonObject{{"codeDepartment", "02"}, {"nameDepartment", "外国语学院"}}};
    struct Case {
        const char* name;
        Reply reply;
        QString current;
        int rows;
        bool toast;
        // Row expected to be marked as current, or nullopt when no row matches.
        std::optional<int> marked;
    };
    const Case cases[] = {
        {"two, the second current", Reply::ok(QJsonObject{{"departmentList", two}}), "02", 2, false, 1},
        {"unknown current", Reply::ok(QJsonObject{{"departmentList", two}}), "99", 2, false, std::nullopt},
        {"empty list is silent",
         Reply::ok(QJsonObject{{"departmentList", QJsonArray()}}),
         {},
         0,
         false,
         std::nullopt},
        {"refused: the network toast", Reply::envelope(0, 1, "学校不存在"), {}, 0, true, std::nullopt},
        {"no data", Reply::ok(), {}, 0, true, std::nullopt},
        {"server error", Reply::withStatus(500), {}, 0, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is emptied for each case, so the count of 1 below belongs to this opening
        // alone.
        server.clearRecord();
        server.reply("POST", kDepartments, c.reply);
        auto* picker = open(c.current);
        ASSERT_EQ(server.requestCount(kDepartments), 1);
        EXPECT_EQ(server.lastRequest().formField("codeSchool"), "10086");
        EXPECT_EQ(picker->arrAcademy().size(), c.rows);
        // Every expected cell is requested before lastSelected() is read, so the result does not
        // depend on which rows the table has already built.
        for (int row = 0; row < c.rows; ++row) picker->table()->cellForRow({0, row});
        EXPECT_EQ(picker->lastSelected().has_value(), c.marked.has_value());
        if (c.marked) {
            EXPECT_EQ(picker->lastSelected()->row, *c.marked);
        }
        const QStringList shown = takeToasts();
        // Comparing with c.toast checks both directions: an empty list must stay silent, while a
        // refusal, missing data and a 500 all give the same network text. The server's own refusal
        // message is not shown.
        EXPECT_EQ(shown.contains("网络异常, 请稍后再试"), c.toast);
        EXPECT_FALSE(shown.contains("学校不存在"));
    }
}

TEST(CellForUserCenterSchoolTest, TheTitleSitsTenPointsInside) {
    CellForUserCenterSchool cell;
    cell.setFrame(QRectF(0, 0, 320, 50));
    cell.layoutIfNeeded();
    // Ten points are taken off both sides, 320 - 2 * 10 = 300, and the full height is kept.
    EXPECT_EQ(cell.lblTitle()->frame(), QRectF(10, 0, 300, 50));
}

TEST_F(GXAcademyTest, AChoiceIsHandedBackOnceAndBackHandsNothing) {
    server.reply("POST", kDepartments,
                 Reply::ok(QJsonObject{
                     {"departmentList",
                      QJsonArray{QJsonObject{{"codeDepartment", "01"}, {"nameDepartment", "计算机学院"}},
                                 QJsonObject{{"codeDepartment", "02"}, {"nameDepartment", "外国语学院"}}}}}));
    auto* picker = open("01");
    // Leaving with "01" still marked must not count as choosing it. The flush comes before the
    // check so that a late call of the block would be noticed.
    picker->back();
    flush();
    EXPECT_TRUE(chosenCodes.isEmpty());
    picker = open("01");
    picker->table()->tapRowForTesting({0, 1});
    flush();
    // Comparing whole lists proves both the value and that the block ran once.
    EXPECT_EQ(chosenCodes, QStringList{"02"});
    // The picker has left the stack after the choice, and the screen beneath it remains.
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
