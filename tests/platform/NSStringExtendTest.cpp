// The text rules: reading a leading number, trimming one end, and the display length of input
// limits.
#include "platform/NSStringExtend.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(NSStringExtendTest, ReadsTheLeadingNumber) {
    // Leading spaces are skipped, a sign is accepted and reading stops at the first character that
    // is not a digit, so "-7x" gives -7. Text without a leading number gives 0, and "99999999999"
    // is held at the largest 32-bit value instead of wrapping.
    const struct {
        const char* text;
        qint64 value;
    } cases[] = {
        {"12", 12}, {" 12", 12}, {"12人", 12}, {"-7x", -7},
        {"+3", 3},  {"", 0},     {"abc", 0},   {"99999999999", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NSStringExtend::intValue(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    // Thirteen digits do not fit in 32 bits, so this value shows that the long variant has a wider
    // range than intValue.
    EXPECT_EQ(NSStringExtend::longLongValue("1234567890123"), 1234567890123LL);
}

TEST(NSStringExtendTest, TrimsOneEnd) {
    struct Case {
        QString in, leading, trailing;
    } cases[] = {
        {"  a b  ", "a b  ", "  a b"},
        {"\n\t x", "x", "\n\t x"},
        {"   ", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NSStringExtend::stringByTrimmingLeadingWhitespaceAndNewlineCharacters(c.in), c.leading)
            << c.in.toStdString();
        EXPECT_EQ(NSStringExtend::stringByTrimmingTrailingWhitespaceAndNewlineCharacters(c.in), c.trailing)
            << c.in.toStdString();
    }
    const auto digits = [](QChar ch) { return ch.isDigit(); };
    // Trimming stops at the first character outside the set: "007" goes, and the 9 after "ab"
    // stays although it is a digit.
    EXPECT_EQ(NSStringExtend::stringByTrimmingLeadingCharactersInSet("007ab9", digits), "ab9");
}

TEST(NSStringExtendTest, CountsWideCharactersTwice) {
    const struct {
        QString text;
        qint32 count;
    } cases[] = {
        {"", 0},
        {QString(), 0},
        {"abc", 3},
        {QString::fromUtf8("abc中"), 5},
        {QString::fromUtf8("é\u00ff"), 2},
        {QString::fromUtf8("\u0100"), 2},
        {QString::fromUtf8("😀"), 4},  // two UTF-16 units
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSStringExtend::countWithTheString(c.text), c.count) << c.text.toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
