// Completions tied to a screen: when the screen goes before the reply or the tick, nothing runs,
// nothing crashes, and an HTTP request is cancelled on the wire. Each kind also runs with the
// screen alive, to show that the same set-up does call back.
#include "peers/HttpTestServer.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/View.h"
#include "platform/ViewController.h"
#include "services/GXBuildManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXHTTPRequest.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

const QString kPagePath = "/late/page";
const QString kIdentityPath = "/service/oIdentityService";

// A plain screen: the owner of everything a case starts.
class OwnerScreen final : public pf::ViewController {
public:
    int runs = 0;  // touched by every callback, so a late one would use a destroyed screen
};

class LateCallbackTest : public ::testing::Test {
public:  // the cases of the table reach the fixture
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(QVariantMap{{"tarvelproductcode", "campus-test"}});
        ServiceAccess::setUp();
        ServiceAPIManager::Config hubConfig;
        hubConfig.serviceIP = server.baseUrl();
        hub = std::make_unique<ServiceAPIManager>(hubConfig);
        // The Thrift peer answers only when the test opens the gate, so the screen can go first.
        server.handle("POST", kIdentityPath, [this](const peers::HttpTestServer::Request&) {
            std::shared_future<void> wait;
            {
                std::lock_guard lock(gateMutex);
                wait = gate;
            }
            wait.wait();
            return Reply::withStatus(500, "late");
        });
    }
    void TearDown() override {
        release();
        ASSERT_TRUE(testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
        testing_support::spin();
        hub.reset();
        context.reset();
        server.stop();
    }
    void release() {
        std::lock_guard lock(gateMutex);
        if (!released) opened.set_value();
        released = true;
    }
    // A closed gate for the next Thrift call (none is waiting at the old one).
    void closeGate() {
        release();
        std::lock_guard lock(gateMutex);
        opened = std::promise<void>();
        gate = opened.get_future().share();
        released = false;
    }
    // Counts a callback; `screen` must still be alive when it runs.
    void called(OwnerScreen* screen) {
        ++calls;
        ++screen->runs;
    }
    static bool queueIdle() {
        return GXHTTPQueue::shared().runningCount() + GXHTTPQueue::shared().waitingCount() == 0;
    }

    testing_support::ManualClock clock;
    peers::HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<ServiceAPIManager> hub;
    std::mutex gateMutex;
    std::promise<void> opened;
    std::shared_future<void> gate = opened.get_future().share();
    bool released = false;
    int calls = 0;
};

TEST_F(LateCallbackTest, AGoneScreenGetsNoCompletionAndItsRequestIsDroppedOnTheWire) {
    struct Case {
        const char* name;
        // Starts the work owned by the screen; its callback counts screen->runs.
        std::function<void(LateCallbackTest&, OwnerScreen*)> start;
        // Brings the reply or the ticks; `gone` says whether the screen was destroyed before.
        std::function<void(LateCallbackTest&, bool gone)> arrive;
        int runsWhileAlive;
        bool droppedOnTheWire;  // the peer sees the connection closed before its reply
    };
    const Case cases[] = {
        {"HTTP request",
         [](LateCallbackTest& t, OwnerScreen* screen) {
             auto request = GXHTTPRequest::requestWithURL(t.server.url(kPagePath));
             request->setNeedSessionCheck(false);
             request->setOwner(screen);
             request->setCompletionBlock([&t, screen](GXHTTPRequest&) { t.called(screen); });
             request->setFailedBlock([&t, screen](GXHTTPRequest&) { t.called(screen); });
             request->startAsynchronous();
             ASSERT_TRUE(testing_support::spinUntil([&] { return t.server.requestCount(kPagePath) == 1; }));
         },
         [](LateCallbackTest& t, bool gone) {
             if (gone) {
                 ASSERT_TRUE(
                     testing_support::spinUntil([&] { return !t.server.droppedRequests().isEmpty(); }));
             }
             ASSERT_TRUE(testing_support::spinUntil(queueIdle));
             testing_support::spin();
         },
         1, true},
        {"Thrift call",
         [](LateCallbackTest& t, OwnerScreen* screen) {
             t.hub->getSimpleUser(
                 {screen, [&t, screen](std::shared_ptr<ServiceObject>) { t.called(screen); }});
             ASSERT_TRUE(
                 testing_support::spinUntil([&] { return t.server.requestCount(kIdentityPath) == 1; }));
         },
         [](LateCallbackTest& t, bool) {
             t.release();
             ASSERT_TRUE(testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
             testing_support::spin();
         },
         1, false},
        {"delayed call",
         [](LateCallbackTest& t, OwnerScreen* screen) {
             pf::Clock::shared().schedule(
                 500, [&t, screen] { t.called(screen); }, screen);
         },
         [](LateCallbackTest& t, bool) { t.clock.advance(1000); }, 1, false},
        {"repeating timer",
         [](LateCallbackTest& t, OwnerScreen* screen) {
             pf::Clock::shared().repeat(
                 100, [&t, screen] { t.called(screen); }, screen);
         },
         [](LateCallbackTest& t, bool) { t.clock.advance(1000); }, 10, false},
    };
    for (const Case& c : cases) {
        for (const bool gone : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (gone ? ", screen gone" : ", screen alive"));
            server.clearRecord();
            // Held back long enough that only the client can end the exchange.
            server.reply("GET", kPagePath, gone ? Reply::ok().delay(60000) : Reply::ok());
            closeGate();
            calls = 0;
            const int pendingBefore = pf::Clock::shared().pendingCount();
            auto screen = std::make_unique<OwnerScreen>();
            screen->view();
            OwnerScreen* owner = screen.get();
            c.start(*this, owner);
            if (gone) screen.reset();
            c.arrive(*this, gone);
            if (gone) {
                EXPECT_EQ(calls, 0);
                EXPECT_EQ(pf::Clock::shared().pendingCount(), pendingBefore);
                EXPECT_EQ(server.droppedRequests().size(), c.droppedOnTheWire ? 1 : 0);
            } else {
                EXPECT_EQ(calls, c.runsWhileAlive);
                EXPECT_EQ(owner->runs, c.runsWhileAlive);
                EXPECT_TRUE(server.droppedRequests().isEmpty());
                pf::Clock::shared().cancelTarget(owner);
            }
            EXPECT_TRUE(queueIdle());
            screen.reset();
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
