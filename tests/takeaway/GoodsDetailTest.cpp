// The goods page against the local peers: the goods, stock and buttons, the tabs, the shop's
// telephone, sharing, and the binding of accounts authorised in the page's own share flow.
#include "TakeawayGoodsFixture.h"

#include "interfaces/commerce/Product.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "sharing/ShareHandler.h"
#include "takeaway/ShopSegmentControl.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/goods/GoodsCommentView.h"
#include "takeaway/goods/GoodsDescController.h"
#include "takeaway/goods/GoodsDetailInfoCell.h"
#include "takeaway/goods/GoodsDetailView.h"
#include "takeaway/goods/GoodsDetaillController.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::BusinessData;
using Reply = peers::HttpTestServer::Reply;

// Opens the goods page on local servers and checks its texts, buttons, tabs, calls, sharing and
// account binding. The goods come from the commerce peer and the list of bound accounts from a
// separate HTTP server, which is why openGoods() waits for two answers and why replies and data
// edits are set up before it. Sharing runs on a clock the test moves: a press on the button, 500
// ms, then the sheet, and the flow stays open until the sheet delivers its result. Authorisations
// count only while that flow is open. The list declared here collects log lines for the binding
// test.
QStringList logged;
// A plain function with a file-level list behind it, because qInstallMessageHandler() takes a
// function pointer and a lambda with captures would not convert to one. While installed it takes
// the messages in place of the previous handler.
void keepLog(QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; }

class GoodsPageTest : public TakeawayGoodsTest {
protected:
    // Can return null when the screen does not open, so callers check the pointer before using it.
    // The page is ready only when both the goods and the bound list have been answered. A refused
    // list counts as answered too.
    GoodsDetaillController* openGoods(qint32 id) {
        auto* screen = open<GoodsDetaillController>("GoodsDetaillController", {{"productId", id}});
        settle();
        // The bound list is a community request: its answer is awaited apart.
        if (screen) testing_support::spinUntil([&] { return screen->boundListAnswered(); });
        return screen;
    }
    // forRow() takes the row first, so this is row 2 of section 0. The cell is asked for the way
    // the table itself would ask.
    GoodsDetailInfoCell* infoCell(GoodsDetaillController* screen) {
        auto* list = screen->goodsDetailView()->list();
        return keptByTable<GoodsDetailInfoCell>(list->table(),
                                                list->cellForRow(list->table(), pf::IndexPath::forRow(2, 0)));
    }
    // The arguments are section, then row, the reverse of forRow(). It calls the selection handler
    // directly and lets the loop run so that a pushed screen or a sheet is in place on return.
    void tapRow(GoodsDetaillController* screen, int section, int row) {
        auto* list = screen->goodsDetailView()->list();
        list->didSelectRow(list->table(), pf::IndexPath::forRow(row, section));
        flush();
    }
    // An authorisation as the share module reports it to the listening screens.
    static CredentialObj credential(int type) {
        CredentialObj c;
        c.type = type;
        c.userID = "u-42";
        c.accessToken = "secret-token-123";
        // These seconds reach the binding request unchanged, as the expiresIn field 1800000000.
        c.expirationDate = QDateTime::fromSecsSinceEpoch(1800000000);
        return c;
    }
};

// Each case opens a fresh page and pops it again, so the cases depend only on the peer's data and
// not on their order.
TEST_F(GoodsPageTest, GoodsStockButtonsAndSections) {
    const struct {
        qint32 id;
        const char* name;
        // Being off sale or in a closed shop turns both buttons off. Having nothing left does not:
        // goods 3012 and 3015 show 0 and can still be pressed.
        bool buyable;
        // Texts as drawn, with the unit of the goods. The rest never goes below zero: 10 allowed
        // less 12 ordered shows 0, not −2. Goods without a limit say so in words.
        QString left, fee, sold;
        int sections;
        // The title carries a number only when there are comments: goods 3001 has 40, while the
        // bare goods 3014 has none and shows the plain word.
        QString tab;
    } cases[] = {
        // What is left is the limit less what the user's orders hold of the goods: 4 of the spicy
        // pot's 50, 3 of the pancake's 60, 12 of the watermelon's 10.
        {3001, "on sale in an open shop", true, "46 份", "¥ 0.00", "1203 份", 3, "评论(40)"},
        {3012, "none left in stock", true, "0 瓶", "¥ 2.00", "210 瓶", 3, "评论"},
        {3009, "off sale", false, "10 盒", "¥ 0.00", "120 盒", 3, "评论"},
        {3013, "in a closed shop", false, "57 个", "¥ 0.00", "1780 个", 3, "评论"},
        {3014, "bare", true, "不限", "¥ 0.00", "0 瓶", 2, "评论"},
        {3015, "sold out", true, "0 瓶", "¥ 2.00", "3100 瓶", 3, "评论"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = openGoods(c.id);
        // The && stops at a null screen, so a page that failed to open ends the test here and is
        // not dereferenced.
        ASSERT_TRUE(screen && screen->productItem());
        EXPECT_EQ(screen->navbar()->title(), "商品详情");
        GoodsDetailInfoCell* info = infoCell(screen);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->purchaseButton()->isEnabled(), c.buyable);
        EXPECT_EQ(info->cartButton()->isEnabled(), c.buyable);
        EXPECT_EQ(info->leftNumValueLabel()->text(), c.left);
        EXPECT_EQ(info->feeValueLabel()->text(), c.fee);
        EXPECT_EQ(info->soldValueLabel()->text(), c.sold);
        EXPECT_TRUE(info->priceLabel()->text().endsWith("  "));
        auto* list = screen->goodsDetailView()->list();
        EXPECT_EQ(list->numberOfSections(list->table()), c.sections);
        EXPECT_EQ(screen->segmentControl()->titleAt(1), c.tab);
        EXPECT_TRUE(nonBlank(screen->view()));
        nav->popToRootViewController(false);
        flush();
    }
}

// Two ways to change the page with different effects: the segment's handler moves the page and
// sets the background, while scrolling moves the selection only.
TEST_F(GoodsPageTest, TabsMoveThePagesAndTintOnlyOnATap) {
    auto* screen = openGoods(3001);
    screen->segmentControlChanged(1);
    // A page is 320 wide, so the second one starts at x = 320.
    EXPECT_EQ(screen->scrollView()->contentOffset().x(), 320);
    EXPECT_EQ(screen->view()->backgroundColor().name(), "#efeeec");
    // The comments were fetched when the page opened, so going to their tab leaves the count at
    // one.
    EXPECT_EQ(calls("oProductService", "queryTProductAssessing"), 1);  // already loaded: not again
    EXPECT_TRUE(nonBlank(screen->view()));
    screen->segmentControlChanged(0);
    EXPECT_EQ(screen->view()->backgroundColor().name(), "#ffffff");
    // Scrolls as a swipe would. The background was put back to white just before, so a tint set by
    // scrolling would show in the last check.
    screen->scrollView()->setContentOffset(QPointF(320, 0));
    EXPECT_EQ(screen->segmentControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(screen->view()->backgroundColor().name(), "#ffffff");
}

TEST_F(GoodsPageTest, ShopRowsTelephoneDescriptionAndBuyingNow) {
    QStringList unresolved;
    // Collects the screen names that the registry could not turn into a screen. It has to be in
    // place before the first row is tapped.
    GXScreenRegistry::setUnresolvedObserver([&](const QString& what) { unresolved << what; });
    // The telephone text is split at commas. Two numbers give a sheet with both and a cancel
    // button, a single one is dialled without a sheet, and an empty text gives a sheet with cancel
    // alone.
    const struct {
        const char* telephone;
        QStringList options;
        // Index into options of the button to press. The −1 belongs to the case without a sheet
        // and is not used.
        int choose;
        QString called;
    } phones[] = {
        {"027-1,027-2", {"027-1", "027-2", "取消"}, 1, "tel://027-2"},
        {"027-1,027-2", {"027-1", "027-2", "取消"}, 2, ""},
        {"027-9", {}, -1, "tel://027-9"},
        {"", {"取消"}, 0, ""},
    };
    for (const auto& p : phones) {
        SCOPED_TRACE(p.telephone);
        // The goods page tells its shop as the shop is: the telephone is the shop's.
        peer.edit([&](BusinessData& d) {
            for (auto& shop : d.shops)
                if (shop.shopId == d.product(3001)->shop.shopId) shop.detail.telephone = p.telephone;
        });
        // Forgets the addresses opened in the round before. Otherwise a round that ends in cancel
        // would find the last number dialled and fail.
        pf::URLOpener::resetForTesting();
        auto* screen = openGoods(3001);
        tapRow(screen, 1, 2);
        GoodsDetailView* goods = screen->goodsDetailView();
        if (p.options.isEmpty()) {
            EXPECT_FALSE(goods->phoneSheet());
        } else {
            ASSERT_TRUE(goods->phoneSheet());
            QStringList titles;
            for (pf::Button* b : goods->phoneSheet()->buttonArray()) titles << b->title();
            EXPECT_EQ(titles, p.options);
            EXPECT_EQ(goods->phoneSheet()->titleLabel()->text(), "拨打店铺电话");
            // Choosing 1 presses the second number and dials 027-2. Choosing 2 in the same sheet
            // presses cancel and opens nothing.
            goods->phoneSheet()->buttonClick(goods->phoneSheet()->buttonArray().at(p.choose));
            flush();
        }
        const QList<QUrl> opened = pf::URLOpener::shared().openedURLs();
        // No opened address gives a null QString, which Qt compares as equal to the empty text of
        // the cancel cases.
        EXPECT_EQ(opened.isEmpty() ? QString() : opened.last().toString(), p.called);
        nav->popToRootViewController(false);
        flush();
    }

    // The last round popped back to the root, so the page is opened anew. It stays below the
    // description and is used again for buying.
    auto* screen = openGoods(3001);
    tapRow(screen, 0, 3);
    auto* desc = qobject_cast<GoodsDescController*>(nav->topViewController());
    ASSERT_TRUE(desc);
    EXPECT_TRUE(desc->descStr().contains("荤素搭配八种食材"));
    EXPECT_EQ(desc->navbar()->title(), "商品介绍");
    flush();
    EXPECT_TRUE(nonBlank(desc->view()));
    nav->popViewController(false);
    flush();

    // Buying at once opens the order confirmation by name.
    infoCell(screen)->purchaseButton()->sendActions(pf::Control::TouchUpInside);
    flush();
    EXPECT_TRUE(unresolved.isEmpty()) << unresolved.join(", ").toStdString();
    // The class is checked by its name through the meta-object, so the confirmation's header is
    // not needed here.
    EXPECT_TRUE(nav->topViewController()->inherits("CartPrepareController"));
    // The observer refers to the local list, so it is taken off before that list goes.
    GXScreenRegistry::setUnresolvedObserver({});
}

// Runs the whole flow on bare goods without subtitle or picture, then looks at the share object of
// goods whose name and title are both blank.
TEST_F(GoodsPageTest, SharingTheGoods) {
    auto* screen = openGoods(3014);
    screen->shareButtonClick();
    // The press alone presents nothing. The sheet comes when the clock has moved half a second.
    EXPECT_TRUE(ShareSheet::presented().isEmpty());
    clock.advance(500);
    ASSERT_EQ(ShareSheet::presented().size(), 1);
    const ShareObj shared = ShareSheet::presented().last();
    EXPECT_EQ(shared.type, 4);
    EXPECT_EQ(shared.owner, "3014");
    EXPECT_EQ(shared.title, "散装冰块");
    EXPECT_EQ(shared.content, "散装冰块");  // no subtitle: the title again
    EXPECT_TRUE(shared.shareLink.endsWith("/campus-test/product/3014")) << shared.shareLink.toStdString();
    EXPECT_TRUE(shared.imgUrl.isEmpty());
    // With no picture to link to, the address stays empty and the app's icon travels as image data
    // in its place.
    EXPECT_EQ(shared.imgData, pf::Image::named("app_icon").pngData());
    EXPECT_TRUE(screen->shareFlowOpen());
    ShareSheet::deliverResult({true, {}});
    // The sheet's answer is what closes the flow. The binding test below depends on the same
    // switch.
    EXPECT_FALSE(screen->shareFlowOpen());

    peer.edit([](BusinessData& d) {
        for (auto& product : d.products)
            if (product.id == 3001) product.base.name = product.base.title = "";
    });
    // A second page on other goods, opened after the edit so that it loads the blanked name. Title
    // and content both fall back to the same stock phrase, while the picture's address is
    // unaffected.
    auto* nameless = openGoods(3001);
    EXPECT_EQ(nameless->shareObject().title, "精彩分享");
    EXPECT_EQ(nameless->shareObject().content, "精彩分享");
    EXPECT_TRUE(nameless->shareObject().imgUrl.endsWith("/fs/product-detail/403001"))
        << nameless->shareObject().imgUrl.toStdString();
}

// The flags are set by true alone: an empty text and a null both read as not bound. A reply
// without data, a refusal and a server error leave all three off.
TEST_F(GoodsPageTest, BoundListFlags) {
    const struct {
        const char* name;
        Reply reply;
        bool qq, sina, renren;
    } lists[] = {
        {"all bound", Reply::ok(QJsonObject{{"qq", true}, {"sina", true}, {"renren", true}}), true, true,
         true},
        {"empty text and null",
         Reply::ok(QJsonObject{{"qq", true}, {"sina", ""}, {"renren", QJsonValue::Null}}), true, false,
         false},
        {"no data", Reply::ok(), false, false, false},
        {"refused", Reply::envelope(0, 1, "no"), false, false, false},
        {"server error", Reply::withStatus(500), false, false, false},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        // The page asks for the list while it opens, so the reply has to be set first.
        server.reply("GET", kBoundList, l.reply);
        auto* screen = openGoods(3001);
        ASSERT_TRUE(screen->boundListAnswered());
        EXPECT_EQ(screen->isQQBinded(), l.qq);
        EXPECT_EQ(screen->isSinaBinded(), l.sina);
        EXPECT_EQ(screen->isRenRenBinded(), l.renren);
        // The goods come from the other server, so a bound list that fails must not keep them off
        // the page.
        EXPECT_TRUE(screen->productItem());
        nav->popToRootViewController(false);
        flush();
    }
}

// Order matters throughout: first an authorisation before any flow, then those within the flow,
// then one after the sheet has answered. The same page and the same request counter serve all
// three.
TEST_F(GoodsPageTest, OnlyAuthorisationsOfThePagesOwnShareFlowAreBound) {
    auto* screen = openGoods(3001);
    server.reply("POST", kAddBound, Reply::ok());
    auto& hub = ShareHandler::sharedInstance();
    // Without this the first check below would also pass for a page that never hears of
    // authorisations.
    ASSERT_TRUE(hub.hasListener(screen));

    // No share flow of this page: another screen's authorisation binds nothing.
    hub.shareManagerAuthorizeResp(credential(4));
    settle();
    EXPECT_EQ(server.requestCount(kAddBound), 0);

    // The page's flow: QQ binds with "07" and the server's yes; the token never reaches a log.
    screen->shareButtonClick();
    clock.advance(500);
    ASSERT_TRUE(screen->shareFlowOpen());
    logged.clear();
    // Turns on debug output for the logging categories, so a token written only at debug level
    // would be caught as well.
    QLoggingCategory::setFilterRules("*.debug=true");
    const QtMessageHandler previous = qInstallMessageHandler(keepLog);
    // A null source marks a type that must not be bound, here 1 and 2. The other three each go out
    // with their own source code.
    const struct {
        int type;
        const char* source;
    } binds[] = {{1, nullptr}, {2, nullptr}, {4, "07"}, {0, "03"}, {5, "01"}};
    // The number of binding requests expected so far. It rises only for types that bind, so it
    // ends at 3 after five authorisations.
    int sent = 0;
    for (const auto& b : binds) {
        SCOPED_TRACE(b.type);
        hub.shareManagerAuthorizeResp(credential(b.type));
        settle();
        if (!b.source) {
            EXPECT_EQ(server.requestCount(kAddBound), sent);
            continue;
        }
        ASSERT_EQ(server.requestCount(kAddBound), ++sent);
        const auto request = server.requests(kAddBound).last();
        EXPECT_EQ(request.formField("source"), b.source);
        EXPECT_EQ(request.formField("accountId"), "u-42");
        EXPECT_EQ(request.formField("accessToken"), "secret-token-123");
        EXPECT_EQ(request.formField("reAccessToken"), "");
        EXPECT_EQ(request.formField("tokenSecret"), "");
        EXPECT_EQ(request.formField("expiresIn"), "1800000000");
    }
    // A failed authorisation binds nothing.
    CredentialObj failed = credential(4);
    // The presence of an error marks the failure, even one with no details. The rest equals the
    // credential that was bound above, so the error alone makes the difference.
    failed.err = CredentialObj::Error{};
    hub.shareManagerAuthorizeResp(failed);
    settle();
    // The earlier handler comes back once the last authorisation has settled, so the list is
    // complete when it is searched below.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules("");
    EXPECT_EQ(server.requestCount(kAddBound), sent);
    // Each successful binding sets its own flag on the page, without the list being fetched again.
    EXPECT_TRUE(screen->isQQBinded() && screen->isRenRenBinded() && screen->isSinaBinded());
    for (const QString& line : logged) EXPECT_FALSE(line.contains("secret-token-123")) << line.toStdString();

    // A refusal shows nothing; a failed request the network toast.
    clearWindow();
    server.reply("POST", kAddBound, Reply::envelope(0, 1, "已绑定其他账号"));
    hub.shareManagerAuthorizeResp(credential(4));
    settle();
    EXPECT_TRUE(toasts().isEmpty());
    server.reply("POST", kAddBound, Reply::withStatus(502));
    hub.shareManagerAuthorizeResp(credential(4));
    settle();
    EXPECT_TRUE(toasts().contains("网络异常, 请稍后再试"));

    // Once the sheet answered, the flow is over.
    ShareSheet::deliverResult({false, {}, 1});
    // Counted afresh, because the refused and the failed binding also posted to this path after
    // sent was last raised.
    const int before = server.requestCount(kAddBound);
    hub.shareManagerAuthorizeResp(credential(5));
    settle();
    EXPECT_EQ(server.requestCount(kAddBound), before);
}

// A binding still running when the student leaves the page takes its progress indicator along.
TEST_F(GoodsPageTest, LeavingWhileABindingRunsTakesItsIndicatorAlong) {
    auto* screen = openGoods(3001);
    server.reply("POST", kAddBound, Reply::ok());
    screen->shareButtonClick();
    clock.advance(500);
    ASSERT_TRUE(screen->shareFlowOpen());
    // The counter is shared by the whole program, so the test compares with its value before the
    // binding and not with zero.
    const int before = GXActivity::counter();
    // No settle() follows, so the binding is still running when the counter is read and when the
    // page is left.
    ShareHandler::sharedInstance().shareManagerAuthorizeResp(credential(4));
    EXPECT_EQ(GXActivity::counter(), before + 1);
    ShareSheet::deliverResult({false, {}, 1});
    // Turns null when the page is destroyed. The assertion below makes sure that the page is
    // really gone, and not merely off the stack, before the counter is checked.
    QPointer<GoodsDetaillController> page(screen);
    nav->popToRootViewController(false);
    flush();
    ASSERT_FALSE(page);
    EXPECT_EQ(GXActivity::counter(), before);
    // The binding's request may have gone out before the page went, or been cancelled with it;
    // either way its answer brings no indicator back.
    testing_support::spinUntil([&] { return server.requestCount(kAddBound) == 1; }, 1000);
    settle();
    EXPECT_LE(server.requestCount(kAddBound), 1);
    EXPECT_EQ(GXActivity::counter(), before);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
