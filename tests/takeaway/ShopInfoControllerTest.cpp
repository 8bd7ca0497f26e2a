// The shop's information and comments screen and the map: the pages and their segments, the
// introduction and its links, calling the shop with one, several or no numbers, and the pin with
// its bubble.
#include "ShopPageTestSupport.h"

#include "kit/GXController.h"
#include "kit/GXMapView.h"
#include "kit/GXSectionedTable.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/URLOpener.h"
#include "platform/WebView.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/ZuzOraWebController.h"
#include "takeaway/shop/ShopInfoController.h"
#include "takeaway/shop/ShopMapCalloutView.h"
#include "takeaway/shop/ShopMapController.h"

namespace {
namespace CAMPUS_TEST_FILE {

using namespace shop_test;

// Pushes the information and map screens directly, with a shop fetched from the peer, so the shop
// page is not needed. Calls and links that leave the application are read back from the URL
// opener's record.
class ShopInfoControllerTest : public ShopServerTest {
protected:
    void SetUp() override {
        ShopServerTest::SetUp();
        // The opener is shared by the whole process, so its record is emptied here; otherwise URLs
        // from an earlier test would show up in opened().
        pf::URLOpener::resetForTesting();
        nav = new pf::NavigationController(new GXController());
        window->setRootViewController(nav);
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        flush();
        ShopServerTest::TearDown();
    }
    // The shop index as the shop page has it, from the peer.
    TakeawayService::ShopIndex index(int64_t shopId, const QString& telephone = QStringLiteral("-")) {
        TakeawayService::ShopIndex out;
        TakeawayService::getShopIndex(nullptr, shopId,
                                      [&](auto result, const ServiceFailure&) { out = result; });
        EXPECT_TRUE(testing_support::spinUntil([&] { return out != nullptr; }));
        if (out && telephone != QStringLiteral("-")) {
            // The number is changed in a copy, and the index as delivered stays untouched.
            auto changed = std::make_shared<commerce::ShopMenu>(*out);
            changed->shop.telephone = telephone;
            out = changed;
        }
        return out;
    }
    // The model is set before the push, so the screen has its shop when it appears. Settling
    // afterwards covers the comments page, which starts loading without being asked.
    ShopInfoController* open(TakeawayService::ShopIndex shop) {
        auto* screen = new ShopInfoController();
        screen->setShopModel(std::move(shop));
        nav->pushViewController(screen, false);
        EXPECT_TRUE(settle());
        return screen;
    }
    // Looks at the direct subviews of the given view and no deeper, which is where the screen puts
    // its sheet. An empty list means no sheet is up.
    QList<ZuzOraAlertView*> sheets(pf::View* root) const {
        QList<ZuzOraAlertView*> found;
        for (pf::View* v : root->subviews())
            if (auto* sheet = qobject_cast<ZuzOraAlertView*>(v)) found << sheet;
        return found;
    }
    // The URLs handed to the opener since its last reset, as text for easy comparison.
    QStringList opened() const {
        QStringList urls;
        for (const QUrl& url : pf::URLOpener::shared().openedURLs()) urls << url.toString();
        return urls;
    }

    pf::NavigationController* nav = nullptr;
};

// A telephone field may hold several numbers separated by commas. One number is called at once.
// Two give a sheet with three buttons, where index 1 calls the second number and index 2, the
// cancel button, calls nobody. An empty field still gives a sheet, with cancel alone at index 0.
// The -1 of the first case is not used, as no sheet appears there.
TEST_F(ShopInfoControllerTest, CallingOneSeveralOrNoNumbers) {
    const struct {
        const char* telephone;
        QStringList options;  // the sheet's; none: the call goes at once
        int choose;
        QStringList calls;
    } cases[] = {
        {"027-87650001", {}, -1, {"tel://027-87650001"}},
        {"027-87651234,13900001111", {"027-87651234", "13900001111", "取消"}, 1, {"tel://13900001111"}},
        {"027-87651234,13900001111", {"027-87651234", "13900001111", "取消"}, 2, {}},
        {"", {"取消"}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.telephone) + " choose " + std::to_string(c.choose));
        // Reset for every case, so that opened() below holds this case's calls and not those of
        // the case before.
        pf::URLOpener::resetForTesting();
        ShopInfoController* screen = open(index(kCanteen, QString::fromUtf8(c.telephone)));
        ShopInfoView* info = screen->infoView();
        // Row 2 is the telephone row; the introduction, the address and the opening hours are rows
        // 0, 1 and 3.
        info->didSelectRow(info->dataTable()->table(), pf::IndexPath::forRow(2, 0));
        const auto shown = sheets(screen->view());
        if (c.options.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0]->titleLabel()->text(), QStringLiteral("拨打店铺电话"));
            QStringList options;
            for (pf::Button* b : shown[0]->buttonArray()) options << b->title();
            EXPECT_EQ(options, c.options);
            // The buttons stand in the order of the options, so choose is an index into that list.
            // Any choice, cancel included, must take the sheet away.
            shown[0]->buttonClick(shown[0]->buttonArray().at(c.choose));
            flush();
            EXPECT_TRUE(sheets(screen->view()).isEmpty());
        }
        // Checked for both branches: the direct call, the chosen number, and no call at all after
        // cancel.
        EXPECT_EQ(opened(), c.calls);
        nav->popToRootViewController(false);
        flush();
    }
}

TEST_F(ShopInfoControllerTest, PagesSegmentsAndTheCommentCount) {
    ShopInfoController* screen = open(index(kCanteen));
    EXPECT_EQ(screen->navbar()->title(), QStringLiteral("南湖一食堂小炒窗口"));
    // The comments page loaded on its own and told its total.
    EXPECT_EQ(screen->commentView()->totalCount(), 31);
    EXPECT_EQ(screen->segmentControl()->titleAt(1), QStringLiteral("客户点评(31)"));
    // A count of zero drops the brackets altogether instead of showing (0).
    screen->didGetCommentsCount(0);
    EXPECT_EQ(screen->segmentControl()->titleAt(1), QStringLiteral("客户点评"));
    // Each page is 320 wide, so an offset of 320 is the second page. Scrolling must move the
    // selected segment, and below, choosing a segment must move the scroll view back.
    screen->scrollView()->setContentOffset(QPointF(320, 0));
    EXPECT_EQ(screen->segmentControl()->selectedSegmentIndex(), 1);
    screen->segmentControlChanged(0);
    EXPECT_EQ(screen->scrollView()->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(screen->segmentControl()->selectedSegmentIndex(), 0);

    // The rows: address, telephone and opening hours.
    ShopInfoView* info = screen->infoView();
    pf::TableView* table = info->dataTable()->table();
    // Builds the rows before they are looked up with cellForRow.
    table->reloadData();
    auto* location = qobject_cast<ShopInfoLocationCell*>(table->cellForRow(pf::IndexPath::forRow(1, 0)));
    auto* phone = qobject_cast<ShopInfoPhoneCell*>(table->cellForRow(pf::IndexPath::forRow(2, 0)));
    auto* hours = qobject_cast<ShopInfoTimeCell*>(table->cellForRow(pf::IndexPath::forRow(3, 0)));
    ASSERT_TRUE(location && phone && hours);
    // The link's text starts with two spaces, which belong to the expected value.
    EXPECT_EQ(location->linkLabel()->text(), QStringLiteral("  南湖校区一食堂二楼小炒窗口"));
    EXPECT_EQ(phone->phoneLabel()->text(), QStringLiteral("027-87651234,13900001111"));
    EXPECT_EQ(hours->valueLabel()->text(), QStringLiteral("10:30-13:30 16:30-22:00"));

    // The address link opens the map.
    ASSERT_TRUE(location->linkLabel()->tapAt(location->linkLabel()->rectOfLink(0).center()));
    auto* map = qobject_cast<ShopMapController*>(nav->topViewController());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->shopModel(), screen->shopModel()->shop);
}

TEST_F(ShopInfoControllerTest, IntroductionIsMeasuredAndFollowsOnlyWebLinks) {
    ShopInfoController* screen = open(index(kCanteen));
    ShopInfoView* info = screen->infoView();
    pf::TableView* table = info->dataTable()->table();
    // The introduction's height is 200 until the web page has been measured, so any other value
    // shows that the measuring is done.
    ASSERT_TRUE(testing_support::spinUntil([&] { return info->introHeight() != 200; }));
    table->reloadData();
    auto* intro = qobject_cast<ShopInfoIntroduceCell*>(table->cellForRow(pf::IndexPath::forRow(0, 0)));
    ASSERT_NE(intro, nullptr);
    const int body = intro->webView()->stringByEvaluatingJavaScript("document.body.offsetHeight").toInt();
    // The row is 75 higher than the page's body, and the web view gets the row's height less 55. A
    // body of 300 gives a row of 375 and a web view of 320, which leaves the text 20 to spare.
    EXPECT_EQ(info->introHeight(), body + 75);
    EXPECT_EQ(info->heightForRow(table, pf::IndexPath::forRow(0, 0)), body + 75);
    EXPECT_EQ(intro->webView()->frame().height(), body + 75 - 55);
    EXPECT_TRUE(intro->webView()->plainText().contains(QStringLiteral("每日现炒")));

    // A web link opens the web page screen and leaves the introduction; other schemes go nowhere.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "tel://110"}) {
        // None of these may leave the screen: a script, a local file and a telephone link are all
        // ignored, so the same controller has to stay on top.
        intro->webView()->followLinkForTesting(QUrl(QString::fromLatin1(link)));
        flush();
        EXPECT_EQ(nav->topViewController(), screen) << link;
    }
    intro->webView()->followLinkForTesting(QUrl(QStringLiteral("https://campus.example.edu/canteen/menu")));
    flush();
    auto* web = qobject_cast<ZuzOraWebController*>(nav->topViewController());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->url(), QStringLiteral("https://campus.example.edu/canteen/menu"));
    // The introduction still shows its own text, so the link was opened in the new screen and not
    // loaded in place.
    EXPECT_TRUE(intro->webView()->plainText().contains(QStringLiteral("每日现炒")));
    // Nothing was passed to the URL opener either, which also shows that the tel link above placed
    // no call.
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(ShopInfoControllerTest, MapPinBubbleAndItsCall) {
    // Copies the shop out of the index. The index is a temporary that is gone after this line, so
    // a reference into it would not do.
    const auto shop = index(kCanteen)->shop;
    auto* map = new ShopMapController();
    map->setShopModel(shop);
    nav->pushViewController(map, false);
    flush();
    ASSERT_EQ(map->annotationArray().size(), 1);
    // The coordinates are kept as text with six decimals, hence the trailing zeros.
    EXPECT_EQ(map->annotationArray()[0].value("latitude").toString(), QStringLiteral("30.535500"));
    EXPECT_EQ(map->annotationArray()[0].value("longitude").toString(), QStringLiteral("114.361200"));
    ASSERT_NE(map->pin(), nullptr);
    // The pin is already selected when the map appears, with no tap, and the bubble checked below
    // comes with that selection.
    EXPECT_EQ(map->mapView()->selectedAnnotation(), map->pin());
    EXPECT_EQ(map->mapView()->region().center, map->pin()->coordinate());
    ASSERT_NE(map->calloutAnnotation(), nullptr);
    ASSERT_NE(map->calloutView(), nullptr);
    EXPECT_EQ(map->calloutView()->titleLabel()->text(), QStringLiteral("南湖一食堂小炒窗口"));
    // The canteen has two numbers separated by a comma; the bubble shows just the first.
    EXPECT_EQ(map->calloutView()->phoneLabel()->text(), QStringLiteral("027-87651234"));
    // The whole number shows in the 105 points of the bubble, its font shrunk rather than cut.
    const pf::Label::Drawn phone = map->calloutView()->phoneLabel()->drawn();
    EXPECT_EQ(phone.text, QStringLiteral("027-87651234"));
    EXPECT_LT(phone.scale, 1.0);
    // Selecting the pin again replaces the bubble's place; there is one at a time.
    const GXAnnotation* first = map->calloutAnnotation();
    map->mapView()->selectAnnotation(map->pin(), true);
    EXPECT_NE(map->calloutAnnotation(), first);
    // The pin and one bubble make two. A bubble left over from the first selection would make
    // three.
    EXPECT_EQ(map->mapView()->annotations().size(), 2u);
    // Calls the number in the bubble straight away, without the sheet that the information screen
    // shows for this shop.
    map->calloutView()->phoneTap();
    EXPECT_EQ(opened(), QStringList{"tel://027-87651234"});
    const QImage shot = pf::Render::toImage(map->view());
    keepShot(shot, "shop-map");
    EXPECT_FALSE(pf::Render::isBlank(shot));
}

TEST_F(ShopInfoControllerTest, ScreenshotsOfBothPages) {
    ShopInfoController* screen = open(index(kCanteen));
    QImage shot = pf::Render::toImage(screen->view());
    keepShot(shot, "shop-info");
    EXPECT_FALSE(pf::Render::isBlank(shot));
    // Switches to the comments page, so the second picture shows the other half of the same
    // screen.
    screen->segmentControlChanged(1);
    flush();
    shot = pf::Render::toImage(screen->view());
    keepShot(shot, "shop-comments");
    EXPECT_FALSE(pf::Render::isBlank(shot));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
