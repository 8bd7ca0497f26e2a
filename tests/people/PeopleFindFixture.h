#pragma once

// The fixture of the find-people screens: a loopback server with the find-people peer (forty
// people) and the user-centre peer (profiles and their saves), a fresh application context signed
// in as kMe, a key window and a navigation stack, a recording chat store and a stand-in chat
// screen opened by name.
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/UserCenterPeer.h"
#include "people/PeopleScreens.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/ApplicationContext.h"
#include "services/ChatPartnerRecord.h"
#include "services/ChatStoreAccess.h"
#include "services/GXSessionState.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"
#include "usercenter/UserCenterScreens.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace people_testing {

class RecordedPartner final : public ChatPartnerRecord {
public:
    QString fId() const override { return id; }
    void setFId(const QString& code) override { id = code; }
    QString name() const override { return nameText; }
    void setName(const QString& name) override { nameText = name; }
    QString iconUrl() const override { return icon; }
    void setIconUrl(const QString& url) override { icon = url; }
    QString certifyURL() const override { return {}; }
    void setCertifyURL(const QString&) override {}
    QString receiverId() const override { return receiver; }
    void setReceiverId(const QString& code) override { receiver = code; }
    QString gender() const override { return sex; }
    void setGender(const QString& value) override { sex = value; }
    QString id, nameText, icon, receiver, sex;
};

// The chat store: partners by code, inserts and saves counted.
class RecordingChatStore final : public ChatStoreAccess {
public:
    std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> fetchChatters(const QString& code) override {
        QList<std::shared_ptr<ChatPartnerRecord>> found;
        for (const auto& p : partners)
            if (p->fId() == code) found.append(p);
        return found;
    }
    std::shared_ptr<ChatPartnerRecord> insertChatter() override {
        ++inserts;
        auto p = std::make_shared<RecordedPartner>();
        partners.append(p);
        return p;
    }
    bool save() override {
        ++saves;
        return true;
    }
    int countUnreadCircleMessages(const QString&) override { return 0; }
    QList<std::shared_ptr<ChatPartnerRecord>> partners;
    int inserts = 0;
    int saves = 0;
};

class PeopleFindTest : public testing_support::ScreenFixture {
protected:
    static constexpr char kMe[] = "10001";
    static constexpr char kNetworkFail[] = "网络异常, 请稍后再试";

    static QString personCode(int i) { return QString::number(50000 + i); }

    void SetUp() override {
        ASSERT_TRUE(startPeerAndContext(QString::fromLatin1(kMe)));
        ApplicationContext::current().setChatStore(&chatStore);
        registerPeopleScreens();
        // The own home, which a tap on the current user opens by name.
        registerUserCenterScreens();
        // The chat screen as the people screens open it: by name, with the partner's code.
        GXScreenRegistry::registerScreen(
            QStringLiteral("ChatingViewController"), [](const QVariantMap& values) {
                auto* chat = new GXController();
                chat->setObjectName(QStringLiteral("ChatingViewController"));
                chat->setProperty("userCode", values.value(QStringLiteral("userCode")));
                return static_cast<pf::ViewController*>(chat);
            });
        resetPeers(40);
        openWindow();
    }
    void TearDown() override {
        closeWindow();
        if (context) ApplicationContext::current().setChatStore(nullptr);
        closeContext();
    }
    // n people: even ones men, odd ones women; the first 20 nearby, every third offline; all from
    // Nanjing ("320100"), schoolmates, one common friend each.
    void resetPeers(int n) {
        server.clearScript();
        userCenter = std::make_unique<peers::UserCenterPeer>();
        userCenter->addPerson({kMe, "小明", "计算机学院", 1, {}, {}});
        userCenter->install(server,
                            [](const peers::HttpTestServer::Request&) { return QString::fromLatin1(kMe); });
        find = std::make_unique<peers::PeopleFindPeer>();
        for (int i = 0; i < n; ++i) {
            peers::PeopleFindPeer::Person p;
            p.code = personCode(i);
            p.name = "同学" + QString::number(i);
            p.department = "计算机学院";
            p.sex = i % 2 ? 2 : 1;
            p.hometown = "320100";
            p.hometownName = "南京市";
            p.online = i % 3 != 1;
            p.commonFriends = 1;
            p.distanceMetres = i < 20 ? 100 + i : 0;
            p.topIndex = 1000 - i;
            p.topTrend = i % 3 - 1;
            find->addPerson(p);
            userCenter->addPerson({p.code, p.name, p.department, p.sex, {}, {}});
        }
        // A copy of the peer, which shares its state: the server may still be answering with it
        // when the test's peers go.
        find->install(
            server, [](const peers::HttpTestServer::Request&) { return QString::fromLatin1(kMe); },
            [profiles = *userCenter](const QString& code) {
                return profiles.profileOf(code).value("codeHometown").toVariant().toString();
            },
            // The user-centre peer answers who the current user follows.
            false);
    }
    // The current user follows the first n people, the later ones newer.
    void followPeople(int n) {
        for (int i = 0; i < n; ++i) userCenter->follow(kMe, personCode(i), 1000 + i);
    }
    void setHometown(const QString& code) {
        userCenter->setProfile(kMe, QJsonObject{{"codeHometown", code}});
    }

    template <class Screen>
    Screen* push(Screen* screen) {
        openNavigation();
        return ScreenFixture::push(screen);
    }
    QStringList toasts() {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) {
                titles << tip->title();
                v->removeFromSuperview();
                v->deleteLater();
            }
        flush();
        return titles;
    }
    // The screen on top when it is the chat screen.
    pf::ViewController* topChat() const {
        pf::ViewController* top = nav ? nav->topViewController() : nullptr;
        return top && top->objectName() == QLatin1String("ChatingViewController") ? top : nullptr;
    }
    QList<peers::HttpTestServer::Request> requests(const char* path) const {
        return server.requests(QString::fromLatin1(path));
    }

    std::unique_ptr<peers::UserCenterPeer> userCenter;
    std::unique_ptr<peers::PeopleFindPeer> find;
    RecordingChatStore chatStore;
};

}  // namespace people_testing
