#pragma once

// The goods screens against local peers: the commerce services on a Thrift server with the demo
// data, the community host and the file server on an HTTP server, a key window, a navigation stack
// and the test clock.
#include "TakeawayPeerFixture.h"
#include "kit/GXActivity.h"
#include "kit/NoticesTestSupport.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/NavigationController.h"
#include "platform/Reachability.h"
#include "platform/Render.h"
#include "platform/URLOpener.h"
#include "platform/ViewController.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"
#include "services/ServiceAPIManager.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareSheet.h"
#include "takeaway/TakeawayScreens.h"

#include <QImage>
#include <QJsonObject>

class TakeawayGoodsTest : public TakeawayServerTest {
protected:
    void SetUp() override {
        TakeawayServerTest::SetUp();
        useCommerceHost(thrift.baseUrl(),
                        {{"sharehost", QVariantMap{{"GXBuildServiceFormal", "http://share.example"},
                                                   {"GXBuildNetworkExternal", "http://share.example"}}},
                         {"tarvelproductcode", "campus-test"}});
        server.setDefaultReply(peers::HttpTestServer::Reply::notFound());
        server.reply("GET", kBoundList, peers::HttpTestServer::Reply::ok(QJsonObject{{"qq", false}}));
        GXScreenRegistry::resetForTesting();
        registerTakeawayScreens();
        ShareSheet::resetForTesting();
        ShareManager::instance().resetForTesting();
        pf::URLOpener::resetForTesting();
        pf::Reachability::resetForTesting();
        pf::Clock::shared().setWallTime(kNow);
        nav = new pf::NavigationController();
        window->setRootViewController(nav);
        // A plain root, so that every goods screen can be popped again.
        nav->pushViewController(new pf::ViewController(), false);
    }
    void TearDown() override {
        settle();
        window->setRootViewController(nullptr);
        delete nav;
        flush();
        GXScreenRegistry::resetForTesting();
        TakeawayServerTest::TearDown();
    }
    // The decoded arguments of the last call of a method.
    std::string lastArguments(const std::string& service, const std::string& method) const {
        const auto found = peer.calls(service, method);
        return found.empty() ? std::string() : found.back().arguments.front();
    }
    // Pushes a screen made by name, with its values, and lets it load.
    template <class T>
    T* open(const QString& name, const QVariantMap& values) {
        auto* screen = qobject_cast<T*>(GXScreenRegistry::createScreen(name, values));
        if (!screen) return nullptr;
        nav->pushViewController(screen, false);
        flush();
        return screen;
    }
    // Whether the widget draws something; the picture is kept in CAMPUS_SHOTS_DIR when that names a
    // folder (for looking at, never kept in the tree).
    static bool nonBlank(QWidget* widget) {
        const QImage shot = pf::Render::toImage(widget, 1);
        if (const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR"); !folder.isEmpty()) {
            static int taken = 0;
            shot.save(QStringLiteral("%1/goods-%2-%3.png")
                          .arg(folder, QString::fromLatin1(widget->metaObject()->className()))
                          .arg(++taken));
        }
        return !pf::Render::isBlank(shot);
    }

    static constexpr char kBoundList[] = "/sid/postService/vid/boundList";
    static constexpr char kAddBound[] = "/sid/userCenterService/vid/addBound";

    pf::NavigationController* nav = nullptr;
};
