// The IDL files thriftgen reports as read: the build regenerates a file's classes when any of them
// changes, so an include missed here leaves stale generated code behind.
#include "thriftgen/IdlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

std::vector<std::string> namesUnderIdlDir(const std::vector<std::string>& files) {
    const std::filesystem::path root = std::filesystem::weakly_canonical(CAMPUS_INTERFACES_IDL_DIR);
    std::vector<std::string> names;
    for (const auto& file : files)
        names.push_back(std::filesystem::path(file).lexically_relative(root).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IdlLoaderTest, LoadedFilesAreTheFileAndEverythingItIncludesAcrossGroups) {
    thriftgen::IdlLoader loader;
    loader.load(std::string(CAMPUS_INTERFACES_IDL_DIR) + "/commerce/Shop.thrift");
    // Shop includes Type, WordList (which includes Type again) and Waiter.
    EXPECT_EQ(namesUnderIdlDir(loader.loadedFiles()),
              (std::vector<std::string>{"commerce/Shop.thrift", "commerce/Waiter.thrift",
                                        "content/WordList.thrift", "identity/Type.thrift"}));

    // A second file adds what it reads; files read once are listed once.
    loader.load(std::string(CAMPUS_INTERFACES_IDL_DIR) + "/commerce/ShopList.thrift");
    EXPECT_EQ(namesUnderIdlDir(loader.loadedFiles()),
              (std::vector<std::string>{"commerce/Shop.thrift", "commerce/ShopList.thrift",
                                        "commerce/Waiter.thrift", "content/WordList.thrift",
                                        "identity/Type.thrift"}));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
