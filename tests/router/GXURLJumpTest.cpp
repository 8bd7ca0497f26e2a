// Taking in-app and shortcut links apart.
#include "router/GXURLJump.h"
#include "router/GXURLJumpSub.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

// The head ends at the first "://", and the rest is split at its slashes into domain, module and
// code.
TEST(GXURLJumpTest, PartsOfInAppLinks) {
    struct Case {
        const char* link;
        const char* head;  // nullptr: no head
        const char* domain;
        const char* module;
        const char* code;  // nullptr: none
    };
    const Case cases[] = {
        {"campus://sns.example/post/123", "campus", "sns.example", "post", "123"},
        {"campus://sns.example/post/123/", "campus", "sns.example", "post", "123"},
        {"campus://sns.example/post", "campus", "sns.example", "post", nullptr},
        {"  /sns.example/circle/9/ ", nullptr, "sns.example", "circle", "9"},
        {"a://b://c/d", "a", "b:", "", "c"},
        {"campus://x//post/1", "campus", "x", "", "post"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const GXURLJump url = GXURLJump::urlWithString(QString::fromUtf8(c.link));
        // A missing part is null and not merely empty, so callers can tell the two apart.
        EXPECT_EQ(url.head().isNull(), c.head == nullptr);
        if (c.head) {
            EXPECT_EQ(url.head(), c.head);
        }
        EXPECT_EQ(url.domain(), c.domain);
        EXPECT_EQ(url.module(), c.module);
        EXPECT_EQ(url.code().isNull(), c.code == nullptr);
        if (c.code) {
            EXPECT_EQ(url.code(), c.code);
        }
    }
}

// The sub-module stands between module and code. A closing slash adds no empty code.
TEST(GXURLJumpTest, ShortcutLinksCarryASubModule) {
    const auto full = GXURLJumpSub::urlWithString("campus://home/announcement/list/42");
    EXPECT_EQ(full.module(), "announcement");
    EXPECT_EQ(full.subModule(), "list");
    EXPECT_EQ(full.code(), "42");
    const auto shortOne = GXURLJumpSub::urlWithString("campus://home/announcement/list/");
    EXPECT_EQ(shortOne.subModule(), "list");
    EXPECT_TRUE(shortOne.code().isNull());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
