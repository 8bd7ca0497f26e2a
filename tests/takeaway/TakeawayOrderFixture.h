#pragma once

// The order screens against real loopback peers: the commerce services on a Thrift test server
// with the demo data set, the community host (bound list and account binding) on an HTTP test
// server, a manual clock, a key window and a navigation stack.
#include "TakeawayPeerFixture.h"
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

class TakeawayOrderTest : public TakeawayServerTest {
protected:
    static constexpr char kBoundList[] = "/sid/postService/vid/boundList";
    static constexpr char kAddBound[] = "/sid/userCenterService/vid/addBound";

    void SetUp() override {
        TakeawayServerTest::SetUp();
        // The demo data's present: the orders' ages read as minutes and hours.
        pf::Clock::shared().setWallTime(kNow + 60 * 1000);
        root = new pf::ViewController();
        nav = std::make_unique<pf::NavigationController>(root);
    }
    void TearDown() override {
        settle();
        nav.reset();
        TakeawayServerTest::TearDown();
    }
    // Waits until no call runs and the progress indicator is down.
    static bool settle() {
        return testing_support::spinUntil([] {
            return pf::Dispatcher::backgroundPending() == 0 && GXActivity::counter() == 0 &&
                   GXHTTPQueue::shared().runningCount() == 0;
        });
    }
    // Pushes a screen and lets its first loads answer.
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

    pf::ViewController* root = nullptr;
    std::unique_ptr<pf::NavigationController> nav;
};
