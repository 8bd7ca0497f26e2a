// The detail screen's widget-free choices: the toolbar's order and poster-only states with their
// "modeView", the more menu for every rank, ownership and flag with its index mapping, the share
// texts and their cut, and counters that never fall below 0.
#include "postdetail/DynamicDetailActions.h"
#include "services/GXSessionState.h"
#include "support/ScopedApplicationContext.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using Action = DetailMoreMenu::Action;

// Walks one state object through six presses. The order button goes from "0" to "1" and from "1"
// or "2" back to "0"; the poster-only button goes from "0" to "2" and from "2" to "1". Leaving "2"
// by the order button therefore also ends poster only. Titles name what a press would bring, not
// what is shown now.
TEST(DetailToolbarStateTest, ButtonsWalkTheModes) {
    // Each step: the button pressed ('o' order, 'p' poster only) and the state after it.
    struct Step {
        char press;
        const char* mode;
        const char* orderTitle;
        const char* posterTitle;
        const char* posterImage;
    };
    const Step steps[] = {
        {'o', "1", "倒序查看", "只看楼主", "com_bt_tab_owner_normal"},
        {'o', "0", "正序查看", "只看楼主", "com_bt_tab_owner_normal"},
        {'p', "2", "倒序查看", "看所有人", "com_bt_tab_others_normal"},
        {'o', "0", "正序查看", "只看楼主", "com_bt_tab_owner_normal"},
        {'p', "2", "倒序查看", "看所有人", "com_bt_tab_others_normal"},
        {'p', "1", "倒序查看", "只看楼主", "com_bt_tab_owner_normal"},
    };
    // The steps share this state, so their order matters: each row starts from the mode the row
    // before it reached.
    DetailToolbarState state;
    EXPECT_EQ(state.modeView(), "0");
    EXPECT_EQ(state.orderTitle(), "正序查看");
    EXPECT_EQ(state.orderImages().first(), "com_bt_tab_positive_normal");
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        if (step.press == 'o')
            state.pressOrder();
        else
            state.pressPosterOnly();
        EXPECT_EQ(state.modeView(), step.mode);
        EXPECT_EQ(state.orderTitle(), step.orderTitle);
        EXPECT_EQ(state.posterOnlyTitle(), step.posterTitle);
        EXPECT_EQ(state.posterOnlyImages().first(), step.posterImage);
        // The picture follows the current order, while the title offers the other one.
        EXPECT_EQ(state.orderImages().first(),
                  state.descending() ? "com_bt_tab_positive_normal" : "com_bt_tab_inverted_normal");
    }
}

// Ownership is decided by comparing the post's creator with the session's user code, so the
// context is set up first and the code "10001" is then put into the session.
class DetailMoreMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration("http://127.0.0.1:9"));
        GXSessionState::setUserCode("10001");
    }
    void TearDown() override { context.reset(); }
    std::optional<testing_support::ScopedApplicationContext> context;
};

TEST_F(DetailMoreMenuTest, MenuByRankOwnershipAndFlags) {
    struct Case {
        const char* name;
        int circleAuth;
        bool mine, top, essence, favorite;
        QStringList titles;
        QList<Action> actions;
        // True for the user's own post whatever the rank. A moderator deleting another's post has
        // the same "删除" row but is told apart by this.
        bool ownDelete;
    };
    // Ranks 1 and 2 share this list. The flags change the wording of a row, such as "置顶" into
    // "取消置顶", and never its place or action.
    const QList<Action> moderator{Action::Pin,   Action::Essence, Action::Favorite,
                                  Action::Share, Action::Delete,  Action::Cancel};
    // The last two cases are plain members: the pin and essence rows are gone even when the post
    // carries those flags, and another's post offers "举报" where the own one offers "删除".
    const Case cases[] = {
        {"owner, fresh post of another",
         1,
         false,
         false,
         false,
         false,
         {"置顶", "设置精华", "收藏", "分享", "删除", "取消"},
         moderator,
         false},
        {"vice-owner, pinned essence favourite",
         2,
         false,
         true,
         true,
         true,
         {"取消置顶", "取消精华", "取消收藏", "分享", "删除", "取消"},
         moderator,
         false},
        {"moderator's own post",
         1,
         true,
         false,
         true,
         false,
         {"置顶", "取消精华", "收藏", "分享", "删除", "取消"},
         moderator,
         true},
        {"member's own post",
         0,
         true,
         false,
         false,
         true,
         {"取消收藏", "分享", "删除", "取消"},
         {Action::Favorite, Action::Share, Action::Delete, Action::Cancel},
         true},
        {"another's post",
         0,
         false,
         true,
         true,
         false,
         {"收藏", "分享", "举报", "取消"},
         {Action::Favorite, Action::Share, Action::Report, Action::Cancel},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GXDynamicDetail detail;
        detail.circleAuth = c.circleAuth;
        // "10001" matches the session's user code, "20002" does not.
        detail.creator.setCode(c.mine ? "10001" : "20002");
        detail.isTop = c.top;
        detail.isEssence = c.essence;
        detail.isMyFavorite = c.favorite;
        const DetailMoreMenu menu = DetailMoreMenu::forDetail(detail);
        EXPECT_EQ(menu.titles(), c.titles);
        for (int i = 0; i < c.actions.size(); ++i) EXPECT_EQ(menu.actionAt(i), c.actions[i]) << i;
        // Indexes outside the menu count as cancelling. With four rows, 3 is the cancel row itself
        // and 4 is already past the end; -1 is below the start.
        EXPECT_EQ(menu.actionAt(int(c.actions.size())), Action::Cancel);
        EXPECT_EQ(menu.actionAt(-1), Action::Cancel);
        EXPECT_EQ(DetailMoreMenu::deletesOwnPost(detail), c.ownDelete);
    }
}

// A missing title is taken from the text and a missing text from the title; with neither, both
// become "精彩分享".
TEST(DetailSharePayloadTest, TextsFallBackOnEachOther) {
    struct Case {
        const char* name;
        QString title, content, sharedTitle, sharedContent;
    };
    const Case cases[] = {
        {"both", "标题", "正文", "标题", "正文"},
        {"title only", "标题", "", "标题", "标题"},
        {"text only", "", "正文", "正文", "正文"},
        {"neither", "", "", "精彩分享", "精彩分享"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GXDynamicDetail detail;
        detail.postid = "p9";
        detail.titlePost = c.title;
        detail.contentPost = c.content;
        const auto share = DetailSharePayload::forDetail(detail, "http://share", "campus", "10001");
        EXPECT_EQ(share.title, c.sharedTitle);
        EXPECT_EQ(share.content, c.sharedContent);
        EXPECT_EQ(share.shareLink, "http://share/campus/post/p9");
        EXPECT_EQ(share.userId, "10001");
        EXPECT_TRUE(share.imgUrl.isEmpty());
    }
    GXDynamicDetail pictured;
    pictured.arrPoster << std::make_shared<GXNetImage>() << std::make_shared<GXNetImage>();
    // Only the first of the two pictures gets an address, and it is the medium one that the share
    // takes.
    pictured.arrPoster[0]->urlMed = QUrl("http://h/1.jpg");
    EXPECT_EQ(DetailSharePayload::forDetail(pictured, "h", "c", "u").imgUrl, "http://h/1.jpg");
}

// The limit is 100 characters as a reader counts them, while QString counts UTF-16 units, so a cut
// text can be longer than 100 units: 99 Han characters with a surrogate pair are 101 units, and
// with the toned emoji, which is two pairs, 103.
TEST(DetailSharePayloadTest, CutNeverSplitsACharacter) {
    const QString face = QString::fromUtf8("😀");           // one surrogate pair
    const QString family = QString::fromUtf8("👍🏽");  // an emoji with its skin tone
    const QString han = QString(99, QChar(0x5b57));        // 99 Han characters
    struct Case {
        const char* name;
        QString text;
        QString cut;
    };
    // The edge cases put the emoji at place 100, where a cut after 100 units would leave half a
    // pair or lose the skin tone. In the case within the limit the emoji counts as one, so 99
    // letters still fit behind it.
    const Case cases[] = {
        {"short kept", "你好", "你好"},
        {"exactly 100", QString(100, 'a'), QString(100, 'a')},
        {"101 plain", QString(101, 'a'), QString(100, 'a')},
        {"pair at the edge kept whole", han + face + "b", han + face},
        {"pair within the limit", face + QString(99, 'a') + "tail", face + QString(99, 'a')},
        {"modified emoji at the edge", han + family + "b", han + family},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetailSharePayload::cutText(c.text), c.cut);
    }
}

// Taking one from 0 stays at 0, so a count that was already too low does not turn negative on
// screen.
TEST(DetailCountTest, NeverBelowZero) {
    EXPECT_EQ(detailCountAfter(3, -1), 2);
    EXPECT_EQ(detailCountAfter(0, -1), 0);
    EXPECT_EQ(detailCountAfter(0, 1), 1);
}

namespace {

// Keeps the order of the ids, which is the order in which the checked ones are later reported.
QList<GXVoteItem> voteOptions(const QStringList& ids) {
    QList<GXVoteItem> options;
    for (const QString& id : ids) options << GXVoteItem::withId(id);
    return options;
}

TEST(DetailVoteChecksTest, SingleAndMultipleChoice) {
    // With 1 as the first argument a new choice replaces the old one; with 2, as below, choices
    // add up.
    DetailVoteChecks single(1, voteOptions({"a", "b", "c"}));
    EXPECT_TRUE(single.checkedIds().isEmpty());  // the vote button then asks to choose
    single.check("a");
    single.check("b");
    EXPECT_EQ(single.checkedIds(), QStringList{"b"});
    single.uncheck("b");  // the only checked option stays checked
    EXPECT_EQ(single.checkedIds(), QStringList{"b"});
    single.check("zz");  // not an option of this vote
    EXPECT_EQ(single.checkedIds(), QStringList{"b"});

    DetailVoteChecks multiple(2, voteOptions({"a", "b", "c"}));
    multiple.check("c");
    multiple.check("a");
    // "c" was checked first, yet "a" leads, because the list follows the options and not the
    // clicks.
    EXPECT_EQ(multiple.checkedIds(), (QStringList{"a", "c"}));  // in the order of the options
    multiple.uncheck("c");
    EXPECT_EQ(multiple.checkedIds(), QStringList{"a"});
    // The rule of the single vote holds here too: once something is checked, the last checked
    // option cannot be taken away.
    multiple.uncheck("a");
    EXPECT_TRUE(multiple.isChecked("a"));
}

// Only relation "1" leads to a step: range 1 joins at once and ends at "0", range 2 applies and
// waits at "2", range 4 applies and is let in at "0". The other relations, the blacklisted "3" and
// an empty one included, keep their value.
TEST(DetailJoinTest, RelationByRange) {
    struct Case {
        const char* isJoin;
        int range;
        DetailJoinStep step;
        const char* after;
    };
    const Case cases[] = {
        {"1", 1, DetailJoinStep::Join, "0"},    {"1", 2, DetailJoinStep::Apply, "2"},
        {"1", 4, DetailJoinStep::Apply, "0"},   {"0", 1, DetailJoinStep::Nothing, "1"},
        {"2", 2, DetailJoinStep::Nothing, "2"}, {"3", 1, DetailJoinStep::Blacklisted, "3"},
        {"4", 1, DetailJoinStep::Nothing, "4"}, {"", 1, DetailJoinStep::Nothing, ""},
    };
    for (const Case& c : cases) {
        // The row is named by relation and range, since one relation stands in several rows.
        SCOPED_TRACE(std::string(c.isJoin) + "/" + std::to_string(c.range));
        EXPECT_EQ(detailJoinStep(c.isJoin, c.range), c.step);
        EXPECT_EQ(detailRelationAfterJoin(c.isJoin, c.range), c.after);
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
