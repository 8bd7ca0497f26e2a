#pragma once

// The takeaway's services of the campus platform (Thrift) as a demo student calls them, for the
// tests of the demo peers: each call through its generated client, with the student's platform
// session, and its answer as a small JSON object the tests' tables read like a community answer.
#include "demo/DemoAccounts.h"
#include "peers/ThriftTestServer.h"
#include "support/TestSupport.h"

#include "OCartService.h"
#include "OIdentityService.h"
#include "OOrderService.h"
#include "OProductService.h"
#include "OReceivingService.h"
#include "OShopIndexService.h"
#include "Type_types.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace takeaway_platform {

// The platform's Thrift services (the takeaway's) as one student, through their generated clients.
struct Platform {
    peers::ThriftTestServer& server;
    std::string session;  // the student's platform session ("ZUL-ST")

    // Empty when the service answered, else what refused the call.
    template <typename Client>
    std::string call(const QString& service, const std::function<void(Client&)>& send,
                     const std::function<void(Client&)>& receive) const {
        using apache::thrift::protocol::TBinaryProtocol;
        using apache::thrift::transport::TMemoryBuffer;
        auto out = std::make_shared<TMemoryBuffer>();
        Client encoder(std::make_shared<TBinaryProtocol>(out));
        send(encoder);
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(server.serviceUrl(service)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-thrift");
        request.setRawHeader("ZUL-ST", QByteArray::fromStdString(session));
        QNetworkReply* reply = manager.post(request, QByteArray::fromStdString(out->getBufferAsString()));
        if (!testing_support::spinUntil([reply] { return reply->isFinished(); }))
            return "no answer from " + service.toStdString();
        QByteArray body = reply->readAll();
        delete reply;
        auto in = std::make_shared<TMemoryBuffer>(reinterpret_cast<uint8_t*>(body.data()),
                                                  uint32_t(body.size()), TMemoryBuffer::COPY);
        Client decoder(std::make_shared<TBinaryProtocol>(in));
        try {
            receive(decoder);
        } catch (const ::Type::TZulException& refused) {
            return refused.msg.empty() ? std::string("refused") : refused.msg;
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

// A platform call as a request of the table: the envelope of what it answered ("state" 1 and its
// "data", or "state" 0 with the refusal as "msg").
using PlatformAsk = std::function<QJsonObject(const Platform&)>;

inline QJsonObject platformEnvelope(const std::string& refused, const QJsonObject& data = {}) {
    if (!refused.empty()) return QJsonObject{{"state", 0}, {"msg", QString::fromStdString(refused)}};
    return QJsonObject{{"state", 1}, {"data", data}};
}

// The platform session of a demo student, as the client opens it with its community session.
inline std::string platformSession(peers::ThriftTestServer& server, const char* student) {
    std::string token;
    ::Identity::TCredential credential;
    credential.__set_type(8);
    credential.__set_name(std::string(peers::demo::kSessionPrefix) + student);
    const std::string refused = Platform{server, {}}.call<::Identity::OIdentityServiceClient>(
        "oIdentityService", [&](auto& client) { client.send_login(credential, 0); },
        [&](auto& client) { client.recv_login(token); });
    EXPECT_EQ(refused, std::string()) << "the platform login of " << student;
    return token;
}

// A goods item's comments as its comments tab lists them: the top reviewers, then the latest
// (first page). `refused` says what refused the call, empty when it answered.
inline std::vector<::Product::TProductAssessing> goodsComments(const Platform& platform, int64_t goods,
                                                               std::string& refused) {
    ::Product::TProductAssessingQuery query;
    query.productId = goods;
    query.limit = 1000;
    ::Product::TProductAssessingPage page;
    refused = platform.call<::Product::OProductServiceClient>(
        "oProductService", [&](auto& c) { c.send_queryTProductAssessing(query); },
        [&](auto& c) { c.recv_queryTProductAssessing(page); });
    std::vector<::Product::TProductAssessing> all = page.darenItems;
    all.insert(all.end(), page.commonItems.begin(), page.commonItems.end());
    return all;
}

// The takeaway's cart, orders and receiving through the platform's services, as the client calls
// them. What an action makes (an order, an address, a receiving person) is named in the reads by a
// placeholder ("{order}", "{address}", "{person}"): made() gives the id of each.
class Takeaway {
public:
    // The order lists' tabs, with the statuses the client asks each for.
    static std::vector<int32_t> openTab() { return {1, 2, 4, 3}; }
    static std::vector<int32_t> finishedTab() { return {5, 0, 6}; }

    const QMap<QString, QString>& made() const { return *_made; }

    // ---- actions ----
    static PlatformAsk addItem(int64_t productId, int32_t quantity) {
        return [=](const Platform& p) {
            return platformEnvelope(p.call<Cart::OCartServiceClient>(
                "oCartService", [&](auto& c) { c.send_addItem(productId, quantity); },
                [](auto& c) { c.recv_addItem(); }));
        };
    }
    static PlatformAsk updateItem(int64_t productId, int32_t quantity) {
        return [=](const Platform& p) {
            return platformEnvelope(p.call<Cart::OCartServiceClient>(
                "oCartService", [&](auto& c) { c.send_updateItem(productId, quantity); },
                [](auto& c) { c.recv_updateItem(); }));
        };
    }
    // Removes the cart line of a goods item, by its line id as the cart gave it.
    static PlatformAsk removeLineOf(int64_t productId) {
        return [=](const Platform& p) {
            Cart::TCart cart;
            std::string refused = p.call<Cart::OCartServiceClient>(
                "oCartService", [](auto& c) { c.send_getCart({}, {}); },
                [&](auto& c) { c.recv_getCart(cart); });
            std::set<int64_t> lines;
            for (const auto& group : cart.shopItems)
                for (const auto& line : group.items)
                    if (line.product.id == productId) lines.insert(line.itemId);
            if (refused.empty())
                refused = p.call<Cart::OCartServiceClient>(
                    "oCartService", [&](auto& c) { c.send_removeItems(lines); },
                    [](auto& c) { c.recv_removeItems(); });
            return platformEnvelope(refused);
        };
    }
    static PlatformAsk clearItems() {
        return [](const Platform& p) {
            return platformEnvelope(p.call<Cart::OCartServiceClient>(
                "oCartService", [](auto& c) { c.send_clearItems(); }, [](auto& c) { c.recv_clearItems(); }));
        };
    }
    // An order of one goods item, delivered to the given recipient: "{order}".
    PlatformAsk submit(int64_t shopId, int64_t productId, const std::string& recipient) const {
        return [=, made = _made](const Platform& p) {
            Order::TProductItem item;
            item.productId = productId;
            item.quantity = 1;
            Order::TOrderCreate create;
            create.shopId = shopId;
            create.productItems = {item};
            create.paymentType = 1;
            create.deliveryType = 2;
            create.recipientName = recipient;
            create.recipientTel = "13800138000";
            create.recipientAddress = "梅园1栋101";
            Order::TOrderReturn out;
            const std::string refused = p.call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_batchCreateOrderWithEx({create}, {}); },
                [&](auto& c) { c.recv_batchCreateOrderWithEx(out); });
            if (!refused.empty() || out.orders.size() != 1)
                return platformEnvelope(refused.empty() ? "no order" : refused);
            made->insert("{order}", QString::number(out.orders.front().id));
            return platformEnvelope({});
        };
    }
    // An order of one shop's goods with the pieces of each line (a goods item may have two lines):
    // "{order}" when made; refused, the batch errors as "type:goods" ("6:珍珠奶茶", the type the
    // client words as beyond the stock).
    PlatformAsk submitLines(int64_t shopId, const std::vector<std::pair<int64_t, int32_t>>& lines,
                            const std::string& recipient) const {
        return [=, made = _made](const Platform& p) {
            Order::TOrderCreate create;
            create.shopId = shopId;
            for (const auto& [productId, quantity] : lines) {
                Order::TProductItem item;
                item.productId = productId;
                item.quantity = quantity;
                create.productItems.push_back(item);
            }
            create.paymentType = 1;
            create.deliveryType = 2;
            create.recipientName = recipient;
            create.recipientTel = "13800138000";
            create.recipientAddress = "梅园1栋101";
            Order::TOrderReturn out;
            const std::string refused = p.call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_batchCreateOrderWithEx({create}, {}); },
                [&](auto& c) { c.recv_batchCreateOrderWithEx(out); });
            if (!refused.empty()) return platformEnvelope(refused);
            if (out.isHaveException) {
                std::string errors;
                for (const auto* kind : {&out.bex.productErrors, &out.bex.shopErrors})
                    for (const auto& error : *kind)
                        for (const auto& object : error.objs)
                            errors += (errors.empty() ? "" : " ") + std::to_string(error.type) + ":" +
                                      (object.productName.empty() ? object.shopName : object.productName);
                return platformEnvelope(errors.empty() ? "refused without errors" : errors);
            }
            if (out.orders.size() != 1) return platformEnvelope("no order");
            made->insert("{order}", QString::number(out.orders.front().id));
            return platformEnvelope({});
        };
    }
    PlatformAsk cancelOrder() const {
        return [made = _made](const Platform& p) {
            const int64_t id = made->value("{order}").toLongLong();
            return platformEnvelope(p.call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_cancelOrder(id, "不想要了"); },
                [](auto& c) { c.recv_cancelOrder(); }));
        };
    }
    // A new address: "{address}".
    PlatformAsk saveAddress(const std::string& text) const {
        return [=, made = _made](const Platform& p) {
            Receiving::TReceivingAddress address;
            address.id = -1;
            address.userId = -1;
            address.schoolId = 101;
            address.campusId = 1011;
            address.address = text;
            int64_t id = 0;
            const std::string refused = p.call<Receiving::OReceivingServiceClient>(
                "oReceivingService", [&](auto& c) { c.send_saveAddress(address); },
                [&](auto& c) { id = c.recv_saveAddress(); });
            if (refused.empty()) made->insert("{address}", QString::number(id));
            return platformEnvelope(refused);
        };
    }
    // A new receiving person, with the code the local peer sends to the number (its last six
    // digits reversed): "{person}".
    PlatformAsk savePerson(const std::string& name, const std::string& telephone) const {
        return [=, made = _made](const Platform& p) {
            std::string refused = p.call<Receiving::OReceivingServiceClient>(
                "oReceivingService", [&](auto& c) { c.send_sendVerificationCode(telephone); },
                [](auto& c) { c.recv_sendVerificationCode(); });
            Receiving::TReceivingPerson person;
            person.id = -1;
            person.userId = -1;
            person.name = name;
            person.telephone = telephone;
            int64_t id = 0;
            if (refused.empty())
                refused = p.call<Receiving::OReceivingServiceClient>(
                    "oReceivingService",
                    [&](auto& c) {
                        c.send_savePerson(person, std::string(telephone.rbegin(), telephone.rbegin() + 6));
                    },
                    [&](auto& c) { id = c.recv_savePerson(); });
            if (refused.empty()) made->insert("{person}", QString::number(id));
            return platformEnvelope(refused);
        };
    }
    PlatformAsk deleteAddress() const {
        return [made = _made](const Platform& p) {
            const int64_t id = made->value("{address}").toLongLong();
            return platformEnvelope(p.call<Receiving::OReceivingServiceClient>(
                "oReceivingService", [&](auto& c) { c.send_deleteAddress(id); },
                [](auto& c) { c.recv_deleteAddress(); }));
        };
    }
    PlatformAsk deletePerson() const {
        return [made = _made](const Platform& p) {
            const int64_t id = made->value("{person}").toLongLong();
            return platformEnvelope(p.call<Receiving::OReceivingServiceClient>(
                "oReceivingService", [&](auto& c) { c.send_deletePerson(id); },
                [](auto& c) { c.recv_deletePerson(); }));
        };
    }

    // ---- lists ----
    // The cart's lines: {"lines": [{"itemId", "productId", "quantity", "orderCount"}]}, the last
    // what the caller ordered of the line's goods before.
    static PlatformAsk cart() {
        return [](const Platform& p) {
            Cart::TCart cart;
            const std::string refused = p.call<Cart::OCartServiceClient>(
                "oCartService", [](auto& c) { c.send_getCart({}, {}); },
                [&](auto& c) { c.recv_getCart(cart); });
            QJsonArray lines;
            for (const auto& group : cart.shopItems)
                for (const auto& line : group.items)
                    lines.append(QJsonObject{{"itemId", QString::number(line.itemId)},
                                             {"productId", QString::number(line.product.id)},
                                             {"quantity", QString::number(line.quantity)},
                                             {"orderCount", QString::number(line.product.orderCount)}});
            return platformEnvelope(refused, {{"lines", lines}});
        };
    }
    // A goods item's page: {"orderCount", "left", "soldCount", "soldOrderCount"}: what the caller
    // ordered of it, what their limit leaves them (the page's "剩余": the last limit of kind 1 less
    // what they ordered), the pieces sold and the buyers.
    static PlatformAsk goods(int64_t productId) {
        return [=](const Platform& p) {
            ::Product::TProduct product;
            const std::string refused = p.call<::Product::OProductServiceClient>(
                "oProductService", [&](auto& c) { c.send_get(productId, {}); },
                [&](auto& c) { c.recv_get(product); });
            int64_t limit = -1;
            for (const auto& entry : product.productLimit)
                if (entry.type == 1) limit = entry.t1;
            return platformEnvelope(refused, {{"orderCount", qint64(product.orderCount)},
                                              {"left", qint64(limit < 0 ? -1 : limit - product.orderCount)},
                                              {"soldCount", qint64(product.base.soldCount)},
                                              {"soldOrderCount", qint64(product.base.soldOrderCount)}});
        };
    }
    // What the caller ordered of each goods item their orders name, against what the orders hold:
    // {"differences": "<goods>: <shown> shown, <held> held; ..."} (empty when every goods item tells
    // what their orders hold, less the closed ones, by the user, 6, or by the shop, 0).
    static PlatformAsk orderedAsOrdersHold() {
        return [](const Platform& p) {
            Order::TOrderQuery query;
            query.limit = 1000;
            Order::TOrderPage page;
            std::string refused = p.call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_query(query, {}); },
                [&](auto& c) { c.recv_query(page); });
            std::map<int64_t, int64_t> held;
            for (const auto& order : page.items)
                for (const auto& line : order.orderItems)
                    held[line.product.id] +=
                        order.base.status == 6 || order.base.status == 0 ? 0 : line.quantity;
            QStringList differences;
            for (const auto& entry : held) {
                // A plain copy: a lambda below takes it (clang-14 takes no structured binding).
                const int64_t goods = entry.first;
                const int64_t pieces = entry.second;
                ::Product::TProduct product;
                const std::string failed = p.call<::Product::OProductServiceClient>(
                    "oProductService", [&](auto& c) { c.send_get(goods, {}); },
                    [&](auto& c) { c.recv_get(product); });
                if (!failed.empty()) refused = failed;
                if (product.orderCount != pieces)
                    differences << QStringLiteral("%1: %2 shown, %3 held")
                                       .arg(goods)
                                       .arg(product.orderCount)
                                       .arg(pieces);
            }
            return platformEnvelope(refused,
                                    {{"differences", differences.join("; ")}, {"goods", int(held.size())}});
        };
    }
    // A goods comment with five stars.
    static PlatformAsk comment(int64_t productId, const std::string& words) {
        return [=](const Platform& p) {
            ::Product::TProductAssessing out;
            return platformEnvelope(p.call<::Product::OProductServiceClient>(
                "oProductService", [&](auto& c) { c.send_assessing(productId, 5, words, {}); },
                [&](auto& c) { c.recv_assessing(out); }));
        };
    }
    // A goods item's first page of latest comments: {"comments": [{"comment", "userId", "nickname",
    // "departmentName", "avatar", "commentTime"}]}.
    static PlatformAsk comments(int64_t productId) {
        return [=](const Platform& p) {
            ::Product::TProductAssessingQuery query;
            query.productId = productId;
            query.limit = 20;
            ::Product::TProductAssessingPage page;
            const std::string refused = p.call<::Product::OProductServiceClient>(
                "oProductService", [&](auto& c) { c.send_queryTProductAssessing(query); },
                [&](auto& c) { c.recv_queryTProductAssessing(page); });
            QJsonArray rows;
            for (const auto& a : page.commonItems)
                rows.append(QJsonObject{{"comment", QString::fromStdString(a.comment)},
                                        {"userId", QString::number(a.user.id)},
                                        {"nickname", QString::fromStdString(a.user.nickname)},
                                        {"departmentName", QString::fromStdString(a.user.departmentName)},
                                        {"avatar", QString::number(a.user.avatar)},
                                        {"commentTime", QString::number(a.commentTime)}});
            return platformEnvelope(refused, {{"comments", rows}});
        };
    }
    // The cart's count (the floating cart button): {"count"}.
    static PlatformAsk cartCount() {
        return [](const Platform& p) {
            int32_t count = 0;
            const std::string refused = p.call<Cart::OCartServiceClient>(
                "oCartService", [](auto& c) { c.send_total(); }, [&](auto& c) { count = c.recv_total(); });
            return platformEnvelope(refused, {{"count", count}});
        };
    }
    // A shop page's count of the cart's pieces from that shop: {"quantity"}.
    static PlatformAsk shopPageCount(int64_t shopId) {
        return [=](const Platform& p) {
            ShopIndex::TShopIndex index;
            const std::string refused = p.call<ShopIndex::OShopIndexServiceClient>(
                "oShopIndexService", [&](auto& c) { c.send_index(shopId, {}, {}); },
                [&](auto& c) { c.recv_index(index); });
            return platformEnvelope(refused, {{"quantity", index.quantity}});
        };
    }
    // An order list's tab: {"orders": [{"id", "status"}], "total"}.
    static PlatformAsk orders(const std::vector<int32_t>& tab) {
        return [=](const Platform& p) {
            Order::TOrderQuery query;
            query.status = tab;
            query.limit = 100;
            Order::TOrderPage page;
            const std::string refused = p.call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_query(query, {}); },
                [&](auto& c) { c.recv_query(page); });
            QJsonArray rows;
            for (const auto& order : page.items)
                rows.append(QJsonObject{{"id", QString::number(order.id)},
                                        {"status", QString::number(order.base.status)}});
            return platformEnvelope(refused, {{"orders", rows}, {"total", int(page.total)}});
        };
    }
    // The page of "{order}": {"id", "status"}, or {"refused"} with what refused it.
    PlatformAsk orderPage() const {
        return [made = _made](const Platform& p) {
            const int64_t id = made->value("{order}").toLongLong();
            Order::TOrder order;
            const std::string refused = p.call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_getOrder(id, {}); },
                [&](auto& c) { c.recv_getOrder(order); });
            if (!refused.empty()) return platformEnvelope({}, {{"refused", QString::fromStdString(refused)}});
            return platformEnvelope(
                {}, {{"id", QString::number(order.id)}, {"status", QString::number(order.base.status)}});
        };
    }
    // The receiving lists: {"addresses": [{"id", "address"}]}, {"persons": [{"id", "name"}]}.
    static PlatformAsk addresses() {
        return [](const Platform& p) {
            Receiving::TReceivingQuery query;
            query.limit = 100;
            Receiving::TAddressPage page;
            const std::string refused = p.call<Receiving::OReceivingServiceClient>(
                "oReceivingService", [&](auto& c) { c.send_getAddressByUser(query); },
                [&](auto& c) { c.recv_getAddressByUser(page); });
            QJsonArray rows;
            for (const auto& a : page.items)
                rows.append(QJsonObject{{"id", QString::number(a.id)},
                                        {"address", QString::fromStdString(a.address)}});
            return platformEnvelope(refused, {{"addresses", rows}});
        };
    }
    static PlatformAsk persons() {
        return [](const Platform& p) {
            Receiving::TReceivingQuery query;
            query.limit = 100;
            Receiving::TPersonPage page;
            const std::string refused = p.call<Receiving::OReceivingServiceClient>(
                "oReceivingService", [&](auto& c) { c.send_getPersonByUser(query); },
                [&](auto& c) { c.recv_getPersonByUser(page); });
            QJsonArray rows;
            for (const auto& person : page.items)
                rows.append(QJsonObject{{"id", QString::number(person.id)},
                                        {"name", QString::fromStdString(person.name)}});
            return platformEnvelope(refused, {{"persons", rows}});
        };
    }
    // The default address and person an order of a goods item starts with: {"lastAddress",
    // "lastContacter"}.
    static PlatformAsk defaults(int64_t productId) {
        return [=](const Platform& p) {
            Order::TProductItem item;
            item.productId = productId;
            item.quantity = 1;
            std::vector<Order::TOrderPrepare> prepares;
            const std::string refused = p.call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_getOrderPrepares({item}, {}, {}); },
                [&](auto& c) { c.recv_getOrderPrepares(prepares); });
            if (!refused.empty() || prepares.empty())
                return platformEnvelope(refused.empty() ? "nothing prepared" : refused);
            return platformEnvelope(
                {}, {{"lastAddress", QString::fromStdString(prepares.front().lastAddress)},
                     {"lastContacter", QString::fromStdString(prepares.front().lastContacter)}});
        };
    }

private:
    std::shared_ptr<QMap<QString, QString>> _made = std::make_shared<QMap<QString, QString>>();
};

}  // namespace takeaway_platform
