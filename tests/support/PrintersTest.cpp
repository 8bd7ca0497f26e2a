// What a failed comparison of Qt texts prints: the texts, readable.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace {
namespace CAMPUS_TEST_FILE {

// Bytes from 0x80 up are kept or escaped by whether the whole array is valid UTF-8, hence the row
// of each kind. In the invalid one the literal is split before `a`, which would otherwise be read
// as another digit of the hex escape.
TEST(QtPrintersTest, TextsPrintAsQuotedUtf8WithEscapes) {
    const struct {
        const char* name;
        std::string printed;
        std::string expected;
    } rows[] = {
        {"Chinese text and quotes", testing::PrintToString(QString("小明说\"你好\"")), R"("小明说\"你好\"")"},
        {"control characters", testing::PrintToString(QString("a\nb\tc\\d\x01")), R"("a\nb\tc\\d\x01")"},
        {"null text", testing::PrintToString(QString()), "null QString"},
        {"empty text", testing::PrintToString(QString("")), R"("")"},
        {"UTF-8 bytes", testing::PrintToString(QByteArray("课程 ok")), R"("课程 ok")"},
        {"bytes that are no UTF-8",
         testing::PrintToString(QByteArray("\xff\xfe"
                                           "a",
                                           3)),
         R"("\xff\xfea")"},
        {"null bytes", testing::PrintToString(QByteArray()), "null QByteArray"},
        {"a list of texts", testing::PrintToString(QStringList{"甲", "乙"}), R"({ "甲", "乙" })"},
    };
    // The row's name is added to the message, and EXPECT_EQ lets the remaining rows run after a
    // mismatch.
    for (const auto& row : rows) EXPECT_EQ(row.printed, row.expected) << row.name;
}

TEST(QtPrintersTest, AFailedComparisonShowsBothTexts) {
    // Each check passes only if the inner comparison fails exactly once with a message holding the
    // given part, so the two texts take a statement each.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QString("图书馆"), QString("食堂")), R"(Which is: "食堂")");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QString("图书馆"), QString("食堂")), R"(Which is: "图书馆")");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QByteArray("{\"a\":1}"), QByteArray("{}")), R"(Which is: "{\"a\":1}")");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
