// The goods pages' part of the demo data: a bare goods item (no pictures, texts, deliveries or
// limits), a sold-out one, and forty latest comments on the spicy pot.
#include "peers/BusinessData.h"

#include <string>

namespace peers {
namespace {

constexpr int64_t kGoodsDemoMinute = 60 * 1000;

const char* const kGoodsDemoComments[] = {
    "味道正宗，下次还点。", "送餐很快，包装也好。",     "微辣刚好，配菜新鲜。", "分量足，两个人吃都够。",
    "米饭稍微有点硬。",     "老板人很好，多送了饮料。", "比食堂好吃多了！",     "周末晚上点的，半小时到。",
};
const char* const kGoodsDemoNames[] = {"南湖小吃货", "梅园学长", "自习室常客", "夜宵爱好者", "图书馆钉子户"};
const char* const kGoodsDemoDepartments[] = {"", "数学与统计学院", "", "新闻与传播学院", "化学学院"};

}  // namespace

void addTakeawayGoodsDemo(BusinessData& d) {
    const Product::TProduct* pot = d.product(3001);
    const Product::TProduct* water = d.product(3010);
    if (!pot || !water) return;

    // A bare goods item of the supermarket: no pictures, subtitle, introduction, notes, delivery
    // entries or limits (stock "不限", fee ¥ 0.00).
    Product::TProduct bare = *water;
    bare.id = 3014;
    bare.base.name = "散装冰块";
    bare.base.title = "";
    bare.base.summary = "";
    bare.base.iconId = 0;
    bare.base.soldCount = 0;
    bare.base.soldOrderCount = 0;
    bare.memo = "";
    bare.description = "";
    bare.images.clear();
    bare.productDelivery.clear();
    bare.productLimit.clear();
    bare.orderCount = 0;
    bare.snapshotId = 301401;
    d.products.push_back(bare);
    d.stock[bare.id] = 1000;

    // A sold-out goods item: the user's orders hold 12 pieces of it (addTakeawayOrderDemo), beyond
    // its limit of 10 a student (0 left to them).
    Product::TProduct soldOut = *water;
    soldOut.id = 3015;
    soldOut.base.name = "限量冰镇西瓜";
    soldOut.base.title = "每日限量十份";
    soldOut.base.iconId = soldOut.id + 300000;
    soldOut.productLimit.front().id = soldOut.id;
    soldOut.productLimit.front().t1 = 10;
    soldOut.images = {soldOut.id + 400000};
    soldOut.snapshotId = 301501;
    d.products.push_back(soldOut);
    d.stock[soldOut.id] = 0;

    // Forty latest comments on the spicy pot in all, a minute apart, the newest an hour old.
    int latest = 0;
    for (const auto& a : d.assessments)
        if (a.product.id == pot->id && a.user.rank < 3) ++latest;
    for (int i = 0; latest < 40; ++i, ++latest) {
        Product::TProductAssessing assessing;
        assessing.id = d.nextId++;
        assessing.product = *pot;
        assessing.score = 5 - i % 4;
        assessing.comment = kGoodsDemoComments[i % std::size(kGoodsDemoComments)];
        assessing.commentTime = d.now - 60 * kGoodsDemoMinute - i * kGoodsDemoMinute;
        assessing.user.id = 20009 + i % 20;  // a schoolmate of the demo
        assessing.user.nickname = kGoodsDemoNames[i % std::size(kGoodsDemoNames)];
        assessing.user.departmentName = kGoodsDemoDepartments[i % std::size(kGoodsDemoDepartments)];
        assessing.user.rank = 1;
        assessing.user.avatar = 600000 + assessing.user.id;
        d.assessments.push_back(assessing);
    }
}

}  // namespace peers
