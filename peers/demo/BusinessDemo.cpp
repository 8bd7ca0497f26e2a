// The campus platform's content and commerce services: announcements, news, the takeaway posters,
// shops, goods, cart, orders and receiving, for the first demo student. The local peer sends no
// SMS: the verification code of a mobile number is its last six digits reversed.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoShoppers.h"

#include "peers/BusinessPeer.h"
#include "peers/HttpTestServer.h"

#include <QDateTime>

#include <cstdlib>
#include <memory>

namespace peers {
namespace {

constexpr int64_t kLinkedShop = 2002;
constexpr int64_t kLinkedGoods = 3001;

const DemoModule::Registration kBusiness("content and commerce services", [](DemoPeers& peers) {
    static std::unique_ptr<BusinessPeer> peer;
    const int64_t userId = std::atoll(demo::kStudents[0].userCode);
    BusinessData data = businessDemoData(QDateTime::currentMSecsSinceEpoch(), userId);
    // Goods and shop comments are signed by the demo people who wrote them, with their photos.
    demo::signByDemoPeople(data);
    DemoModule::whenAllInstalled(
        [data, folder = peers.dataFolder] { demo::writeShopperHeads(data, folder); });
    peer = std::make_unique<BusinessPeer>(std::move(data));
    // A goods comment is signed by the student whose platform session wrote it.
    peer->setAuthor([](const HttpTestServer::Request& request) -> std::optional<Ecom::TEcomUser> {
        bool ok = false;
        const int64_t code =
            QString::fromStdString(demo::platformSessionUser(request.header("ZUL-ST").toStdString()))
                .toLongLong(&ok);
        return ok ? demo::shopperOf(code) : std::nullopt;
    });
    peer->install(peers.thrift);
    // The milk tea shop's introduction and the spicy pot's description link to the campus web page
    // the HTTP peer serves, once its address is known.
    HttpTestServer& http = peers.http;
    DemoModule::whenServersStarted([&http] {
        const std::string page = (http.baseUrl() + "/web/about.html").toStdString();
        peer->edit([&page](BusinessData& d) {
            const std::string shopLink = "<a href=\"" + page + "\">店铺主页</a>";
            for (Shop::TShop& shop : d.shops)
                if (shop.shopId == kLinkedShop) shop.detail.description += shopLink;
            for (Product::TProduct& product : d.products) {
                if (product.shop.shopId == kLinkedShop) product.shop.detail.description += shopLink;
                if (product.id == kLinkedGoods)
                    product.description += "<p><a href=\"" + page + "\">校园网</a></p>";
            }
        });
    });
});

}  // namespace
}  // namespace peers
