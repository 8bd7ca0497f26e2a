// Row heights, the vote option view, the rows' parts and colours, and the lists the rows are in
// (their pictures: FeedPicturesTest.cpp).
#include "FeedCellsSupport.h"

#include "emoji/GXEmojiLabel.h"
#include "feed/DynamicAllView.h"
#include "feed/DynamicFeedView.h"
#include "feeditems/AttachButton.h"
#include "feeditems/CircleJoinMergedView.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/GXDCell.h"
#include "feeditems/GXDCellAT.h"
#include "feeditems/GXDCellActivity.h"
#include "feeditems/GXDCellActivityATMe.h"
#include "feeditems/GXDCellActivityForRow.h"
#include "feeditems/GXDCellCircleForRow.h"
#include "feeditems/GXDCellCmtActivity.h"
#include "feeditems/GXDCellCmtSubject.h"
#include "feeditems/GXDCellContentATMe.h"
#include "feeditems/GXDCellDirector.h"
#include "feeditems/GXDCellFollow.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXDCellPost.h"
#include "feeditems/GXDCellPostForRow.h"
#include "feeditems/GXDCellVote.h"
#include "feeditems/GXDCellVoteForRow.h"
#include "feeditems/GXDynamicAT.h"
#include "feeditems/GXDynamicActivity.h"
#include "feeditems/GXDynamicActivityATMe.h"
#include "feeditems/GXDynamicCircle.h"
#include "feeditems/GXDynamicFollow.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicVote.h"
#include "feeditems/GXDynamicZuzOraComment.h"
#include "feeditems/GXHotButton.h"
#include "feeditems/GXImgView.h"
#include "feeditems/GXVoteItemView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "support/TestSupport.h"
#include "users/GXUser.h"

#include <QImage>

#include <optional>

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace feed_cells_testing;

// Widths come from the same font calls the rows use, so the expected frames hold on machines with
// different system fonts.
double textWidth(const QString& text, double size) {
    return pf::Font::widthOfText(text, pf::Font::systemFont(size));
}
// Compares pixels, since an image is not asked for its name here. The null check matters: if the
// named picture were missing, two null images would compare equal and the test would pass without
// proving anything.
bool samePicture(const pf::Image& image, const char* name) {
    const QImage expected = pf::Image::named(QString::fromLatin1(name)).pixels();
    return !expected.isNull() && image.pixels() == expected;
}
// Height of a text that may hold emoji codes. The arguments are point size, width to wrap in,
// highest number of lines and space between lines.
double E(const QString& text, double size, double width, unsigned lines, double space) {
    return GXEmojiLabel::heightWithString(text, pf::Font::systemFont(size), width, lines, space);
}

TEST(FeedCellsTest, PostAndVoteHeightsFollowTheirRules) {
    // The emoji code makes the title line taller than plain text, so a row that measured the title
    // as an ordinary label would come out too low.
    const QString title = QStringLiteral("周末去紫金山[微笑]");
    const QString content =
        QStringLiteral("天气很好，一起去爬山吧，路线从中山门出发，经过头陀岭到达天文台，全程大约三个小时");
    struct Case {
        const char* name;
        std::shared_ptr<GXDynamicPost> item;
        double height;
    };
    const QVariantList five{QVariantMap{{"voteItem", "a"}}, QVariantMap{{"voteItem", "b"}},
                            QVariantMap{{"voteItem", "c"}}, QVariantMap{{"voteItem", "d"}},
                            QVariantMap{{"voteItem", "e"}}};
    // A one-letter description keeps the option on one line, so its height is the smallest an
    // option can have at either width.
    GXVoteItem option;
    option.setDesc("a");
    // The empty own post is 50 above, 32 for the bar and 10 below, 92 in all. Five options add 10
    // + 3 * (option + 10) - 10: the fourth and fifth add nothing. An entry without "idPost" counts
    // as blocked, and its row has the height of one 16-point notice in place of the content: 92 +
    // 10 + the line for an own post. The comment layout wraps its text in 270 points, the own
    // layout its title in 290.
    const QList<Case> cases = {
        {"own post with title and picture",
         parse<GXDynamicPost>(
             107, {{"idPost", "p"}, {"titlePost", title}, {"posterMinURI", "http://127.0.0.1/x.png"}}),
         E(title, 15, 290, 1, 2) + 60 + 82 + 32 + 10},
        {"own post with nothing", parse<GXDynamicPost>(107, {{"idPost", "p"}}), 92},
        {"comment without comment and title, with text",
         parse<GXDynamicPost>(105, {{"idPost", "p"}, {"contentPost", content}}),
         70 + lh(16) + 10 + E(content, 13, 270, 3, 5) + 10 + 10},
        {"blocked comment", parse<GXDynamicPost>(105, {}), lh(16) + 70},
        {"blocked own post", parse<GXDynamicPost>(207, {}), lh(16) + 102},
        {"five options count three", parse<GXDynamicPost>(207, {{"idPost", "p"}, {"voteList", five}}),
         50 + 10 + 3 * (GXDCellHeights::heightForVoteItem(option, 290) + 10) - 10 + 32 + 10},
        // Another student's post of any kind is drawn in the comment layout (the list of their posts
        // gives a vote post as 106): its author, title and text count as they do for a 105.
        {"another student's vote post",
         GXDynamicPost::dynamicPostFromDic(QVariantMap{{"feedType", 106},
                                                       {"idPost", "p"},
                                                       {"titlePost", title},
                                                       {"contentPost", content},
                                                       {"voteList", five.mid(0, 2)}}),
         70 + lh(16) + 10 + E(title, 15, 270, 1, 2) + 10 + E(content, 13, 270, 3, 5) + 10 +
             2 * (GXDCellHeights::heightForVoteItem(option, 270) + 10) - 10 + 10 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(GXDCellPost::heightForDynamicPost(*c.item), c.height);
    }
    // A one-line option is 22 + a 10-pt line high, 30 + the line while voting.
    EXPECT_DOUBLE_EQ(GXVoteItemView::heightForItem(option, 290), 22 + lh(10));
    // The voting form is 8 points higher than the closed one, so a list has to measure its rows
    // again when voting opens or closes.
    EXPECT_DOUBLE_EQ(GXVoteItemView::heightForItem(option, 290, true), 30 + lh(10));

    // No options and no picture: what remains are the 13-point and 15-point lines and the fixed
    // gaps around them.
    auto vote = parse<GXDynamicVote>(106, {{"idPost", "v"}});
    EXPECT_DOUBLE_EQ(GXDCellVote::heightForDynamicVote(*vote), lh(13) + 60 + 10 + lh(15) + 10 + 20 + 12 + 10);
    // The boxed rows of other lists: 5 more for posts, 10 more for votes, activities and circles.
    EXPECT_DOUBLE_EQ(GXDCellPostForRow::heightForDynamicPost(*cases[1].item), 92 + 5);
    // The boxed height is stated relative to the plain one, so a change to the vote rule carries
    // over to both.
    EXPECT_DOUBLE_EQ(GXDCellVoteForRow::heightForRowDynamicVote(*vote),
                     GXDCellVote::heightForDynamicVote(*vote) + 10);
    // The poster keeps its 280 to 113 shape at 290 points, which is about 117.04 high. The last
    // two tens are the margin of the plain row and the extra of the boxed one.
    auto activity = parse<GXDynamicActivity>(108);
    EXPECT_DOUBLE_EQ(GXDCellActivityForRow::heightForRowDynamicActivity(*activity),
                     lh(13) + 60 + 10 + 290.0 * 113 / 280 + 10 + 10);
    auto circle = parse<GXDynamicCircle>(101, {{"idCircle", "c"}});
    EXPECT_DOUBLE_EQ(GXDCellCircleForRow::heightForRowDynamicCircle(*circle), lh(13) + 120 + 10);
}

TEST(FeedCellsTest, OtherKindsHeights) {
    // Holds a mention and an emoji code, so rows that measure it as an emoji text and rows that
    // measure it as plain text get different heights.
    const QString comment = QStringLiteral("@小明 这个不错[微笑]，下次一起去");
    struct Case {
        const char* name;
        GXDynamicPtr item;
        double height;
    };
    const QVariantList two{QVariantMap{{"codeUser", "1"}}, QVariantMap{{"codeUser", "2"}}};
    // The live programme has the height of an activity: 60 + 10 + 117.0357 + 10 makes the 197.0357
    // written out here. Three merged follows fill two lines of 45 less the last gap of 5, so 85,
    // plus 10. Posters keep the shape 280 by 113 for activities and 280 by 96 for subjects, at 270
    // points inside a grey box and 290 outside. A kind that draws nothing has height 0.
    const QList<Case> cases = {
        {"activity", parse<GXDynamic>(108), lh(13) + 60 + 10 + 290.0 * 113 / 280 + 10},
        {"live programme", parse<GXDynamic>(117), lh(13) + 197.0357142857},
        {"circle", parse<GXDynamic>(101, {{"idCircle", "c"}}), lh(13) + 120},
        {"blocked circle", parse<GXDynamic>(201), 50 + lh(16) + 10},
        {"follow", parse<GXDynamic>(104), lh(13) + 129},
        {"follow with friends and source",
         parse<GXDynamic>(204, {{"source", "网页版"}, {"sameFriend", QVariantMap{{"list", two}}}}),
         lh(13) + 129 + lh(14) + 41 + 22},
        {"merged circles, none", parse<GXDynamic>(113), lh(13) + 70},
        {"merged follows, three",
         parse<GXDynamic>(112, {{"attentList", QVariantList{two[0], two[1], two[0]}}}),
         lh(13) + 70 + (2 * 45 - 5) + 10},
        {"activity comment, nothing", parse<GXDynamic>(115), 70 + lh(14) + 10},
        {"activity mention with poster",
         parse<GXDynamic>(403, {{"content", comment}, {"imagePoster", "http://127.0.0.1/p"}}),
         80 + E(comment, 13, 290, 3, 2) + lh(14) + 10 + 270.0 * 113 / 280 + 10 + 10},
        {"subject comment with poster", parse<GXDynamic>(116, {{"imagePoster", "http://127.0.0.1/p"}}),
         80 + lh(14) + 10 + 270.0 * 96 / 280 + 10 + 10},
        {"activity content mention", parse<GXDynamic>(405),
         2 * lh(13) + 3 + 60 + 10 + 290.0 * 113 / 280 + 10},
        {"subject content mention", parse<GXDynamic>(406), 2 * lh(13) + 3 + 60 + 10 + 290.0 * 96 / 280 + 10},
        {"takeaway without comment", parse<GXDynamic>(118), 152},
        {"blank row", parse<GXDynamic>(212), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is there because one expected height is a decimal cut after ten places; an
        // exact comparison would fail on it.
        EXPECT_NEAR(GXDCellHeights::heightForDynamic(c.item), c.height, 1e-6);
    }
    // The takeaway comment is measured as plain text in 290 points.
    auto takeaway = parse<GXDynamicZuzOraComment>(118, {{"content", comment}});
    // As plain text the code "[微笑]" counts with its four characters, so the wrapping can differ
    // from that of an emoji label given the same comment.
    EXPECT_DOUBLE_EQ(
        GXDCellHeights::heightForDynamic(takeaway),
        152 + pf::Font::sizeOfText(comment, pf::Font::systemFont(13), QSizeF(290, pf::Font::kUnbounded))
                  .height());
}

TEST(FeedCellsTest, TheMentionTailFitsAfterTheNameButton) {
    const QFont font = pf::Font::systemFont(13);
    const QString tail = QStringLiteral("中被点名了，快去看看吧！");
    // With room to spare the first part takes the whole sentence and the second, which goes on the
    // next line, stays empty.
    const auto all = GXDCellActivityATMe::splitTail(1000, font);
    EXPECT_EQ(all.first, tail);
    EXPECT_TRUE(all.second.isEmpty());
    // The extra half point keeps the room off the exact width of three characters, where rounding
    // could decide, and is far too little for a fourth.
    const double three = pf::Font::widthOfText(tail.left(3), font);
    const auto part = GXDCellActivityATMe::splitTail(three + 0.5, font);
    EXPECT_EQ(part.first, tail.left(3));
    // The two parts meet without a gap or an overlap, so no character of the sentence is lost at
    // the break.
    EXPECT_EQ(part.second, tail.mid(3));
}

TEST(FeedCellsTest, VoteOptionPercentsColoursAndChosenLine) {
    struct Case {
        double percent;
        int count;
        QString text;
    };
    // Halves go to the even neighbour: 12.5 gives 12, but 13.5 gives 14 and 37.5 gives 38. Values
    // outside 0 to 100 are clamped before they are shown; the count in brackets is shown as it is.
    for (const Case& c : QList<Case>{{12.5, 5, "12%(5)"},
                                     {13.5, 6, "14%(6)"},
                                     {37.5, 2, "38%(2)"},
                                     {250, 1, "100%(1)"},
                                     {-3, 0, "0%(0)"}}) {
        GXVoteItem item =
            GXVoteItem::voteItemFromDic(QVariantMap{{"votePercent", c.percent}, {"voteNum", c.count}});
        EXPECT_EQ(GXVoteItemView::statisticText(item), c.text) << c.percent;
    }
    struct Colour {
        int type;
        const char* hex;
    };
    // Five colours repeat: type 6 takes the colour of 1 and type 10 that of 5. Type 0 lies before
    // the first and falls back to the first colour.
    for (const Colour& c : QList<Colour>{{1, "9f6ae7"},
                                         {2, "f66f13"},
                                         {3, "93c90d"},
                                         {4, "03b2f1"},
                                         {5, "ff2d87"},
                                         {6, "9f6ae7"},
                                         {0, "9f6ae7"},
                                         {10, "ff2d87"}}) {
        EXPECT_EQ(GXVoteItemView::colorForType(c.type), FeedCellParts::hex(c.hex)) << c.type;
    }

    const QVariantList options{QVariantMap{{"idVoteItem", "1"}, {"voteItem", "图书馆"}},
                               QVariantMap{{"idVoteItem", "2"}, {"voteItem", "操场"}},
                               QVariantMap{{"idVoteItem", "3"}, {"voteItem", "食堂"}}};
    // The chosen ids come as one string with commas. The cell looks each up among the options and
    // joins their texts, so "1,3" names the first and third option and skips the second.
    auto vote = parse<GXDynamicVote>(106, {{"idPost", "v"}, {"idVote", "1,3"}, {"voteList", options}});
    GXDCellVote cell;
    cell.setDynamicVote(vote);
    EXPECT_EQ(cell.labItemVoted()->text(), QStringLiteral("投给 \"图书馆,食堂\""));
    // A tap on the picture asks for the post's pictures.
    struct Owner final : DCDelegate {
        // Joins the id and the module into one string, so a single comparison checks both
        // arguments and the number of calls.
        void didTapPosterOf(const QString& id, const QString& module) override { taps << id + "/" + module; }
        QStringList taps;
    } owner;
    cell.setDelegate(&owner);
    // The cast is not checked at run time, so the tap recogniser has to be the first one on the
    // poster.
    static_cast<pf::TapGestureRecognizer*>(cell.ivPoster()->gestureRecognizers().first())->fireForTesting();
    EXPECT_EQ(owner.taps, QStringList{"v/post"});
    // A vote without options leaves no chosen line behind on the reused cell.
    cell.setDynamicVote(parse<GXDynamicVote>(106, {{"idPost", "w"}, {"idVote", "1"}}));
    // The item still names a chosen id, but there is no option to take a text from, so the line
    // must be emptied and not keep the text of the former vote.
    EXPECT_TRUE(cell.labItemVoted()->text().isEmpty());
}

// An open option's button: check boxes for a multiple choice (and on a fresh view), radio buttons
// otherwise; it covers the whole option and each touch toggles it and tells the delegate, radio
// buttons too (keeping one choice is the owner's business). A closed option hides it.
TEST(FeedCellsTest, VoteOptionButtonTogglesAndTellsTheDelegate) {
    // Writes down each call with the option's id, so the order and the kind of the calls can be
    // compared in one go.
    struct Owner final : VoteDelegate {
        void didCheckVoteItem(const GXVoteItem& item) override { calls << "check " + item.voteItemid(); }
        void didUnCheckVoteItem(const GXVoteItem& item) override { calls << "uncheck " + item.voteItemid(); }
        QStringList calls;
    };
    // One way of setting up the option view, with the pictures its button must show when not
    // chosen and when chosen.
    struct Case {
        const char* name;
        std::optional<int> voteType;  // none: as made
        const char* normal;
        const char* selected;
    };
    const Case cases[] = {
        {"fresh view", std::nullopt, "com_checkbox_normal", "com_checkbox_selected"},
        {"multiple choice", 2, "com_checkbox_normal", "com_checkbox_selected"},
        {"single choice", 1, "com_radiobox_normal", "com_radiobox_selected"},
        {"any other kind", 0, "com_radiobox_normal", "com_radiobox_selected"},
    };
    const GXVoteItem item = GXVoteItem::voteItemFromDic(
        QVariantMap{{"idVoteItem", "v7"}, {"voteItem", "图书馆"}, {"votePercent", 0.4}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured with the voting height from the start, so the frame stays the same while the
        // option opens and closes below.
        GXVoteItemView option(QRectF(20, 0, 290, GXVoteItemView::heightForItem(item, 244, true)));
        option.setVoteItem(item);
        // The first case leaves the setter out on purpose: it checks the pictures a new view has
        // before an owner gives a type.
        if (c.voteType) option.setVoteType(*c.voteType);
        pf::Button* button = option.btnVote();
        ASSERT_TRUE(button);
        EXPECT_TRUE(samePicture(button->image(), c.normal));
        EXPECT_TRUE(samePicture(button->image(pf::Control::Selected), c.selected));
        // A touched button shows the chosen picture already, before the touch ends.
        EXPECT_TRUE(samePicture(button->image(pf::Control::Highlighted), c.selected));

        EXPECT_TRUE(button->isHidden()) << "closed until the owner opens it";
        option.setCanVote(true);
        // Opening the option takes effect on the frames with the next layout, so the checks have
        // to come after this call.
        option.layoutIfNeeded();
        EXPECT_FALSE(button->isHidden());
        EXPECT_EQ(button->frame(), option.bounds());
        // The button is as large as the option and the left inset pushes its mark towards the
        // right end: for an option 290 wide it starts at 240. The top inset puts it 9 points above
        // the middle.
        EXPECT_EQ(button->imageEdgeInsets(),
                  pf::EdgeInsets(option.bounds().height() / 2 - 9, option.bounds().width() - 50, 0, 0));
        // The bar and its figures make room for the button.
        EXPECT_DOUBLE_EQ(option.labStatistic()->frame().right(), option.bounds().width() - 2 - 26);

        Owner owner;
        option.click();  // no delegate yet: the button still toggles
        EXPECT_TRUE(button->isSelected());
        option.setDelegate(&owner);
        // The click before left the button chosen, so the first touch takes the choice away and
        // the second gives it back. That is why "uncheck" comes first.
        button->sendActions(pf::Control::TouchUpInside);
        button->sendActions(pf::Control::TouchUpInside);
        EXPECT_EQ(owner.calls, (QStringList{"uncheck v7", "check v7"}));
        EXPECT_TRUE(button->isSelected());

        // The chosen state is not touched here; closing hides the button and moves its inset.
        option.setCanVote(false);
        option.layoutIfNeeded();
        EXPECT_TRUE(button->isHidden());
        EXPECT_EQ(button->imageEdgeInsets().left, option.bounds().width() - 18);
    }
}

// The bottom bar of post and vote rows: circle mark and name on the left (no mark without a
// name), the count at the right end as wide as its text, its mark 5 points before it.
TEST(FeedCellsTest, BottomBarsOfPostAndVoteRows) {
    // A row of the table: an item and the two texts its bar must show. An empty circle name also
    // stands for a mark without width.
    struct Case {
        const char* name;
        GXDynamicPtr item;
        QString circle;
        QString count;
    };
    const QList<Case> cases = {
        {"own post",
         parse<GXDynamicPost>(
             107, {{"idPost", "p"}, {"idCircle", "c"}, {"nameCircle", "户外"}, {"countComments", 123}}),
         "户外", "123"},
        {"own post without circle", parse<GXDynamicPost>(207, {{"idPost", "p"}}), "", "0"},
        {"vote", parse<GXDynamicVote>(106, {{"idPost", "v"}, {"nameCircle", "学习"}, {"countComments", 4}}),
         "学习", "4"},
        {"vote without circle name", parse<GXDynamicVote>(106, {{"idPost", "v"}}), "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The feed view picks the cell class from the item's kind, so this checks the choice as
        // well. The caller owns the cell, hence the unique pointer.
        std::unique_ptr<pf::TableViewCell> cell(DynamicFeedView::makeCell(c.item));
        auto* feedCell = qobject_cast<GXDCell*>(cell.get());
        ASSERT_TRUE(feedCell);
        // The height rule and the layout are separate code that has to agree. The cell gets the
        // computed height first, then its item, then the layout, as rows in a list do.
        const double height = GXDCellHeights::heightForDynamic(c.item);
        cell->setFrame(QRectF(0, 0, 320, height));
        feedCell->setDynamic(c.item);
        cell->layoutIfNeeded();
        // Post and vote cells each keep a bar of their own, and a failed cast gives null, so one
        // of the two lines fills the pointer. It points into the cell and is valid as long as the
        // cell lives.
        const FeedCellParts::BottomBar* bar = nullptr;
        if (auto* post = qobject_cast<GXDCellPost*>(cell.get())) bar = &post->bottomBar();
        if (auto* vote = qobject_cast<GXDCellVote*>(cell.get())) bar = &vote->bottomBar();
        ASSERT_TRUE(bar);
        // The height rules end with 20 above the 12-point bar and 10 below it.
        EXPECT_EQ(feedCell->vcnt()->frame(), QRectF(15, height - 22, 290, 12));
        // The mark has its picture even without a circle name; the width of 0 below is what makes
        // it disappear.
        EXPECT_FALSE(bar->ivcircle->image().isNull());
        EXPECT_FALSE(bar->ivComment->image().isNull());
        EXPECT_EQ(bar->labCircle->text(), c.circle);
        EXPECT_EQ(bar->labCommentNumber->text(), c.count);
        EXPECT_EQ(bar->ivcircle->frame().width(), c.circle.isEmpty() ? 0 : 12);
        // The name starts 4 points after the mark wherever that ends, so it moves to the left when
        // the mark has no width.
        EXPECT_EQ(bar->labCircle->frame().x(), bar->ivcircle->frame().right() + 4);
        const QRectF count = bar->labCommentNumber->frame();
        EXPECT_DOUBLE_EQ(count.right(), 290);
        // At least the measured width, or the number would be cut; the frame may be a little
        // wider.
        EXPECT_GE(count.width(), pf::Font::widthOfText(c.count, bar->labCommentNumber->font()));
        // The mark is 12 wide and 5 before the number, so it starts 17 to the left of it and moves
        // left as the number grows.
        EXPECT_EQ(bar->ivComment->frame(), QRectF(count.x() - 17, 0, 12, 12));
    }
}

// The author line of a comment row names the post's author; a reply that names none leaves no
// line, and own posts never show one. Comment rows hold the post in a grey box and have no bottom
// bar; own posts the reverse.
TEST(FeedCellsTest, TheAuthorLineGreyBoxAndBarOfCommentRows) {
    // The kind of the row, the author named by the entry, and whether the author line has to show.
    struct Case {
        const char* name;
        int type;
        QVariant creator;
        bool shown;
    };
    const QList<Case> cases = {
        {"comment naming the author", 105, "小红", true},
        {"comment on my post", 302, "小明", true},
        {"comment naming nobody", 402, QVariant(), false},
        {"own post with an author name", 107, "小红", false},
    };
    // One cell serves all cases in turn, as in a scrolling list. The third case follows two that
    // showed an author, so a line left over from them would be found.
    GXDCellPost cell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap entry{{"idPost", "p"}, {"titlePost", "标题"}, {"shareComments", "说得好"}};
        // For the case without an author the key is left out altogether, which is different from
        // sending an empty name.
        if (c.creator.isValid()) entry.insert("namePostCreator", c.creator);
        auto item = parse<GXDynamicPost>(c.type, entry);
        cell.setFrame(QRectF(0, 0, 320, GXDCellPost::heightForDynamicPost(*item)));
        cell.setDynamicPost(item);
        cell.layoutIfNeeded();
        EXPECT_EQ(!cell.labUser()->isHidden(), c.shown);
        // The grey box and the bottom bar depend on the same question, whether the post is the
        // row's own, so exactly one of them is visible.
        EXPECT_EQ(cell.ivbgContent()->isHidden(), item->isCreate());
        EXPECT_EQ(cell.vcnt()->isHidden(), !item->isCreate());
        if (!item->isCreate()) {
            // From 10 below the comment to 10 below the title (no options, picture or text).
            const QRectF box = cell.ivbgContent()->frame();
            EXPECT_DOUBLE_EQ(box.y(), cell.labDesc()->frame().bottom() + 10);
            EXPECT_DOUBLE_EQ(box.bottom(), cell.labTitle()->frame().bottom() + 10);
            EXPECT_EQ(box.x(), 15);
        }
        if (c.shown) {
            EXPECT_EQ(cell.labUser()->text(), c.creator.toString());
            EXPECT_DOUBLE_EQ(cell.labUser()->frame().height(), lh(11));
        } else if (item->isCreate()) {
            // Hiding alone would not be enough: the label also gives up its height, so nothing
            // placed below it moves down.
            EXPECT_DOUBLE_EQ(cell.labUser()->frame().height(), 0);
        }
    }
}

// A post row hands its mentions to the labels, shows small pictures as they are and larger ones
// cut to 192 x 144 and fitted in, and its attachment rows only tell (they take no tap).
TEST(FeedCellsTest, PostRowMentionsPictureSizesAndAttachmentRows) {
    // Two different users, so a mix-up between the text of the post and the comment above it would
    // show in the names.
    GXUser named;
    named.setName(QStringLiteral("小明"));
    GXUser other;
    other.setName(QStringLiteral("小红"));
    auto item = parse<GXDynamicPost>(105, {{"idPost", "p"},
                                           {"shareComments", "@小红 看这个"},
                                           {"contentPost", "@小明 一起去"},
                                           {"posterMinURI", "http://127.0.0.1/x.png"},
                                           {"audioPost", "http://127.0.0.1/a.amr"},
                                           {"videoUrl", "http://127.0.0.1/v.mp4"},
                                           {"attachName", "课件.pdf"}});
    // The mentions of the text belong to the post, those of the comment to the feed item. They are
    // set directly here, without going through the entry.
    item->post.arrAT = {named};
    item->arrCmtAT = {other};
    struct Case {
        const char* name;
        QSize picture;
        QSizeF shown;
        pf::ContentMode mode;
    };
    // The limit is 96 by 72, half of the cut size of 192 by 144. A picture of exactly that size
    // still counts as small. One side over the limit is enough: 50 by 200 is narrow but too tall,
    // so it is cut and scaled like the large one.
    const QList<Case> cases = {
        {"small picture", QSize(80, 60), QSizeF(80, 60), pf::ContentMode::Center},
        {"exactly the box", QSize(96, 72), QSizeF(96, 72), pf::ContentMode::Center},
        {"large picture", QSize(400, 300), QSizeF(192, 144), pf::ContentMode::AspectFit},
        {"tall picture", QSize(50, 200), QSizeF(192, 144), pf::ContentMode::AspectFit},
    };
    GXDCellPost cell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // With the picture already on the post the cell has an image to show at once, and the
        // result does not wait for its address to load.
        item->post.poster = picture;
        cell.setFrame(QRectF(0, 0, 320, GXDCellPost::heightForDynamicPost(*item)));
        cell.setDynamicPost(item);
        cell.layoutIfNeeded();
        // The size of the image itself and not of its frame: it tells whether the picture was left
        // alone or redrawn at the cut size.
        EXPECT_EQ(cell.ivPoster()->image().size(), c.shown);
        EXPECT_EQ(cell.ivPoster()->contentMode(), c.mode);
    }
    ASSERT_EQ(cell.labContent()->arrOjbects().size(), 1);
    EXPECT_EQ(cell.labContent()->arrOjbects()[0].name, "小明");
    ASSERT_EQ(cell.labDesc()->arrOjbects().size(), 1);
    EXPECT_EQ(cell.labDesc()->arrOjbects()[0].name, "小红");
    EXPECT_FALSE(cell.labContent()->isATClickable());
    const QList<AttachButton*> rows = cell.attachButtons();
    // One row for each of sound, video and file, in that order; the order of the icons below
    // depends on it.
    ASSERT_EQ(rows.size(), 3);
    const char* icons[] = {"com_bt_horn_1", "com_bt_video_2", "com_bt_pin_1"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(icons[i]);
        EXPECT_FALSE(rows[i]->isUserInteractionEnabled());
        EXPECT_EQ(rows[i]->imageView()->image().pixels(),
                  pf::Image::named(QString::fromLatin1(icons[i])).pixels());
    }
    // The file row shows the name sent with the attachment.
    EXPECT_EQ(rows[2]->labTitle()->text(), "课件.pdf");
}

// The content-mention rows say "你在活动" or "你在专题" in 14 points; the named user's name in its
// green, the rest of the sentence and the object's name in "545b5e".
TEST(FeedCellsTest, ContentMentionRowsWordsSizesAndColours) {
    struct Case {
        int type;
        const char* words;
    };
    for (const Case& c : QList<Case>{{405, "你在活动"}, {406, "你在专题"}}) {
        SCOPED_TRACE(c.type);
        // The named user comes from the list under "atList" and the object's name from
        // "nameObject"; the words between them depend on the kind alone.
        GXDynamicPtr item = parse<GXDynamic>(
            c.type,
            {{"nameObject", "迎新晚会"}, {"atList", QVariantList{QVariantMap{{"nameUser", "小明"}}}}});
        std::unique_ptr<pf::TableViewCell> cell(DynamicFeedView::makeCell(item));
        auto* row = qobject_cast<GXDCellContentATMe*>(cell.get());
        ASSERT_TRUE(row);
        row->setFrame(QRectF(0, 0, 320, GXDCellHeights::heightForDynamic(item)));
        row->setDynamic(item);
        row->layoutIfNeeded();
        EXPECT_EQ(row->labDesc1()->text(), QString::fromUtf8(c.words));
        // The three labels form one sentence, so they have to share a size although the colours
        // differ.
        for (pf::Label* label : {row->labATUser(), row->labDesc1(), row->labDesc2()})
            EXPECT_EQ(label->font().pointSizeF(), pf::Font::systemFont(14).pointSizeF());
        EXPECT_EQ(row->labATUser()->textColor(), QColor(112, 170, 153));
        EXPECT_EQ(row->labDesc1()->textColor(), FeedCellParts::hex("545b5e"));
        EXPECT_EQ(row->labDesc2()->textColor(), FeedCellParts::hex("545b5e"));
        EXPECT_EQ(row->btnName()->titleColor(), FeedCellParts::hex("545b5e"));
        // The name is a button for its look; it takes no touches, so they are left to the row.
        EXPECT_FALSE(row->btnName()->isUserInteractionEnabled());
    }
}

// The follow, circle, activity and live-programme rows in their colours, sizes and pictures.
TEST(FeedCellsTest, FollowCircleActivityAndLiveRowsColoursSizesAndPictures) {
    // One label with its point size and colour. The pointers belong to the cells made below, which
    // stay alive until the end of the test.
    struct LabelCase {
        const char* name;
        pf::Label* label;
        double size;
        const char* colour;
    };
    // One friend with a single character and one with seven, so that the two rules for the width
    // of a friend button are both met.
    const QVariantList friends{QVariantMap{{"codeUser", "1"}, {"nameUser", "甲"}},
                               QVariantMap{{"codeUser", "2"}, {"nameUser", "乙乙乙乙乙乙乙"}}};
    GXDCellFollow follow;
    follow.setFrame(QRectF(0, 0, 320, 260));
    // The entry fills all parts of the row: the user's name, city and school, the shared friends
    // and the link to more of them.
    follow.setDynamicFollow(parse<GXDynamicFollow>(
        104, {{"newNameUser", "小红"},
              {"city", "南京"},
              {"school", "东大"},
              {"sameFriend", QVariantMap{{"list", friends}, {"more", "/friends?id=1"}}}}));
    follow.layoutIfNeeded();
    GXDCellCircle circle;
    circle.setFrame(QRectF(0, 0, 320, 200));
    circle.setDynamicCircle(parse<GXDynamicCircle>(101, {{"idCircle", "c"}, {"nameCircle", "户外"}}));
    circle.layoutIfNeeded();
    GXDCellActivity activity;
    activity.setFrame(QRectF(0, 0, 320, 260));
    activity.setDynamicActivity(parse<GXDynamicActivity>(108, {{"nameActivity", "晚会"}}));
    GXDCellDirector live;
    live.setFrame(QRectF(0, 0, 320, 260));
    live.setDynamic(parse<GXDynamic>(117, {{"nameLive", "歌手大赛"}}));
    const QList<LabelCase> labels = {
        {"follow description", follow.labDesc(), 13, "545b5e"},
        {"followed name", follow.labFriendName(), 16, "cd951e"},
        {"followed city and school", follow.labFriendFrom(), 10, "0191d8"},
        {"我和", follow.labShares()[0], 14, "545b5e"},
        {"followed name in the friends line", follow.labShares()[1], 14, "cd951e"},
        {"的共同好友", follow.labShares()[2], 14, "545b5e"},
        {"circle description", circle.labDesc(), 13, "545b5e"},
        {"circle blocked notice", circle.labShield(), 16, "545b5e"},
        {"circle card name", circle.mergedView()->labName(), 14, "686868"},
        {"activity description", activity.labDesc(), 13, "686868"},
        {"live description", live.labDesc(), 13, "686868"},
    };
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.label->font().pointSizeF(), pf::Font::systemFont(c.size).pointSizeF());
        EXPECT_EQ(c.label->textColor(), FeedCellParts::hex(c.colour));
    }

    // The followed user's card: its framed avatar, the separator, the friend buttons with their mark.
    EXPECT_TRUE(samePicture(follow.ivSubFrame()->image(), "dynamic_avatar_recommend_bg"));
    EXPECT_TRUE(samePicture(follow.ivSplit2()->image(), "com_splitline_long"));
    EXPECT_EQ(follow.ivFriendHead()->cornerRadius(), 3);
    // There are three buttons whatever the number of friends; with two friends the third must be
    // hidden, which is checked after the loop.
    const QList<pf::Button*> buttons = follow.friendButtons();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        pf::Button* button = buttons[i];
        EXPECT_EQ(button->titleColor(), FeedCellParts::hex("545b5e"));
        EXPECT_TRUE(samePicture(button->image(), "com_ic_friends_bt"));
        EXPECT_TRUE(samePicture(button->backgroundImage(), "com_bt_light_normal"));
        EXPECT_TRUE(samePicture(button->backgroundImage(pf::Control::Highlighted), "com_bt_light_pressed"));
        EXPECT_EQ(button->backgroundImage().capInsets().left, 12);
        EXPECT_EQ(button->backgroundImage().capInsets().top, 11);
        const double t = textWidth(button->title(), 12);
        // A name under 55 points gets 30 more for the mark and margins, so 40 gives a button of
        // 70. From 55 on the button stays at 85, which keeps long names from pushing the next one
        // away.
        EXPECT_DOUBLE_EQ(button->frame().width(), t < 55 ? t + 30 : 85);
        EXPECT_EQ(button->titleEdgeInsets(), pf::EdgeInsets(0, 5, 2, 5));
        // The right inset leaves 18 points for the mark: the width less 5 on the left and less
        // (width - 23) on the right. It is computed from the button's own width, so the mark stays
        // at the left end of short and long buttons.
        EXPECT_EQ(button->imageEdgeInsets(), pf::EdgeInsets(0, 5, 0, button->frame().width() - 23));
        // The mark at the left end inside the button, the name after it.
        button->layoutIfNeeded();
        EXPECT_EQ(button->imageView()->frame().x(), 5);
        // Checked on real frames after a layout, since the insets alone would not show whether the
        // name runs into the mark or past the button.
        EXPECT_GE(button->titleLabel()->frame().x(), button->imageView()->frame().right());
        EXPECT_LE(button->titleLabel()->frame().right(), button->frame().width());
    }
    EXPECT_TRUE(buttons[2]->isHidden());
    EXPECT_TRUE(samePicture(follow.btnMore()->image(), "com_arrows_right"));
    // The insets leave the arrow small in the middle of a larger area for the touch.
    EXPECT_EQ(follow.btnMore()->imageEdgeInsets(), pf::EdgeInsets(6, 14, 6, 14));

    // The circle row: the description as wide as its words, the card 142 x 40 with the circle
    // placeholder; a blocked circle's notice across the box under the avatar.
    EXPECT_EQ(circle.labDesc()->frame(), QRectF(15, 60, textWidth(circle.labDesc()->text(), 13), lh(13)));
    // The card starts 10 points under the description, whose line height depends on the font.
    EXPECT_EQ(circle.mergedView()->frame(), QRectF(15, 60 + lh(13) + 10, 142, 40));
    EXPECT_TRUE(samePicture(circle.mergedView()->ivHead()->image(), "circle_ic_defaultavatar_140"));
    // The same cell now gets an item without an id, which makes the circle blocked, so the notice
    // has to appear on a cell that has just shown a normal circle.
    circle.setDynamicCircle(parse<GXDynamicCircle>(201));
    circle.layoutIfNeeded();
    EXPECT_FALSE(circle.labShield()->isHidden());
    // The notice spans the white card from 5 to 315, not just the text column that starts at 15.
    EXPECT_EQ(circle.labShield()->frame(), QRectF(5, 60, 310, 22));

    // Without a poster address the activity and live rows show the placeholder; neither shows
    // the hot mark; the live tag on the light background, its title 2 points down.
    EXPECT_TRUE(samePicture(activity.ivPoster()->image(), "com_addpicture_big"));
    // Neither entry has a poster address, so nothing is loaded and the placeholder is what
    // remains.
    EXPECT_TRUE(samePicture(live.ivPoster()->image(), "com_addpicture_big"));
    EXPECT_TRUE(activity.hotButton()->isHidden());
    EXPECT_TRUE(live.hotButton()->isHidden());
    EXPECT_EQ(live.btnName()->titleColor(), FeedCellParts::hex("545b5e"));
    EXPECT_FALSE(live.btnName()->isUserInteractionEnabled());
    EXPECT_EQ(live.btnName()->titleEdgeInsets(), pf::EdgeInsets(2, 0, 0, 0));
    // The tag takes no touch, so its touched state has the same picture as the normal one. The
    // caps of 12 points keep the rounded ends from being stretched.
    for (auto state : {pf::Control::Normal, pf::Control::Highlighted}) {
        EXPECT_TRUE(samePicture(live.btnName()->backgroundImage(state), "com_bt_light_normal"));
        EXPECT_EQ(live.btnName()->backgroundImage(state).capInsets().left, 12);
    }
}

// Comment rows and mention rows: the kind in 13 points, the grey box "f1f1f1"; a mention's name on
// the light tag and its poster 270 wide, an activity comment's poster as wide as the box less 40
// and its name kept inside, a subject comment's poster under its name and its name never cut.
TEST(FeedCellsTest, CommentAndMentionRowsByKind) {
    // Much longer than the row is wide, so the cases that limit the name and the ones that do not
    // give different frames.
    const QString longName = QStringLiteral("一个名字很长很长很长很长很长很长很长很长很长的对象");
    const QString poster = QStringLiteral("http://127.0.0.1:9/p.png");
    // The expected layout of one kind. Distances are measured from the part above and not from the
    // top of the row, so they hold for any font height.
    struct Case {
        const char* name;
        int type;
        double titleGap;
        bool lightTag;
        double nameRight;  // 0: unbounded
        QRectF poster;     // x, y measured from the kind label's (or name's) bottom, width, height
        bool posterUnderName;
        double boxBelow;
    };
    // The subject comment stands apart: its poster has a fixed height of 96, where the subject
    // mention scales to 270 * 96 / 280, about 92.6, and it hangs under the name instead of the
    // kind label. The activity comment has a poster of 260 instead of 270 and just 9 points of box
    // below it.
    const QList<Case> cases = {
        {"activity mention", 403, 20, true, 0, QRectF(25, 10, 270, 270.0 * 113 / 280), false, 10},
        {"subject mention", 404, 20, true, 0, QRectF(25, 10, 270, 270.0 * 96 / 280), false, 10},
        {"activity comment", 115, 20, false, 310 - 40, QRectF(30, 10, 260, 260.0 * 113 / 280), false, 9},
        {"subject comment", 116, 16, false, 0, QRectF(25, 10, 270, 96), true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each kind runs with and without a poster, since the box and the row height must close up
        // when there is none.
        for (bool withPoster : {true, false}) {
            SCOPED_TRACE(withPoster);
            QVariantMap entry{{"content", "说得好"}, {"nameObject", longName}};
            if (withPoster) entry.insert("imagePoster", poster);
            GXDynamicPtr item = parse<GXDynamic>(c.type, entry);
            std::unique_ptr<pf::TableViewCell> row(DynamicFeedView::makeCell(item));
            auto* cell = qobject_cast<GXDCellCmtObject*>(row.get());
            ASSERT_TRUE(cell);
            cell->setFrame(QRectF(0, 0, 320, GXDCellHeights::heightForDynamic(item)));
            cell->setDynamic(item);
            cell->layoutIfNeeded();
            EXPECT_EQ(cell->labTitle()->font().pointSizeF(), pf::Font::systemFont(13).pointSizeF());
            EXPECT_EQ(cell->labTitle()->textColor(), FeedCellParts::hex("545b5e"));
            EXPECT_EQ(cell->ivbg()->backgroundColor(), FeedCellParts::hex("f1f1f1"));
            EXPECT_EQ(cell->btnName()->titleColor(), FeedCellParts::hex("545b5e"));
            EXPECT_EQ(cell->btnName()->titleEdgeInsets(), pf::EdgeInsets(2, 0, 0, 0));
            EXPECT_EQ(samePicture(cell->btnName()->backgroundImage(), "com_bt_light_normal"), c.lightTag);
            // Comment rows have no background picture on the name at all; this rules out that they
            // merely show another one.
            EXPECT_EQ(cell->btnName()->backgroundImage().isNull(), !c.lightTag);
            const QRectF title = cell->labTitle()->frame();
            EXPECT_DOUBLE_EQ(title.y(), cell->labComment()->frame().bottom() + c.titleGap);
            const QRectF name = cell->btnName()->frame();
            // The width a name takes when nothing limits it: the words in 12 points plus 18 for
            // the margins of the tag.
            const double fullName = textWidth(longName, 12) + 18;
            // Mentions end the name 10 points before the right edge of the comment, activity
            // comments at a fixed 270, and subject comments let it run on at full width. The long
            // name makes the first two limits take effect.
            if (c.type == 403 || c.type == 404)
                EXPECT_DOUBLE_EQ(name.right(), cell->labComment()->frame().right() - 10);
            else if (c.nameRight > 0)
                EXPECT_DOUBLE_EQ(name.right(), c.nameRight);
            else
                EXPECT_DOUBLE_EQ(name.width(), fullName);
            // The poster hangs under whichever part comes last above it for this kind.
            const double above = c.posterUnderName ? name.bottom() : title.bottom();
            // Without a poster the 10 points above it go as well: the frame keeps its x and width
            // but has no height, and it starts right at the bottom of the part above.
            const QRectF expected =
                withPoster ? QRectF(c.poster.x(), above + 10, c.poster.width(), c.poster.height())
                           : QRectF(c.poster.x(), above, c.poster.width(), 0);
            const QRectF shown = cell->ivPoster()->frame();
            EXPECT_DOUBLE_EQ(shown.x(), expected.x());
            EXPECT_DOUBLE_EQ(shown.y(), expected.y());
            EXPECT_DOUBLE_EQ(shown.width(), expected.width());
            EXPECT_NEAR(shown.height(), expected.height(), 1e-9);
            // The box is measured from the poster's bottom even when the poster has no height, so
            // one rule covers both runs.
            EXPECT_NEAR(cell->ivbg()->frame().bottom(), shown.bottom() + c.boxBelow, 1e-9);
        }
    }
}

// Pinned and essence marks on the name's line away from the avatar; the corner mark and count of a
// post with several pictures.
TEST(FeedCellsTest, PostMarksAndThePictureCount) {
    // A post with its marks and picture count, and where the marks must stand. An x of 0 means
    // that the mark is hidden.
    struct Case {
        const char* name;
        int type;
        bool top;
        bool essence;
        int pictures;
        double essenceX;  // 0: no mark
        double topX;
    };
    // Card 5..315: others' marks end 17 inside the right edge, own marks start 17 inside the left.
    const QList<Case> cases = {
        {"other, both marks", 107, true, true, 1, 315 - 17 - 20, 315 - 17 - 20 - 7 - 20},
        {"other, pinned only", 107, true, false, 2, 0, 315 - 17 - 20},
        {"own, both marks", 207, true, true, 3, 22, 22 + 20 + 7},
        {"own, pinned only", 207, true, false, 0, 0, 22},
        {"comment rows show no marks", 105, true, true, 2, 0, 0},
    };
    // Kept for all cases, so marks shown for one post have to be hidden again for the next; the
    // last case checks this after rows that had them.
    GXDCellPost cell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = parse<GXDynamicPost>(c.type, {{"idPost", "p"},
                                                  {"isTop", c.top},
                                                  {"isEssence", c.essence},
                                                  {"posterNum", c.pictures},
                                                  {"posterMinURI", "http://127.0.0.1:9/x.png"}});
        cell.setFrame(QRectF(0, 0, 320, GXDCellPost::heightForDynamicPost(*item)));
        cell.setDynamicPost(item);
        cell.layoutIfNeeded();
        // Visibility is checked first, and the frame just for marks that show, since the place of
        // a hidden mark does not matter.
        EXPECT_EQ(!cell.btnEssence()->isHidden(), c.essenceX > 0);
        EXPECT_EQ(!cell.ivTop()->isHidden(), c.topX > 0);
        if (c.essenceX > 0) {
            EXPECT_EQ(cell.btnEssence()->frame(), QRectF(c.essenceX, 10, 20, 20));
        }
        if (c.topX > 0) {
            EXPECT_EQ(cell.ivTop()->frame(), QRectF(c.topX, 10, 20, 20));
        }
        // A single picture needs no count, so the corner and the number appear from two pictures
        // on.
        EXPECT_EQ(!cell.ivTriangle()->isHidden(), c.pictures >= 2);
        EXPECT_EQ(!cell.labPosterNum()->isHidden(), c.pictures >= 2);
        if (c.pictures >= 2) {
            const QRectF picture = cell.ivPoster()->frame();
            EXPECT_EQ(cell.labPosterNum()->text(), QString::number(c.pictures));
            EXPECT_EQ(cell.ivTriangle()->frame(),
                      QRectF(picture.right() - 21, picture.bottom() - 21, 21, 21));
            // The number box ends 2 points before the picture's right edge and reaches 1 point
            // below its bottom, which sets the digits into the lower half of the 21-point corner.
            EXPECT_EQ(cell.labPosterNum()->frame(),
                      QRectF(picture.right() - 23, picture.bottom() - 17, 21, 18));
        }
    }
}

// Joined-user avatars report their user, the more link the item's list of joined users.
TEST(FeedCellsTest, JoinedUsersAndTheirListReachTheOwner) {
    // Records users and links in one list, so the final comparison also checks the order in which
    // they arrive.
    struct Owner final : DCDelegate {
        void didClickUser(const GXUser& user) override { calls << "user " + user.code(); }
        void didClickMore(const QUrl& url) override { calls << "more " + url.path(); }
        QStringList calls;
    } owner;
    GXUser joined;
    joined.setCode("10002");
    GXImgView avatar;
    avatar.setObject(joined);
    // An avatar without a user, such as an empty place in the line of joined users.
    GXImgView nobody;
    GXDCellPost post;
    GXDCellVote vote;
    post.setDynamicPost(parse<GXDynamicPost>(107, {{"idPost", "p"}, {"moreJoin", "/join/p"}}));
    vote.setDynamicVote(parse<GXDynamicVote>(106, {{"idPost", "v"}, {"moreJoin", "/join/v"}}));
    // The two cells are handled through their common base, so the same steps run for a post and a
    // vote.
    for (GXDCell* cell : {static_cast<GXDCell*>(&post), static_cast<GXDCell*>(&vote)}) {
        // The feed cell base does not offer the avatar callback in its own type, so the cast at
        // run time asks whether the cell implements that interface too.
        auto* delegate = dynamic_cast<GXImgViewDelegate*>(cell);
        ASSERT_TRUE(delegate);
        // At this point the cell has no owner, so the tap must pass without a crash and leave no
        // entry.
        delegate->blimgDidTapped(&avatar);
        cell->setDelegate(&owner);
        // Now there is an owner, but the avatar has no user to report, so this adds no entry
        // either. The tap after it adds the one that is expected for each cell.
        delegate->blimgDidTapped(&nobody);
        delegate->blimgDidTapped(&avatar);
    }
    post.clickMore();
    vote.clickMore();
    // Four entries: one user from each cell in the loop, then the two links. Six avatar taps lead
    // to two reports, since those without an owner or without a user are dropped.
    EXPECT_EQ(owner.calls, (QStringList{"user 10002", "user 10002", "more /join/p", "more /join/v"}));
}

// The third list of the same design: its items are the list it shows, emptied on moving into a
// superview.
TEST(FeedCellsTest, TheAllEventsListIsAFeedList) {
    // The parent stays empty at first, so the list can be filled before it has a superview.
    pf::View parent(QRectF(0, 0, 320, 480));
    DynamicAllView view(QRectF(0, 0, 320, 480));
    view.setItems({parse<GXDynamic>(104), parse<GXDynamic>(0)});
    EXPECT_EQ(view.arrAll().size(), 2);
    // Each item has a section of its own, so an item is found by its section with row 0.
    EXPECT_EQ(view.list()->numberOfSections(nullptr), 2);
    // Moving into the parent drops the two items set above. An owner therefore has to fill the
    // list after adding it, as the next step does.
    parent.addSubview(&view);
    EXPECT_TRUE(view.arrAll().isEmpty());
    view.appendItems({parse<GXDynamic>(0)});
    // A type outside the tables is a blank row of height 0.
    EXPECT_EQ(view.list()->heightForRow(nullptr, pf::IndexPath::forRow(0, 0)), 0);
    // Both views are locals of this test, so the list is taken out of its parent before either of
    // them is destroyed.
    view.removeFromSuperview();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
