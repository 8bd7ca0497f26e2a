#pragma once

// The goods screens against local peers: the commerce services on a Thrift server with the demo
// data, the community host and the file server on an HTTP server, a key window, a navigation stack
// and the test clock.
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

class TakeawayGoodsTest : public NoticesTest {
protected:
    static constexpr int64_t kNow = 1789000000000;

    void SetUp() override {
        NoticesTest::SetUp();
        GXFileManager::clearFileCache();
        GXFileManager::createAllPath();
        ASSERT_TRUE(thrift.start());
        peer.install(thrift);
        const QString base = server.baseUrl();
        auto hosts = [](const QString& url) {
            return QVariantMap{{"GXBuildServiceFormal", url}, {"GXBuildNetworkExternal", url}};
        };
        const QVariantMap config{
            {"mainservicehost", hosts(base)},     {"ecomserviceip", hosts(thrift.baseUrl())},
            {"ecomfileserverip", hosts(base)},    {"sharehost", hosts("http://share.example")},
            {"tarvelproductcode", "campus-test"},
        };
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        ServiceAPIManager::resetSharedForTesting();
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
        ServiceAPIManager::resetSharedForTesting();
        GXScreenRegistry::resetForTesting();
        NoticesTest::TearDown();
    }
    // Waits until no call runs and the progress indicator is down.
    static bool settle() {
        return testing_support::spinUntil(
            [] { return pf::Dispatcher::backgroundPending() == 0 && GXActivity::counter() == 0; });
    }
    int calls(const std::string& service, const std::string& method) const {
        return int(peer.calls(service, method).size());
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

    peers::ThriftTestServer thrift;
    peers::BusinessPeer peer{peers::businessDemoData(kNow, 10001)};
    pf::NavigationController* nav = nullptr;
};
