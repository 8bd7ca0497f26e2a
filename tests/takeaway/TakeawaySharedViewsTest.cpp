// The shared views of the takeaway and the base's pure rules: the link reader, where a dropped
// cart button settles, the segmented bar's marks and taps, the option sheet, the web page's
// addresses and the fly-to-cart key frames.
#include "TakeawayFixture.h"
#include "interfaces/commerce/Product.h"
#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/View.h"
#include "platform/ViewController.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "support/TestSupport.h"
#include "takeaway/KQDragView.h"
#include "takeaway/ShopSegmentControl.h"
#include "takeaway/TakeawayScreens.h"
#include "takeaway/TakeawayServiceModels.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/ZuzOraWebController.h"
#include "takeaway/goods/GoodsCategoryCell.h"
#include "takeaway/goods/GoodsDetaillController.h"
#include "takeaway/shop/GoodsTodayRecommendView.h"
#include "takeaway/shop/ShopDetailController.h"
#include "takeaway/shop/ShopDetailGoodsCell.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(TakeawayLinkReader, FivePartsNameAModuleOtherLinksNeedAWebMark) {
    pf::Application app;
    registerTakeawayScreens();
    enum class Kind { None, Goods, Shop, Web };
    struct Case {
        const char* link;
        Kind kind;
        qint64 id;        // goods or shop id
        const char* url;  // the web page's address
    } cases[] = {
        {"head://domain/product/12", Kind::Goods, 12, nullptr},
        {"head://domain/shop/7", Kind::Shop, 7, nullptr},
        {"head://domain/post/7", Kind::None, 0, nullptr},
        {"head://domain/shop/abc", Kind::Shop, 0, nullptr},
        // Ids beyond 32 bits stay whole.
        {"head://domain/product/4294967297", Kind::Goods, 4294967297LL, nullptr},
        // A web link of exactly five parts reads as a module link.
        {"http://www.host.cn/a/b", Kind::None, 0, nullptr},
        {"http://www.host.cn/a", Kind::Web, 0, "http://www.host.cn/a"},
        {"http://host.cn/a/b/c", Kind::Web, 0, "http://host.cn/a/b/c"},
        {"www.host.cn", Kind::Web, 0, "www.host.cn"},
        {"https://host.cn/a", Kind::None, 0, nullptr},
        {"head://domain/product", Kind::None, 0, nullptr},
        {"", Kind::None, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The controller handed out belongs to the caller; the pointer frees it at the end of each
        // round.
        std::unique_ptr<pf::ViewController> screen(
            ZuzOraCommenController::controllerForURL(QString::fromUtf8(c.link)));
        switch (c.kind) {
            case Kind::None:
                EXPECT_EQ(screen, nullptr);
                break;
            case Kind::Goods: {
                // The cast gives null both for no screen and for a screen of another class, so the
                // fatal check covers both before the id is read.
                auto* goods = qobject_cast<GoodsDetaillController*>(screen.get());
                ASSERT_NE(goods, nullptr);
                EXPECT_EQ(goods->productId(), c.id);
                break;
            }
            case Kind::Shop: {
                auto* shop = qobject_cast<ShopDetailController*>(screen.get());
                ASSERT_NE(shop, nullptr);
                EXPECT_EQ(shop->shopId(), c.id);
                break;
            }
            case Kind::Web: {
                auto* web = qobject_cast<GXWebviewController*>(screen.get());
                ASSERT_NE(web, nullptr);
                EXPECT_EQ(web->url(), QString::fromUtf8(c.url));
                break;
            }
        }
    }
    // A missing link opens the web page without an address.
    std::unique_ptr<pf::ViewController> web(ZuzOraCommenController::controllerForURL(QString()));
    // A null QString is not the same as the empty one in the table: the empty link opens nothing,
    // the null one a web page.
    ASSERT_NE(qobject_cast<GXWebviewController*>(web.get()), nullptr);
    EXPECT_TRUE(qobject_cast<GXWebviewController*>(web.get())->url().isEmpty());
}

// The button goes to the edge it is nearest to and keeps its other coordinate; afterwards its top
// is brought to at least 85 below the superview's top. Right and bottom edges count from the
// button's far side, so on this screen it rests at x = 320 - 97 = 223 or y = 568 - 55 = 513.
// Dropped at (200, 300) it is 23 from the right and ends at (223, 300).
TEST(TakeawayCartButton, SettlesOnTheNearestEdgeBelowTheBarBand) {
    const QRectF screen(0, 0, 320, 568);
    const QSizeF size(97, 55);
    struct Case {
        const char* what;
        // Positions are in the superview's own coordinates, origin included. With the origin at
        // (10, 20), a drop at (130, 40) is 20 from the top, the nearest edge, and ends at y = 20 +
        // 85 = 105.
        QRectF super;
        QPointF dropped;
        QPointF settled;
    } cases[] = {
        {"equal distances left and right go left", screen, {111.5, 300}, {0, 300}},
        {"nearer the right", screen, {200, 300}, {223, 300}},
        {"near the top stops 85 below it", screen, {100, 10}, {100, 85}},
        {"above the screen: top edge, then inside", screen, {100, -40}, {100, 85}},
        {"near the bottom", screen, {100, 500}, {100, 513}},
        {"off the left edge", screen, {-30, 300}, {0, 300}},
        {"a superview with an origin", QRectF(10, 20, 320, 568), {130, 40}, {130, 105}},
        // Distances are cut toward zero: 0.6 and 0.4 from the left and top both count 0; left wins.
        {"fractions are cut before comparing", screen, {0.6, 0.4}, {0, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF settled = KQDragView::edgeFrame(c.super, QRectF(c.dropped, size), 85);
        EXPECT_EQ(settled.topLeft(), c.settled);
        // Settling moves the button and never resizes it.
        EXPECT_EQ(settled.size(), size);
    }
}

// Follows one drag from the touch to the resting place. The clock is never moved on, so the frame
// read at the end must already be the settled one when touchEnded returns, whatever the animation
// still has to show.
TEST(TakeawayCartButton, DragFollowsTheFingerAndSettlesInAFifthOfASecond) {
    pf::Application app;
    testing_support::ManualClock clock;
    pf::View screen(QRectF(0, 0, 320, 568));
    auto* cart = new KQDragView(QPointF(223, 513));
    screen.addSubview(cart);
    cart->setCartNum(QStringLiteral("0"));
    EXPECT_EQ(cart->cartNum(), QStringLiteral("0"));
    // The button's background has a tap recognizer as well; the loop picks the one that is not a
    // tap, which is the drag.
    pf::GestureRecognizer* pan = nullptr;
    for (pf::GestureRecognizer* g : cart->bgView()->gestureRecognizers())
        if (!qobject_cast<pf::TapGestureRecognizer*>(g)) pan = g;
    ASSERT_NE(pan, nullptr);
    // Grab the button 10 points right of its centre (points in the button's own coordinates).
    const QPointF grab(48.5 + 10, 27.5);
    pan->touchBegan(grab);
    pan->touchMoved(grab + QPointF(0, -12));  // the drag begins: offset (10, -12)
    // The offset is the finger's distance from the button's centre at the moment the drag begins:
    // (58.5, 15.5) less (48.5, 27.5).
    EXPECT_EQ(cart->offset(), QPointF(10, -12));
    pan->touchMoved(grab + QPointF(-100, -200));
    // The button still stands at (223, 513), so the touch at (-41.5, -172.5) in its coordinates is
    // (181.5, 340.5) on the screen. Less the offset (10, -12), the centre comes to (171.5, 352.5).
    EXPECT_EQ(cart->center(), QPointF(171.5, 352.5));
    // Released where the finger is, now (58.5, 15.5) in the moved button: the right edge is nearest.
    pan->touchEnded(QPointF(58.5, 15.5));
    // The button's corner was at (123, 325), which leaves 123 to the left edge, 100 to the right
    // and 188 to the bottom, so it goes right and keeps its height.
    EXPECT_EQ(cart->frame().topLeft(), QPointF(223, 325));
}

// Keeps the two kinds of report in separate lists, so a tap reported as the wrong kind, or
// reported twice, shows in the comparison.
class SegmentProbe final : public ShopSegmentControlDelegate {
public:
    void segmentControlChanged(int index) override { changed << index; }
    void segmentControlClickOnCurrent(int index) override { current << index; }
    QList<int> changed;
    QList<int> current;
};

// The steps build on each other: each one starts from the selection and the tag the step before
// left, so their order matters. The mark is part of the selected title's text, and it has to leave
// the old title when the selection moves.
TEST(TakeawaySegmentControl, TheMarkFollowsTheSelectedTitleAndTapsReportOnce) {
    pf::Application app;
    ShopSegmentControl bar(QRectF(7, 75, 306, 28));
    bar.setNumberOfSegments(4);
    for (const char* title : {"人气", "评价", "价格", "距离"}) bar.insertTitle(QString::fromUtf8(title));
    ASSERT_EQ(bar.buttonArray().size(), 4);
    // Four segments share the 306 points evenly: 76.5 each, so the last starts at 3 × 76.5 =
    // 229.5.
    EXPECT_EQ(bar.buttonArray()[3]->frame(), QRectF(229.5, 0, 76.5, 28));
    // Nothing has been selected yet, and the mark is still expected on the first title: a new bar
    // starts with segment 0 selected.
    bar.setSelectTitleTag(QStringLiteral("↓"));
    struct Step {
        const char* what;
        int select;  // -1: no selection step
        const char* tag;
        QStringList titles;
    } steps[] = {
        {"the tag lands on the selected title", -1, nullptr, {"人气↓", "评价", "价格", "距离"}},
        {"selecting the third moves it", 2, nullptr, {"人气", "评价", "价格↓", "距离"}},
        {"a new tag replaces the old one", -1, "↑", {"人气", "评价", "价格↑", "距离"}},
        {"selecting the same again never doubles it", 2, nullptr, {"人气", "评价", "价格↑", "距离"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.tag) bar.setSelectTitleTag(QString::fromUtf8(s.tag));
        if (s.select >= 0) bar.setSelectedSegmentIndex(s.select);
        QStringList titles;
        for (int i = 0; i < 4; ++i) titles << bar.titleAt(i);
        EXPECT_EQ(titles, s.titles);
        // Exactly the selected segment's button may look selected; one left over from an earlier
        // step would fail here.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bar.buttonArray()[i]->isSelected(), i == bar.selectedSegmentIndex());
    }

    SegmentProbe probe;
    // The delegate is set after the steps, so the probe hears only of the two taps that follow.
    bar.setDelegate(&probe);
    // Segment 2 is still selected from the last step. A tap on it is reported as a tap on the
    // current segment and must not appear as a change.
    bar.buttonArray()[2]->sendActions(pf::Control::TouchUpInside);  // the selected one
    bar.buttonArray()[0]->sendActions(pf::Control::TouchUpInside);  // another
    EXPECT_EQ(probe.current, QList<int>{2});
    EXPECT_EQ(probe.changed, QList<int>{0});
    EXPECT_EQ(bar.selectedSegmentIndex(), 0);
    // A tap moves the selection just as the setter does, and the tag in use, ↑, moves with it.
    EXPECT_EQ(bar.titleAt(0), QStringLiteral("人气↑"));
}

// Keeps every reported choice, so one reported twice, or one made by closing the sheet, would show
// as an extra entry.
class SheetProbe final : public ZuzOraAlertViewDelegate {
public:
    void didClickAlertButton(int index) override { chosen << index; }
    QList<int> chosen;
};

TEST(TakeawayOptionSheet, SelectionStaysWithinTheOptionsAndAChoiceCloses) {
    pf::Application app;
    testing_support::ManualClock clock;
    {
        ZuzOraAlertView empty(QStringLiteral("选择"), {});
        // Without options the sheet is just its fixed 46 points; each option adds 40.5, so the
        // three below come to 167.5.
        EXPECT_EQ(empty.bgView()->frame().height(), 46);
        EXPECT_EQ(empty.titleLabel()->text(), QStringLiteral("选择"));
        EXPECT_FALSE(empty.closeButton()->isHidden());
    }
    pf::View holder(QRectF(0, 0, 320, 568));
    auto* sheet = new ZuzOraAlertView(QStringLiteral("电话"),
                                      {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    holder.addSubview(sheet);
    EXPECT_EQ(sheet->bgView()->frame().height(), 3 * 40.5 + 46);
    // One below the range, one just past its end and one far beyond.
    for (int index : {-1, 3, 7}) {
        SCOPED_TRACE(index);
        // A valid option is selected first, so the check after the next call proves that an index
        // out of range clears the selection and does not merely leave it alone.
        sheet->setSelectedIndex(1);
        sheet->setSelectedIndex(index);
        for (pf::Button* b : sheet->buttonArray()) EXPECT_FALSE(b->isSelected());
    }
    sheet->setSelectedIndex(2);
    EXPECT_TRUE(sheet->buttonArray()[2]->isSelected());

    SheetProbe probe;
    sheet->setDelegate(&probe);
    // Becomes null by itself when the sheet is destroyed, so the deletion can be checked without
    // touching a dead object.
    QPointer<ZuzOraAlertView> alive(sheet);
    sheet->buttonArray()[1]->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(probe.chosen, QList<int>{1});
    // The sheet leaves its superview at once, but the object lives on until its deferred deletion
    // is handled.
    EXPECT_EQ(sheet->superview(), nullptr);
    // No event loop runs in this test, so the deferred deletions have to be delivered by hand;
    // without this call the sheet would still be alive at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());

    // The close cross closes without a choice.
    auto* second = new ZuzOraAlertView(QStringLiteral("电话"), {QStringLiteral("a")});
    holder.addSubview(second);
    second->setDelegate(&probe);
    second->closeButton()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(second->superview(), nullptr);
    // The probe also listens to the second sheet, so an unchanged list shows that the cross
    // reported nothing.
    EXPECT_EQ(probe.chosen, QList<int>{1});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TakeawayWebPage, OnlyAddressesWithoutASchemeGetOne) {
    struct Case {
        const char* link;
        const char* loaded;  // empty: nothing is loaded
    } cases[] = {
        {"www.host.cn/menu", "http://www.host.cn/menu"},
        {"http://host.cn/a", "http://host.cn/a"},
        {"https://x", "https://x"},
        {"HTTPS://host.cn", "https://host.cn"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const QUrl address = ZuzOraWebController::addressForLink(QString::fromUtf8(c.link));
        EXPECT_EQ(address.toString(), QString::fromUtf8(c.loaded));
    }
    ZuzOraWebController web;
    // A clicked link is followed for http and https only. Other schemes, those for local files,
    // scripts and phone calls among them, are turned down.
    const struct {
        const char* url;
        bool follows;
    } links[] = {{"http://a.cn", true},
                 {"https://a.cn", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"tel://10086", false}};
    for (const auto& l : links) {
        SCOPED_TRACE(l.url);
        EXPECT_EQ(web.shouldStartLoad(nullptr, QUrl(QString::fromLatin1(l.url)),
                                      pf::WebNavigationType::LinkClicked),
                  l.follows);
    }
}

// The centre runs along a quadratic curve with one control point. The scales are spread evenly
// over the time, four of them at 0, 1/3, 2/3 and 1, with straight lines in between, and the
// opacity falls in a straight line. Halfway, the scale is midway between 0.8 and 1.2, so 1.0, and
// the opacity is 1 - 0.5 × 0.9 = 0.55. Past the end, at 1.5, the state stays at the last frame.
TEST(TakeawayFlyToCart, KeyFramesFollowTheArcTheScalesAndTheFade) {
    pf::Animation::Keyframes frames;
    frames.start = QPointF(100, 400);
    frames.end = QPointF(291.5, 540.5);
    // The control point is 300 above the middle of the line between the two ends: (195.75, 470.25
    // - 300).
    frames.control = QPointF((100 + 291.5) / 2, (400 + 540.5) / 2 - 300);
    frames.scales = {0.5, 0.8, 1.2, 0.2};
    frames.fromAlpha = 1.0;
    frames.toAlpha = 0.1;
    struct Case {
        double t;
        QPointF center;
        double scale;
        double alpha;
    } cases[] = {
        {0, {100, 400}, 0.5, 1.0},
        {1.0 / 3, {0, 0}, 0.8, 0.7},
        {0.5,
         {0.25 * 100 + 0.5 * 195.75 + 0.25 * 291.5, 0.25 * 400 + 0.5 * 170.25 + 0.25 * 540.5},
         1.0,
         0.55},
        {2.0 / 3, {0, 0}, 1.2, 0.4},
        {1, {291.5, 540.5}, 0.2, 0.1},
        {1.5, {291.5, 540.5}, 0.2, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const auto state = pf::Animation::keyframeState(frames, c.t);
        // A centre of (0, 0) in the table means that the place is not checked for that moment,
        // only scale and opacity.
        if (!c.center.isNull()) {
            EXPECT_NEAR(state.center.x(), c.center.x(), 1e-9);
            EXPECT_NEAR(state.center.y(), c.center.y(), 1e-9);
        }
        EXPECT_NEAR(state.scale, c.scale, 1e-9);
        EXPECT_NEAR(state.alpha, c.alpha, 1e-9);
    }
    // The arc rises above both ends.
    EXPECT_LT(pf::Animation::keyframeState(frames, 0.5).center.y(), 400);
}

TEST(TakeawayTexts, StarsPricesAndShopLines) {
    struct StarCase {
        int score;
        int red;  // how many of the five are red
    } stars[] = {{0, 0}, {3, 3}, {5, 5}, {7, 5}, {-2, 0}};
    for (const StarCase& c : stars) {
        SCOPED_TRACE(c.score);
        const auto text = TakeawayText::starText(c.score);
        EXPECT_EQ(text.text, QStringLiteral("★★★★★"));
        // With no red star there may be no run at all, so an empty list counts as 0.
        const int red = text.runs.isEmpty() ? 0 : text.runs[0].length;
        EXPECT_EQ(red, c.red);
    }
    // A shop without comments shows its stars alone, not "(0)".
    EXPECT_EQ(TakeawayText::shopComment(3, 0).text, QStringLiteral("★★★★★"));
    EXPECT_EQ(TakeawayText::shopComment(3, 12).text, QStringLiteral("★★★★★ (12)"));
    struct PriceCase {
        double yuan;
        const char* plain;
        const char* spaced;
    } prices[] = {{0, "¥0.00", "¥ 0.00"},
                  {5, "¥5.00", "¥ 5.00"},
                  {12.5, "¥12.50", "¥ 12.50"},
                  {1234.25, "¥1234.25", "¥ 1234.25"}};
    for (const PriceCase& c : prices) {
        EXPECT_EQ(TakeawayText::price(c.yuan), QString::fromUtf8(c.plain));
        EXPECT_EQ(TakeawayText::spacedPrice(c.yuan), QString::fromUtf8(c.spaced));
    }
    const auto info = TakeawayText::shopInfo(15, 35);
    EXPECT_EQ(info.text, QStringLiteral("起送 : ¥15.00   送餐时间 : 35`"));
    ASSERT_EQ(info.runs.size(), 2);
    // The runs are positions in the finished text, so cutting the text at them must give exactly
    // the highlighted figures; a changed label that shifted the text without the runs would fail
    // here.
    EXPECT_EQ(info.text.mid(info.runs[0].start, info.runs[0].length), QStringLiteral("¥15.00"));
    EXPECT_EQ(info.text.mid(info.runs[1].start, info.runs[1].length), QStringLiteral("35`"));
    EXPECT_EQ(TakeawayText::shopState(0), QStringLiteral("营业中..."));
    EXPECT_EQ(TakeawayText::shopState(2), QStringLiteral("已停业"));
}

namespace {

// Per character of a price line: 'p' the price, 'o' the struck former price, 's' the sold count,
// '.' none of them.
QString priceLook(const QString& text, const QList<pf::Label::Run>& runs) {
    // Starts with every character unmarked, so one that no run covers stays '.'.
    QString look(text.size(), QLatin1Char('.'));
    for (const pf::Label::Run& run : runs)
        for (int i = run.start; i < run.start + run.length && i < look.size(); ++i) {
            // The strike is tested before the colours, so a struck price counts as 'o' whatever
            // its colour; goodsPriceLine's grey for it is checked separately.
            if (run.strikeThrough)
                look[i] = QLatin1Char('o');
            else if (run.color == QColor(0xf3, 0x4a, 0x2f))
                look[i] = QLatin1Char('p');
            else if (run.color == QColor(0xb2, 0xab, 0x9b))
                look[i] = QLatin1Char('s');
        }
    return look;
}

// Builds the wire form, not the model, so that the rows get their prices by way of the same
// converter as an answer of the service.
std::shared_ptr<ProductTProduct> pricedGoods(double current, double original, qint64 sold) {
    auto base = std::make_shared<ProductTProductBase>();
    base->setName("招牌麻辣香锅");
    base->setCurrentPrice(current);
    base->setOriginalPrice(original);
    base->setSoldOrderCount(sold);
    auto goods = std::make_shared<ProductTProduct>();
    goods->setId0(3001);
    goods->setBase(base);
    return goods;
}

}  // namespace

// Text and look are compared character by character: "¥ 12.50" is 7 places of 'p', then two
// blanks, 7 of 'o', two blanks and 5 of 's' for "25人购买". When nothing was sold the count goes but
// the two blanks before it stay. A former price of 0 is still written and struck. The font switch
// changes the styling alone, as the first two rows show.
TEST(TakeawayTexts, OnePriceLineForEveryGoodsRow) {
    const struct {
        double current, original;
        qint64 sold;
        bool fonts;
        const char* text;
        const char* look;
    } cases[] = {
        {12.5, 18, 25, true, "¥ 12.50  ¥ 18.00  25人购买", "ppppppp..ooooooo..sssss"},
        {12.5, 18, 25, false, "¥ 12.50  ¥ 18.00  25人购买", "ppppppp..ooooooo..sssss"},
        {12.5, 18, 0, true, "¥ 12.50  ¥ 18.00  ", "ppppppp..ooooooo.."},
        {0.5, 0, 3, false, "¥ 0.50  ¥ 0.00  3人购买", "pppppp..oooooo..ssss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto line = TakeawayText::goodsPriceLine(c.current, c.original, c.sold, c.fonts);
        EXPECT_EQ(line.text, QString::fromUtf8(c.text));
        EXPECT_EQ(priceLook(line.text, line.runs), QString::fromLatin1(c.look));
        for (const pf::Label::Run& run : line.runs) {
            if (!run.strikeThrough) continue;
            EXPECT_EQ(run.color, QColor(0x9d, 0x9d, 0x9d));
            // With fonts the strike line is the grey at 70 %; without, the text's own grey.
            if (c.fonts)
                EXPECT_NEAR(run.strikeThroughColor.alphaF(), 0.7, 0.01);
            else
                EXPECT_FALSE(run.strikeThroughColor.isValid());
            EXPECT_EQ(run.hasFont, c.fonts);
        }
    }
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class TakeawayPriceRows : public takeaway_testing::TakeawayFixture {};

TEST_F(TakeawayPriceRows, LinesTooLongForTheirRowsShrinkWholeWithTheirStyling) {
    // A line wider than the 180 points of the rows: it shrinks, never cut and never plain.
    const auto goods = pricedGoods(1288, 1599, 20731);
    // Each price takes 9 places and the count 8, which is the pattern expected of every row at the
    // end.
    const QString line = QStringLiteral("¥ 1288.00  ¥ 1599.00  20731人购买");
    commerce::GoodsRecommendation item;
    item.goods = TakeawayServiceModels::goodsOf(*goods);
    GoodsTodayRecommendView today(QRectF(0, 0, 320, 98));
    // The three views take the goods in three forms: inside a recommendation, as plain goods and
    // through a shared pointer. They must all arrive at the same line.
    today.setProductItem(item);
    ShopDetailGoodsCell shopRow(QStringLiteral("goods"));
    shopRow.setProductItem(TakeawayServiceModels::goodsOf(*goods));
    GoodsCategoryCell listRow(QStringLiteral("goods"));
    listRow.setProductItem(std::make_shared<const commerce::Goods>(TakeawayServiceModels::goodsOf(*goods)));
    const struct {
        const char* name;
        pf::Label* label;
    } rows[] = {{"today's goods", today.priceLabel()},
                {"shop page", shopRow.priceLabel()},
                {"goods list", listRow.priceLabel()}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The label's size is checked first, because the line is too wide for just these 180
        // points; in a wider label nothing would shrink and the checks below would lose their
        // meaning.
        EXPECT_EQ(row.label->frame().size(), QSizeF(180, 30));
        const pf::Label::Drawn drawn = row.label->drawn();
        EXPECT_EQ(drawn.text, line);
        // The scale has to be under 1, as the line does not fit, yet not under 0.5, where the text
        // would get too small. The full text in the check above shows that nothing was cut off to
        // make it fit.
        EXPECT_LT(drawn.scale, 1.0);
        EXPECT_GE(drawn.scale, 0.5);
        // The runs must still cover the same characters after shrinking, so the colours and the
        // strike are kept.
        EXPECT_EQ(priceLook(drawn.text, drawn.runs), QStringLiteral("ppppppppp..ooooooooo..ssssssss"));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
