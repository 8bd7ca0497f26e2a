// The demo data set of the content and commerce peers: the takeaway shops around the 南湖 campus
// with their goods, the takeaway home, a cart, orders, addresses and receiving persons, and the
// campus news and announcements.
#include "peers/BusinessData.h"

#include <QDateTime>
#include <QString>

#include <tuple>

namespace peers {
namespace {

// Builds the data set in one pass from literal tables: each table row becomes a Thrift structure
// that is pushed into one BusinessData. The order of the steps carries the data: categories and
// shops come first, goods copy their shop and category, and the lists, comments, cart and orders
// then copy finished goods found by id. Because these are copies and not references, a later
// change to a shop or goods item does not reach the structures already built from it. Times are in
// milliseconds and set back from the one nowMs passed in, so the rows keep their distances from
// each other whenever the set is built.
constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// The key is what ties shops to categories: a row of kShops names its category by this text, and
// it has to match exactly.
Category::TCategory category(int64_t id, const char* key, const char* name, int32_t index) {
    Category::TCategory c;
    c.id = id;
    c.key = key;
    c.name = name;
    c.level = 1;
    c.index = index;
    return c;
}

// One row of kShops. The rows are filled by position, so a field added or moved here must be added
// or moved in each row too. The category field holds a category key such as "yinpin", not the name
// shown.
struct ShopSpec {
    int64_t id;
    const char* name;
    const char* feature;
    const char* category;
    int32_t comments;
    double floorAmount;
    int32_t minutes;
    int32_t status;
    const char* address;
    const char* telephone;
    const char* hours;
    double longitude;
    double latitude;
};

// The ids are also the base of other ids (logo, background, waiter), and goods, posters and the
// page link in BusinessDemo.cpp refer to them by number, so renumbering a shop means changing
// those places as well. The row order becomes the order of the shops and of their goods lists.
const ShopSpec kShops[] = {
    {2001, "南湖麻辣香锅", "麻辣鲜香，现点现做，满30减5", "kuaican", 326, 15.0, 35, 0,
     "南湖校区二食堂一楼东侧", "027-87650001", "10:30-13:30 16:30-21:30", 114.3641, 30.5362},
    {2002, "一点点奶茶（南湖店）", "手作鲜奶茶，少糖少冰随心选", "yinpin", 518, 10.0, 20, 0,
     "南湖校区商业街12号", "027-87650002", "09:00-22:30", 114.3655, 30.5350},
    {2003, "校园鲜果铺", "当季水果，切好送到寝室", "shuiguo", 201, 20.0, 30, 0, "南湖校区梅园食堂旁",
     "027-87650003", "08:30-22:00", 114.3620, 30.5371},
    {2004, "便利蜂超市", "零食饮料日用品，24小时营业", "chaoshi", 150, 0.0, 25, 0,
     "东湖校区学生活动中心负一楼", "027-87650004", "00:00-24:00", 114.3702, 30.5401},
    {2005, "老王煎饼果子", "山东杂粮煎饼，薄脆现烤", "kuaican", 88, 8.0, 15, 1, "南湖校区北门小吃街3号",
     "027-87650005", "06:30-10:30", 114.3630, 30.5390},
};

// One row of kProducts, filled by position. The shopId must be that of a row in kShops, because
// the loop that builds the goods dereferences the shop it finds without a check.
struct ProductSpec {
    int64_t id;
    int64_t shopId;
    const char* name;
    const char* summary;
    const char* unit;
    double originalPrice;
    double currentPrice;
    int64_t sold;
    int64_t stock;
    int32_t status;
};

// Stock and status are set independently: 3012 has no stock but keeps status 1, while 3009 has
// status 2 with 10 pieces in stock. The ids are used again by the recommendations, comments, cart
// and orders below, so a row can't be removed without changing those.
const ProductSpec kProducts[] = {
    {3001, 2001, "招牌麻辣香锅（单人份）", "荤素搭配八种食材，微辣中辣特辣可选", "份", 32.0, 28.0, 1203, 50,
     1},
    {3002, 2001, "香辣鸡翅饭", "三只鸡翅配米饭和时蔬", "份", 18.0, 16.0, 856, 40, 1},
    {3003, 2001, "酸梅汤", "自熬酸梅汤，解辣必备", "杯", 5.0, 4.0, 640, 100, 1},
    {3004, 2002, "珍珠奶茶", "经典奶茶加Q弹珍珠", "杯", 12.0, 11.0, 2310, 200, 1},
    {3005, 2002, "四季春玛奇朵", "清香四季春配绵密奶盖", "杯", 15.0, 14.0, 1520, 150, 1},
    {3006, 2002, "芒果绿茶", "新鲜芒果果肉，茉莉绿茶底", "杯", 16.0, 15.0, 980, 3, 1},
    {3007, 2003, "精选果切拼盘", "西瓜哈密瓜火龙果菠萝，约500克", "盒", 25.0, 22.0, 430, 30, 1},
    {3008, 2003, "赣南脐橙", "现摘脐橙，甜度高汁水足", "斤", 8.0, 6.5, 760, 80, 1},
    {3009, 2003, "进口车厘子", "JJ级车厘子，限量供应", "盒", 69.0, 59.0, 120, 10, 2},
    {3010, 2004, "农夫山泉550ml", "天然饮用水", "瓶", 2.0, 2.0, 3100, 500, 1},
    {3011, 2004, "乐事薯片原味", "70克装", "袋", 7.5, 6.9, 890, 120, 1},
    {3012, 2004, "洗衣液2kg", "薰衣草香型，宿舍必备", "瓶", 29.9, 24.9, 210, 0, 1},  // sold out
    {3013, 2005, "杂粮煎饼", "加蛋加薄脆，可加火腿肠", "个", 7.0, 6.0, 1780, 60, 1},
};

// Monday comes first, to suit Qt's day numbers, which run from 1 for Monday to 7 for Sunday.
const char* const kWeekdays[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

}  // namespace

// nowMs is in milliseconds since the epoch. userId becomes the owner of the set and of the
// receiving persons and addresses; the comment authors further down are fixed codes and do not
// follow it.
BusinessData businessDemoData(int64_t nowMs, int64_t userId) {
    BusinessData d;
    d.now = nowMs;
    d.userId = userId;

    d.categories = {category(1, "kuaican", "快餐简餐", 1), category(2, "yinpin", "奶茶饮品", 2),
                    category(3, "shuiguo", "新鲜水果", 3), category(4, "chaoshi", "超市便利", 4)};
    // Returns a copy of the category with this key, or a default-constructed one when none
    // matches, so a mistyped key in kShops shows up as goods with an empty category and not as an
    // error.
    const auto categoryOf = [&](const std::string& key) {
        for (const auto& c : d.categories)
            if (c.key == key) return c;
        return Category::TCategory();
    };

    for (const auto& spec : kShops) {
        Shop::TShop s;
        s.shopId = spec.id;
        s.name = spec.name;
        // Fixed offsets keep the picture ids of different kinds apart: shop 2001 gets logo 102001
        // and background 202001, and the goods pictures start above 300000.
        s.logoId = spec.id + 100000;
        s.bgId = spec.id + 200000;
        s.commentCount = spec.comments;
        s.deliveryFloorAmount = spec.floorAmount;
        s.deliveryTimeconsuming = spec.minutes;
        s.feature = spec.feature;
        s.status = spec.status;
        s.detail.shopId = spec.id;
        s.detail.description =
            std::string(spec.name) + "，" + spec.feature + "。下单后由店员送到楼下，请保持电话畅通。";
        s.detail.address = spec.address;
        s.detail.telephone = spec.telephone;
        s.detail.businessTime = spec.hours;
        s.detail.longtitude = spec.longitude;
        s.detail.latitude = spec.latitude;
        Waiter::TWaiter waiter;
        // One waiter per shop, numbered from the shop id: 2001 gives 20011, used as waiter id, as
        // user id and, in text form, as the im value.
        waiter.waiterId = spec.id * 10 + 1;
        waiter.userId = spec.id * 10 + 1;
        waiter.name = "店小二";
        waiter.im = std::to_string(spec.id * 10 + 1);
        s.detail.waiters = {waiter};
        d.shops.push_back(s);
        // Each shop has exactly one key here, and the goods loop relies on there being at least
        // one when it takes the first.
        d.shopCategoryKeys[spec.id] = {spec.category};

        // Delivery days: today and the next two, each with its lunch and supper slots.
        Shop::TDeliveryTime times;
        // Qt turns the milliseconds into local time, so which day counts as today depends on the
        // time zone of the machine running the peer.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
        for (int day = 0; day < 3; ++day) {
            const QDate date = now.date().addDays(day);
            // The subtraction turns Qt's 1 to 7 into the table's 0 to 6: a Sunday gives 7, hence
            // entry 6, 周日.
            const QString label =
                date.toString("MM月dd日") + QString::fromUtf8(kWeekdays[date.dayOfWeek() - 1]);
            // Names and slots are joined by the same day number, 0 for today to 2, so both must be
            // filled for each day. The slots do not depend on the hour of nowMs.
            times.dateNames[day] = label.toStdString();
            times.deliveryTimes[day] = {"11:30", "12:00", "12:30", "17:30", "18:00", "18:30"};
        }
        d.deliveryTimes[spec.id] = times;
    }

    for (const auto& spec : kProducts) {
        Product::TProduct p;
        p.id = spec.id;
        // Takes a copy of the shop as it stands now, so the shop must be complete before this
        // loop. Whoever changes a shop later has to change the copy in its goods too, as the page
        // link in BusinessDemo.cpp does.
        p.shop = *d.shop(spec.shopId);
        // Goods have no category of their own in the table; they take the first one of their shop.
        p.cat = categoryOf(*d.shopCategoryKeys[spec.shopId].begin());
        p.base.name = spec.name;
        p.base.title = spec.name;
        p.base.iconId = spec.id + 300000;
        p.base.summary = spec.summary;
        p.base.newRate = 10;
        p.base.unit = spec.unit;
        p.base.originalPrice = spec.originalPrice;
        p.base.currentPrice = spec.currentPrice;
        p.base.soldCount = spec.sold;
        // Multiplying before the integer division keeps the precision: 1203 sold gives 10827 / 10
        // = 1082, where dividing first would give 1080.
        p.base.soldOrderCount = spec.sold * 9 / 10;
        // The fraction is cut off, not rounded: a price of 24.9 gives 24 points.
        p.base.points = static_cast<int32_t>(spec.currentPrice);
        p.memo = "图片仅供参考，请以实物为准";
        p.description = std::string("<p>") + spec.summary + "</p><p>校内配送，约" +
                        std::to_string(p.shop.deliveryTimeconsuming) + "分钟送达。</p>";
        // Integer division again: 1203 sold gives 100 ratings. This figure is derived from sales
        // and is not the number of comments in the set.
        p.ratingCount = static_cast<int32_t>(spec.sold / 12);
        p.images = {spec.id + 400000, spec.id + 500000};
        Product::TProductDelivery delivery;
        delivery.id = spec.id;
        delivery.deliveryType = 2;
        // Delivery is free for shops with a minimum order and costs 2.0 otherwise; of the shops
        // above only 2004 has a floor of 0, so only its goods carry the fee.
        delivery.fee = p.shop.deliveryFloorAmount > 0 ? 0.0 : 2.0;
        p.productDelivery = {delivery};
        p.paymentTypes = {1};
        // Each student may order as many pieces as the shop puts up for sale; what one ordered
        // counts against their own limit only.
        Product::TProductLimit limit;
        limit.id = spec.id;
        limit.type = 1;
        limit.t1 = spec.stock;
        p.productLimit = {limit};
        p.status = spec.status;
        p.snapshotId = spec.id * 100 + 1;
        d.products.push_back(p);
        // The stock is also kept by goods id beside the goods, apart from the order limit above,
        // which starts from the same number.
        d.stock[spec.id] = spec.stock;
    }

    // Each shop's goods in one list named after the shop's kind, and the home's recommendations.
    int64_t listId = 4000;
    for (const auto& shop : d.shops) {
        ProductList::TProductListDefinition list;
        // The shops' lists get 4001, 4002 and so on, well below the 4100 given to the
        // recommendations.
        list.id = ++listId;
        list.shopId = shop.shopId;
        list.name = shop.shopId == 2004 ? "热销商品" : "招牌推荐";
        list.description = shop.name + "的热卖商品";
        list.key = "shop-" + std::to_string(shop.shopId);
        list.index = static_cast<int32_t>(listId - 4000);
        for (const auto& p : d.products) {
            // Goods are picked by the shop copied into them, and keep the order of kProducts.
            if (p.shop.shopId != shop.shopId) continue;
            ProductList::TProductListItem item;
            // The offset differs from the one used for the recommendations, so goods item 3001 is
            // entry 13001 in its shop's list and 23001 among the recommendations.
            item.id = p.id + 10000;
            item.product = p;
            item.definitionId = list.id;
            // Read before the entry is pushed, so positions count from 1.
            item.index = static_cast<int32_t>(list.items.size()) + 1;
            list.items.push_back(item);
        }
        list.size = list.count = static_cast<int32_t>(list.items.size());
        d.productLists.push_back(list);
    }
    // Unlike the lists above, this one has no shop id set, as its goods come from several shops.
    ProductList::TProductListDefinition recommend;
    recommend.id = 4100;
    recommend.name = "今日推荐";
    recommend.description = "编辑精选的人气好物";
    recommend.key = "recommend";
    // Each id must exist in kProducts, since the lookup below is dereferenced directly.
    for (const int64_t id : {3001, 3004, 3007, 3013}) {
        ProductList::TProductListItem item;
        item.id = id + 20000;
        item.product = *d.product(id);
        item.description = d.product(id)->base.summary;
        item.definitionId = recommend.id;
        item.index = static_cast<int32_t>(recommend.items.size()) + 1;
        recommend.items.push_back(item);
    }
    recommend.size = recommend.count = static_cast<int32_t>(recommend.items.size());
    d.productLists.push_back(recommend);

    const struct {
        int64_t productId;
        int32_t score;
        const char* comment;
        int64_t author;  // the user code of a demo person (the demo names them from their record)
        const char* nickname;
        const char* department;
        int16_t rank;
        int64_t ago;
    } assessments[] = {
        {3001, 5, "分量很足，中辣刚刚好，送到寝室还是热的！", 20002, "吃货小分队", "经济与管理学院", 4,
         2 * kHour},
        {3001, 4, "味道不错，就是午饭高峰等了四十分钟。", 20003, "南湖夜猫子", "外国语学院", 2, 1 * kDay},
        {3002, 5, "鸡翅外焦里嫩，米饭也很香。", 10001, "小明", "计算机学院", 1, 3 * kDay},
        {3004, 5, "珍珠煮得刚好，少糖很合口味。", 20005, "奶茶续命中", "文学院", 3, 5 * kHour},
        {3007, 5, "水果很新鲜，切得干净整齐，寝室四个人分着吃。", 20004, "梅园小仙女", "生命科学学院", 2,
         2 * kDay},
    };
    for (const auto& a : assessments) {
        Product::TProductAssessing assessing;
        // Comment ids come from the set's own counter, which is left one past the last id given
        // out here; BusinessDemo.cpp raises it further when it puts recorded comments back.
        assessing.id = d.nextId++;
        assessing.product = *d.product(a.productId);
        assessing.score = a.score;
        assessing.comment = a.comment;
        // BusinessDemo.cpp then moves this back by the time since the campus began: a comment two
        // hours before nowMs ends up two hours before that beginning, and so keeps its time across
        // restarts.
        assessing.commentTime = nowMs - a.ago;
        assessing.user.id = a.author;
        assessing.user.nickname = a.nickname;
        assessing.user.departmentName = a.department;
        assessing.user.rank = a.rank;
        // Derived from the author and not from the comment, so comments by one author share a
        // picture id: 20002 gives 620002.
        assessing.user.avatar = 600000 + assessing.user.id;
        d.assessments.push_back(assessing);
    }

    // One counter runs through both word lists, giving shop words 1 to 5 and goods words 6 to 10;
    // listId tells the lists apart.
    int64_t wordId = 0;
    for (const char* word : {"麻辣香锅", "奶茶", "水果", "煎饼", "超市"}) {
        WordList::TWordItem item;
        item.id = ++wordId;
        item.word = word;
        item.listId = 1;
        d.shopWords.push_back(item);
    }
    for (const char* word : {"珍珠奶茶", "鸡翅饭", "果切", "薯片", "矿泉水"}) {
        WordList::TWordItem item;
        item.id = ++wordId;
        item.word = word;
        item.listId = 2;
        d.goodsWords.push_back(item);
    }

    // The ids inside the urls are plain text that nothing here checks, so they must be kept in
    // step with kShops and kProducts by hand.
    const struct {
        const char* title;
        const char* url;
    } posters[] = {
        {"开学季外卖满减", "campus://ecom/shop/2001"},
        {"奶茶第二杯半价", "campus://ecom/product/3004"},
        {"鲜果铺新品上架", "campus://ecom/shop/2003"},
    };
    for (const auto& p : posters) {
        ImageList::TImageItem item;
        // Id and position both come from the number of posters already pushed: the first is 7001
        // at position 1, the second 7002 at position 2.
        item.id = 7001 + static_cast<int64_t>(d.posters.size());
        item.listId = 70;
        item.idFile = item.id + 800000;
        item.title = p.title;
        item.index = static_cast<int32_t>(d.posters.size()) + 1;
        item.timeCreate = nowMs - 7 * kDay;
        item.url = p.url;
        item.status = 1;
        item.timeUpdate = nowMs - kDay;
        d.posters.push_back(item);
    }

    // The user's receiving persons and addresses ("学校 校区 详细地址").
    const struct {
        int64_t id;
        const char* name;
        const char* telephone;
    } persons[] = {{5101, "小明", "13812345678"}, {5102, "王同学", "13987654321"}};
    // The first row matters beyond this list: the orders below take their recipient from it, so it
    // must not be empty.
    for (const auto& p : persons) {
        Receiving::TReceivingPerson person;
        person.id = p.id;
        person.userId = userId;
        person.name = p.name;
        person.telephone = p.telephone;
        d.persons.push_back(person);
    }
    // The campus id and the campus named in the address text are given separately, and neither is
    // derived from the other, so change them together.
    const struct {
        int64_t id;
        int64_t campusId;
        const char* address;
    } addresses[] = {{5201, 1011, "江屿大学 南湖校区 梅园3栋502"},
                     {5202, 1012, "江屿大学 东湖校区 图书馆东侧快递点"}};
    for (const auto& a : addresses) {
        Receiving::TReceivingAddress address;
        address.id = a.id;
        address.userId = userId;
        address.schoolId = 101;
        address.campusId = a.campusId;
        address.address = a.address;
        d.addresses.push_back(address);
    }

    // Cart: two lines from two shops.
    for (const auto& [itemId, productId, quantity] :
         {std::tuple<int64_t, int64_t, int32_t>{5301, 3001, 1}, {5302, 3004, 2}}) {
        // The line holds a copy of the goods, price included, as built above.
        Cart::TCartItem line;
        line.itemId = itemId;
        line.product = *d.product(productId);
        line.quantity = quantity;
        d.cart.push_back(line);
    }

    // Orders in several states: awaiting dispatch, dispatched, completed, closed.
    const struct {
        int64_t id;
        int64_t productId;
        int32_t quantity;
        // In the order of the rows, 2 is awaiting dispatch, 4 dispatched, 5 completed and 6
        // closed.
        int32_t status;
        int64_t ago;
        const char* memo;
    } orders[] = {{5401, 3002, 1, 2, 20 * kMinute, "不要香菜，谢谢"},
                  {5402, 3005, 2, 4, 50 * kMinute, ""},
                  {5403, 3007, 1, 5, 2 * kDay, "放在宿舍楼下即可"},
                  {5404, 3011, 3, 6, 5 * kDay, "买错了，取消"}};
    for (const auto& o : orders) {
        // A reference into the goods of the set. It stays valid because this loop adds to the
        // orders only; adding goods here could move them in memory.
        const auto& product = *d.product(o.productId);
        Order::TOrder order;
        order.id = o.id;
        // The order time in whole seconds followed by the order id: with nowMs at 1000000000,
        // order 5401, placed 20 minutes earlier, becomes WM9988005401. The id at the end keeps two
        // orders of the same second apart.
        order.no = "WM" + std::to_string((nowMs - o.ago) / 1000) + std::to_string(o.id);
        order.shopId = product.shop.shopId;
        order.shop = product.shop;
        order.base.id = o.id;
        order.base.no = order.no;
        order.base.status = o.status;
        order.base.createTime = nowMs - o.ago;
        order.base.paymentType = 1;
        order.base.deliveryType = 2;
        // Price times quantity is the whole sum, and the order, paid and payment amounts below
        // repeat it, with no delivery fee added: three pieces of 3011 at 6.9 come to 20.7,
        // although that shop's goods carry a fee of 2.0.
        order.base.itemAmount = product.base.currentPrice * o.quantity;
        order.base.orderAmount = order.base.itemAmount;
        order.base.factAmount = order.base.itemAmount;
        order.base.memo = o.memo;
        // Cut off to whole points, so 20.7 gives 20.
        order.base.points = static_cast<int32_t>(order.base.itemAmount);
        order.deal.id = o.id;
        order.deal.paymentGateway = 1;
        order.deal.paymentAmount = order.base.itemAmount;
        order.delivery.orderId = o.id;
        order.delivery.no = order.no;
        order.delivery.recipientName = d.persons.front().name;
        order.delivery.recipientTel = d.persons.front().telephone;
        order.delivery.recipientAddress = d.addresses.front().address;
        order.delivery.senderName = product.shop.name;
        order.delivery.senderAddress = product.shop.detail.address;
        order.delivery.senderTel = product.shop.detail.telephone;
        // Forty minutes after the order was placed. Order 5401 is therefore still due in 20
        // minutes, while 5402, placed 50 minutes ago, was expected 10 minutes before nowMs.
        order.delivery.predictedArrivedTime = nowMs - o.ago + 40 * kMinute;
        order.delivery.deliveryStatus = o.status >= 4 ? 1 : 0;
        Order::TOrderItem line;
        // Each order has a single line, numbered from the order: 5401 gives 54011.
        line.id = o.id * 10 + 1;
        line.orderId = o.id;
        line.product = product;
        line.quantity = o.quantity;
        line.subTotal = order.base.itemAmount;
        order.orderItems = {line};
        d.orders.push_back(order);
    }

    // News: sources and items.
    const struct {
        int64_t id;
        const char* name;
        // Copied into each source as its subscription state, which is what a student who never
        // changed their subscriptions sees.
        int32_t subscribed;
    } newsSources[] = {
        {8101, "校园要闻", 1}, {8102, "学术动态", 1}, {8103, "院系风采", 0}, {8104, "就业信息", 1}};
    for (const auto& s : newsSources) {
        News::TSubscribeSource source;
        source.id = s.id;
        source.name = s.name;
        source.status = 1;
        source.subscribeStatus = s.subscribed;
        d.newsSources.push_back(source);
    }
    const struct {
        int64_t sourceId;
        const char* title;
        const char* summary;
        const char* author;
        int64_t ago;
        bool attachment;
    } news[] = {
        {8101, "我校举行2026级新生开学典礼", "九千余名新同学齐聚南湖体育馆，校长寄语新生“做有担当的江大人”。",
         "宣传部", 3 * kHour, false},
        {8101, "南湖校区新图书馆正式开放", "新馆提供三千个阅览座位，开放时间延长至晚上十一点。", "图书馆",
         1 * kDay, false},
        {8101, "校运会将于十月下旬举行", "本届校运会设田径、趣味项目两大类，各学院即日起报名。", "体育部",
         2 * kDay, true},
        {8101, "食堂推出秋季新菜品", "二食堂新增十二道地方特色菜，欢迎同学们品尝并提出意见。", "后勤集团",
         4 * kDay, false},
        {8102, "我校团队在国际大学生程序设计竞赛中获金奖", "计算机学院代表队以全场第七的成绩摘得金牌。",
         "计算机学院", 5 * kHour, false},
        {8102, "“人工智能与未来教育”学术论坛举行", "来自国内外的二十余位专家学者作主题报告。", "科研处",
         3 * kDay, true},
        {8103, "外国语学院举办英语演讲比赛", "三十二名选手同台竞技，最终六人晋级全国赛。", "外国语学院",
         6 * kHour, false},
        {8104, "秋季校园招聘会将于下周三举行", "三百余家用人单位进校招聘，提供岗位五千余个。", "就业指导中心",
         8 * kHour, true},
        {8104, "2027届毕业生就业推荐表领取通知", "请各学院辅导员于本周五前到就业指导中心领取。",
         "就业指导中心", 2 * kDay, false},
    };
    // Raised before each use and carried on into the older news below: the nine items of this
    // table get 8201 to 8209 and the older ones 8210 to 8229.
    int64_t newsId = 8200;
    for (const auto& n : news) {
        News::TNews item;
        item.id = ++newsId;
        item.basicInfo.title = n.title;
        // Copies the whole source, subscription state included. A sourceId that matches none
        // leaves the item with a default source and raises no error.
        for (const auto& s : d.newsSources)
            if (s.id == n.sourceId) item.basicInfo.subscribeSource = s;
        item.basicInfo.summary = n.summary;
        item.basicInfo.smallIcon = item.id + 900000;
        item.basicInfo.source = "江屿大学新闻网";
        item.basicInfo.author = n.author;
        item.basicInfo.timePublish = nowMs - n.ago;
        item.basicInfo.timeCreate = nowMs - n.ago;
        item.content = std::string("<p>") + n.summary + "</p><p>详细内容请关注学校官方网站及后续报道。</p>";
        if (n.attachment) {
            // Only the description of a file is filled in, with a nominal size; no content is made
            // here. The offset keeps its id clear of the icon ids, which start from 900000.
            Fs::TFile file;
            file.id = item.id + 910000;
            file.bizKey = "news-attach";
            file.name = std::string(n.title) + "（附件）.doc";
            file.size = 48 * 1024;
            file.updateAt = nowMs - n.ago;
            item.attachments = {file};
        }
        item.adminInfo.creator = 1;
        item.adminInfo.timeCreate = nowMs - n.ago;
        item.status = 0;
        item.stat.idNews = item.id;
        // Gives each item a different-looking but repeatable count: % and * apply from left to
        // right, so 8201 leaves 53, times 13 is 689, plus 100 is 789. The result lies between 100
        // and 1348.
        item.stat.viewCount = 100 + item.id % 97 * 13;
        d.news.push_back(item);
    }
    // Older campus news, enough for the list to page (15 a page), one of them blocked.
    for (int i = 0; i < 20; ++i) {
        News::TNews item;
        item.id = ++newsId;
        // Counts down while the dates go back, so the latest issue, five days old, is number 20
        // and the oldest, 24 days old, is number 1.
        item.basicInfo.title = "校园简讯第" + std::to_string(20 - i) + "期";
        item.basicInfo.subscribeSource = d.newsSources.front();
        item.basicInfo.summary = "本期简讯汇总了一周以来的校园动态。";
        item.basicInfo.source = "江屿大学新闻网";
        item.basicInfo.author = "宣传部";
        item.basicInfo.timePublish = item.basicInfo.timeCreate = nowMs - (5 + i) * kDay;
        item.content = "<p>本期简讯汇总了一周以来的校园动态。</p>";
        // The blocked one is issue 13, with id 8217. Of the 29 news items 28 remain without it,
        // still more than one page of 15.
        item.status = i == 7 ? 1 : 0;
        item.stat.idNews = item.id;
        item.stat.viewCount = 40 + i;
        d.news.push_back(item);
    }

    // Announcements: sources of the announcement shortcut (application 1) and their items.
    const struct {
        int64_t id;
        const char* name;
        int32_t subscribed;
    } announceSources[] = {
        {8301, "教务处", 1}, {8302, "学生处", 1}, {8303, "后勤集团", 0}, {8304, "图书馆", 1}};
    for (const auto& s : announceSources) {
        Announcement::TSubscribeSource source;
        source.id = s.id;
        source.name = s.name;
        // Here the source's own state has a longer field name than in the news structure, where it
        // is plain status; subscribeStatus is the student's side in both.
        source.subscribeSourceStatus = 1;
        source.subscribeStatus = s.subscribed;
        d.announceSources.push_back(source);
        d.announceSourceApp[s.id] = 1;
    }
    const struct {
        int64_t sourceId;
        const char* title;
        const char* summary;
        int64_t ago;
        bool attachment;
    } announcements[] = {
        {8301, "关于2026-2027学年第一学期选课的通知", "选课系统将于9月8日9:00开放，请同学们按时登录选课。",
         2 * kHour, true},
        {8301, "期中教学检查工作安排", "各学院于第八至第九周开展期中教学检查。", 2 * kDay, false},
        {8301, "大学英语四六级考试报名通知", "报名时间为9月15日至9月25日，逾期不再补报。", 4 * kDay, true},
        {8302, "国家励志奖学金评审工作通知", "请符合条件的同学于9月30日前向学院提交申请材料。", 6 * kHour,
         true},
        {8302, "关于开展宿舍安全检查的通知", "检查期间请勿使用违章电器，保持消防通道畅通。", 3 * kDay, false},
        {8303, "南湖校区部分楼栋停水通知", "因管网维修，梅园1至4栋周六8:00至14:00停水。", 1 * kDay, false},
        {8304, "图书馆国庆假期开放时间调整", "10月1日至7日开放时间为9:00至17:00。", 5 * kHour, false},
    };
    int64_t announcementId = 8400;
    for (const auto& a : announcements) {
        Announcement::TAnnouncement item;
        // Numbered from 8401. The same id is repeated in the base, detail and time parts below,
        // which have to agree.
        item.id = ++announcementId;
        item.baseInfo.id = item.id;
        item.baseInfo.title = a.title;
        item.baseInfo.summary = a.summary;
        // Worked out like the news counts: 8401 leaves 35 after 89, times 7 is 245, plus 50 is
        // 295. The detail part copies this figure, so both parts show the same count.
        item.baseInfo.viewCount = 50 + item.id % 89 * 7;
        item.detailInfo.id = item.id;
        for (const auto& s : d.announceSources)
            if (s.id == a.sourceId) item.detailInfo.subscribeSource = s;
        item.detailInfo.content = std::string("<p>各位同学：</p><p>") + a.summary + "</p><p>特此通知。</p>";
        item.detailInfo.source = "江屿大学";
        // Reads the source copied just above, so it must stay after that loop; an unmatched source
        // would leave the author empty.
        item.detailInfo.author = item.detailInfo.subscribeSource.name;
        item.detailInfo.onlineTime = nowMs - a.ago;
        item.detailInfo.viewCount = item.baseInfo.viewCount;
        item.adminTime.id = item.id;
        item.adminTime.createTime = nowMs - a.ago;
        item.adminTime.updateTime = nowMs - a.ago;
        if (a.attachment) {
            Fs::TFile file;
            // A different offset from the news attachments, so the two kinds of file id don't
            // meet: 8401 gives 928401.
            file.id = item.id + 920000;
            file.bizKey = "annc-attach";
            file.name = std::string(a.title) + ".txt";
            file.size = 6 * 1024;
            file.updateAt = nowMs - a.ago;
            item.attachment = {file};
        }
        item.status = 0;
        d.announcements.push_back(item);
    }
    // These calls come last because they are handed the set with the shops, goods, lists, cart and
    // orders already in it. Anything they are to find there must be pushed above this point.
    addTakeawayHomeDemo(d);
    addTakeawayGoodsDemo(d);
    addShopPageDemo(d, nowMs);
    addTakeawayTkcartDemo(d, nowMs, userId);
    addTakeawayOrderDemo(d);
    return d;
}

}  // namespace peers
