// The province and school pickers over the built school database: the search rules, the tick of
// the opener's school, and where each choice returns.
#include "kit/GXActivity.h"
#include "kit/GXSearchBar.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "support/ScreenFixture.h"
#include "usercenter/GXUserCenterProvinceController.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

namespace schoolpicker_tests {

class SchoolPickerTest : public testing_support::ScreenFixture {
protected:
    // No peer: the context points at a closed port.
    void SetUp() override {
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration("http://127.0.0.1:9"));
        openWindow();
        openNavigation();
        opener = nav->topViewController();
    }
    void TearDown() override {
        closeWindow();
        context.reset();
    }
    GXUserCenterProvinceController* open(const QString& initSchoolid, bool withBlock = true) {
        auto* picker = new GXUserCenterProvinceController();
        picker->setInitSchoolid(initSchoolid);
        if (withBlock)
            picker->setSelectSchoolBlock(
                [this](const GXUserCenterSchoolModel& s) { chosen = s.mdlNameSchool; });
        nav->pushViewController(picker, false);
        picker->view();
        return picker;
    }
    static void type(GXUserCenterProvinceController* picker, const QString& text) {
        picker->searchbar()->txfield()->setText(text);
        picker->search();
    }

    pf::ViewController* opener = nullptr;
    std::optional<QString> chosen;
};

TEST_F(SchoolPickerTest, SearchSkipsWordsEverySchoolHas) {
    GXUserCenterProvinceController* picker = open(QString());
    EXPECT_EQ(picker->arrProvince().size(), 34);
    struct Case {
        const char* text;
        int results;  // -1: no search runs, the previous results stay
    };
    const Case cases[] = {{"东南大学", 1},     {"学院", -1}, {"大", -1},   {" 大学 ", -1}, {"北京", 6},
                          {"不存在的学校", 0}, {"100%", 0},  {"南京'", 0}, {"'", 0},       {"南京大学", 1}};
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        type(picker, QString::fromUtf8(c.text));
        const int expected = c.results < 0 ? previous : c.results;
        EXPECT_EQ(picker->arrSearchResult().size(), expected);
        EXPECT_EQ(picker->resultsTable()->numberOfRows(0), expected);
        if (c.results == 0) {
            EXPECT_EQ(picker->labNoResults()->text(), "无结果");
        }
        previous = expected;
    }
}

TEST_F(SchoolPickerTest, TheOpenersSchoolIsTickedAndChoicesReturn) {
    // In the results: only the school of the same number is ticked; the choice pops the picker.
    GXUserCenterProvinceController* picker = open(QStringLiteral("010286"));
    type(picker, QStringLiteral("南京"));
    picker->searchbar()->txfield()->setText(QStringLiteral("大学南京"));
    type(picker, QStringLiteral("大学"));  // skipped: the results of "南京" stay
    ASSERT_GE(picker->arrSearchResult().size(), 1);
    type(picker, QStringLiteral("东南"));
    auto* results = picker->resultsTable();
    ASSERT_EQ(results->numberOfRows(0), 1);
    EXPECT_TRUE(results->cellForRow({0, 0})->accessoryView());
    picker->didSelectRow(results, {0, 0});
    EXPECT_EQ(chosen, "东南大学");
    EXPECT_EQ(nav->topViewController(), opener);

    // Through a province: the school list closes both pickers at once.
    chosen.reset();
    picker = open(QString());
    int jiangsu = -1;
    for (int i = 0; i < picker->arrProvince().size(); ++i)
        if (picker->arrProvince()[i].mdlCode == "320000") jiangsu = i;
    ASSERT_GE(jiangsu, 0);
    picker->didSelectRow(picker->table(), {0, jiangsu});
    auto* list = qobject_cast<GXUserCenterSchoolListViewController*>(nav->topViewController());
    ASSERT_TRUE(list);
    list->view();
    ASSERT_GE(list->arrSchools().size(), 2);
    for (int row = 0; row < list->table()->numberOfRows(0); ++row)
        EXPECT_FALSE(list->table()->cellForRow({0, row})->accessoryView());
    list->didSelectRow(list->table(), {0, 0});
    EXPECT_EQ(chosen, list->arrSchools().first().mdlNameSchool);
    EXPECT_EQ(nav->topViewController(), opener);

    // Without a block the pickers still close.
    chosen.reset();
    picker = open(QString(), false);
    type(picker, QStringLiteral("东南"));
    picker->didSelectRow(picker->resultsTable(), {0, 0});
    EXPECT_FALSE(chosen);
    EXPECT_EQ(nav->topViewController(), opener);
}

// The pickers read the school database at once and show no progress indicator, so they hide none:
// one shown by the opener stays.
TEST_F(SchoolPickerTest, TheOpenersProgressIndicatorStays) {
    GXActivity::resetForTesting();
    GXActivity::show(true);
    GXUserCenterProvinceController* picker = open(QString());
    picker->didSelectRow(picker->table(), {0, 0});
    auto* list = qobject_cast<GXUserCenterSchoolListViewController*>(nav->topViewController());
    ASSERT_TRUE(list);
    list->view();
    EXPECT_EQ(GXActivity::counter(), 1);
    GXActivity::hide(true);
    GXActivity::resetForTesting();
}

}  // namespace schoolpicker_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
