// The campus platform's content and commerce services: announcements, news, the takeaway posters,
// shops, goods, cart, orders and receiving, for the first demo student. The local peer sends no
// SMS: the verification code of a mobile number is its last six digits reversed.
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoShoppers.h"

#include "peers/BusinessPeer.h"
#include "peers/HttpTestServer.h"

#include <QDateTime>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace peers {
namespace {

constexpr int64_t kLinkedShop = 2002;
constexpr int64_t kLinkedGoods = 3001;

// The goods comments people wrote, as the campus record keeps them (newest first per goods), put
// before the data set's own: a restart of the peers shows them again, signed by their authors.
void addRecordedComments(BusinessData& data) {
    std::vector<Product::TProductAssessing> recorded;
    for (const Product::TProduct& product : data.products) {
        for (const QJsonObject& kept : demo::campusRecord().goodsCommentsOf(QString::number(product.id))) {
            Product::TProductAssessing comment;
            comment.id = kept.value("id").toString().toLongLong();
            comment.product = product;
            comment.score = kept.value("score").toInt();
            comment.comment = kept.value("comment").toString().toStdString();
            comment.commentTime = kept.value("time").toString().toLongLong();
            const int64_t author = kept.value("author").toString().toLongLong();
            comment.user = demo::shopperOf(author).value_or(data.shopper);
            comment.user.id = author;
            recorded.push_back(comment);
            data.nextId = std::max(data.nextId, comment.id);
        }
    }
    std::stable_sort(recorded.begin(), recorded.end(),
                     [](const auto& a, const auto& b) { return a.commentTime > b.commentTime; });
    data.assessments.insert(data.assessments.begin(), recorded.begin(), recorded.end());
}

const DemoModule::Registration kBusiness("content and commerce services", [](DemoPeers& peers) {
    static std::unique_ptr<BusinessPeer> peer;
    const int64_t userId = std::atoll(demo::kStudents[0].userCode);
    BusinessData data = businessDemoData(QDateTime::currentMSecsSinceEpoch(), userId);
    // Goods and shop comments are signed by the demo people who wrote them, with their photos.
    demo::signByDemoPeople(data);
    addRecordedComments(data);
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
    // Every goods comment taken goes into the campus record.
    peer->onCommentTaken([](const Product::TProductAssessing& comment) {
        demo::campusRecord().addGoodsComment(QString::number(comment.product.id),
                                             QJsonObject{{"id", QString::number(comment.id)},
                                                         {"score", comment.score},
                                                         {"comment", QString::fromStdString(comment.comment)},
                                                         {"time", QString::number(comment.commentTime)},
                                                         {"author", QString::number(comment.user.id)}});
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
