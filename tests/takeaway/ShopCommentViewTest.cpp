// The shop's comments against the shop service's local peer: paging by the number held until the
// server's total, the count told to the host, a pull-down from the start, failures, late answers,
// and the comment rows.
#include "ShopPageTestSupport.h"

#include "kit/GXCachedImageView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "takeaway/shop/ShopCommentCell.h"
#include "takeaway/shop/ShopCommentView.h"

namespace {
namespace CAMPUS_TEST_FILE {

using shop_test::kCanteen;
using shop_test::kInternalError;
using shop_test::kNewShop;

// Calls are recorded as lists, not as last values, so a test can check how often the view reported
// as well as what.
class Host : public ShopCommentViewDelegate {
public:
    void didGetCommentsCount(qint32 count) override { counts << count; }
    void commentCellDidClickGoods(qint64 goodsId) override { goods << goodsId; }
    QList<qint32> counts;
    QList<qint64> goods;
};

class ShopCommentViewTest : public ShopServerTest {
protected:
    // The view goes first, so it no longer exists while the base fixture is taken down.
    void TearDown() override {
        view.reset();
        ShopServerTest::TearDown();
    }
    // setShopId() starts the first load, so the delegate is set before it; otherwise the first
    // count could miss the host. A failed assertion inside only leaves open(), and the calling
    // test goes on.
    void open(int64_t shopId) {
        view = std::make_unique<ShopCommentView>(QRectF(0, 0, 320, 480));
        view->setDelegate(&host);
        view->setShopId(shopId);
        ASSERT_TRUE(settle());
    }
    // Gives false at once if the list refuses to load. Otherwise it waits until the peer has
    // counted one more query before it settles, so that settle() can't return before the request
    // has gone out.
    bool older() {
        const int before = calls("oShopIndexService", "queryShopAssessing");
        if (!view->list()->loadOlder()) return false;
        return testing_support::spinUntil(
                   [&] { return calls("oShopIndexService", "queryShopAssessing") > before; }) &&
               settle();
    }
    // The ids of the shown comments, and of the shop's comments on the peer in its order.
    QList<int64_t> shownIds() const {
        QList<int64_t> ids;
        for (const auto& c : view->list()->rows()) ids << c.id;
        return ids;
    }
    QList<int64_t> peerIds(int64_t shopId, int count) const {
        QList<int64_t> ids;
        for (const auto& a : peer.data().assessments)
            if (a.product.shop.shopId == shopId && ids.size() < count) ids << a.id;
        return ids;
    }
    std::vector<std::string> offsets() const {
        std::vector<std::string> out;
        for (const auto& call : peer.calls("oShopIndexService", "queryShopAssessing")) {
            const std::string& q = call.arguments.at(0);
            // Cuts out the text between "offset=", seven characters long, and the next comma: from
            // "offset=15," it takes two characters, "15". The request text has to contain the
            // field.
            const auto at = q.find("offset=");
            out.push_back(q.substr(at + 7, q.find(',', at) - at - 7));
        }
        return out;
    }

    Host host;
    std::unique_ptr<ShopCommentView> view;
};

// The 31 comments come as 15 + 15 + 1. A request starts at the number already held, hence the
// offsets 0, 15 and 30, and each answer tells the host the server's total, not the number of rows.
TEST_F(ShopCommentViewTest, PagesByTheNumberHeldUntilTheTotal) {
    open(kCanteen);
    EXPECT_EQ(view->list()->rowCount(), 15);
    EXPECT_EQ(view->totalCount(), 31);
    EXPECT_EQ(view->countText(), QStringLiteral("有31位同学点评了"));
    EXPECT_TRUE(view->list()->hasMore());
    ASSERT_TRUE(older());
    EXPECT_EQ(view->list()->rowCount(), 30);
    EXPECT_TRUE(view->list()->hasMore());
    ASSERT_TRUE(older());
    EXPECT_EQ(view->list()->rowCount(), 31);
    EXPECT_FALSE(view->list()->hasMore());
    EXPECT_FALSE(view->list()->loadOlder());
    EXPECT_EQ(shownIds(), peerIds(kCanteen, 31));
    EXPECT_EQ(host.counts, (QList<qint32>{31, 31, 31}));
    EXPECT_EQ(offsets(), (std::vector<std::string>{"0", "15", "30"}));

    // A pull-down replaces the list by the first page.
    ASSERT_TRUE(view->list()->loadNewer());
    ASSERT_TRUE(settle());
    EXPECT_EQ(shownIds(), peerIds(kCanteen, 15));
    EXPECT_EQ(offsets().back(), "0");
    EXPECT_TRUE(view->list()->hasMore());
}

TEST_F(ShopCommentViewTest, EmptyShopAndFailedLoads) {
    const struct {
        const char* name;
        int64_t shop;
        bool fails;
        // What the host should hear: an answer with no comments reports 0, a failed load reports
        // nothing.
        QList<qint32> told;
    } cases[] = {{"no comments", kNewShop, false, {0}}, {"refused", kCanteen, true, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by both cases, so the counts of the first must not leak into the
        // second.
        host.counts.clear();
        // The fault is used up by the opening load, so the reload below gets a real answer.
        if (c.fails)
            thrift.setFault("oShopIndexService", "queryShopAssessing",
                            peers::ThriftTestServer::Fault::exception(kInternalError, "down"), 1);
        open(c.shop);
        EXPECT_EQ(view->list()->rowCount(), 0);
        EXPECT_EQ(view->totalCount(), 0);
        EXPECT_EQ(view->countText(), QStringLiteral("商户刚开业，还没有同学点评她哦！"));
        EXPECT_EQ(host.counts, c.told);
        if (!c.fails) {
            EXPECT_FALSE(view->list()->hasMore());
        }
        if (c.fails) {
            // The same gesture loads again.
            ASSERT_TRUE(view->list()->loadNewer());
            ASSERT_TRUE(settle());
            EXPECT_EQ(view->list()->rowCount(), 15);
            EXPECT_EQ(host.counts, QList<qint32>{31});
        }
    }
}

// A pull-down reloads half a second after the pull; a load that fails on the way keeps the
// comments and says nothing.
TEST_F(ShopCommentViewTest, PullDownWaitsAndAFailedReloadSaysNothing) {
    open(kCanteen);
    ASSERT_EQ(view->list()->rowCount(), 15);
    clearWindow();
    host.counts.clear();
    const int before = calls("oShopIndexService", "queryShopAssessing");
    thrift.setFault("oShopIndexService", "queryShopAssessing", peers::ThriftTestServer::Fault::status(503),
                    1);
    auto* table = view->list()->table();
    table->beginDragForTesting();
    table->dragToForTesting(QPointF(0, -70));
    table->endDragForTesting(false);
    // The delay is 500 ms: at 499 nothing has been sent, and the one millisecond added below
    // starts the reload.
    clock.advance(499);
    ASSERT_TRUE(settle());
    EXPECT_EQ(calls("oShopIndexService", "queryShopAssessing"), before);
    EXPECT_FALSE(view->list()->isLoading());
    // The reload starts as the clock passes the half second; the peer's refusal may be back by the
    // loop's next turn, so the load is looked at before the loop turns.
    clock.advanceBeforeAnswers(1);
    EXPECT_TRUE(view->list()->isLoading());
    ASSERT_TRUE(testing_support::spinUntil([&] { return !view->list()->isLoading(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(view->list()->rowCount(), 15);
    EXPECT_TRUE(host.counts.isEmpty()) << "the reload failed";
    EXPECT_EQ(toasts(), QStringList());
}

TEST_F(ShopCommentViewTest, LateAnswersOfOvertakenLoadsAreDropped) {
    // Answers come from the peer but reach the list only when the test lets them, in either order.
    for (const bool staleLast : {true, false}) {
        SCOPED_TRACE(staleLast ? "stale answer last" : "stale answer first");
        // Removes the comment that the previous pass added, so both passes start from 31. Without
        // it the second pass would end at 33 instead of 32.
        peer.edit([](auto& d) { std::erase_if(d.assessments, [](const auto& a) { return a.id >= 97000; }); });
        QList<std::function<void()>> held;
        bool holding = false;
        view = std::make_unique<ShopCommentView>(QRectF(0, 0, 320, 480));
        view->setDelegate(&host);
        // Must be in place before setShopId() starts the load. It passes requests on to the real
        // service and only puts a gate on the answers.
        view->setFetchForTesting(
            [&](const QObject* owner, qint64 shop, qint32 start, qint32 limit, auto done) {
                TakeawayService::getShopComments(owner, shop, start, limit,
                                                 [&, done](auto page, const ServiceFailure& f) {
                                                     // A held answer is copied into the closure, failure
                                                     // included, because the reference f needn't outlive
                                                     // this callback.
                                                     if (holding)
                                                         held << [=] { done(page, f); };
                                                     else
                                                         done(page, f);
                                                 });
            });
        view->setShopId(kCanteen);
        ASSERT_TRUE(settle());
        ASSERT_EQ(view->list()->rowCount(), 15);
        host.counts.clear();

        holding = true;
        ASSERT_TRUE(view->list()->loadOlder());  // the second page: 31 comments then
        // Waiting for each answer in turn fixes the order: held[0] is the second page, held[1] the
        // pull-down.
        ASSERT_TRUE(testing_support::spinUntil([&] { return held.size() == 1; }));
        // A new comment arrives; the pull-down overtakes the running page.
        peer.edit([](auto& d) {
            // The new comment is a copy of the last one with another id, so it belongs to the same
            // shop and raises the total from 31 to 32.
            auto latest = d.assessments.back();
            latest.id = 97001;
            d.assessments.push_back(latest);
        });
        ASSERT_TRUE(view->list()->loadNewer());
        ASSERT_TRUE(testing_support::spinUntil([&] { return held.size() == 2; }));
        holding = false;
        if (staleLast) {
            held[1]();
            held[0]();
        } else {
            held[0]();
            held[1]();
        }
        ASSERT_TRUE(settle());
        EXPECT_EQ(view->list()->rowCount(), 15);
        // The overtaken page was answered before the new comment existed and carries 31, so 32
        // comes from the pull-down. A single 32 in the host's list shows that the stale answer was
        // dropped whole, its count included.
        EXPECT_EQ(view->totalCount(), 32);
        EXPECT_EQ(host.counts, QList<qint32>{32});
        EXPECT_EQ(shownIds(), peerIds(kCanteen, 15));
        EXPECT_TRUE(view->list()->hasMore());
    }
}

TEST_F(ShopCommentViewTest, RowsShowTheCommentAndOpenTheGoods) {
    open(kCanteen);
    const auto first = view->list()->rows().at(0);
    const auto shown = [&](auto change) {
        commerce::GoodsComment item = first;
        change(item);
        return item;
    };
    const struct {
        const char* name;
        std::function<void(commerce::GoodsComment&)> change;
        double tagHeight;
        double extra;
        bool widest;
    } cases[] = {
        {"department", [](auto& c) { c.customer.departmentName = "文学院"; }, 15, 20, false},
        {"no department", [](auto& c) { c.customer.departmentName.clear(); }, 0, 0, false},
        {"long goods name",
         [](auto& c) {
             c.customer.departmentName.clear();
             c.goods.name = "超大份招牌红烧肉盖饭加卤蛋加青菜加例汤加饮料的豪华学生套餐";
         },
         0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = shown(c.change);
        ShopCommentCell cell(QStringLiteral("commentCell"));
        // The layout runs inside the height the cell class computes, so the check below compares
        // that height with the labels as they were really laid out.
        cell.setFrame(QRectF(0, 0, 320, ShopCommentCell::heightForCommentCell(&item)));
        cell.setCommentItem(item);
        cell.layoutSubviews();
        const double comment = cell.commentLabel()->frame().height();
        // With a department the comment starts 21 below the name instead of 3, and the row grows
        // by 20. A comment 17 high gives 68 + 17 + 20 = 105, without a department 85.
        EXPECT_EQ(ShopCommentCell::heightForCommentCell(&item), 68 + comment + c.extra);
        EXPECT_EQ(cell.tagLabel()->frame().height(), c.tagHeight);
        EXPECT_EQ(cell.commentLabel()->frame().y(),
                  cell.nameLabel()->frame().bottom() + (c.tagHeight ? 21 : 3));
        if (c.widest)
            EXPECT_EQ(cell.goodsButton()->frame().width(), 225);
        else
            EXPECT_LT(cell.goodsButton()->frame().width(), 225);
    }

    // Stars, time and the goods button of the first row (seven minutes old, score 5).
    view->list()->table()->reloadData();
    auto* cell =
        qobject_cast<ShopCommentCell*>(view->list()->table()->cellForRow(pf::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->timeLabel()->text(), QStringLiteral("7分钟前"));
    // value(0) gives a default run if there is none, so an empty star view fails the check instead
    // of crashing the test.
    EXPECT_EQ(cell->starView()->runs().value(0).length, first.score);
    EXPECT_EQ(ShopCommentCell::goodsButtonPicture(0), "com_bg_yellow.png");
    EXPECT_EQ(ShopCommentCell::goodsButtonPicture(4), "com_bg_green.png");
    // A tap on the goods button and a tap on a row lead to the same delegate call, so the host
    // ends up with the goods of row 0, then those of row 1.
    cell->goodsButton()->sendActions(pf::Control::TouchUpInside);
    view->list()->didSelectRow(view->list()->table(), pf::IndexPath::forRow(1, 0));
    const qint64 goods1 = view->list()->rows().at(1).goods.id;
    EXPECT_EQ(host.goods, (QList<qint64>{first.goods.id, goods1}));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
