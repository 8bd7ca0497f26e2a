// A greeting as both students meet it: 小明 opens 小红's page (she is online on another phone) and taps
// 打招呼 while she has put him on her black list, then while her 消息设置 lets nobody write to her (each
// time the refusal's words show, the button stays, nothing reaches her); once she lets him, his
// greeting is said: it reaches her phone within seconds as a greeting from him, his 消息 row shows it
// at once, her 消息 lists him with it at her next login, both conversations the campus keeps hold
// it, and her black list refuses the next one. Failed before: the greeting answered 打招呼成功 and
// reached nobody, and 消息设置 did not stop it.
#include "TourSteps.h"

#include "chat/ChatingViewController.h"
#include "chat/GXChatConversation.h"
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "kit/GXTipView.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/ChatRelayBot.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/ProsodyServer.h"
#include "peers/UserCenterPeer.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/Button.h"
#include "router/GXScreenRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <algorithm>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr char kGreeting[] = "你好，认识一下吧！";
constexpr char kBlacklisted[] = "对方已将你加入黑名单，你不能和Ta打招呼";
constexpr char kNotTaken[] = "对方设置了私信权限，你暂时不能给Ta发私信";
// A greeting the chat server could not carry.
constexpr char kNotCarried[] = "打招呼失败，请稍后再试";

class GreetingTour : public tour_steps::StepsTour {
protected:
    // The envelope of the peers' answer to a demo student.
    QJsonObject ask(const QByteArray& student, const QString& path, const QUrlQuery& fields) {
        return QJsonDocument::fromJson(testing_support::askTourPeers(_network, "POST", path, student, fields))
            .object()
            .value("json")
            .toObject();
    }
    void blacklist(const char* on) {
        const QJsonObject answer = ask("10002", QString::fromLatin1(peers::UserCenterPeer::kPullBlack),
                                       {{"codeUser", "10001"}, {"state", QString::fromLatin1(on)}});
        ASSERT_EQ(answer.value("state").toInt(), 1) << QJsonDocument(answer).toJson().toStdString();
    }
    // Her 消息设置: everyone ("1") or nobody ("0") may write to her.
    void whoMayWrite(const char* flag) {
        const QString on = QString::fromLatin1(flag);
        const QJsonObject answer =
            ask("10002", QString::fromLatin1(peers::AccountSettingsPeer::kSaveNoticeSet),
                {{"flagAttention", on}, {"flagFan", on}, {"flagStranger", on}});
        ASSERT_EQ(answer.value("state").toInt(), 1) << QJsonDocument(answer).toJson().toStdString();
    }
    // 小红's page (or another person's) on his phone, loaded.
    GXUserDetailsViewController* openHerPage(const QString& code = QStringLiteral("10002")) {
        auto* nav = driver().screen() ? driver().screen()->navigationController() : nullptr;
        if (!nav) return nullptr;
        GXScreenRegistry::pushScreen(nav, QStringLiteral("GXUserDetailsViewController"),
                                     {{QStringLiteral("userCode"), code}});
        if (!waitForScreen("GXUserDetailsViewController")) return nullptr;
        auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
        if (!page || !driver().waitFor([&] { return page->headerCell() != nullptr; })) return nullptr;
        return page;
    }
    // The greetings from him in a conversation as the campus answers it to one of its two.
    int greetingsIn(const QByteArray& reader, const char* other) {
        const QJsonArray list = ask(reader, QStringLiteral("/sid/imService/vid/chatRecords"),
                                    {{"codeUser", QString::fromLatin1(other)}})
                                    .value("data")
                                    .toObject()
                                    .value("list")
                                    .toArray();
        int found = 0;
        for (const QJsonValue& entry : list) {
            const QJsonObject m = entry.toObject();
            if (m.value("codeSender").toString() == QLatin1String("10001") &&
                m.value("content").toString() == QString::fromUtf8(kGreeting) &&
                m.value("extensionType").toString() == QLatin1String("2"))
                ++found;
        }
        return found;
    }
    // The greetings from him to her (or another person) the chat server kept.
    static int greetingsKept(const char* to = "10002") {
        int found = 0;
        for (const auto& m : peers::demo::campusRecord().chatBetween("10001", QString::fromLatin1(to)))
            if (m.from == QLatin1String("10001") && m.extensionType == QLatin1String("2") &&
                m.content == QString::fromUtf8(kGreeting))
                ++found;
        return found;
    }

    QNetworkAccessManager _network;
};

TEST_F(GreetingTour, HisGreetingReachesHerAndHerBlackListRefusesTheNext) {
    // Her other phone is online (a page offers 打招呼 only to someone online): a chat client of her
    // account, keeping what he sends her.
    peers::ProsodyServer& chat = testing_support::tourPeers()->chat;
    auto herPhone = std::make_unique<peers::ChatRelayBot>(
        QStringLiteral("10002"), QString::fromLatin1(peers::demo::kStudents[1].chatKey), chat.host());
    herPhone->setCaCertificates({chat.caCertificatePath()});
    QList<QVariantMap> fromHim;
    QObject::connect(herPhone.get(), &peers::ChatRelayBot::bodyReceived,
                     [&](const QString& from, const QVariantMap& body) {
                         if (from == QLatin1String("10001")) fromHim.append(body);
                     });
    herPhone->start(chat.clientPort());
    ASSERT_TRUE(testing_support::spinUntil([&] { return herPhone->isOnline(); }, 20000));
    const auto greetingsReached = [&] {
        return std::count_if(fromHim.begin(), fromHim.end(), [](const QVariantMap& body) {
            return body.value("extensionType").toString() == QLatin1String("2") &&
                   body.value("message").toString() == QString::fromUtf8(kGreeting);
        });
    };

    GXUserDetailsViewController* page = openHerPage();
    ASSERT_TRUE(page) << describe();
    pf::Button* hello = page->btnHello();
    ASSERT_TRUE(hello && driver().waitFor([&] { return driver().isVisible(hello); })) << describe();

    // Refused while she has him on her black list: the words, the button stays, nothing kept.
    expectFailure(QString::fromLatin1(peers::PeopleDetailPeer::kSayHello), QString::fromUtf8(kBlacklisted));
    blacklist("1");
    if (HasFatalFailure()) return;
    driver().tap(hello);
    EXPECT_TRUE(toasted(QString::fromUtf8(kBlacklisted))) << driver().toasts().join(' ').toStdString();
    EXPECT_TRUE(driver().isVisible(hello)) << describe();
    EXPECT_EQ(greetingsKept(), 0);
    EXPECT_EQ(greetingsReached(), 0);

    // Refused while her 消息设置 lets nobody write to her: a greeting is a message.
    blacklist("0");
    if (HasFatalFailure()) return;
    expectFailure(QString::fromLatin1(peers::PeopleDetailPeer::kSayHello), QString::fromUtf8(kNotTaken));
    whoMayWrite("0");
    if (HasFatalFailure()) return;
    driver().tap(hello);
    EXPECT_TRUE(toasted(QString::fromUtf8(kNotTaken))) << driver().toasts().join(' ').toStdString();
    EXPECT_TRUE(driver().isVisible(hello)) << describe();
    EXPECT_EQ(greetingsKept(), 0);
    EXPECT_EQ(greetingsReached(), 0);

    // Said once she lets everyone write again: the button goes.
    whoMayWrite("1");
    if (HasFatalFailure()) return;
    driver().tap(hello);
    ASSERT_TRUE(toasted(QStringLiteral("打招呼成功"))) << driver().toasts().join(' ').toStdString();
    EXPECT_TRUE(driver().waitFor([&] { return !driver().isVisible(hello); })) << describe();
    // It reaches her phone within seconds, from him, as a greeting.
    EXPECT_TRUE(driver().waitFor([&] { return greetingsReached() == 1; }, 10000))
        << "greetings that reached her: " << greetingsReached();

    // His 消息 row shows it at once.
    toTheTabs();
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << describe();
    ASSERT_TRUE(waitForScreen("FriendViewController")) << describe();
    EXPECT_TRUE(driver().waitForText(QString::fromUtf8(kGreeting), true)) << describe();

    // The chat server took it from him, as a greeting; both conversations hold it.
    EXPECT_TRUE(driver().waitFor([&] { return greetingsKept() == 1; }, 10000))
        << "kept from him to her: " << greetingsKept();
    EXPECT_EQ(greetingsIn("10001", "10002"), 1);
    EXPECT_EQ(greetingsIn("10002", "10001"), 1);

    // Her 消息 on this phone lists him with it at her next login.
    herPhone.reset();
    relaunchAs(QStringLiteral("student2"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << describe();
    ASSERT_TRUE(waitForScreen("FriendViewController")) << describe();
    EXPECT_TRUE(driver().waitForText(QString::fromUtf8(kGreeting), true, 15000)) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("小明"))) << describe();
    ASSERT_TRUE(waitForScreen("ChatingViewController")) << describe();
    EXPECT_TRUE(driver().waitForText(QString::fromUtf8(kGreeting), true)) << describe();

    // Her black list refuses the next one, with its words, and nothing more is kept.
    blacklist("1");
    if (HasFatalFailure()) return;
    const QJsonObject next =
        ask("10001", QString::fromLatin1(peers::PeopleDetailPeer::kSayHello), {{"codeUser", "10002"}});
    EXPECT_EQ(next.value("state").toInt(), 0);
    EXPECT_EQ(next.value("msg").toString(), QString::fromUtf8(kBlacklisted));
    EXPECT_EQ(greetingsKept(), 1);
    blacklist("0");
}

// 小明 greets a schoolmate of the record who is online but has no chat account (a person of the
// demo without a client of their own): the chat server can hand the greeting to nobody, so it is
// not said. The refusal's words show, the button stays, his page still offers 打招呼, and no history
// holds it: neither the campus's record of the two, nor their conversation as his phone reads it.
// Failed before: the server's bounce counted as carried, the greeting answered 打招呼成功, he was
// marked greeted and the message log kept a greeting that went nowhere.
TEST_F(GreetingTour, AGreetingNobodyCanReceiveIsNotSaid) {
    const char* const kSchoolmate = "20007";
    const QString code = QString::fromLatin1(kSchoolmate);
    ASSERT_FALSE(testing_support::tourPeers()->chat.hasAccount(code)) << "he has a chat account";
    const auto offered = [&] {
        const QJsonObject page =
            ask("10001", QStringLiteral("/sid/userDetailService/vid/getUserInfo4New"), {{"codeUser", code}})
                .value("data")
                .toObject();
        return page.value("canSayHello").toVariant().toInt() == 1 &&
               page.value("isOnline").toVariant().toInt() == 1;
    };
    ASSERT_TRUE(offered()) << "his page offers no 打招呼";

    GXUserDetailsViewController* page = openHerPage(code);
    ASSERT_TRUE(page) << describe();
    pf::Button* hello = page->btnHello();
    ASSERT_TRUE(hello && driver().waitFor([&] { return driver().isVisible(hello); })) << describe();
    expectFailure(QString::fromLatin1(peers::PeopleDetailPeer::kSayHello), QString::fromUtf8(kNotCarried));
    driver().tap(hello);
    EXPECT_TRUE(toasted(QString::fromUtf8(kNotCarried))) << driver().toasts().join(' ').toStdString();
    EXPECT_FALSE(driver().toasts().contains(QStringLiteral("打招呼成功")));
    EXPECT_TRUE(driver().isVisible(hello)) << describe();
    // Not marked greeted: his page offers it still, and a second try is refused the same way.
    EXPECT_TRUE(offered());
    const QJsonObject again =
        ask("10001", QString::fromLatin1(peers::PeopleDetailPeer::kSayHello), {{"codeUser", code}});
    EXPECT_EQ(again.value("state").toInt(), 0);
    EXPECT_EQ(again.value("msg").toString(), QString::fromUtf8(kNotCarried));

    // No history holds it.
    EXPECT_EQ(greetingsKept(kSchoolmate), 0);
    EXPECT_EQ(greetingsIn("10001", kSchoolmate), 0);
    const auto historyAnswers = [&] {
        int answers = 0;
        for (const auto& exchange : tourExchanges())
            if (exchange.path == QLatin1String("/sid/imService/vid/chatRecords")) ++answers;
        return answers;
    };
    const int answersBefore = historyAnswers();
    // He reads the toast (it lies over his page's counts), then opens their conversation.
    ASSERT_TRUE(driver().waitFor(
        [&] {
            for (pf::View* view : driver().window()->subviews())
                if (qobject_cast<GXTipView*>(view)) return false;
            return true;
        },
        10000));
    driver().tap(page->headerCell()->btnChat());
    ASSERT_TRUE(waitForScreen("ChatingViewController")) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return historyAnswers() > answersBefore; })) << describe();
    driver().settle();
    auto* chat = qobject_cast<ChatingViewController*>(driver().screen());
    ASSERT_TRUE(chat);
    QStringList shown;
    for (const ChatMsg& m : chat->conversation()->messages()) shown << m.m_msgContent;
    EXPECT_FALSE(shown.contains(QString::fromUtf8(kGreeting))) << shown.join(" | ").toStdString();
    EXPECT_FALSE(driver().find(QString::fromUtf8(kGreeting))) << describe();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
