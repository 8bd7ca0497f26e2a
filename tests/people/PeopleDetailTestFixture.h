/*
 * Builds the world that a test of another user's page runs in and takes it down again. SetUp
 * starts the server and context, points the current-user source and the context's chat store at
 * members of the fixture, registers the screens, loads the peers and opens the window; TearDown
 * closes the window first and withdraws those pointers before the context closes. Tests then read
 * the effects from the members: partners and counters in chatStore, the values of each opened chat
 * in chatOpenings. A test may call resetPeers again to change the server's data before it pushes a
 * screen.
 */
#pragma once

// The fixture of another user's page: a loopback server with the user-centre and user-detail
// peers, a fresh application context signed in as kMe, a manual clock, a key window, a
// navigation stack, the screens registered and a chat store in memory.
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "people/PeopleScreens.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/ApplicationContext.h"
#include "services/ChatPartnerRecord.h"
#include "services/ChatStoreAccess.h"
#include "services/GXSessionState.h"
#include "session/GXUserCenterModel.h"
#include "support/ScreenFixture.h"
#include "support/ScreenToasts.h"
#include "support/TestSupport.h"
#include "usercenter/UserCenterScreens.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace people_testing {

// A conversation partner in memory.
class MemoryPartner final : public ChatPartnerRecord {
public:
    QString fId() const override { return id; }
    void setFId(const QString& code) override { id = code; }
    QString name() const override { return nameText; }
    void setName(const QString& n) override { nameText = n; }
    QString iconUrl() const override { return icon; }
    void setIconUrl(const QString& url) override { icon = url; }
    // Certify addresses are not kept: the setter drops its argument and the getter returns a null
    // string, so a test cannot check one through this record.
    QString certifyURL() const override { return {}; }
    void setCertifyURL(const QString&) override {}
    QString receiverId() const override { return receiver; }
    void setReceiverId(const QString& code) override { receiver = code; }
    QString gender() const override { return sex; }
    void setGender(const QString& g) override { sex = g; }

    QString id, nameText, icon, receiver, sex;
};

// A chat store in memory that counts its inserts and saves.
class MemoryChatStore final : public ChatStoreAccess {
public:
    // Compares codes exactly and returns every match, so a partner inserted twice shows up as two
    // entries. An unknown code gives an empty list, not nullopt.
    std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> fetchChatters(const QString& code) override {
        QList<std::shared_ptr<ChatPartnerRecord>> found;
        for (const auto& p : partners)
            if (p->fId() == code) found.append(p);
        return found;
    }
    std::shared_ptr<ChatPartnerRecord> insertChatter() override {
        ++inserts;
        // The blank partner joins the list at once, before any save, and the caller shares the
        // same object. Until setFId is called its code is empty, so a fetch by the real code does
        // not find it.
        partners.append(std::make_shared<MemoryPartner>());
        return partners.last();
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

class PeopleDetailTest : public testing_support::ScreenFixture {
protected:
    static constexpr char kMe[] = "10001";
    static constexpr char kOther[] = "20001";
    // Not ASCII, unlike the two codes above, so it has to be read as UTF-8; fromLatin1 would
    // garble it.
    static constexpr char kNetworkFail[] = "网络异常, 请稍后再试";

    void SetUp() override {
        // Comes first because the steps below need the server and the context.
        ASSERT_TRUE(startPeerAndContext(QString::fromLatin1(kMe)));
        // Hands out the address of a member, so TearDown has to clear the source before the
        // fixture is destroyed.
        GXUserCenterModel::setCurrentSource([this] { return &me; });
        // The registry is static and outlives a single test. Resetting it after the registrations
        // below would wipe them.
        GXScreenRegistry::resetForTesting();
        registerPeopleScreens();
        registerUserCenterScreens();
        // The chat screen by name: a plain screen that remembers what it was opened with.
        GXScreenRegistry::registerScreen(QStringLiteral("ChatingViewController"),
                                         [this](const QVariantMap& values) {
                                             // One entry per opening, in order: the list's size
                                             // counts the openings and its last entry holds the
                                             // newest values.
                                             chatOpenings.append(values);
                                             auto* screen = new GXController();
                                             screen->setObjectName(QStringLiteral("ChatingViewController"));
                                             // Without the cast the lambda's deduced return type
                                             // would be GXController* and not the base pointer.
                                             return static_cast<pf::ViewController*>(screen);
                                         });
        context->context().setChatStore(&chatStore);
        resetPeers();
        openWindow();
    }
    void TearDown() override {
        // The window goes while the store, the registry and the user source that its screens may
        // use are still in place.
        closeWindow();
        context->context().setChatStore(nullptr);
        // Also drops the chat screen's factory, which holds a pointer to this fixture.
        GXScreenRegistry::resetForTesting();
        GXUserCenterModel::setCurrentSource(nullptr);
        closeContext();
    }
    // Fresh peers: kMe, kOther (12 feed entries, 6 photos, 8 medals) and "20002" (no feed).
    void resetPeers(int otherFeeds = 12) {
        server.clearScript();
        // The record is emptied too, so a test that calls this midway counts its requests from
        // zero.
        server.clearRecord();
        relations = std::make_unique<peers::UserCenterPeer>();
        relations->addPerson({kMe, "小明", "计算机学院", 1, {}, {}});
        relations->addPerson({kOther, "小红", "外国语学院", 2, {}, {}});
        relations->addPerson({"20002", "阿强", "外国语学院", 1, {}, {}});
        details = std::make_unique<peers::PeopleDetailPeer>();
        details->setProfile(otherProfile(otherFeeds));
        peers::PeopleDetailPeer::Profile quiet;
        quiet.code = "20002";
        quiet.name = "阿强";
        details->setProfile(quiet);
        // Every request counts as sent by kMe, whatever it carries.
        auto caller = [](const peers::HttpTestServer::Request&) { return QString::fromLatin1(kMe); };
        relations->install(server, caller);
        // Takes the relations peer by reference, so that one has to exist first.
        details->install(server, caller, *relations);
    }
    static peers::PeopleDetailPeer::Profile otherProfile(int feeds) {
        peers::PeopleDetailPeer::Profile p;
        p.code = kOther;
        p.name = "小红";
        p.sex = 2;
        p.department = "外国语学院";
        p.schoolYear = "2012";
        p.signature = "你好";
        p.grade = "3";
        p.online = true;
        p.canSayHello = true;
        p.acceptsMessages = false;
        for (int i = 0; i < 6; ++i)
            p.photos.append({QString("/fs/p%1.png").arg(i), QString("/fs/p%1l.png").arg(i)});
        for (int i = 0; i < 8; ++i) p.medals.append(QString("/fs/m%1.png").arg(i));
        // Timestamps fall by one per entry, so the list runs newest first: with 12 feeds, p0 has
        // 1000 and p11 has 989. Zero feeds leave the list empty.
        for (int i = 0; i < feeds; ++i)
            p.feeds.append(QJsonObject{{"feedType", 105},
                                       {"timestamp", 1000 - i},
                                       {"idPost", QString("p%1").arg(i)},
                                       {"codeUser", kOther},
                                       {"nameUser", "小红"},
                                       {"titlePost", "标题"}});
        return p;
    }
    template <class Screen>
    Screen* push(Screen* screen) {
        // The navigation stack has to exist before a screen can go on it. The call below is
        // qualified because this method hides the base's push; a plain push(screen) would call
        // itself for ever.
        openNavigation();
        return ScreenFixture::push(screen);
    }
    QStringList toasts() { return testing_support::takeToasts(*window); }

    std::unique_ptr<peers::UserCenterPeer> relations;
    std::unique_ptr<peers::PeopleDetailPeer> details;
    testing_support::ManualClock clock;
    GXUserCenterModel me;
    MemoryChatStore chatStore;
    QList<QVariantMap> chatOpenings;
};

}  // namespace people_testing
