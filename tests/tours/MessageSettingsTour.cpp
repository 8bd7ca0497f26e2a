// 消息设置 as both students meet it: 小红 turns off every switch of who may write to her; 小明's
// text to her then ends failed on his screen with the chat server's words, and never reaches her.
#include "support/TourFixture.h"

#include "account/CellForUserCenterNews.h"
#include "chat/GXChatCell.h"
#include "demo/CampusRecord.h"
#include "kit/GXNavigationBar.h"
#include "peers/ProsodyServer.h"
#include "platform/Label.h"
#include "platform/Switch.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

// The chat server's words to a sender its receiver does not take private messages from.
constexpr char kNotTaken[] = "对方设置了私信权限，你暂时不能给Ta发私信";

class MessageSettingsTour : public TourTest {
protected:
    QString student() const override { return QStringLiteral("student2"); }
};

TEST_F(MessageSettingsTour, AllOffHisMessageEndsFailedOnHisScreenAndNeverReachesHer) {
    // 小红: 我 → the settings → 消息设置, every switch of "哪些人可以给我发私信" off.
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserCenterRootViewController"; }));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView()) << driver().describe().toStdString();
    driver().tap(bar->righView());
    ASSERT_TRUE(
        driver().waitFor([&] { return driver().screenClass() == "GXUserCenterSettingsViewController"; }));
    ASSERT_TRUE(driver().tap(QStringLiteral("消息设置"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserCenterNewsViewController"; }));
    const QStringList who{QStringLiteral("我关注的人"), QStringLiteral("我的粉丝"), QStringLiteral("陌生人")};
    const auto switchOf = [&](const QString& title) -> pf::Switch* {
        for (pf::View* view : driver().findAll("CellForUserCenterNews")) {
            auto* cell = qobject_cast<CellForUserCenterNews*>(view);
            if (cell && cell->lblTitle() && cell->lblTitle()->text() == title) return cell->swchSwitch();
        }
        return nullptr;
    };
    // On as the service answers them (never saved: everyone may write).
    ASSERT_TRUE(driver().waitFor([&] {
        return std::all_of(who.begin(), who.end(),
                           [&](const QString& t) { return switchOf(t) && switchOf(t)->isOn(); });
    })) << driver().describe().toStdString();
    for (const QString& title : who) {
        driver().tap(switchOf(title));
        ASSERT_TRUE(driver().waitFor([&] { return !switchOf(title)->isOn(); })) << title.toStdString();
    }
    const auto saved = [] {
        const QMap<QString, QString> settings = peers::demo::campusRecord().settingsOf("10002");
        return settings.value("flagAttention") == "0" && settings.value("flagFan") == "0" &&
               settings.value("flagStranger") == "0";
    };
    ASSERT_TRUE(driver().waitFor(saved)) << "her settings were not saved all off";

    // 小明 writes to her.
    relaunchAs(QStringLiteral("student1"));
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendViewController"; }));
    ASSERT_TRUE(driver().tap(QStringLiteral("小红"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }));
    // His screen tells him why: the chat server's notice about her, a toast over their chat.
    expectFailure({}, QString::fromUtf8(kNotTaken));
    const QString words = QStringLiteral("今晚一起去操场跑步吗？");
    ASSERT_TRUE(driver().tap(QStringLiteral("请在此输入内容"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(words));
    ASSERT_TRUE(driver().tap(QStringLiteral("发送"))) << driver().describe().toStdString();
    const auto sentCell = [&]() -> GXChatCell* {
        GXChatCell* found = nullptr;
        for (pf::View* view : driver().findAll("GXChatCell")) {
            auto* cell = qobject_cast<GXChatCell*>(view);
            if (cell && cell->msg().m_msgContent == words) found = cell;
        }
        return found;
    };
    EXPECT_TRUE(
        driver().waitFor([&] { return driver().toasts().contains(QString::fromUtf8(kNotTaken)); }, 15000))
        << driver().toasts().join(' ').toStdString();
    // Failed: the warning mark that offers a resend (cell status 1), the message in state 3.
    EXPECT_TRUE(driver().waitFor([&] { return sentCell() && sentCell()->cellStatus() == 1; }, 15000))
        << (sentCell() ? "cell status " + std::to_string(sentCell()->cellStatus()) : std::string("no cell"))
        << "; " << driver().describe().toStdString();
    if (GXChatCell* cell = sentCell()) EXPECT_EQ(cell->msg().m_needUpload, ChatMsg::kSendFailed);

    // Never reaches her: not on her screen, nor in what the chat server kept.
    relaunchAs(QStringLiteral("student2"));
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendViewController"; }));
    ASSERT_TRUE(driver().tap(QStringLiteral("小明"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }));
    // Their conversation shows (the seeded one), without his text.
    EXPECT_TRUE(driver().waitFor([&] { return !driver().findAll("GXChatCell").isEmpty(); }))
        << driver().describe().toStdString();
    EXPECT_FALSE(driver().find(words, true)) << driver().describe().toStdString();
    QFile log(testing_support::tourPeers()->chat.messageLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QString body = QJsonDocument::fromJson(line).object().value("body").toString();
        EXPECT_FALSE(body.contains(words)) << "the chat server passed it on: " << line.toStdString();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
