// The shop pages' texts (stars, prices, order terms, headings, telephone numbers) and the markup
// label they are drawn with.
#include "kit/GXMarkupLabel.h"
#include "platform/Application.h"
#include "platform/Font.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/Window.h"
#include "takeaway/shop/ShopPageText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

QString runText(const shoptext::Styled& styled, const pf::Label::Run& run) {
    return styled.text.mid(run.start, run.length);
}

TEST(ShopPageText, StarsColourWholeStarsClampedToFive) {
    // The scores run past both ends of the scale. 1LL << 40 has its low 32 bits all zero, so a
    // score cut to int before clamping would come out as 0 stars instead of 5.
    const struct {
        long long score;
        int red;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 5}, {1LL << 40, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(shoptext::clampedStars(c.score), c.red);
        const auto runs = shoptext::starRuns(c.score);
        ASSERT_EQ(runs.size(), c.red == 0 ? 0 : 1);
        if (c.red > 0) {
            EXPECT_EQ(runs[0].start, 0);
            EXPECT_EQ(runs[0].length, c.red);
            EXPECT_EQ(runs[0].color.name(), "#f44b2e");
        }
    }
}

TEST(ShopPageText, PricesAndOrderTerms) {
    // The flag puts a space between the sign and the amount. Amounts are rounded to two decimals
    // and get no thousands separator: 1234.567 becomes 1234.57.
    const struct {
        double amount;
        bool blank;
        const char* text;
    } prices[] = {
        {5, false, "¥5.00"}, {0, false, "¥0.00"}, {12.5, true, "¥ 12.50"}, {1234.567, false, "¥1234.57"}};
    for (const auto& p : prices) EXPECT_EQ(shoptext::price(p.amount, p.blank), QString::fromUtf8(p.text));

    // The price and the delivery time each get a run, in text order. The first starts at 6, after
    // the label's three characters and the spaced colon, and covers the five characters of the
    // price.
    const auto terms = shoptext::orderTerms(5, 30);
    EXPECT_EQ(terms.text, QStringLiteral("起送价 : ¥5.00          配送 : 30分钟"));
    ASSERT_EQ(terms.runs.size(), 2);
    EXPECT_EQ(runText(terms, terms.runs[0]), QStringLiteral("¥5.00"));
    EXPECT_EQ(runText(terms, terms.runs[1]), QStringLiteral("30分钟"));

    // The text holds five stars whatever the rating; the red run alone shows the score, so 9 gives
    // 5 and 0 gives none. The count in brackets is left out for 0 and -1.
    const struct {
        int star;
        int comments;
        const char* text;
        int red;
    } ratings[] = {{4, 0, "★★★★★", 4}, {4, 12, "★★★★★ (12)", 4}, {9, -1, "★★★★★", 5}, {0, 3, "★★★★★ (3)", 0}};
    for (const auto& r : ratings) {
        SCOPED_TRACE(r.text);
        const auto rating = shoptext::shopRating(r.star, r.comments);
        EXPECT_EQ(rating.text, QString::fromUtf8(r.text));
        // Runs without a valid colour are passed over, so this ends as the length of the last
        // coloured run, or stays 0 when there is none.
        int red = 0;
        for (const auto& run : rating.runs)
            if (run.color.isValid()) red = run.length;
        EXPECT_EQ(red, r.red);
    }
}

TEST(ShopPageText, HeadingsAndTelephones) {
    EXPECT_EQ(shoptext::categoryHeading("饮品", false), QStringLiteral("-饮品-"));
    // An empty category falls back to the heading for everything, and the flag for the link then
    // adds nothing.
    EXPECT_EQ(shoptext::categoryHeading("", true), QStringLiteral("-全部-"));
    EXPECT_EQ(shoptext::categoryHeading("", false), QStringLiteral("-全部-"));
    EXPECT_EQ(
        shoptext::categoryHeading("饮品", true),
        QStringLiteral(
            "-饮品- <a href=更多><u color='#f07965'><font size=13 color='#f07965'>更多 >></font></u></a>"));

    // Numbers are split at commas. An empty string has to give an empty list, where a plain
    // QString::split would return one empty entry.
    const struct {
        const char* telephone;
        QStringList phones;
        const char* first;
    } phones[] = {{"", {}, ""},
                  {"027-1", {"027-1"}, "027-1"},
                  {"027-1,139", {"027-1", "139"}, "027-1"},
                  {"a,b,c", {"a", "b", "c"}, "a"}};
    for (const auto& p : phones) {
        SCOPED_TRACE(p.telephone);
        EXPECT_EQ(shoptext::phones(p.telephone), p.phones);
        EXPECT_EQ(shoptext::firstPhone(p.telephone), QString::fromUtf8(p.first));
    }
}

TEST(GXMarkupLabel, ReadsLinksUnderlinesFontsAndPictures) {
    // The second case has three spans: the picture, which adds nothing to the plain text, the two
    // spaces and the link. An empty href still counts as a link, entities become characters
    // without opening a tag, and the last case leaves a tag unclosed.
    const struct {
        const char* markup;
        const char* plain;
        QStringList links;
        int spans;
    } cases[] = {
        {"-饮品- <a href=更多><u color='#f07965'><font size=13 color='#f07965'>更多 >></font></u></a>",
         "-饮品- 更多 >>",
         {"更多"},
         2},
        {"<img src='com_ic_map.png'></img>  <a href=南湖><u>南湖</u></a>", "  南湖", {"南湖"}, 3},
        {"搜索<font size=12 color=#feccc4>餐厅</font>", "搜索餐厅", {}, 2},
        {"%@ >> <a href=''><font color='#94825e'>查看更多</font></a>", "%@ >> 查看更多", {""}, 2},
        {"a &lt;b&gt; &amp; <b>c</b><br>d", "a <b> & c\nd", {}, 4},
        {"<a href=\"x\">one</a><i>two</a>", "onetwo", {"x"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        GXMarkupLabel label;
        label.setMarkup(QString::fromUtf8(c.markup));
        EXPECT_EQ(label.text(), QString::fromUtf8(c.plain));
        EXPECT_EQ(label.links(), c.links);
        EXPECT_EQ(label.spans().size(), c.spans);
    }
    // Nested tags around the same text give one span with the attributes of both: the underline
    // from the outer tag, the size from the inner one.
    const auto spans =
        GXMarkupLabel::parse(QStringLiteral("<u color='#f34a2f'><font size=13 color='#f34a2f'>x</font></u>"));
    ASSERT_EQ(spans.size(), 1);
    EXPECT_TRUE(spans[0].underline);
    EXPECT_EQ(spans[0].underlineColor.name(), "#f34a2f");
    EXPECT_EQ(spans[0].color.name(), "#f34a2f");
    EXPECT_EQ(spans[0].size, 13);
}

class Links : public GXMarkupLabelDelegate {
public:
    void markupLabelDidSelectLink(GXMarkupLabel*, const QString& link) override { taps << link; }
    QStringList taps;
};

TEST(GXMarkupLabel, TapsOnLinksOnlyAndHeightGrowsWithLines) {
    pf::Application app;
    GXMarkupLabel label(QRectF(0, 0, 320, 28));
    label.setFont(pf::Font::systemFont(12));
    label.setTextAlignment(pf::TextAlignment::Center);
    Links links;
    label.setDelegate(&links);
    label.setMarkup(QStringLiteral("-招牌盖饭- <a href=更多><u><font size=13>更多 >></font></u></a>"));
    const QRectF link = label.rectOfLink(0);
    ASSERT_FALSE(link.isEmpty());
    EXPECT_TRUE(label.tapAt(link.center()));
    // Both points lie inside the 320 by 28 label but in its corners, clear of the centred line, so
    // they miss the link and not the label. The single entry in taps shows that neither miss was
    // reported.
    EXPECT_FALSE(label.tapAt(QPointF(2, 2)));
    EXPECT_FALSE(label.tapAt(QPointF(318, 26)));
    EXPECT_EQ(links.taps, QStringList{"更多"});

    const double oneLine = label.textHeightForWidth(320);
    EXPECT_GT(oneLine, 0);
    // At a width of 40 the text has to wrap. The factor 1.5 asks for more than one line without
    // depending on exact font metrics.
    EXPECT_GT(label.textHeightForWidth(40), 1.5 * oneLine);
    EXPECT_EQ(GXMarkupLabel().textHeightForWidth(320), 0);
}

namespace {

// Sections with a header view each.
class TwoSections : public pf::TableViewDataSource, public pf::TableViewDelegate {
public:
    int sections = 0;
    int numberOfSections(pf::TableView*) override { return sections; }
    int numberOfRows(pf::TableView*, int) override { return 3; }
    pf::TableViewCell* cellForRow(pf::TableView*, const pf::IndexPath&) override {
        return new pf::TableViewCell();
    }
    double heightForHeader(pf::TableView*, int) override { return 20; }
    pf::View* viewForHeader(pf::TableView*, int) override { return new pf::View(); }
};

TEST(TableView, FooterSetAfterTheDataSourceLaysOutItsSections) {
    pf::Application app;
    TwoSections source;
    pf::TableView table(QRectF(0, 0, 320, 480));
    table.setDataSource(&source);
    table.setDelegate(&source);
    table.reloadData();
    // The sections change (an answer came) and the footer is set before the rows are reloaded.
    source.sections = 2;
    auto* footer = new pf::View(QRectF(0, 0, 320, 60));
    // At this call the source already answers 2 while the table last loaded 0 sections, so a
    // layout here must cope with the two disagreeing.
    table.setTableFooterView(footer);
    table.reloadData();
    EXPECT_EQ(table.numberOfSections(), 2);
    // The footer starts below both sections, each a header of 20 and three rows; a row height of
    // 44 would put it at 2 * (20 + 132) = 304.
    EXPECT_EQ(footer->frame().top(), 2 * (20 + 3 * table.rowHeight()));
    table.setDataSource(nullptr);
    table.setDelegate(nullptr);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
