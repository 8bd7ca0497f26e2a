/*
 * These tests check that the shared Reachability object posts its change notification only between
 * startNotifier and stopNotifier, while its status can be set and read at any time. The fixture
 * turns test mode on, resets the shared state around each test and collects the object pointer of
 * each notification.
 */
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/TestMode.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using pf::Reachability;
using Status = pf::Reachability::NetworkStatus;

namespace {

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::TestMode::setOn(true);
        Reachability::resetForTesting();
        pf::NotificationCenter::defaultCenter().addObserver(
            this, Reachability::kChangedNotification,
            [this](const pf::Notification& n) { posted.push_back(n.object); });
    }
    void TearDown() override {
        // The callback captures this, and the center outlives the fixture, so it must be removed
        // before the fixture is destroyed.
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        Reachability::resetForTesting();
    }
    std::vector<const void*> posted;
};

TEST_F(ReachabilityTest, NotifierPostsEachChangeWhileRunning) {
    Reachability& r = Reachability::shared();
    EXPECT_EQ(r.currentReachabilityStatus(), Status::ReachableViaWiFi);

    r.setStatusForTesting(Status::NotReachable);  // not started yet: no notification
    EXPECT_TRUE(posted.empty());
    ASSERT_TRUE(r.startNotifier());

    r.setStatusForTesting(Status::ReachableViaWWAN);
    r.setStatusForTesting(Status::ReachableViaWWAN);  // no change
    r.setStatusForTesting(Status::ReachableViaWiFi);
    // Three calls give two posts, since the repeated WWAN status is no change. Starting the
    // notifier did not report the earlier switch to NotReachable either.
    EXPECT_EQ(posted, (std::vector<const void*>{&r, &r}));

    r.stopNotifier();
    r.setStatusForTesting(Status::NotReachable);
    // The status did change, as the next check shows, but nothing was posted.
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_FALSE(r.isReachable());
}

TEST_F(ReachabilityTest, HostQueryAnswersTheCurrentStatusAndIsRecorded) {
    Reachability& r = Reachability::shared();
    r.setStatusForTesting(Status::ReachableViaWWAN);
    EXPECT_EQ(r.statusForHostName("www.example.com"), Status::ReachableViaWWAN);
    r.setStatusForTesting(Status::NotReachable);
    EXPECT_EQ(r.statusForHostName("www.example.org"), Status::NotReachable);
    EXPECT_EQ(r.queriedHosts(), (QStringList{"www.example.com", "www.example.org"}));
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
