// The receiving road of an order as a student walks it: from the order confirmation a new person
// (with the SMS code the peer sent), a new address, an arrival time, then the order; what the
// commerce peer was sent is read back from its calls.
#include "support/TourFixture.h"

#include "peers/ThriftTestServer.h"
#include "platform/Button.h"
#include "platform/View.h"
#include "takeaway/receiving/OrderAddressController.h"
#include "takeaway/receiving/OrderContactController.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

// Named, so that the unity build keeps these apart from the other tours' names.
namespace receiving_tour {

const QString kBoughtGoods = QStringLiteral("招牌麻辣香锅");
const QString kNewPerson = QStringLiteral("周小舟");
const QString kNewMobile = QStringLiteral("13912345678");
// The local peer's code for a number: its last six digits reversed.
const QString kSentCode = QStringLiteral("876543");
const QString kNewPlace = QStringLiteral("图书馆东门");

}  // namespace receiving_tour

using namespace receiving_tour;

class TakeawayReceivingTour : public TourTest {
protected:
    bool reached(const char* screen) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(screen); });
    }
    // Taps the field showing this placeholder and types into it.
    bool fill(const QString& placeholder, const QString& text) {
        return driver().tap(placeholder) && driver().type(text);
    }
    // The arguments of the commerce peer's calls of a method, in order.
    static QList<QByteArray> sent(const QString& service, const std::string& method) {
        QList<QByteArray> arguments;
        for (const auto& call : testing_support::tourPeers()->thrift.calls(service, method))
            arguments << call.arguments;
        return arguments;
    }
};

TEST_F(TakeawayReceivingTour, ANewPersonAndAddressThenATimeThenTheOrder) {
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(kBoughtGoods, true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(kBoughtGoods, true));
    ASSERT_TRUE(reached("GoodsDetaillController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("立即购买"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("立即购买")));
    ASSERT_TRUE(reached("CartPrepareController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("确定购买")));
    ASSERT_TRUE(reached("CartComfirmController")) << driver().describe().toStdString();

    // A new person: name, mobile, the code the peer sent to it; then picked from the list.
    ASSERT_TRUE(driver().tap(QStringLiteral("收货人")));
    ASSERT_TRUE(reached("OrderContactController")) << driver().describe().toStdString();
    auto* persons = qobject_cast<OrderContactController*>(driver().screen());
    ASSERT_TRUE(persons);
    driver().tap(persons->addButton());
    ASSERT_TRUE(reached("OrderAddContactController")) << driver().describe().toStdString();
    ASSERT_TRUE(fill(QStringLiteral("输入姓名"), kNewPerson)) << driver().describe().toStdString();
    ASSERT_TRUE(fill(QStringLiteral("输入手机号"), kNewMobile)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("发送验证码"))) << driver().describe().toStdString();
    ASSERT_TRUE(
        driver().waitFor([] { return !sent("oReceivingService", "sendVerificationCode").isEmpty(); }));
    ASSERT_TRUE(fill(QStringLiteral("输入验证码"), kSentCode)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("确认")));
    ASSERT_TRUE(reached("OrderContactController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(kNewPerson, true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(kNewPerson, true));
    ASSERT_TRUE(reached("CartComfirmController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(kNewPerson)) << driver().describe().toStdString();

    // A new address: the first school and campus, a place; then picked from the list.
    ASSERT_TRUE(driver().tap(QStringLiteral("收货地址")));
    ASSERT_TRUE(reached("OrderAddressController")) << driver().describe().toStdString();
    auto* addresses = qobject_cast<OrderAddressController*>(driver().screen());
    ASSERT_TRUE(addresses);
    driver().tap(addresses->addButton());
    ASSERT_TRUE(reached("OrderAddAddressController")) << driver().describe().toStdString();
    ASSERT_TRUE(fill(QStringLiteral("输入地点"), kNewPlace)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("确定")));
    ASSERT_TRUE(reached("OrderAddressController")) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(kNewPlace, true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(kNewPlace, true));
    ASSERT_TRUE(reached("CartComfirmController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(kNewPlace, true)) << driver().describe().toStdString();

    // An arrival time, then the order.
    ASSERT_TRUE(driver().tap(QStringLiteral("配送时间")));
    ASSERT_TRUE(driver().waitForText(QStringLiteral("选择配送时间"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("确认")));
    ASSERT_TRUE(driver().tap(QStringLiteral("确定"))) << driver().describe().toStdString();
    ASSERT_TRUE(reached("CartCompleteController")) << driver().describe().toStdString();

    // The peer took the person with its code, the address, and the order for both.
    const auto savedPersons = sent("oReceivingService", "savePerson");
    ASSERT_FALSE(savedPersons.isEmpty());
    EXPECT_TRUE(savedPersons.last().contains(kNewPerson.toUtf8()));
    EXPECT_TRUE(savedPersons.last().contains(kNewMobile.toUtf8()));
    EXPECT_TRUE(savedPersons.last().contains(kSentCode.toUtf8()));
    const auto savedAddresses = sent("oReceivingService", "saveAddress");
    ASSERT_FALSE(savedAddresses.isEmpty());
    EXPECT_TRUE(savedAddresses.last().contains(kNewPlace.toUtf8()));
    QList<QByteArray> batches = sent("oOrderService", "batchCreateOrderWithEx");
    batches += sent("oOrderService", "batchCreateOrder");
    ASSERT_FALSE(batches.isEmpty());
    EXPECT_TRUE(batches.last().contains(kNewPerson.toUtf8()));
    EXPECT_TRUE(batches.last().contains(kNewMobile.toUtf8()));
    EXPECT_TRUE(batches.last().contains(kNewPlace.toUtf8()));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
