// The level page: the points card's fill rule, the medal card's lines and heights, the rows the
// current user's model gives and the description pages its rows open.
#include "UserCenterScreenTest.h"
#include "feeditems/GXImgView.h"
#include "peers/GradePeer.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXGradeDescController.h"
#include "usercenter/GXLevelController.h"
#include "usercenter/GXMedalDescController.h"
#include "usercenter/LevelCells.h"

namespace {
namespace CAMPUS_TEST_FILE {

using peers::GradePeer;

namespace {

// Checks the level page from its parts up to the whole. The two cards are tried alone first, with
// plain values and a fixed width of 320. The page then gets a model through GXUserCenterModel's
// current source, which the fixture points at its own member, so a test has to fill model before
// it pushes the page. The numbers found for the cards come back in the page: six medals give a row
// of 148, and 120 of 200 points fill 0.6 of the bar.
TEST(GradeCellTest, TheBarFillsOnlyForPlainNumbersUpToTheWholeBar) {
    // The ratio is score divided by limit, cut at 1: 300 of 200 would be 1.5 and gives 1. No value
    // means that no ratio can be formed, as with "1,200", which is not a plain number, or with a
    // limit of 0, which must not be divided by.
    struct Row {
        const char* name;
        QVariant score, limit;
        std::optional<double> ratio;
    } rows[] = {
        {"texts", "120", "200", 0.6},
        {"numbers", 120, 200, 0.6},
        {"a fraction", "12.5", "50", 0.25},
        {"past the next level: full", "300", "200", 1.0},
        {"thousands comma", "1,200", "2000", std::nullopt},
        {"next level 0", "5", "0", std::nullopt},
        {"negative", "-5", "100", std::nullopt},
        {"missing", QVariant(), "100", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GradeCell::ratioFor(row.score, row.limit), row.ratio);
    }
    GradeCell cell;
    cell.setFrame(QRectF(0, 0, 320, 112));
    // The full bar is 190 wide and starts 2 to the right of its background, at 97. A ratio of 0.5
    // therefore gives a width of 95.
    cell.setRatio(0.5);
    cell.layoutSubviews();
    EXPECT_EQ(cell.ivAll()->frame(), QRectF(95, 53, 194, 18));
    EXPECT_EQ(cell.ivRatio()->frame(), QRectF(97, 54, 95, 16));
    cell.setRatio(1);
    // The new ratio reaches the bar's frame with a layout pass, so the test asks for one after
    // each change.
    cell.layoutSubviews();
    EXPECT_EQ(cell.ivRatio()->frame(), QRectF(97, 54, 190, 16));
}

TEST(CellMyMedalTest, FiveIconsALineAndTheCardHeight) {
    // No medals means no card at all. The first line of up to five icons takes 92 and each further
    // line adds 56: 6 medals need two lines, 148, and 12 need three, 204.
    struct Row {
        int medals;
        double height;
    } rows[] = {{0, 0}, {1, 92}, {5, 92}, {6, 148}, {12, 204}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.medals);
        QList<QVariant> urls;
        for (int i = 0; i < row.medals; ++i) urls << QString("http://127.0.0.1:1/m%1.png").arg(i);
        EXPECT_EQ(CellMyMedal::heightForMedas(urls), row.height);
        CellMyMedal cell;
        cell.setFrame(QRectF(0, 0, 320, row.height));
        cell.setArrMedals(urls);
        cell.setArrMedals(urls);  // again: the icons are replaced, not added
        cell.layoutSubviews();
        ASSERT_EQ(cell.arrViews().size(), row.medals);
        for (int i = 0; i < row.medals; ++i) {
            // Icon 6 falls in column 1 of the second line, so it sits at 74, 92.
            EXPECT_EQ(cell.arrViews()[i]->frame(), QRectF(14 + (i % 5) * 60, 36 + (i / 5) * 56, 46, 46));
            EXPECT_EQ(cell.arrViews()[i]->url(), QUrl(urls[i].toString()));
        }
    }
}

class GXLevelTest : public usercenter_testing::UserCenterScreenTest {
protected:
    void SetUp() override {
        UserCenterScreenTest::SetUp();
        // The lambda reads the member at each call, so a model made after SetUp is the one found,
        // and null is returned until then.
        GXUserCenterModel::setCurrentSource([this] { return model.get(); });
    }
    // The source holds this fixture's address, so it has to be cleared before the fixture goes
    // away.
    void TearDown() override {
        GXUserCenterModel::setCurrentSource(nullptr);
        UserCenterScreenTest::TearDown();
    }
    // Owned by the fixture; the source hands out only the bare pointer.
    std::unique_ptr<GXUserCenterModel> model;
};

TEST_F(GXLevelTest, RowsComeFromTheModelAndOpenTheirDescriptions) {
    GradePeer().install(server);
    QVariantList medals;
    // Six medals are one more than a line holds, so the medal row has to take its two-line height.
    for (int i = 0; i < 6; ++i)
        medals << QVariantMap{{"url", server.url(QString("/m%1.png").arg(i)).toString()}};
    // The points come as text and the next level's as a number; the card has to read both.
    model = GXUserCenterModel::modelFromData(
        QVariantMap{{"grade", "LV3"}, {"point", "120"}, {"nextPoint", 200}, {"medalList", medals}});
    model->strLevelDesc = server.url(GradePeer::kGradeHelp).toString();
    model->strLevelHow = server.url(GradePeer::kPointHelp).toString();
    auto* page = push(new GXLevelController());
    pf::TableView* table = page->table();
    EXPECT_EQ(page->title(), "我的等级");
    // The page asks the service for nothing; only the medal icons are fetched.
    for (const auto& request : server.requests())
        EXPECT_TRUE(request.path.startsWith("/m")) << request.path.toStdString();

    const int rows[] = {1, 1, 1, 1, 1};
    // 112 is the points card, 148 the card of six medals and 51 a description row.
    const double heights[] = {112, 148, 51, 51, 51};
    const double headers[] = {15, 9, 9, 9, 9};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(page->numberOfRows(table, s), rows[s]);
        EXPECT_EQ(page->heightForRow(table, {s, 0}), heights[s]);
        EXPECT_EQ(page->heightForHeader(table, s), headers[s]);
    }
    auto* card = qobject_cast<GradeCell*>(table->cellForRow({0, 0}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->labLevel()->text(), "LV3");
    EXPECT_EQ(card->labGrade()->text(), "120");
    EXPECT_EQ(card->labAll()->text(), "/200");
    EXPECT_DOUBLE_EQ(card->ratio(), 0.6);
    auto* medalCard = qobject_cast<CellMyMedal*>(table->cellForRow({1, 0}));
    ASSERT_TRUE(medalCard);
    EXPECT_EQ(medalCard->arrViews().size(), 6);
    // These are the rows' own texts, which differ from the titles of the pages they open: the
    // second is longer than its page's title and the third ends in a space. Sections 0 and 1 are
    // the cards, hence the shift by 2.
    const QStringList texts = {"等级说明", "如何获取积分", "认证说明 "};
    for (int s = 2; s < 5; ++s) {
        auto* row = qobject_cast<LevelCell*>(table->cellForRow({s, 0}));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->textLabel()->text(), texts[s - 2]);
    }

    // Each description row opens its page; the cards open nothing.
    struct Tap {
        int section;
        QString title;
        QString url;
    } taps[] = {
        {0, {}, {}},
        {1, {}, {}},
        {2, "等级说明", model->strLevelDesc},
        {3, "获取积分", model->strLevelHow},
        {4, "认证说明", {}},
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.section);
        page->didSelectRow(table, {tap.section, 0});
        flush();
        pf::ViewController* top = nav->topViewController();
        if (tap.title.isEmpty()) {
            EXPECT_EQ(top, page);
            continue;
        }
        EXPECT_EQ(top->title(), tap.title);
        // A page that is not the web page has to be the certification list.
        if (auto* web = qobject_cast<GXGradeDescController*>(top))
            EXPECT_EQ(web->strURL(), tap.url);
        else
            EXPECT_TRUE(qobject_cast<GXAuthDescController*>(top));
        // Back to the level page, so that the next tap starts from it and a card's tap can be seen
        // to push nothing.
        nav->popViewController(false);
        settle();
    }
}

// The model has no medal list, so the medal section stays but has no row. The points are "1,200",
// which gives no ratio, and the card then shows an empty bar with ratio 0 rather than 0.6.
TEST_F(GXLevelTest, AnEmptyModelShowsNoMedalRowAndAnEmptyCard) {
    model = GXUserCenterModel::modelFromData(
        QVariantMap{{"grade", ""}, {"point", "1,200"}, {"nextPoint", "2000"}});
    auto* page = push(new GXLevelController());
    EXPECT_EQ(page->numberOfRows(page->table(), 1), 0);
    auto* card = qobject_cast<GradeCell*>(page->table()->cellForRow({0, 0}));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->labLevel()->text().isEmpty());
    EXPECT_EQ(card->ratio(), 0);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
