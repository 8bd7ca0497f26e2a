// Two sources of one program, compiled in one batch, each with file-local names of the same
// spelling (PerFileNamesTwinTest.cpp has the other): each sees its own (docs/screens.md, Tests).
#include <gtest/gtest.h>

#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace std::string_literals;

constexpr int kSide = 1;

int side() { return kSide; }

struct Stand {
    std::string name() const { return "first"s; }
};

TEST(PerFileNamesTest, TheFirstSourceSeesItsOwnHelpers) {
    EXPECT_EQ(side(), 1);
    EXPECT_EQ(Stand().name(), "first");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
