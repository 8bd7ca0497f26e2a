// The circle page's menu by standing and visibility, what each row does, the badge row, the report
// reasons and the gates of the post button and the member lists.
#include "circlemodels/GXCircleDetailMenu.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace GXCircleDetailMenu;

TEST(GXCircleDetailMenu, EntriesAndActionsByStateAndRange) {
    struct Row {
        // States 1 and 5 get the managing menu; 0, 2, 3 and 4 share the visitor's.
        int state;
        int range;
        QStringList titles;
        QList<Action> actions;  // for indexes 0..titles.size()-1
        // Index of the menu row that carries the badge, or -1 when no row does.
        int badge;
    };
    // Range 2 adds the row for handling applications in the middle, which moves recommending from
    // index 2 to 3. Titles and actions therefore have to shift together.
    const QStringList ownerApply{"成员管理", "资料编辑", "申请处理", "推荐", "取消"};
    const QStringList owner{"成员管理", "资料编辑", "推荐", "取消"};
    const QStringList visitor{"圈子介绍", "推荐", "举报", "取消"};
    // Parallel to the titles above: the entry at an index is what a tap on that title does, and
    // the cancel row maps to Nothing.
    const QList<Action> ownerApplyActions{Action::MemberManage, Action::Edit, Action::Applications,
                                          Action::Recommend, Action::Nothing};
    const QList<Action> ownerActions{Action::MemberManage, Action::Edit, Action::Recommend, Action::Nothing};
    const QList<Action> visitorActions{Action::Intro, Action::Recommend, Action::Report, Action::Nothing};
    const Row rows[] = {
        {1, 2, ownerApply, ownerApplyActions, 2}, {5, 2, ownerApply, ownerApplyActions, 2},
        {1, 1, owner, ownerActions, -1},          {5, 1, owner, ownerActions, -1},
        {5, 4, owner, ownerActions, -1},          {2, 2, visitor, visitorActions, -1},
        {3, 1, visitor, visitorActions, -1},      {4, 2, visitor, visitorActions, -1},
        {0, 0, visitor, visitorActions, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "state " << row.state << " range " << row.range);
        EXPECT_EQ(entries(row.state, row.range), row.titles);
        for (int i = 0; i < row.titles.size(); ++i)
            EXPECT_EQ(actionAt(row.state, row.range, i), row.actions[i]) << i;
        // An index one past the last row, or -1, must give Nothing, so a caller need not check the
        // range first.
        EXPECT_EQ(actionAt(row.state, row.range, row.titles.size()), Action::Nothing);
        EXPECT_EQ(actionAt(row.state, row.range, -1), Action::Nothing);
        // Where applications are handled the badge is on index 2, the row for them; the managing
        // menu without that row has no badge.
        EXPECT_EQ(badgeIndex(row.state, row.range), row.badge);
    }
    EXPECT_EQ(badgeText(7), "7");
    // Zero and negative counts give an empty text, so no number is shown for them.
    EXPECT_EQ(badgeText(0), "");
    EXPECT_EQ(badgeText(-2), "");
}

TEST(GXCircleDetailMenu, ReportReasonsGatesAndRecommendTexts) {
    const QStringList reasons = reportReasons();
    // Asserted rather than expected, because last() needs a list that is not empty.
    ASSERT_EQ(reasons.size(), 4);
    EXPECT_EQ(reasons.last(), "其他");  // reported as type 4
    EXPECT_EQ(kReportCircleObject, 3);

    struct Gate {
        int state;
        int canOperate;
        const char* post;
        const char* members;
    };
    const char* joinPost = "只有圈子成员才能发帖，请先加入圈子哦";
    const char* joinList = "只有圈子成员才能查看，请先加入圈子哦";
    const char* blocked = "您已被圈主屏蔽";
    // State 4 gets the joining text whether canOperate is 1 or 0, so not belonging outranks being
    // blocked. For states 1 and 2 the value has to be exactly 1: both 0 and 2 give the blocked
    // text. An empty text means the gate is open.
    const Gate gates[] = {
        {4, 1, joinPost, joinList},
        {4, 0, joinPost, joinList},
        {3, 1, joinPost, joinList},
        {2, 0, blocked, blocked},
        {1, 2, blocked, blocked},
        {2, 1, "", ""},
        {1, 1, "", ""},
        {5, 1, "", ""},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(testing::Message() << "state " << g.state << " canOperate " << g.canOperate);
        EXPECT_EQ(postGate(g.state, g.canOperate), QString::fromUtf8(g.post));
        EXPECT_EQ(memberListGate(g.state, g.canOperate), QString::fromUtf8(g.members));
    }

    // The server's text counts only when the first flag is true and the second false. A false
    // first flag gives the fixed failure text and drops "x", two true flags give the fixed success
    // text, and an empty server text falls back to failure.
    EXPECT_EQ(recommendText(false, false, "x"), "推荐失败");
    EXPECT_EQ(recommendText(true, true, "已推荐过"), "推荐成功");
    EXPECT_EQ(recommendText(true, false, "今天已推荐"), "今天已推荐");
    EXPECT_EQ(recommendText(true, false, ""), "推荐失败");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
