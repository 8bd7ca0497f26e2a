// The goods lists of a shop, the goods comments and the search against the local commerce peer.
#include "TakeawayGoodsFixture.h"

#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/Shop.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "takeaway/goods/GoodsCategoryCell.h"
#include "takeaway/goods/GoodsCategoryController.h"
#include "takeaway/goods/GoodsCommentView.h"
#include "takeaway/goods/GoodsCommentViewDelegate.h"
#include "takeaway/goods/GoodsSearchCell.h"
#include "takeaway/goods/ShopHotItemView.h"
#include "takeaway/goods/ShopSearchController.h"

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::BusinessData;

// Tests three parts of the goods module against the local peer: the paged goods list, the comments
// view and the search screen. Each has its own fixture on a common base, with helpers that open or
// load and then wait. The checks pair what was asked, read from the peer's recorded calls, with
// the rows that came of it. Several tests start a second load before the first is answered, so
// where settle() stands is part of what they test. Delays run on a clock that the tests advance by
// hand.
constexpr qint32 kShop = 2004;
constexpr int kApplicationError = 6;  // the Thrift application exception's type
// Also spelled out as definitionId=4900 in the request texts expected below, so the two have to
// change together.
constexpr qint32 kList = 4900;

// Shop 2004 gets 40 goods on sale in all, and a goods list of 40 entries of its own.
void fortyGoods(BusinessData& d) {
    // A copy, taken before the loop appends to d.products, since appending can move the elements.
    Product::TProduct model = *d.product(3010);
    int held = 0;
    for (const auto& p : d.products)
        if (p.shop.shopId == kShop && p.status == 1) ++held;
    // Adds only what is missing: with 3 already on sale it would make 37 copies, ids 3600 to 3636.
    // The total of 40 is what the paging tests count on.
    for (int i = 0; held < 40; ++i, ++held) {
        Product::TProduct p = model;
        p.id = 3600 + i;
        p.base.name = "商品" + std::to_string(i);
        d.products.push_back(p);
    }
    ProductList::TProductListDefinition list;
    list.id = kList;
    list.shopId = kShop;
    list.name = "全部零食";
    for (const auto& p : d.products) {
        // The same condition as in the count above, so the list gets one entry for each of the
        // shop's goods on sale.
        if (p.shop.shopId != kShop || p.status != 1) continue;
        ProductList::TProductListItem item;
        // An entry's id differs from the id of its goods, for example 53600 for goods 3600, so
        // mixing up the two would show.
        item.id = p.id + 50000;
        item.product = p;
        item.definitionId = kList;
        // Positions start at 1: the first entry is added while the list is still empty, giving 0 +
        // 1.
        item.index = static_cast<int32_t>(list.items.size()) + 1;
        list.items.push_back(item);
    }
    d.productLists.push_back(list);
}

// Requests are compared as printed text. Looking for a fragment lets a test name the arguments it
// cares about and ignore the rest.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class GoodsListTest : public TakeawayGoodsTest {
protected:
    // The values decide what is listed: a shopId asks for the shop's goods, a categoryId for a
    // goods list. On return the first page has been answered, so a test's own loads begin with the
    // second.
    GoodsCategoryController* openList(const QVariantMap& values) {
        auto* screen = open<GoodsCategoryController>("GoodsCategoryController", values);
        settle();
        return screen;
    }
    // Loads the next page (or from the start) and waits for it.
    void load(GoodsCategoryController* screen, bool fresh) {
        screen->loadData(fresh);
        settle();
    }
    // How many of the goods the peer's cart holds.
    int quantityInCart(int64_t productId) const {
        // Added up over all lines of the same goods. It is 0 when the cart has none.
        int count = 0;
        for (const auto& line : peer.data().cart)
            if (line.product.id == productId) count += line.quantity;
        return count;
    }
};

// The same four steps run in each mode. What separates the modes is the service that has to be
// called and the id it is given.
TEST_F(GoodsListTest, PagesFollowTheServersTotalInBothModes) {
    peer.edit(fortyGoods);
    const struct {
        const char* name;
        QVariantMap values;
        std::string service, method, request;
    } modes[] = {
        {"all goods of the shop",
         {{"shopId", kShop}, {"title", "全部"}, {"shopOpen", true}},
         "oProductService",
         "queryProduct",
         "shopIds=[2004], orders=[2]"},
        {"a goods list",
         {{"categoryId", kList}, {"title", "全部零食"}, {"shopOpen", true}},
         "oProductListService",
         "queryProductListItem",
         "definitionId=4900, orders=[3]"},
        {"both ids: the shop wins",
         {{"shopId", kShop}, {"categoryId", kList}, {"shopOpen", true}},
         "oProductService",
         "queryProduct",
         "shopIds=[2004]"},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        // Two of the modes use the same service, so the calls of the mode before are dropped.
        peer.clearCalls();
        auto* screen = openList(m.values);
        ASSERT_TRUE(screen);
        // Forty goods in pages of 15: 15 rows, then 30, then the last 10 make 40 and nothing more
        // is left. The refresh at the end starts over from 0 with 15 rows, so it replaces the rows
        // and does not add to them.
        const struct {
            bool fresh;
            const char* offset;
            int rows;
            bool more;
        } steps[] = {{true, "offset=0", 15, true},
                     {false, "offset=15", 30, true},
                     {false, "offset=30", 40, false},
                     {true, "offset=0", 15, true}};
        for (size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(i);
            // openList() has already made the first load, so step 0 only checks it.
            if (i > 0) load(screen, steps[i].fresh);
            const std::string sent = lastArguments(m.service, m.method);
            EXPECT_TRUE(contains(sent, steps[i].offset)) << sent;
            EXPECT_TRUE(contains(sent, "limit=15")) << sent;
            EXPECT_TRUE(contains(sent, m.request)) << sent;
            EXPECT_EQ(screen->list()->rowCount(), steps[i].rows);
            EXPECT_EQ(screen->list()->hasMore(), steps[i].more);
            EXPECT_EQ(screen->totalCount(), 40);
        }
        EXPECT_EQ(screen->navbar()->title(), m.values.value("title").toString());
        nav->popToRootViewController(false);
        flush();
    }
}

// Three loads are started back to back with no settle() between them, so none is answered when the
// next begins.
TEST_F(GoodsListTest, AStaleAnswerIsDroppedAndOverlappingLoadsAddNoRows) {
    peer.edit(fortyGoods);
    auto* screen = openList({{"shopId", kShop}, {"shopOpen", true}});
    ASSERT_EQ(screen->list()->rowCount(), 15);
    // The next page is on its way when a refresh starts: its answer no longer counts.
    screen->loadData(false);
    screen->loadData(false);  // one next page at a time
    screen->loadData(true);
    settle();
    // The opening load, one next page and the refresh. The second next page was not sent because
    // one was already running.
    EXPECT_EQ(calls("oProductService", "queryProduct"), 3);
    // Had the overtaken page been added as well, there would be 30 rows.
    EXPECT_EQ(screen->list()->rowCount(), 15);
    QSet<qint64> ids;
    for (const auto& goods : screen->list()->rows()) ids.insert(goods->id);
    // A set drops repeats, so 15 ids for 15 rows means that no goods appear twice.
    EXPECT_EQ(ids.size(), 15);
}

TEST_F(GoodsListTest, RowsShowTheGoodsAndTheirButtonsFollowTheShop) {
    // Both rounds list the same shop, 2001. Only the shopOpen value given to the screen changes,
    // and that alone decides whether the button is on.
    const struct { bool open; } shops[] = {{true}, {false}};
    for (const auto& s : shops) {
        SCOPED_TRACE(s.open);
        auto* screen = openList({{"shopId", 2001}, {"title", "全部"}, {"shopOpen", s.open}});
        ASSERT_EQ(screen->list()->rowCount(), 3);
        auto* cell = keptByTable<GoodsCategoryCell>(
            screen->list()->table(),
            screen->list()->cellForRow(screen->list()->table(), pf::IndexPath::forRow(0, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel()->text(), "招牌麻辣香锅（单人份）");
        EXPECT_EQ(cell->priceLabel()->text(), "¥ 28.00  ¥ 32.00  1082人购买");
        EXPECT_EQ(cell->purchaseButton()->isEnabled(), s.open);
        EXPECT_TRUE(nonBlank(screen->view()));
        // A row opens the goods page whatever the shop.
        screen->list()->didSelectRow(screen->list()->table(), pf::IndexPath::forRow(1, 0));
        flush();
        // Class and goods id are read through Qt's meta-object system, so this test needs no
        // header of the goods page.
        EXPECT_EQ(nav->topViewController()->metaObject()->className(), QString("GoodsDetaillController"));
        EXPECT_EQ(nav->topViewController()->property("productId").toInt(), 3002);
        nav->popToRootViewController(false);
        flush();
    }
}

TEST_F(GoodsListTest, WithoutAnIdNothingIsAsked) {
    // A title alone says neither which shop nor which list to ask for.
    auto* screen = openList({{"title", "全部"}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(calls("oProductService", "queryProduct"), 0);
    EXPECT_EQ(calls("oProductListService", "queryProductListItem"), 0);
    EXPECT_EQ(screen->list()->rowCount(), 0);
}

// Each case taps once and follows the add through its delay, the answer, the toast and the peer's
// cart. The cases share one peer, so counts are compared with values read at the start of the
// case.
TEST_F(GoodsListTest, AddingToTheCartSendsOnePieceASecondLaterAndTellsHowItWent) {
    const struct {
        const char* what;
        std::optional<peers::ThriftTestServer::Fault> fault;
        const char* toast;
        // Doubles as a flag: 1 for the accepted add, 0 for the refused ones, and the same number
        // is what the cart has to grow by.
        int added;
    } cases[] = {
        {"accepted", std::nullopt, "加入购物车成功", 1},
        {"refused with a server error", peers::ThriftTestServer::Fault::status(500), "加入购物车失败", 0},
        {"refused by the cart service", peers::ThriftTestServer::Fault::exception(kApplicationError, "down"),
         "加入购物车失败", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away what an earlier case may have left, so the accepted case and the refused ones
        // each meet only their own fault.
        thrift.clearFaults();
        if (c.fault) thrift.setFault("oCartService", "addItem", *c.fault, 1);
        // Every add that reached the server, answered or refused.
        const auto arrived = [&] { return int(thrift.calls("oCartService", "addItem").size()); };
        const int before = arrived();
        const int inCart = quantityInCart(3003);
        auto* screen = openList({{"shopId", 2001}, {"title", "全部"}, {"shopOpen", true}});
        // Row 2 of this shop is goods 3003, the id whose quantity was read above.
        auto* cell = keptByTable<GoodsCategoryCell>(
            screen->list()->table(),
            screen->list()->cellForRow(screen->list()->table(), pf::IndexPath::forRow(2, 0)));
        ASSERT_TRUE(cell);
        toasts();
        cell->purchaseButton()->sendActions(pf::Control::TouchUpInside);
        flush();
        // The tap alone sends nothing. The request leaves only after the clock has been moved a
        // full second.
        EXPECT_EQ(arrived(), before);
        clock.advance(1000);
        // Moving the clock releases the request, but it still travels over a real connection, so
        // its arrival has to be waited for.
        ASSERT_TRUE(testing_support::spinUntil([&] { return arrived() == before + 1; }));
        settle();
        if (c.added) {
            // The goods id is the only argument. That it stands for a single piece shows in the
            // peer's cart going up by 1.
            EXPECT_EQ(lastArguments("oCartService", "addItem"), "3003");
        }
        QStringList seen;
        // Stops at the first reading that has a text. Later readings are appended to the same
        // list, so a second toast would appear as a second entry.
        EXPECT_TRUE(testing_support::spinUntil([&] {
            seen += toasts();
            return !seen.isEmpty();
        }));
        // Past the toast's time: one toast and no other.
        clock.advance(3000);
        settle();
        seen += toasts();
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.toast)});
        EXPECT_EQ(quantityInCart(3003), inCart + c.added);
        nav->popToRootViewController(false);
        flush();
    }
    thrift.clearFaults();
}

namespace {

// Keeps every count it is told and not just the latest, so a test can also see that a failed
// reload reported nothing.
struct CountRecorder final : GoodsCommentViewDelegate {
    QList<int> counts;
    void didGetCommentsCount(int count) override { counts << count; }
};

}  // namespace

class GoodsCommentsTest : public TakeawayGoodsTest {
protected:
    // The base class comes first because the view is placed in its window. The recorder is
    // attached before any load, so it hears the first count too.
    void SetUp() override {
        TakeawayGoodsTest::SetUp();
        view = new GoodsCommentView(QRectF(0, 0, 320, 480));
        window->addSubview(view);
        view->setDelegate(&recorder);
    }
    // The reverse of SetUp(): the delegate is taken off, then the view is deleted while the window
    // still exists, and the base class goes last.
    void TearDown() override {
        view->setDelegate(nullptr);
        delete view;
        TakeawayGoodsTest::TearDown();
    }
    void load(bool fresh) {
        view->loadData(fresh);
        settle();
    }
    GoodsCommentView* view = nullptr;
    CountRecorder recorder;
};

// The first page asks from offset 0. Each further page asks with the number of comments held and
// the time of the last one. One view runs through all the steps, so every step builds on the rows
// left by the one before.
TEST_F(GoodsCommentsTest, LatestCommentsPageByTheTimeOfTheLastOne) {
    view->loadIfEmpty();  // no goods yet: nothing
    settle();
    EXPECT_EQ(calls("oProductService", "queryTProductAssessing"), 0);
    view->setProductId(3001);
    // The same call as above, now with goods set, makes the first load. That is why the loop below
    // loads only from its second step.
    view->loadIfEmpty();
    settle();
    struct Step {
        bool fresh;
        int latest;
        bool more;
    };
    const Step steps[] = {{true, 15, true}, {false, 30, true}, {false, 40, false}, {true, 15, true}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // Taken before the load, because a next page is asked for with the count and the last time
        // held at that moment. In fresh steps it is not used.
        const QList<std::shared_ptr<const commerce::GoodsComment>> before = view->latestComments();
        if (i > 0) load(steps[i].fresh);
        const std::string sent = lastArguments("oProductService", "queryTProductAssessing");
        if (steps[i].fresh) {
            EXPECT_TRUE(contains(sent, "offset=0")) << sent;
            // Two forms of the first request are accepted: no time at all, or no comparison of
            // type 2.
            EXPECT_TRUE(contains(sent, "assessingTime=<null>") || !contains(sent, "compareType=2")) << sent;
        } else {
            // Step 1 asks from 15 and step 2 from 30, which are the sizes held before each load.
            EXPECT_TRUE(contains(sent, "offset=" + std::to_string(before.size()))) << sent;
            EXPECT_TRUE(contains(sent, "compareType=2, value=" + std::to_string(before.last()->commentTime)))
                << sent;
        }
        EXPECT_EQ(view->latestComments().size(), steps[i].latest);
        // Stays at one through every step, so further pages do not add the top reviewer again and
        // a refresh does not double it.
        EXPECT_EQ(view->topComments().size(), 1);  // the top reviewer of the first page
        EXPECT_EQ(view->list()->hasMore(), steps[i].more);
        EXPECT_EQ(view->totalCount(), 40);
        ASSERT_FALSE(recorder.counts.isEmpty());
        EXPECT_EQ(recorder.counts.last(), 40);
    }
    // Sections: a heading, the top comment (no line: the last of its section); a heading, the latest.
    const auto& rows = view->list()->rows();
    // Two headings, one top comment and the 15 latest make 18 rows. The loop ended on a refresh,
    // so only the first page is held.
    ASSERT_EQ(rows.size(), 2 + 1 + 15);
    EXPECT_EQ(rows[0].kind, GoodsCommentRow::Kind::TopHeading);
    EXPECT_FALSE(rows[1].showLine);
    EXPECT_EQ(rows[2].kind, GoodsCommentRow::Kind::LatestHeading);
    EXPECT_TRUE(rows[3].showLine);
    EXPECT_FALSE(rows.last().showLine);
    QSet<qint64> times;
    for (const auto& c : view->latestComments()) times.insert(c->commentTime);
    // Each of the 15 comments has its own time, so 15 distinct values mean none is shown twice.
    EXPECT_EQ(times.size(), 15);
    EXPECT_TRUE(nonBlank(view));
}

TEST_F(GoodsCommentsTest, ARefreshOvertakesTheNextPage) {
    view->setProductId(3001);
    load(true);
    ASSERT_EQ(view->latestComments().size(), 15);
    // The next page is still running when the refresh starts. If its answer were kept, there would
    // be 30 latest comments and not 15.
    view->loadData(false);
    view->loadData(true);
    settle();
    EXPECT_EQ(view->latestComments().size(), 15);
    EXPECT_EQ(view->topComments().size(), 1);
}

// A pull-down reloads half a second after the pull; a load that fails on the way keeps the
// comments and says nothing.
TEST_F(GoodsCommentsTest, PullDownWaitsAndAFailedReloadSaysNothing) {
    view->setProductId(3001);
    load(true);
    ASSERT_EQ(view->latestComments().size(), 15);
    const QStringList toastsBefore = toasts();
    const auto countsBefore = recorder.counts;
    const int before = calls("oProductService", "queryTProductAssessing");
    // Set after the first page has loaded, so the one fault falls on the reload that the pull
    // starts.
    thrift.setFault("oProductService", "queryTProductAssessing", peers::ThriftTestServer::Fault::status(503),
                    1);
    auto* table = view->list()->table();
    // Pulls the list 70 down past its top and lets go without a fling. Letting go starts the
    // half-second wait, not the load itself.
    table->beginDragForTesting();
    table->dragToForTesting(QPointF(0, -70));
    table->endDragForTesting(false);
    // One millisecond short of the half second: no request may have gone out, and the list must
    // not count as loading.
    clock.advance(499);
    settle();
    EXPECT_EQ(calls("oProductService", "queryTProductAssessing"), before);
    EXPECT_FALSE(view->list()->isLoading());
    // The reload starts as the clock passes the half second; the peer's refusal may be back by the
    // loop's next turn, so the load is looked at before the loop turns.
    clock.advanceBeforeAnswers(1);
    EXPECT_TRUE(view->list()->isLoading());
    // Waits for the load to end, whatever its outcome, so the checks after it look at the state
    // the failure left behind.
    ASSERT_TRUE(testing_support::spinUntil([&] { return !view->list()->isLoading(); }));
    settle();
    EXPECT_EQ(view->latestComments().size(), 15);
    // Compares the whole history of counts, so even a repeat of the same number would be noticed.
    EXPECT_EQ(recorder.counts, countsBefore) << "the reload failed";
    EXPECT_EQ(toasts(), toastsBefore);
}

TEST_F(GoodsCommentsTest, AGoodsItemWithoutCommentsShowsTheButtonOnly) {
    view->setProductId(3014);
    load(true);
    // With no comments at all the headings are left out too, so the list is empty and not two
    // headings with nothing below.
    EXPECT_TRUE(view->list()->rows().isEmpty());
    EXPECT_FALSE(view->list()->hasMore());
    ASSERT_FALSE(recorder.counts.isEmpty());
    // The delegate is told of zero as well, so a listener need not treat silence as none.
    EXPECT_EQ(recorder.counts.last(), 0);
    EXPECT_EQ(view->commentButton()->title(), "我要点评");
}

// Search runs in two modes on one screen, restaurants under button 0 and dishes under button 1,
// each with its own result list. The tests type by setting the text field and then call the search
// bar's handlers themselves.
class GoodsSearchTest : public TakeawayGoodsTest {
protected:
    // The texts of the bottom message boxes on the window.
    QStringList messages() const {
        // Walks two levels: the boxes on the window, then the labels in each box. Repeated texts
        // stay separate entries, which is what lets a test count how often a message was shown.
        QStringList texts;
        for (pf::View* box : window->subviews())
            for (pf::View* inside : box->subviews())
                if (auto* label = qobject_cast<pf::Label*>(inside)) texts << label->text();
        return texts;
    }
    ShopSearchController* openSearch() {
        auto* screen = open<ShopSearchController>("ShopSearchController", {});
        settle();
        return screen;
    }
    // Goes through the handler of the search button, the way a typed search does, and waits for
    // the answer.
    void searchFor(ShopSearchController* screen, const QString& word) {
        screen->searchBar()->txfield()->setText(word);
        screen->searchBarSearchButtonClicked(screen->searchBar());
        settle();
    }
};

// The keyword carries over from step to step, and whether it is blank decides what a mode switch
// does: search again, or load hot words.
TEST_F(GoodsSearchTest, HotWordsThenResultsOfEachMode) {
    auto* screen = openSearch();
    ASSERT_TRUE(screen);
    EXPECT_EQ(calls("oShopService", "queryShopWords"), 1);
    EXPECT_EQ(screen->itemView()->titleArray().size(), 5u);
    EXPECT_EQ(screen->subTitleLabel()->text(), "-热搜餐厅-");
    EXPECT_EQ(screen->searchBar()->txfield()->placeholder(), "搜索餐厅关键字");
    EXPECT_TRUE(screen->tableContainer()->isHidden());
    clock.advance(1000);
    EXPECT_TRUE(nonBlank(screen->view()));

    // A hot word searches restaurants at once.
    screen->didClickHotItem("奶茶");
    settle();
    EXPECT_FALSE(screen->tableContainer()->isHidden());
    // The chosen word is put into the search field, and the mode switch that follows uses it as
    // the keyword.
    EXPECT_EQ(screen->searchBar()->txfield()->text(), "奶茶");
    EXPECT_EQ(screen->shopList()->rowCount(), 1);
    EXPECT_TRUE(contains(lastArguments("oShopService", "queryShop"), "keyWord=奶茶"));

    // Dishes with a keyword typed: searched at once in the new mode; the restaurants stay apart.
    screen->didClickAlertButton(1);
    settle();
    EXPECT_EQ(screen->titleLabel()->text(), "搜索美食");
    EXPECT_EQ(screen->subTitleLabel()->text(), "-热搜美食-");
    EXPECT_TRUE(contains(lastArguments("oProductService", "searchProduct"), "keyWord=奶茶"));
    EXPECT_EQ(screen->goodsList()->rowCount(), 3);  // the dishes of the tea shop
    // The restaurants found before are kept but hidden: each mode has its own list, and switching
    // does not empty the other.
    EXPECT_EQ(screen->shopList()->rowCount(), 1);
    EXPECT_FALSE(screen->goodsList()->isHidden());
    EXPECT_TRUE(screen->shopList()->isHidden());
    // With a keyword present the switch went straight to searching, so the dishes' hot words were
    // not asked for.
    EXPECT_EQ(calls("oProductService", "getSearchWords"), 0);
    auto* cell = keptByTable<GoodsSearchCell>(
        screen->goodsList()->table(),
        screen->goodsList()->cellForRow(screen->goodsList()->table(), pf::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->purchaseButton()->isEnabled());
    EXPECT_TRUE(cell->shopLabel()->text().startsWith("一点点奶茶（南湖店）  "));
    EXPECT_TRUE(nonBlank(screen->view()));

    // Clearing the keyword goes back to the cloud; a mode switch then loads the mode's hot words.
    screen->searchBar()->txfield()->setText("");
    // Tells the screen that the text has changed, as typing would. This is what hides the results.
    screen->searchBarTextDidChange(screen->searchBar());
    EXPECT_TRUE(screen->tableContainer()->isHidden());
    screen->didClickAlertButton(0);
    settle();
    // One call when the screen opened and one for this switch, which found no keyword to search
    // for.
    EXPECT_EQ(calls("oShopService", "queryShopWords"), 2);
}

// One screen goes through all the cases in turn, in the dishes mode. The row left by the
// overlapping searches is the one still expected when the device is offline.
TEST_F(GoodsSearchTest, NothingFoundClosedShopsOfflineAndStaleAnswers) {
    auto* screen = openSearch();
    // Switched with nothing typed, so the dishes' hot words are loaded and no search is made.
    screen->didClickAlertButton(1);
    settle();
    EXPECT_EQ(calls("oProductService", "getSearchWords"), 1);

    // Nothing found: the mode's message once; a later page that brings nothing says nothing.
    searchFor(screen, "不存在的菜");
    EXPECT_EQ(screen->goodsList()->rowCount(), 0);
    EXPECT_FALSE(screen->goodsList()->hasMore());
    EXPECT_EQ(messages().count("没有搜索到商品"), 1);
    // Asks for a next page although the list has said there is none. The message count must stay
    // at one.
    screen->search(false);
    settle();
    EXPECT_EQ(messages().count("没有搜索到商品"), 1);

    // A dish of a closed shop cannot be added.
    searchFor(screen, "煎饼");
    ASSERT_EQ(screen->goodsList()->rowCount(), 1);
    auto* cell = keptByTable<GoodsSearchCell>(
        screen->goodsList()->table(),
        screen->goodsList()->cellForRow(screen->goodsList()->table(), pf::IndexPath::forRow(0, 0)));
    // The row is still listed, and only its button is off.
    EXPECT_FALSE(cell->purchaseButton()->isEnabled());

    // Two searches overlap: only the later keyword's rows stay.
    screen->searchBar()->txfield()->setText("奶茶");
    // No settle() between the two searches. The first word finds three dishes in the test above,
    // so leftovers from it would show in the row count.
    screen->search(true);
    screen->searchBar()->txfield()->setText("薯片");
    screen->search(true);
    settle();
    ASSERT_EQ(screen->goodsList()->rowCount(), 1);
    EXPECT_EQ(screen->goodsList()->rowAt(0)->id, 3011);

    // A restaurant search still on its way when the mode changes lands in the restaurant list.
    screen->didClickAlertButton(0);
    // The word is still in the field, so both switches come with a keyword and the second follows
    // before the restaurants have been answered. The dishes must still be the single row of goods
    // 3011.
    screen->didClickAlertButton(1);
    settle();
    EXPECT_EQ(screen->goodsList()->rowCount(), 1);
    EXPECT_EQ(screen->goodsList()->rowAt(0)->id, 3011);

    // Offline: the toast and no call.
    const int before = calls("oProductService", "searchProduct");
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::NotReachable);
    searchFor(screen, "奶茶");
    EXPECT_EQ(calls("oProductService", "searchProduct"), before);
    EXPECT_TRUE(toasts().contains("网络不给力哦，请检查网络设置"));
    // The row of the last search that went through stays, although the field already holds another
    // word.
    EXPECT_EQ(screen->goodsList()->rowCount(), 1);
    // A pull-down offline ends at once, without a call.
    auto* table = screen->goodsList()->table();
    table->beginDragForTesting();
    table->dragToForTesting(QPointF(0, -70));
    table->endDragForTesting(false);
    // Runs past the half second that a pull waits before loading. By then the list must have left
    // its loading state even though no request was made.
    clock.advance(500);
    EXPECT_FALSE(screen->goodsList()->tableView()->isLoadingLatest());
    EXPECT_EQ(calls("oProductService", "searchProduct"), before);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
