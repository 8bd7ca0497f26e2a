// The campus platform's content and commerce services: announcements, news, the takeaway posters,
// shops, goods, and each student's cart, orders and receiving (the first demo student's are the
// demo's own). The local peer sends no SMS: the verification code of a mobile number is its last
// six digits reversed.
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoShoppers.h"

#include "peers/BusinessPeer.h"
#include "peers/HttpTestServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <thrift/protocol/TJSONProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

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

// A commerce structure as the campus record keeps it: the text of Apache's JSON form of it (one
// line of the state file), and back (nullopt for what does not read as one).
template <class T>
QString recordForm(const T& value) {
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TJSONProtocol protocol(buffer);
    value.write(&protocol);
    return QString::fromStdString(buffer->getBufferAsString());
}

template <class T>
std::optional<T> fromRecordForm(const QJsonValue& kept) {
    if (!kept.isString()) return std::nullopt;
    QByteArray bytes = kept.toString().toUtf8();
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
        reinterpret_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
        apache::thrift::transport::TMemoryBuffer::COPY);
    apache::thrift::protocol::TJSONProtocol protocol(buffer);
    T value;
    try {
        value.read(&protocol);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return value;
}

template <class T>
QJsonArray recordForms(const std::vector<T>& values) {
    QJsonArray out;
    for (const T& value : values) out.append(recordForm(value));
    return out;
}

template <class T>
std::optional<std::vector<T>> fromRecordForms(const QJsonValue& kept) {
    std::vector<T> out;
    for (const QJsonValue& entry : kept.toArray()) {
        auto value = fromRecordForm<T>(entry);
        if (!value) return std::nullopt;
        out.push_back(std::move(*value));
    }
    return out;
}

// What a student ordered of each goods item is not kept beside their orders: it is what the orders
// hold (a state file that still has an "ordered" part is read without it).
QJsonObject shoppingForm(const BusinessPeer::Shopping& shopping) {
    return QJsonObject{{"cart", recordForms(shopping.cart)},
                       {"orders", recordForms(shopping.orders)},
                       {"addresses", recordForms(shopping.addresses)},
                       {"persons", recordForms(shopping.persons)}};
}

std::optional<BusinessPeer::Shopping> shoppingFromForm(const QJsonObject& kept) {
    auto cart = fromRecordForms<Cart::TCartItem>(kept.value("cart"));
    auto orders = fromRecordForms<Order::TOrder>(kept.value("orders"));
    auto addresses = fromRecordForms<Receiving::TReceivingAddress>(kept.value("addresses"));
    auto persons = fromRecordForms<Receiving::TReceivingPerson>(kept.value("persons"));
    if (!cart || !orders || !addresses || !persons) return std::nullopt;
    return BusinessPeer::Shopping{std::move(*cart), std::move(*orders), std::move(*addresses),
                                  std::move(*persons)};
}

// The shop's figures of a goods item as the record keeps them, and back (nullopt for what does
// not read as them).
QJsonObject salesForm(const BusinessPeer::Sales& sales) {
    return QJsonObject{{"sold", QString::number(sales.sold)},
                       {"buyers", QString::number(sales.buyers)},
                       {"stock", QString::number(sales.stock)}};
}

std::optional<BusinessPeer::Sales> salesFromForm(const QJsonObject& kept) {
    bool soldOk = false;
    bool buyersOk = false;
    bool stockOk = false;
    const BusinessPeer::Sales sales{kept.value("sold").toString().toLongLong(&soldOk),
                                    kept.value("buyers").toString().toLongLong(&buyersOk),
                                    kept.value("stock").toString().toLongLong(&stockOk)};
    if (!soldOk || !buyersOk || !stockOk) return std::nullopt;
    return sales;
}

// Whose cart, orders and receiving a platform call is: the user code of its session (a demo
// student or an account made on the spot), a campus-only account's campus number ("ids:" and the
// number); 0 for a guest or no session.
int64_t shopperOfCall(const HttpTestServer::Request& request) {
    QString code = QString::fromStdString(demo::platformSessionUser(request.header("ZUL-ST").toStdString()));
    if (code.startsWith(QLatin1String("ids:"))) code = code.mid(4);
    bool ok = false;
    const int64_t user = code.toLongLong(&ok);
    return ok ? user : 0;
}

// Each student's cart, orders and receiving are theirs (and so what they ordered of each goods item,
// which is what their orders hold), kept in the campus record: the demo's own (the data set's, 小明's) go in
// as seeds, a record read from the state file puts back what each student left, and every change goes into
// it. So do the shop's figures of the goods that orders moved (pieces sold, buyers, stock).
void keepShoppingInTheRecord(BusinessPeer& peer, const BusinessData& data) {
    demo::CampusRecord& record = demo::campusRecord();
    if (record.seeding()) {
        record.setShopping(QString::number(data.userId),
                           shoppingForm({data.cart, data.orders, data.addresses, data.persons}));
    } else {
        const QMap<QString, QJsonObject> kept = record.shoppings();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (auto shopping = shoppingFromForm(it.value()))
                peer.setShopping(it.key().toLongLong(), *shopping);
        std::map<int64_t, BusinessPeer::Sales> sales;
        const QMap<QString, QJsonObject> figures = record.goodsSales();
        for (auto it = figures.begin(); it != figures.end(); ++it)
            if (auto kept = salesFromForm(it.value())) sales[it.key().toLongLong()] = *kept;
        peer.setSales(sales);
    }
    peer.onSalesChanged([](const std::map<int64_t, BusinessPeer::Sales>& sales) {
        for (const auto& [goods, figures] : sales)
            demo::campusRecord().setGoodsSales(QString::number(goods), salesForm(figures));
    });
    peer.setShopper(shopperOfCall);
    peer.onShoppingChanged([](int64_t user, const BusinessPeer::Shopping& shopping) {
        if (user != 0) demo::campusRecord().setShopping(QString::number(user), shoppingForm(shopping));
    });
}

// Each student's news and announcement subscriptions are theirs, kept in the campus record (a
// source's id and status per kind): a record read from the state file puts back what each student
// left, and every change goes into it. A student who never changed theirs has the sources' own.
void keepSubscriptionsInTheRecord(BusinessPeer& peer) {
    demo::CampusRecord& record = demo::campusRecord();
    const auto statuses = [](const std::map<int64_t, int32_t>& kept) {
        QMap<QString, int> out;
        for (const auto& [source, status] : kept) out.insert(QString::number(source), status);
        return out;
    };
    const auto fromStatuses = [](const QMap<QString, int>& kept) {
        std::map<int64_t, int32_t> out;
        for (auto it = kept.begin(); it != kept.end(); ++it) out[it.key().toLongLong()] = it.value();
        return out;
    };
    if (!record.seeding()) {
        std::map<int64_t, BusinessPeer::Subscriptions> kept;
        const QMap<QString, QMap<QString, int>> news = record.subscriptions(QStringLiteral("news"));
        for (auto it = news.begin(); it != news.end(); ++it)
            kept[it.key().toLongLong()].news = fromStatuses(*it);
        const QMap<QString, QMap<QString, int>> announcements =
            record.subscriptions(QStringLiteral("announcements"));
        for (auto it = announcements.begin(); it != announcements.end(); ++it)
            kept[it.key().toLongLong()].announcements = fromStatuses(*it);
        for (const auto& [user, subscriptions] : kept)
            if (user != 0) peer.setSubscriptions(user, subscriptions);
    }
    peer.onSubscriptionsChanged([statuses](int64_t user, const BusinessPeer::Subscriptions& subscriptions) {
        if (user == 0) return;
        const QString code = QString::number(user);
        demo::campusRecord().setSubscriptions(code, QStringLiteral("news"), statuses(subscriptions.news));
        demo::campusRecord().setSubscriptions(code, QStringLiteral("announcements"),
                                              statuses(subscriptions.announcements));
    });
}

const DemoModule::Registration kBusiness("content and commerce services", [](DemoPeers& peers) {
    static std::unique_ptr<BusinessPeer> peer;
    const int64_t userId = std::atoll(demo::kStudents[0].userCode);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    BusinessData data = businessDemoData(now, userId);
    // The shop's own comments were written before the campus began: dated back from then, not from
    // this start, so a restart finds them at their times.
    const qint64 begun = demo::campusRecord().begunAt();
    for (Product::TProductAssessing& comment : data.assessments) comment.commentTime -= now - begun;
    // Goods and shop comments are signed by the demo people who wrote them, with their photos.
    demo::signByDemoPeople(data);
    addRecordedComments(data);
    DemoModule::whenAllInstalled(
        [data, folder = peers.dataFolder] { demo::writeShopperHeads(data, folder); });
    // A comment's head is its author's photo as it is now.
    demo::serveShopperHeads(peers.http, peers.dataFolder);
    peer = std::make_unique<BusinessPeer>(data);
    keepShoppingInTheRecord(*peer, data);
    keepSubscriptionsInTheRecord(*peer);
    // A goods comment is signed by the student whose platform session wrote it.
    peer->setAuthor([](const HttpTestServer::Request& request) -> std::optional<Ecom::TEcomUser> {
        bool ok = false;
        const int64_t code =
            QString::fromStdString(demo::platformSessionUser(request.header("ZUL-ST").toStdString()))
                .toLongLong(&ok);
        return ok ? demo::shopperOf(code) : std::nullopt;
    });
    // A comment read is signed by its author as their page shows them now (a demo person's
    // nickname, sex and department saved since).
    peer->setSigner([](int64_t userId) { return demo::shopperOf(userId); });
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
