// The takeaway home's demo shops: enough fast-food shops for the shop list of "快餐简餐" to page
// (35 shops with the two of the base data, one of them closed), spread over minimum orders,
// delivery times and places so that those sort orders tell them apart. They sell nothing yet, so
// nobody commented on them: no stars (their stars are their comments', BusinessPeer::State::showShop).
#include "peers/BusinessData.h"

#include <string>

namespace peers {

void addTakeawayHomeDemo(BusinessData& d) {
    static const char* const kNames[] = {"黄焖鸡米饭", "兰州拉面",   "沙县小吃", "重庆小面", "杨国福麻辣烫",
                                         "隆江猪脚饭", "东北饺子馆", "湘味小炒", "肉夹馍",   "桂林米粉",
                                         "酸菜鱼饭",   "煲仔饭",     "石锅拌饭", "烤肉饭",   "鸡公煲"};
    static const char* const kFeatures[] = {"现炒现做，分量足", "汤浓面筋道", "蒸饺拌面套餐", "麻辣鲜香",
                                            "荤素自选"};
    constexpr int64_t kFirstId = 2101;
    constexpr int kCount = 33;
    for (int i = 0; i < kCount; ++i) {
        Shop::TShop s;
        s.shopId = kFirstId + i;
        s.name = std::string(kNames[i % 15]) + "（" + std::to_string(i / 15 + 1) + "号店）";
        s.logoId = s.shopId + 100000;
        s.bgId = s.shopId + 200000;
        // Fewer comments than the base shops, so the home's hot shops stay as they are.
        s.commentCount = (i * 7) % 80;
        s.deliveryFloorAmount = 5.0 + (i * 13) % 25;
        s.deliveryTimeconsuming = 20 + (i * 11) % 40;
        s.feature = kFeatures[i % 5];
        s.status = 0;
        s.detail.shopId = s.shopId;
        s.detail.description = s.name + "，" + s.feature + "。";
        s.detail.address = "南湖校区美食城" + std::to_string(i + 1) + "号档口";
        s.detail.telephone = "027-8766" + std::to_string(1000 + i);
        s.detail.businessTime = "10:00-21:00";
        s.detail.longtitude = 114.3600 + 0.0007 * i;
        s.detail.latitude = 30.5300 + 0.0005 * ((i * 5) % 17);
        d.shops.push_back(s);
        d.shopCategoryKeys[s.shopId] = {"kuaican"};
    }
}

}  // namespace peers
