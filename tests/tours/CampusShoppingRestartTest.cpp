// What a student ordered of a goods item comes from their orders when the peers start from a state
// file: a file kept before the peers told the ordered pieces apart from the orders has none of
// them, and the pieces its orders hold are what the goods tell and what their limit counts.
#include "CampusRecordReads.h"

#include "Order_types.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <thrift/protocol/TJSONProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

// An order of her kept as the campus record keeps it (the commerce structure in Apache's JSON form):
// one line of a goods item, in a status.
QString keptOrder(int64_t id, int32_t status, int64_t productId, int32_t quantity) {
    Order::TOrder order;
    order.id = id;
    order.no = "WM" + std::to_string(id);
    order.shopId = 2002;
    order.base.id = id;
    order.base.no = order.no;
    order.base.status = status;
    Order::TOrderItem line;
    line.id = id * 10 + 1;
    line.orderId = id;
    line.product.id = productId;
    line.quantity = quantity;
    order.orderItems = {line};
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TJSONProtocol protocol(buffer);
    order.write(&protocol);
    return QString::fromStdString(buffer->getBufferAsString());
}

// A state file of the peers from before the ordered pieces were told apart from the orders: her
// shopping is her orders (an open one of two milk teas, one of a green tea she cancelled) and
// nothing else, with no "ordered" part.
void writeStateWithoutOrderedPieces(const QString& path) {
    const QJsonObject hers{{"cart", QJsonArray{}},
                           {"orders", QJsonArray{keptOrder(99001, 2, 3004, 2), keptOrder(99002, 6, 3006, 1)}},
                           {"addresses", QJsonArray{}},
                           {"persons", QJsonArray{}}};
    const QJsonObject campus{{"version", 1}, {"shoppings", QJsonObject{{QString::fromLatin1(kHong), hers}}}};
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(
        QJsonDocument(QJsonObject{{"version", 1}, {"accounts", QJsonArray{}}, {"campus", campus}}).toJson());
}

// Failed before: the peers read no ordered pieces from such a file, so her goods told her she had
// ordered none of the milk teas her open order holds, and her limit let her order them again.
TEST(CampusRecord, AStateFileWithoutOrderedPiecesGivesWhatTheKeptOrdersHold) {
    StateFilePeers peersOnFile("campus-ordered");
    writeStateWithoutOrderedPieces(peersOnFile.stateFile());
    if (HasFatalFailure()) return;
    peersOnFile.run([&](peers::HttpTestServer&, peers::ThriftTestServer& thrift) {
        const Platform hers{thrift, platformSession(thrift, kHong)};
        const Platform his{thrift, platformSession(thrift, kMing)};
        const auto data = [](const PlatformAsk& read, const Platform& as) { return read(as).value("data"); };
        // Her kept orders, as 我的订单 shows them, and what they hold of each goods item.
        EXPECT_EQ(number(data(Takeaway::orders(Takeaway::openTab()), hers), "total"), 1);
        EXPECT_EQ(number(data(Takeaway::orders(Takeaway::finishedTab()), hers), "total"), 1);
        const struct {
            int64_t goods;
            int ordered;  // what her orders hold of it: a cancelled order holds none
        } goods[] = {{3004, 2}, {3006, 0}};
        for (const auto& g : goods) {
            SCOPED_TRACE(g.goods);
            EXPECT_EQ(number(data(Takeaway::goods(g.goods), hers), "orderCount"), g.ordered);
        }
        for (const auto& [who, as] : {std::pair{"hers", hers}, std::pair{"his", his}}) {
            SCOPED_TRACE(who);
            const QJsonValue ordered = data(Takeaway::orderedAsOrdersHold(), as);
            EXPECT_EQ(text(ordered.toObject().value("differences")), QString());
            EXPECT_GT(number(ordered, "goods"), 0);
        }
        // The milk tea's limit (nine a student) leaves her seven: eight are refused, seven taken.
        Takeaway takeaway;
        EXPECT_EQ(takeaway.submitLines(2002, {{3004, 8}}, "小红")(hers).value("msg").toString(),
                  QStringLiteral("6:珍珠奶茶"));
        EXPECT_EQ(takeaway.submitLines(2002, {{3004, 7}}, "小红")(hers).value("state").toInt(), 1);
        EXPECT_EQ(number(data(Takeaway::goods(3004), hers), "left"), 0);
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
