// The user-home header row: its blocks for the own home and for another user, the signature and
// medal heights, the pull-down stretch, the taps it reports and its picture loaders against a
// loopback file server.
#include "userrows/CellUserHome.h"

#include "kit/GXCachedImageView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Window.h"
#include "services/GXFileManager.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"
#include "userrows/SocialInfoButton.h"
#include "users/GXUser.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <cmath>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

// Runs the cell inside a test application context whose configuration points at the loopback
// server, so the picture loaders work against replies each test scripts.
class CellUserHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // Needs the server's address, so the server has to be running first.
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        GXFileManager::createAllPath();
        app = std::make_unique<pf::Application>();
    }
    void TearDown() override {
        // Taken down in reverse order of creation: the application before the context it was
        // created in.
        app.reset();
        context.reset();
    }
    static QByteArray png(const QColor& colour, int w = 8, int h = 8) {
        return testing_support::pngOfColour(w, h, colour);
    }
    // Reads one corner pixel, which is enough for pictures of one colour. No image gives 0, a
    // fully transparent value that no opaque colour has.
    static QRgb colourOf(const pf::ImageView* view) {
        return view->image().isNull() ? 0 : view->image().pixels().pixel(0, 0);
    }
    // A laid-out cell 320 wide and as high as the pages make its row.
    static void lay(CellUserHome& cell, const QString& signature) {
        cell.labSignature()->setText(signature);
        const double medals = !cell.isme()                    ? CellUserHome::medalHeight(false)
                              : cell.arrMedalView().isEmpty() ? 0
                                                              : CellUserHome::medalHeight(true);
        cell.setFrame(QRectF(0, 0, 320,
                             CellUserHome::basicHeight() + medals +
                                 CellUserHome::heightForSignature(signature, 320) +
                                 CellUserHome::buttonsHeight()));
        // Called directly, so the frames are ready to read when the helper returns.
        cell.layoutSubviews();
    }

    peers::HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
};

TEST_F(CellUserHomeTest, ClassHeightsAndTheSignatureBlock) {
    EXPECT_EQ(CellUserHome::basicHeight(), 160);
    EXPECT_EQ(CellUserHome::medalHeight(true), 35);
    EXPECT_EQ(CellUserHome::medalHeight(false), 50);
    EXPECT_EQ(CellUserHome::buttonsHeight(), 57);
    EXPECT_EQ(CellUserHome::signatureLabelFont().pointSizeF(), pf::Font::systemFont(12).pointSizeF());

    const double line = pf::Font::lineHeight(pf::Font::systemFont(12));
    const QString twoLines = QString(40, QChar(0x5B57));  // forty wide characters wrap once in 300 pt
    struct Row {
        QString text;
        // Null and empty text take no room at all, not even the padding; a short text takes one
        // line rounded up to a whole point, plus 5 above and 5 below.
        double expected;
    } rows[] = {{QString(), 0}, {"", 0}, {"short", std::ceil(line) + 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_DOUBLE_EQ(CellUserHome::heightForSignature(row.text, 320), row.expected);
    }
    const double two = CellUserHome::heightForSignature(twoLines, 320);
    // Text is measured at 300, which is the cell's 320 less 10 on each side.
    EXPECT_DOUBLE_EQ(
        two, pf::Font::sizeOfText(twoLines, pf::Font::systemFont(12), QSizeF(300, 2000)).height() + 10);
    // The bounds show that the text wrapped exactly once: at least two lines, with 1 allowed for
    // rounding, and less than three.
    EXPECT_GE(two, std::ceil(2 * line) + 10 - 1);
    EXPECT_LT(two, 3 * line + 10);
}

// Checks the own home first without and then with a medal, and after it the home of another user
// in a second cell.
TEST_F(CellUserHomeTest, OwnAndOtherLayoutsAndTheirControls) {
    CellUserHome cell;
    EXPECT_TRUE(cell.isme());
    EXPECT_EQ(cell.btnFollow()->labTitle()->text(), "关注");
    EXPECT_EQ(cell.btnActivity()->labTitle()->text(), "活动");
    EXPECT_EQ(cell.btnCircle()->labTitle()->text(), "圈子");
    EXPECT_EQ(cell.btnChat()->title(), "私信");
    EXPECT_TRUE(cell.btnFollowing()->title().isEmpty());

    // Own user without medals: no medal row, the signature follows the 160-pt block.
    lay(cell, "");
    EXPECT_EQ(cell.viewBasic()->frame(), QRectF(0, 0, 320, 160));
    // The strip is 54 high and ends at the bottom of the 160-point block: 106 + 54 = 160.
    EXPECT_EQ(cell.viewContainer()->frame(), QRectF(0, 106, 320, 54));
    EXPECT_EQ(cell.ivHeadFrame()->frame(), QRectF(8, 74, 64, 64));
    // The picture sits 2 inside its frame on every side: 64 − 4 = 60.
    EXPECT_EQ(cell.ivHead()->frame(), QRectF(10, 76, 60, 60));
    // The mark is flush with the picture's lower right corner: 49 + 21 = 70 and 115 + 21 = 136,
    // the same edges as 10 + 60 and 76 + 60.
    EXPECT_EQ(cell.ivCertification()->frame(), QRectF(49, 115, 21, 21));
    EXPECT_EQ(cell.labLevel()->frame(), QRectF(8, 142, 64, 19));
    EXPECT_EQ(cell.ivArrow()->frame(), QRectF(303, 0, 7, 54));
    // An absent medal row and an empty signature keep their place with height 0, so the button row
    // moves straight up to 160.
    EXPECT_EQ(cell.viewMedal()->frame(), QRectF(0, 160, 320, 0));
    EXPECT_EQ(cell.viewSignature()->frame(), QRectF(0, 160, 320, 0));
    EXPECT_EQ(cell.viewButton()->frame(), QRectF(0, 160, 320, 57));
    SocialInfoButton* own[] = {cell.btnFollow(),   cell.btnFan(),     cell.btnPost(),
                               cell.btnFavorite(), cell.btnComment(), cell.btnActivity()};
    for (int i = 0; i < 6; ++i) {
        // Six counters share the full width equally, about 53.3 each, so the positions are
        // compared as floating-point values.
        EXPECT_DOUBLE_EQ(own[i]->frame().x(), i * 320 / 6.0);
        EXPECT_FALSE(own[i]->isHidden());
    }
    // The last counter has no neighbour to be separated from.
    EXPECT_TRUE(cell.btnActivity()->labLine()->isHidden());
    EXPECT_EQ(cell.ivLineBottom()->frame(), QRectF(0, 56.5, 320, 0.5));
    for (pf::View* v :
         std::initializer_list<pf::View*>{cell.btnProfile(), cell.ivLineProfile(), cell.labRemark(),
                                          cell.btnFollowing(), cell.btnChat(), cell.btnCircle()})
        EXPECT_TRUE(v->isHidden());
    EXPECT_FALSE(cell.btnEditBG()->isHidden());

    // One medal: a 35-pt row, the medal centred at y 7.
    cell.loadMedals({server.url("/m/1.png").toString()});
    lay(cell, "sig");
    EXPECT_EQ(cell.viewMedal()->frame(), QRectF(0, 160, 320, 35));
    // Centred in the row: (35 − 21) / 2 = 7.
    EXPECT_EQ(cell.arrMedalView().at(0)->frame(), QRectF(10, 7, 21, 21));
    // The signature moves down by the medal row: 160 + 35 = 195.
    EXPECT_EQ(cell.viewSignature()->frame().y(), 195);
    // The insets of 5 above and below are the 10 that the signature's height includes besides its
    // text.
    EXPECT_EQ(cell.labSignature()->frame(), cell.viewSignature()->bounds().adjusted(10, 5, -10, -5));

    // Another user: a 50-pt row even without medals, profile button and four 60-pt counters.
    CellUserHome other;
    other.setIsme(false);
    other.loadMedals({server.url("/m/1.png").toString(), server.url("/m/2.png").toString()});
    lay(other, "");
    EXPECT_EQ(other.viewMedal()->frame(), QRectF(0, 160, 320, 50));
    // The second medal follows the first after a gap of 4, 10 + 21 + 4 = 35, and is centred in the
    // higher row: (50 − 21) / 2 = 14.5.
    EXPECT_EQ(other.arrMedalView().at(1)->frame(), QRectF(35, 14.5, 21, 21));
    EXPECT_EQ(other.btnFollowing()->frame(), QRectF(182, 10, 64, 31));
    // The two buttons are 5 apart and end 5 before the right edge: 182 + 64 + 5 = 251 and 251 + 64
    // = 315.
    EXPECT_EQ(other.btnChat()->frame(), QRectF(251, 10, 64, 31));
    EXPECT_EQ(other.btnProfile()->frame(), QRectF(0, 0, 78, 57));
    EXPECT_EQ(other.ivLineProfile()->frame(), QRectF(78, 10, 0.5, 37));
    SocialInfoButton* theirs[] = {other.btnFollow(), other.btnFan(), other.btnPost(), other.btnCircle()};
    // The counters begin where the profile button ends and stop at 78 + 4 × 60 = 318.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(theirs[i]->frame(), QRectF(78 + 60 * i, 0, 60, 57));
    for (pf::View* v :
         std::initializer_list<pf::View*>{other.btnEditBG(), other.ivArrow(), other.btnFavorite(),
                                          other.btnComment(), other.btnActivity()})
        EXPECT_TRUE(v->isHidden());
    EXPECT_FALSE(other.btnCircle()->isHidden());

    // Reloading medals replaces the row.
    other.loadMedals({});
    // An empty list removes the medals of the earlier load, so a reused cell does not show those
    // of another user.
    EXPECT_TRUE(other.arrMedalView().isEmpty());
}

TEST_F(CellUserHomeTest, NameStripFollowsTheRemarkAndTheTexts) {
    CellUserHome cell;
    cell.setIsme(false);
    cell.labName()->setText("小红");
    cell.labOnlineDesc()->setText("在线");
    lay(cell, "");
    const QFont nameFont = pf::Font::systemFont(16);
    // The name's width is measured with the font the label is expected to use, and everything to
    // its right is placed from that width.
    const double nameW = pf::Font::widthOfText("小红", nameFont);
    EXPECT_EQ(cell.labName()->frame(), QRectF(80, 0, nameW, pf::Font::lineHeight(nameFont)));
    // Without a remark the gender symbol follows the name after 5 pt.
    EXPECT_DOUBLE_EQ(cell.ivGender()->frame().x(), 80 + nameW + 5);
    // Labels without text collapse to height 0, so no gap shows under the name.
    EXPECT_EQ(cell.labCertInfo()->frame().height(), 0);
    EXPECT_EQ(cell.labSchool()->frame().height(), 0);

    // A remark sits 5 pt after the name and is at most 100 wide.
    cell.labRemark()->setText(QString(30, QChar(0x540D)));
    cell.labCertInfo()->setText("认证");
    cell.labSchool()->setText("计算机学院 2012级");
    cell.layoutSubviews();
    EXPECT_DOUBLE_EQ(cell.labRemark()->frame().x(), 80 + nameW + 5);
    EXPECT_EQ(cell.labRemark()->frame().width(), 100);
    // The symbol moves behind the remark: the name, a gap of 5, the remark's 100 and another gap
    // of 5.
    EXPECT_DOUBLE_EQ(cell.ivGender()->frame().x(), 80 + nameW + 5 + 100 + 5);
    const double small = pf::Font::lineHeight(pf::Font::systemFont(10));
    EXPECT_EQ(cell.labCertInfo()->frame(), QRectF(80, pf::Font::lineHeight(nameFont), 220, small));
    // The school line hangs on the bottom of the certification line, with 2 between them.
    EXPECT_DOUBLE_EQ(cell.labSchool()->frame().y(), cell.labCertInfo()->frame().bottom() + 2);
}

TEST_F(CellUserHomeTest, PullingDownStretchesTheBackground) {
    CellUserHome cell;
    lay(cell, "");
    cell.setContentOffset(-40.6);
    // The height grows by the whole part of the pull, 160 + 40 = 200, while the vertical position
    // keeps the exact −40.6. The width grows in the same proportion, 320 × 200 / 160 = 400, and is
    // centred, so it starts at −40.
    const double width = 320 * 200 / 160.0;
    EXPECT_EQ(cell.ivbg()->frame(), QRectF((320 - width) / 2, -40.6, width, 200));
    cell.setContentOffset(0);
    EXPECT_EQ(cell.ivbg()->frame(), QRectF(0, 0, 320, 160));
}

// Records the name of each report and the cell it came from. The level report is not overridden,
// so the interface's default handles it.
struct UserHomeTaps : UserHomeDelegate {
    QStringList seen;
    CellUserHome* from = nullptr;
    void note(CellUserHome* c, const char* what) {
        from = c;
        seen << what;
    }
    void userHomeCellDidEditBGButtonClicked(CellUserHome* c) override { note(c, "bg"); }
    void userHomeCellDidEditButtonClicked(CellUserHome* c) override { note(c, "edit"); }
    void userHomeCellDidHeadClicked(CellUserHome* c) override { note(c, "head"); }
    void userHomeCellDidFollowButtonClicked(CellUserHome* c) override { note(c, "follow"); }
    void userHomeCellDidFanButtonClicked(CellUserHome* c) override { note(c, "fan"); }
    void userHomeCellDidPostButtonClicked(CellUserHome* c) override { note(c, "post"); }
    void userHomeCellDidFavoriteButtonClicked(CellUserHome* c) override { note(c, "favorite"); }
    void userHomeCellDidCommentButtonClicked(CellUserHome* c) override { note(c, "comment"); }
    void userHomeCellDidActivityButtonClicked(CellUserHome* c) override { note(c, "activity"); }
    void userHomeCellDidCircleButtonClicked(CellUserHome* c) override { note(c, "circle"); }
    void userHomeCellDidProfileButtonClicked(CellUserHome* c) override { note(c, "profile"); }
    void userHomeCellDidFollowingButtonClicked(CellUserHome* c) override { note(c, "following"); }
    void userHomeCellDidChatButtonClicked(CellUserHome* c) override { note(c, "chat"); }
};

TEST_F(CellUserHomeTest, EveryControlReportsItsTapToTheDelegate) {
    CellUserHome cell;
    lay(cell, "");
    // No delegate: taps go nowhere.
    cell.btnFan()->button()->sendActions(pf::Control::TouchUpInside);
    UserHomeTaps taps;
    cell.setDelegate(&taps);
    // Some of these controls are hidden on an own home, such as chat and circle, but sending the
    // action directly reaches them all the same. One cell therefore covers both kinds of home.
    struct Row {
        pf::Control* control;
        const char* expected;
    } rows[] = {{cell.btnEditBG(), "bg"},
                {cell.btnSetting(), "edit"},
                {cell.btnFollow()->button(), "follow"},
                {cell.btnFan()->button(), "fan"},
                {cell.btnPost()->button(), "post"},
                {cell.btnFavorite()->button(), "favorite"},
                {cell.btnComment()->button(), "comment"},
                {cell.btnActivity()->button(), "activity"},
                {cell.btnCircle()->button(), "circle"},
                {cell.btnProfile(), "profile"},
                {cell.btnFollowing(), "following"},
                {cell.btnChat(), "chat"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        // Emptied for each control, so the comparison also catches a tap that reports twice.
        taps.seen.clear();
        row.control->sendActions(pf::Control::TouchUpInside);
        EXPECT_EQ(taps.seen, QStringList{row.expected});
        EXPECT_EQ(taps.from, &cell);
    }
    taps.seen.clear();
    auto recognizers = cell.ivHead()->gestureRecognizers();
    // The cast below is unchecked, so the avatar must carry exactly one recognizer, the one for
    // taps.
    ASSERT_EQ(recognizers.size(), 1);
    static_cast<pf::TapGestureRecognizer*>(recognizers.first())->fireForTesting();
    EXPECT_EQ(taps.seen, QStringList{"head"});
    // The level action has no control of its own and reports through the default (nothing).
    taps.seen.clear();
    cell.levelButtonClicked();
    EXPECT_TRUE(taps.seen.isEmpty());
}

TEST_F(CellUserHomeTest, LoadersShowDefaultsCachedPicturesAndDownloads) {
    server.reply("GET", "/pic/bg.png", peers::HttpTestServer::Reply::raw(png(Qt::red), "image/png"));
    server.reply("GET", "/pic/head.png", peers::HttpTestServer::Reply::raw(png(Qt::green), "image/png"));
    server.reply("GET", "/pic/auth.png", peers::HttpTestServer::Reply::raw(png(Qt::blue), "image/png"));
    // Answers 300 ms late, so it arrives after the cell has moved on to another picture.
    server.reply("GET", "/pic/slow.png",
                 peers::HttpTestServer::Reply::raw(png(Qt::yellow), "image/png").delay(300));
    CellUserHome cell;
    lay(cell, "");
    // The default's colour is read from the cell itself and not written into the test, so the
    // bundled picture may change freely.
    const QRgb defaultBg = colourOf([&] {
        cell.showDefaulBackgroundImage();
        return cell.ivbg();
    }());
    // A value of 0 would mean no picture was shown, and the later comparisons with the default
    // would then pass for the wrong reason.
    ASSERT_NE(defaultBg, 0u);

    // Not a URL: the default avatar of the sex and no download.
    const QRgb girl = pf::Image::named(GXUser::defaultHeadForSex(2)).pixels().pixel(0, 0);
    cell.loadUserIcon("not a url", 2);
    EXPECT_EQ(colourOf(cell.ivHead()), girl);
    cell.loadBackgroundImage("");
    EXPECT_EQ(colourOf(cell.ivbg()), defaultBg);
    cell.loadAuthIcon("");
    // The certification mark has no default picture; an empty address leaves it without any.
    EXPECT_TRUE(cell.ivCertification()->image().isNull());
    testing_support::spin();
    // Counted after the event loop has run, so a request that was merely queued would show up
    // here.
    EXPECT_EQ(server.requestCount(), 0);

    // First load: the default while the download runs, then the picture; a second load comes from
    // the cache without a request.
    cell.loadBackgroundImage(server.url("/pic/bg.png").toString());
    cell.loadUserIcon(server.url("/pic/head.png").toString(), 1);
    cell.loadAuthIcon(server.url("/pic/auth.png").toString());
    // Holds because no events have run since the load began, so the reply cannot have been handled
    // yet.
    EXPECT_EQ(colourOf(cell.ivbg()), defaultBg);
    ASSERT_TRUE(testing_support::spinUntil([&] {
        return colourOf(cell.ivbg()) == QColor(Qt::red).rgb() &&
               colourOf(cell.ivHead()) == QColor(Qt::green).rgb() &&
               colourOf(cell.ivCertification()) == QColor(Qt::blue).rgb();
    }));
    EXPECT_TRUE(QFile::exists(GXFileManager::headFilePathForURL(server.url("/pic/head.png"))));
    const int before = server.requestCount();
    // A new cell holds no picture of its own, so what it shows without any events running can only
    // come from the stored files.
    CellUserHome again;
    again.loadBackgroundImage(server.url("/pic/bg.png").toString());
    again.loadUserIcon(server.url("/pic/head.png").toString(), 1);
    EXPECT_EQ(colourOf(again.ivbg()), QColor(Qt::red).rgb());
    EXPECT_EQ(colourOf(again.ivHead()), QColor(Qt::green).rgb());
    EXPECT_EQ(server.requestCount(), before);

    // A reused cell: the late picture of the earlier load never replaces the newer one.
    cell.loadBackgroundImage(server.url("/pic/slow.png").toString());
    // This picture is already stored, so it is shown at once while the slow download is still on
    // its way.
    cell.loadBackgroundImage(server.url("/pic/bg.png").toString());
    EXPECT_EQ(colourOf(cell.ivbg()), QColor(Qt::red).rgb());
    testing_support::spinUntil([&] { return server.requestCount("/pic/slow.png") == 1; });
    // A plain wait of 500 ms, longer than the 300 ms delay, so the late reply has come in before
    // the colour is checked again.
    testing_support::spinUntil([] { return false; }, 500);
    EXPECT_EQ(colourOf(cell.ivbg()), QColor(Qt::red).rgb());

    // A failed download leaves the default avatar.
    cell.loadUserIcon(server.url("/pic/missing.png").toString(), 2);
    testing_support::spinUntil([&] { return server.requestCount("/pic/missing.png") == 1; });
    testing_support::spin();
    EXPECT_EQ(colourOf(cell.ivHead()), girl);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
