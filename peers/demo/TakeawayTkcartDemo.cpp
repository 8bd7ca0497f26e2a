// The takeaway's schools, the receiving persons and addresses beyond the first two, and a cart
// over three shops: a goods item with a purchase limit and one taken off sale.
#include "peers/BusinessData.h"

#include <string>
#include <tuple>
#include <vector>

namespace peers {
namespace {

Domain::TSchool school(int64_t id, const std::string& name, const std::vector<std::string>& campuses) {
    Domain::TSchool s;
    s.schoolId = id;
    s.code = std::to_string(10000 + id);
    s.name = name;
    int64_t campusId = id * 10;
    for (const auto& campusName : campuses) {
        Domain::TCampus c;
        c.campusId = ++campusId;
        c.schoolId = id;
        c.name = campusName;
        s.campus.push_back(c);
    }
    return s;
}

}  // namespace

void addTakeawayTkcartDemo(BusinessData& d, int64_t nowMs, int64_t userId) {
    (void)nowMs;
    // Every shop delivers to the campuses of 江屿大学; the supermarket to fifteen schools, all of
    // them on the first page of schools the order asks for (fifteen), so each can be chosen.
    d.schools = {school(101, "江屿大学", {"南湖校区", "东湖校区"})};
    std::vector<Domain::TSchool> many = d.schools;
    const char* const others[] = {"江城理工大学",   "江城师范大学", "江城医科大学", "江城财经大学",
                                  "江城外国语学院", "江城农业大学", "江城艺术学院", "江城体育学院",
                                  "江城工程学院",   "江城商学院",   "江城传媒学院", "江城科技学院",
                                  "江城政法大学",   "江城音乐学院"};
    int64_t id = 101;
    for (const char* name : others) many.push_back(school(++id, name, {"主校区"}));
    d.shopSchools[2004] = many;

    // Receiving persons and addresses up to sixteen of each: more than one page of fifteen.
    const char* const names[] = {"李雷", "韩梅梅", "张伟", "刘洋", "陈静", "杨帆", "赵磊",
                                 "黄婷", "周杰",   "吴敏", "徐浩", "孙悦", "马超", "朱琳"};
    const char* const places[] = {"梅园1栋101",       "梅园2栋203",     "桂园4栋305", "桂园6栋412",
                                  "樱园1栋118",       "樱园3栋226",     "竹园2栋331", "竹园5栋509",
                                  "图书馆东侧快递点", "第二教学楼门口", "体育馆北门", "学生活动中心",
                                  "实验楼A座大厅",    "研究生公寓3栋"};
    for (int i = 0; i < 14; ++i) {
        Receiving::TReceivingPerson person;
        person.id = 5103 + i;
        person.userId = userId;
        person.name = names[i];
        person.telephone = "1390000" + std::to_string(1000 + i);
        d.persons.push_back(person);
        Receiving::TReceivingAddress address;
        address.id = 5203 + i;
        address.userId = userId;
        address.schoolId = 101;
        address.campusId = i % 2 == 0 ? 1011 : 1012;
        address.address = std::string("江屿大学 ") + (i % 2 == 0 ? "南湖校区 " : "东湖校区 ") + places[i];
        d.addresses.push_back(address);
    }

    // The milk tea's limit is 9 pieces a student and the user's open orders hold 5 (addTakeawayOrderDemo),
    // so the cart's 2 milk teas may be raised to 4 pieces; a fruit platter and the cherries, which
    // are off sale, come from a third shop.
    const auto limitTea = [](Product::TProduct& goods) {
        if (goods.id == 3004) goods.productLimit.front().t1 = 9;
    };
    for (auto& goods : d.products) limitTea(goods);
    for (auto& list : d.productLists)
        for (auto& item : list.items) limitTea(item.product);
    for (auto& line : d.cart) limitTea(line.product);
    for (const auto& [itemId, productId, quantity] :
         {std::tuple<int64_t, int64_t, int32_t>{5303, 3007, 1}, {5304, 3009, 1}, {5305, 3003, 2}}) {
        const auto* product = d.product(productId);
        if (!product) continue;
        Cart::TCartItem line;
        line.itemId = itemId;
        line.product = *product;
        line.quantity = quantity;
        d.cart.push_back(line);
    }
}

}  // namespace peers
