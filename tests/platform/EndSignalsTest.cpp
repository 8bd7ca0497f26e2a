// SIGTERM, SIGINT and SIGHUP reach the loop as one call each, and the handlers before come back.
#include "platform/EndSignals.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

volatile std::sig_atomic_t g_earlier = 0;
void earlierHandler(int sig) { g_earlier = sig; }

TEST(EndSignalsTest, EachEndSignalRunsTheEndOnTheLoopAndTheEarlierHandlersReturn) {
    const int endSignals[] = {SIGTERM, SIGINT, SIGHUP};
    for (const int sig : endSignals) std::signal(sig, earlierHandler);
    {
        std::vector<int> ended;
        pf::EndSignals watcher([&](int sig) { ended.push_back(sig); });
        ASSERT_TRUE(watcher.isWatching());
        for (const int sig : endSignals) {
            SCOPED_TRACE(sig);
            const std::size_t before = ended.size();
            ASSERT_EQ(std::raise(sig), 0);
            // The handler only writes: the end runs on the loop, not inside the signal.
            EXPECT_EQ(ended.size(), before);
            ASSERT_TRUE(testing_support::spinUntil([&] { return ended.size() == before + 1; }, 5000));
            EXPECT_EQ(ended.back(), sig);
        }
        EXPECT_EQ(g_earlier, 0);
    }
    for (const int sig : endSignals) {
        SCOPED_TRACE(sig);
        g_earlier = 0;
        ASSERT_EQ(std::raise(sig), 0);
        EXPECT_EQ(g_earlier, sig);
        std::signal(sig, SIG_DFL);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
