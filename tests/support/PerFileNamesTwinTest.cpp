// The other source of the pair (PerFileNamesTest.cpp): the same names, its own meanings.
#include <gtest/gtest.h>

#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr int kSide = 2;

int side() { return kSide; }

struct Stand {
    int name() const { return 2; }
};

TEST(PerFileNamesTwinTest, TheSecondSourceSeesItsOwnHelpers) {
    EXPECT_EQ(side(), 2);
    EXPECT_EQ(Stand().name(), 2);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
