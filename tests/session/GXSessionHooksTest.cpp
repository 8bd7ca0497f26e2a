// The hooks a logout runs in features it does not know.
#include "session/GXSessionHooks.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
namespace CAMPUS_TEST_FILE {

// The hooks are kept in static state, so they are cleared on both sides of each test. Clearing
// afterwards matters because the hooks capture this: one left behind would point to a destroyed
// fixture.
class GXSessionHooksTest : public ::testing::Test {
protected:
    void SetUp() override { GXSessionHooks::resetForTesting(); }
    void TearDown() override { GXSessionHooks::resetForTesting(); }
    // Names in the order the hooks ran.
    QStringList ran;
};

TEST_F(GXSessionHooksTest, RunInOrderOfFirstRegistrationAndOnceEach) {
    GXSessionHooks::registerLogoutHook("grades", [this] { ran << "grades"; });
    GXSessionHooks::registerLogoutHook("cache", [this] { ran << "cache"; });
    // Registering again (a second start-up in one process) replaces, in the first one's place.
    GXSessionHooks::registerLogoutHook("grades", [this] { ran << "grades again"; });
    GXSessionHooks::runLogoutHooks();
    EXPECT_EQ(ran, (QStringList{"grades again", "cache"}));
    // A second logout runs them again.
    ran.clear();
    GXSessionHooks::runLogoutHooks();
    EXPECT_EQ(ran, (QStringList{"grades again", "cache"}));
}

TEST_F(GXSessionHooksTest, AHookRegisteringAnotherRunsTheOthersOnce) {
    GXSessionHooks::registerLogoutHook("first", [this] {
        ran << "first";
        GXSessionHooks::registerLogoutHook("late", [this] { ran << "late"; });
    });
    GXSessionHooks::registerLogoutHook("second", [this] { ran << "second"; });
    // An empty function may be registered and must not stop the run.
    GXSessionHooks::registerLogoutHook("empty", {});
    GXSessionHooks::runLogoutHooks();
    // "late" was added while the hooks were running, so it waits for the next run.
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
    ran.clear();
    GXSessionHooks::runLogoutHooks();
    // In this run "first" registers "late" again, which replaces it in its place, so it still runs
    // once and last.
    EXPECT_EQ(ran, (QStringList{"first", "second", "late"}));
}

TEST_F(GXSessionHooksTest, NothingRunsAfterAReset) {
    GXSessionHooks::registerLogoutHook("grades", [this] { ran << "grades"; });
    GXSessionHooks::resetForTesting();
    GXSessionHooks::runLogoutHooks();
    EXPECT_TRUE(ran.isEmpty());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
