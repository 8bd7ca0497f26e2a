// The vote option editor on the composer's vote: two rows to start, 2 to 20 rows, numbering after
// deletes, the 15-character field, done dropping empties, back asking only after a change and the
// discard restoring the vote as it was.
#include "ComposerTestSupport.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "posts/GXVoteEditController.h"

namespace {
namespace CAMPUS_TEST_FILE {

using namespace composer_testing;

// Opens the editor on a vote that the test holds as well, so that each step can be checked on both
// sides: the rows on screen through arrViews(), and the items of the shared VoteEdit behind them.
class GXVoteEditControllerTest : public ComposerFixture {
protected:
    GXVoteEditController* open(std::shared_ptr<VoteEdit> vote) {
        // The vote is set before the push and before view(), so the editor has it by the time its
        // view is asked for. Callers pass a copy of their shared pointer and that copy is moved
        // on, so the test can still read the vote afterwards.
        auto* editor = new GXVoteEditController();
        editor->setVote(std::move(vote));
        nav->pushViewController(editor, false);
        editor->view();
        flush();
        return editor;
    }
    static QStringList labels(const GXVoteEditController* editor) {
        QStringList out;
        for (const VoteEditItemView* row : editor->arrViews()) out << row->labTitle()->text();
        return out;
    }
    static int visibleDeletes(const GXVoteEditController* editor) {
        int n = 0;
        for (const VoteEditItemView* row : editor->arrViews()) n += row->btnDelete()->isHidden() ? 0 : 1;
        return n;
    }
};

TEST_F(GXVoteEditControllerTest, RowsFromTwoToTwenty) {
    auto vote = std::make_shared<VoteEdit>();
    GXVoteEditController* editor = open(vote);
    EXPECT_EQ(labels(editor), (QStringList{"选项1", "选项2"}));
    EXPECT_EQ(visibleDeletes(editor), 0);
    EXPECT_TRUE(editor->btnSingle()->isSelected());
    EXPECT_FALSE(editor->btnMultiple()->isSelected());
    // 55 is the top of the first row, as checked again after the deletion below. With two rows the
    // sum puts the button at y 145.
    EXPECT_EQ(editor->btnAddMore()->frame(), QRectF(105, 55 + 45 + 30 + 15, 110, 32));

    editor->btnAddMore()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(vote->arrItems.size(), 3);
    EXPECT_EQ(visibleDeletes(editor), 3);
    // Deleting the first renumbers the rest and hides the delete buttons again.
    editor->arrViews()[1]->txd()->setText(QStringLiteral("第二"));
    // Written into the item by hand, so the checks below don't depend on whether setText passes
    // the text on. Once the first item is gone, this one must stand at index 0 with its content
    // kept and its ordinal changed from 1 to 0.
    vote->arrItems[1]->content = QStringLiteral("第二");
    editor->arrViews()[0]->btnDelete()->sendActions(pf::Control::TouchUpInside);
    flush();
    EXPECT_EQ(labels(editor), (QStringList{"选项1", "选项2"}));
    EXPECT_EQ(vote->arrItems[0]->content, QStringLiteral("第二"));
    EXPECT_EQ(vote->arrItems[0]->ordinal, 0);
    EXPECT_EQ(editor->arrViews()[0]->frame().top(), 55);
    EXPECT_EQ(visibleDeletes(editor), 0);

    // Two items are left, so i from 2 to 19 adds 18 and the vote reaches 20. The add button is
    // then hidden and takes no room: the scrollable height ends at the bottom of the last row.
    for (int i = 2; i < 20; ++i) editor->buttonAddClicked();
    EXPECT_EQ(vote->arrItems.size(), 20);
    EXPECT_TRUE(editor->btnAddMore()->isHidden());
    EXPECT_EQ(editor->scroll()->contentSize().height(), editor->arrViews().last()->frame().bottom());
    editor->buttonAddClicked();  // no 21st
    EXPECT_EQ(vote->arrItems.size(), 20);
    EXPECT_EQ(labels(editor).last(), QStringLiteral("选项20"));
}

TEST_F(GXVoteEditControllerTest, TextsModesAndLeaving) {
    struct Case {
        const char* name;
        std::function<void(GXVoteEditController*)> act;
        bool asks;
        int answer;  // 0 "确认", 1 "取消"
        bool single;
        QString json;
        bool stays;
    };
    const Case cases[] = {
        {"untouched new vote: back asks nothing, no empty options reach the composer",
         [](GXVoteEditController* e) { e->back(); }, false, 0, true, "[]", false},
        {"done drops the empty option and numbers the rest",
         [](GXVoteEditController* e) {
             // Three rows, with text in the first and the third. Done must drop the empty middle
             // one, so 蓝 moves from index 2 to 1 and its ordinal follows, which the loop over
             // arrItems checks after each case.
             e->buttonAddClicked();
             e->arrViews()[0]->txd()->becomeFirstResponder();
             e->arrViews()[0]->txd()->typeForTesting(QStringLiteral("红"));
             e->arrViews()[2]->txd()->becomeFirstResponder();
             e->arrViews()[2]->txd()->typeForTesting(QStringLiteral("蓝"));
             e->buttonDoneClicked();
         },
         false, 0, true, "[\"红\",\"蓝\"]", false},
        {"a mode change asks; confirming restores",
         [](GXVoteEditController* e) {
             e->buttonMultipleClicked();
             e->back();
         },
         true, 0, true, "[]", false},
        {"a text asks; cancelling stays with the text",
         [](GXVoteEditController* e) {
             // The first row stays empty, yet the expected JSON holds 绿 alone: jsonString leaves
             // empty options out by itself, without done having removed them from the vote.
             e->arrViews()[1]->txd()->becomeFirstResponder();
             e->arrViews()[1]->txd()->typeForTesting(QStringLiteral("绿"));
             e->back();
         },
         true, 1, true, "[\"绿\"]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto vote = std::make_shared<VoteEdit>();
        GXVoteEditController* editor = open(vote);
        c.act(editor);
        flush();
        EXPECT_EQ(!alertMessage().isEmpty(), c.asks);
        if (c.asks) {
            EXPECT_EQ(alertMessage(), QStringLiteral("真的要放弃编辑投票选项吗？"));
            tapAlert(c.answer);
        }
        EXPECT_EQ(vote->isSingle, c.single);
        EXPECT_EQ(vote->jsonString(), c.json);
        EXPECT_EQ(nav->topViewController() == editor, c.stays);
        for (int i = 0; i < vote->arrItems.size(); ++i) EXPECT_EQ(vote->arrItems[i]->ordinal, i);
        clearToasts();
        // The cancelled case leaves its editor on the stack, so each case goes back to the root
        // before the next one opens.
        nav->popToRootViewController(false);
        flush();
    }
    // An existing vote: a 16th character is refused; discarding brings back its options.
    auto vote = std::make_shared<VoteEdit>();
    for (const char* text : {"一", "二", "三"}) vote->addItem()->content = QString::fromUtf8(text);
    GXVoteEditController* editor = open(vote);
    EXPECT_EQ(editor->arrViews().size(), 3);
    pf::TextField* field = editor->arrViews()[0]->txd();
    field->becomeFirstResponder();
    field->typeForTesting(QString(14, QLatin1Char('x')));
    field->typeForTesting(QStringLiteral("y"));
    EXPECT_EQ(field->text().size(), 15);
    // The discard has to undo two kinds of change at once, the typing in the first row and this
    // deletion. The JSON at the end shows the first option as 一 again and 三 back in its place.
    editor->arrViews()[2]->btnDelete()->sendActions(pf::Control::TouchUpInside);
    flush();
    editor->back();
    flush();
    tapAlert(0);
    EXPECT_EQ(vote->jsonString(), QStringLiteral("[\"一\",\"二\",\"三\"]"));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
