// The shop pages' part of the demo data: a canteen with forty goods in four menu categories (one
// without a name, one empty), two telephone numbers and thirty-one comments on its goods, and a
// new shop with no goods, no comments and no telephone. Neither is filed under a shop category (the
// categories' lists stay as the home's demo sets them); links and the search reach them.
#include "peers/BusinessData.h"

#include <string>

namespace peers {
namespace {

constexpr int64_t kCommentGap = 7 * 60 * 1000;  // seven minutes between comments

// The id also yields the shop's picture ids below: 2601 gives logo 102601 and banner 202601.
constexpr int64_t kCanteen = 2601;
constexpr int64_t kNewShop = 2602;
// The dishes take 36001 to 36040 without a gap, which the comments at the end rely on to pick a
// dish by arithmetic.
constexpr int64_t kFirstDish = 36001;

// The text pointers refer to string literals, so a row owns nothing and can be copied freely.
struct ShopPageDish {
    const char* name;
    const char* title;
    double originalPrice;
    double currentPrice;
};

// Fifteen, fifteen and ten dishes; the fourth category has none.
const ShopPageDish kShopPageSignature[] = {
    {"红烧肉盖饭", "肥而不腻，配时蔬", 18, 15},   {"宫保鸡丁盖饭", "微辣，花生香脆", 16, 14},
    {"鱼香肉丝盖饭", "酸甜微辣", 16, 13.5},       {"番茄炒蛋盖饭", "家常味道", 12, 10},
    {"麻婆豆腐盖饭", "麻辣鲜香", 12, 11},         {"回锅肉盖饭", "川味经典", 18, 16},
    {"土豆牛腩盖饭", "牛腩炖足两小时", 22, 19.9}, {"青椒肉丝盖饭", "下饭神器", 15, 13},
    {"糖醋里脊盖饭", "外酥里嫩", 18, 16.5},       {"黑椒牛柳盖饭", "黑椒浓郁", 22, 20},
    {"香菇滑鸡盖饭", "鸡腿肉，嫩滑", 17, 15},     {"干煸四季豆盖饭", "素食之选", 13, 11.5},
    {"孜然羊肉盖饭", "新疆风味", 24, 21},         {"水煮肉片盖饭", "重辣", 20, 18},
    {"梅菜扣肉盖饭", "咸香软糯", 20, 17.5},
};
const ShopPageDish kShopPageDaily[] = {
    {"清炒时蔬", "当日新鲜蔬菜", 8, 6}, {"凉拌黄瓜", "爽口开胃", 6, 5},    {"紫菜蛋花汤", "暖胃", 4, 3},
    {"酸辣土豆丝", "酸辣脆爽", 8, 7},   {"蒜蓉西兰花", "少油少盐", 10, 8}, {"白米饭", "东北大米", 2, 1.5},
    {"荷包蛋", "溏心", 2, 2},           {"卤鸡腿", "秘制卤汁", 6, 5},      {"卤蛋", "入味", 2, 1.5},
    {"手撕包菜", "干锅风味", 10, 8.5},  {"拍黄瓜", "蒜香", 6, 5},          {"西红柿鸡蛋汤", "酸甜", 5, 4},
    {"炸酱面", "老北京风味", 12, 10},   {"葱油拌面", "葱香浓郁", 10, 8},   {"馒头", "手工老面", 1, 1},
};
const ShopPageDish kShopPageDrinks[] = {
    {"冰豆浆", "现磨", 3, 2.5},   {"绿豆汤", "消暑", 3, 2},  {"银耳莲子羹", "滋润", 6, 5},
    {"双皮奶", "顺德风味", 9, 8}, {"红豆沙", "绵密", 6, 5},  {"柠檬蜂蜜水", "清爽", 7, 6},
    {"酸奶", "原味", 5, 4.5},     {"芒果布丁", "Q弹", 8, 7}, {"杨枝甘露", "芒果西柚", 14, 12},
    {"椰汁西米露", "冰镇", 8, 7},
};

const char* const kShopPageNicknames[] = {"干饭人",     "南湖小馋猫", "梅园阿强", "食堂常客",
                                          "晚自习饿了", "小鹿",       "不吃香菜", "学霸也要吃饭"};
const char* const kShopPageDepartments[] = {
    "计算机科学与技术学院", "",           "文学院",        "经济与管理学院", "",
    "生命科学学院",         "外国语学院", "数学与统计学院"};
const char* const kShopPageComments[] = {
    "分量足，味道好，下次还点。",
    "送得很快，饭还是热的。",
    "有点咸，其他都不错。",
    "性价比很高，学生党的福音！",
    "今天的肉有点少，希望改进。",
    "老板人很好，备注不要辣真的没放辣。",
    "",
};

}  // namespace

// Appends to a data set that already holds its categories and delivery times, since both are read
// here. The shops come first, then the menu, whose goods hold a copy of the canteen, and last the
// comments, which look the goods up by id. A second call on the same data would append everything
// again.
void addShopPageDemo(BusinessData& d, int64_t nowMs) {
    Category::TCategory kind;
    // The last category with this key wins; with no match the dishes keep a default category.
    for (const auto& c : d.categories)
        if (c.key == "kuaican") kind = c;

    Shop::TShop canteen;
    canteen.shopId = kCanteen;
    canteen.name = "南湖一食堂小炒窗口";
    canteen.feature = "四十道家常菜，现炒现送";
    canteen.logoId = kCanteen + 100000;
    canteen.bgId = kCanteen + 200000;
    // Set by hand, so it has to change together with the comment loop at the end.
    canteen.commentCount = 31;
    canteen.deliveryFloorAmount = 5;
    canteen.deliveryTimeconsuming = 30;
    canteen.status = 0;
    canteen.detail.shopId = kCanteen;
    canteen.detail.description =
        "<p>南湖一食堂二楼的小炒窗口，<b>每日现炒</b>四十道家常菜。</p>"
        "<p>菜单详情见<a href=\"https://campus.example.edu/canteen/menu\">食堂菜单页</a>。</p>";
    canteen.detail.address = "南湖校区一食堂二楼小炒窗口";
    // Two numbers in one field, parted by a comma without a space.
    canteen.detail.telephone = "027-87651234,13900001111";
    canteen.detail.businessTime = "10:30-13:30 16:30-22:00";
    canteen.detail.longtitude = 114.3612;
    canteen.detail.latitude = 30.5355;
    d.shops.push_back(canteen);

    Shop::TShop fresh;
    fresh.shopId = kNewShop;
    fresh.name = "东湖自助便当（新店）";
    fresh.feature = "新店开业，菜品上架中";
    fresh.logoId = kNewShop + 100000;
    fresh.bgId = kNewShop + 200000;
    fresh.commentCount = 0;
    fresh.deliveryFloorAmount = 12;
    fresh.deliveryTimeconsuming = 40;
    fresh.status = 0;
    fresh.detail.shopId = kNewShop;
    fresh.detail.address = "东湖校区学生公寓7栋一楼";
    fresh.detail.businessTime = "11:00-20:00";
    fresh.detail.longtitude = 114.3710;
    fresh.detail.latitude = 30.5412;
    d.shops.push_back(fresh);
    // An empty container has no first entry to read. The times are copied before the two writes,
    // so both shops get the same values whatever the insertions do to the container.
    if (!d.deliveryTimes.empty()) {
        const Shop::TDeliveryTime times = d.deliveryTimes.begin()->second;
        d.deliveryTimes[kCanteen] = times;
        d.deliveryTimes[kNewShop] = times;
    }

    // The menu: each category a product list of the shop, in menu order.
    const struct {
        int64_t listId;
        const char* name;
        const ShopPageDish* dishes;
        // Has to match the length of the dish array, as nothing checks it. A count of 0 keeps the
        // null pointer of the last category from being read.
        int count;
    } menu[] = {{4601, "招牌盖饭", kShopPageSignature, 15},
                {4602, "", kShopPageDaily, 15},
                {4603, "饮品甜点", kShopPageDrinks, 10},
                {4604, "夜宵套餐", nullptr, 0}};
    // Starts one below the first id because it is raised before use. It runs on across the
    // categories: 36001 to 36015, 36016 to 36030, then 36031 to 36040.
    int64_t productId = kFirstDish - 1;
    int32_t listIndex = 100;
    for (const auto& category : menu) {
        ProductList::TProductListDefinition list;
        list.id = category.listId;
        list.shopId = kCanteen;
        list.name = category.name;
        list.key = "shop-" + std::to_string(kCanteen) + "-" + std::to_string(category.listId);
        list.index = ++listIndex;
        for (int i = 0; i < category.count; ++i) {
            const ShopPageDish& dish = category.dishes[i];
            Product::TProduct p;
            p.id = ++productId;
            p.shop = canteen;
            p.cat = kind;
            p.base.name = dish.name;
            p.base.title = dish.title;
            p.base.summary = dish.title;
            p.base.unit = "份";
            p.base.iconId = p.id + 300000;
            p.base.originalPrice = dish.originalPrice;
            p.base.currentPrice = dish.currentPrice;
            // Every seventh dish has not sold yet.
            p.base.soldCount = (p.id % 7 == 0) ? 0 : 40 + (p.id * 37) % 400;
            // Nine tenths of the pieces sold, so never more orders than pieces: dish 36002 has 40
            // + 74 = 114 sold and 102 orders.
            p.base.soldOrderCount = p.base.soldCount * 9 / 10;
            // The cast drops the fraction: a price of 13.5 gives 13 points.
            p.base.points = static_cast<int32_t>(dish.currentPrice);
            p.memo = "米饭不够可免费加";
            p.description = std::string("<p>") + dish.title + "</p>";
            p.images = {p.id + 400000};
            p.paymentTypes = {1};
            p.status = 1;
            p.snapshotId = p.id * 100 + 1;
            d.products.push_back(p);
            d.stock[p.id] = 99;
            ProductList::TProductListItem item;
            item.id = p.id + 10000;
            // The list item holds its own copy of the goods, so every field of p has to be set
            // before this.
            item.product = p;
            item.definitionId = list.id;
            item.index = i + 1;
            list.items.push_back(item);
        }
        // Taken from the items really added, so the empty category is still listed, with 0 for
        // both.
        list.size = list.count = static_cast<int32_t>(list.items.size());
        d.productLists.push_back(list);
    }

    // Thirty-one comments on the canteen's dishes, newest first, seven minutes apart.
    for (int i = 0; i < 31; ++i) {
        // Steps of three wrap round at forty: i = 13 gives 36040 and i = 14 gives 36003. As 3 and
        // 40 share no factor, the 31 comments fall on 31 different dishes.
        const Product::TProduct* dish = d.product(kFirstDish + (i * 3) % 40);
        if (!dish) continue;
        Product::TProductAssessing a;
        a.id = 96001 + i;
        a.product = *dish;
        // Cycles through 5, 1 and 3: i = 0 gives 5, i = 1 gives 7 % 6 = 1, i = 2 gives 9 % 6 = 3.
        a.score = (i * 2 + 5) % 6;
        // The seventh text is empty, so the comments at i = 6, 13, 20 and 27 carry a score alone.
        a.comment = kShopPageComments[i % 7];
        // The first is seven minutes old and the last 31 * 7 = 217 minutes, so none lies in the
        // future.
        a.commentTime = nowMs - (i + 1) * kCommentGap;
        a.user.id = 20001 + i % 8;  // a schoolmate of the demo
        // Name and department use the same i % 8 as the user id, so an author looks alike in each
        // of their comments; two of the eight have no department.
        a.user.nickname = kShopPageNicknames[i % 8];
        a.user.departmentName = kShopPageDepartments[i % 8];
        a.user.rank = static_cast<int16_t>(i % 5);
        a.user.avatar = 600000 + a.user.id;
        d.assessments.push_back(a);
    }
}

}  // namespace peers
