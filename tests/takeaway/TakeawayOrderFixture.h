#pragma once

// The order screens against real loopback peers: the commerce services on a Thrift test server
// with the demo data set, the community host (bound list and account binding) on an HTTP test
// server, a manual clock, a key window and a navigation stack.
#include "kit/GXActivity.h"
#include "kit/NoticesTestSupport.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "platform/ViewController.h"
#include "services/GXBuildManager.h"
#include "services/GXHTTPQueue.h"
#include "services/ServiceAPIManager.h"

#include <QImage>

#include <memory>

class TakeawayOrderTest : public NoticesTest {
protected:
    static constexpr int64_t kNow = 1789000000000;
    static constexpr char kBoundList[] = "/sid/postService/vid/boundList";
    static constexpr char kAddBound[] = "/sid/userCenterService/vid/addBound";

    void SetUp() override {
        NoticesTest::SetUp();
        // The demo data's present: the orders' ages read as minutes and hours.
        pf::Clock::shared().setWallTime(kNow + 60 * 1000);
        ASSERT_TRUE(thrift.start());
        peer.install(thrift);
        const QString base = server.baseUrl();
        auto hosts = [](const QString& url) {
            return QVariantMap{{"GXBuildServiceFormal", url}, {"GXBuildNetworkExternal", url}};
        };
        const QVariantMap config{
            {"mainservicehost", hosts(base)},
            {"ecomserviceip", hosts(thrift.baseUrl())},
            {"ecomfileserverip", hosts(base)},
        };
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        ServiceAPIManager::resetSharedForTesting();
        root = new pf::ViewController();
        nav = std::make_unique<pf::NavigationController>(root);
    }
    void TearDown() override {
        settle();
        nav.reset();
        ServiceAPIManager::resetSharedForTesting();
        NoticesTest::TearDown();
    }
    // Waits until no call runs and the progress indicator is down.
    static bool settle() {
        return testing_support::spinUntil([] {
            return pf::Dispatcher::backgroundPending() == 0 && GXActivity::counter() == 0 &&
                   GXHTTPQueue::shared().runningCount() == 0;
        });
    }
    // Pushes a screen and lets its first loads answer.
    // Points the hub's commerce services at another address (a proxy).
    void useCommerceHost(const QString& url) {
        const QString base = server.baseUrl();
        auto hosts = [](const QString& u) {
            return QVariantMap{{"GXBuildServiceFormal", u}, {"GXBuildNetworkExternal", u}};
        };
        const QVariantMap config{
            {"mainservicehost", hosts(base)},
            {"ecomserviceip", hosts(url)},
            {"ecomfileserverip", hosts(base)},
        };
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        ServiceAPIManager::resetSharedForTesting();
    }
    template <class Screen>
    Screen* push(Screen* screen) {
        nav->pushViewController(screen, false);
        screen->view();
        settle();
        return screen;
    }
    std::vector<peers::BusinessPeer::Call> orderCalls(const std::string& method) const {
        return peer.calls("oOrderService", method);
    }
    static bool nonBlank(pf::ViewController* screen) {
        const QImage shot = pf::Render::toImage(screen->view(), 1);
        const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR");
        if (!folder.isEmpty()) shot.save(folder + "/" + screen->metaObject()->className() + ".png");
        return !pf::Render::isBlank(shot);
    }

    peers::ThriftTestServer thrift;
    peers::BusinessPeer peer{peers::businessDemoData(kNow, 10001)};
    pf::ViewController* root = nullptr;
    std::unique_ptr<pf::NavigationController> nav;
};
