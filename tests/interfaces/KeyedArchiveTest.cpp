// The keyed archive: value kinds, stored bytes and refusal of damaged bytes.
#include "interfaces/KeyedArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(KeyedArchiveTest, StoredBytesGiveBackEveryKindAndKeyOrder) {
    KeyedArchive nested;
    nested.encodeInt32("n", -7);
    KeyedArchive archive;
    // This is -(2^53 + 1), which a double cannot hold exactly, so an archive that passed integers
    // through double would return a different number.
    archive.encodeInt64("big", INT64_C(-9007199254740993));
    archive.encodeBool("flag", true);
    archive.encodeDouble("ratio", 0.1);
    archive.encodeString("text", QStringLiteral("校园"));
    // A null string still stores its key, so a null value can be told from an absent one, as the
    // checks on "none" and "absent" do below.
    archive.encodeString("none", QString());
    // The {} is a null value. It must keep its place, so the array comes back with two elements.
    archive.encodeObject("list", KeyedArchive::Value::fromArray({KeyedArchive::Value::fromText("a"), {}}));
    // Entries are pairs of values, so a key need not be text: here it is an integer.
    archive.encodeObject("dict", KeyedArchive::Value::fromDictionary({{KeyedArchive::Value::fromInt32(1),
                                                                       KeyedArchive::Value::fromText("x")}}));
    archive.encodeObject("nested", KeyedArchive::Value::fromArchive(nested));
    archive.encodeInt32("flag", 3);  // a key encoded twice keeps the later value and its place

    const auto back = KeyedArchive::fromByteArray(archive.toByteArray());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keys(), archive.keys());
    // Position 1 is where "flag" was first encoded, although its value was replaced at the end.
    EXPECT_EQ(back->keys()[1], "flag");
    EXPECT_EQ(back->decodeInt64("big"), INT64_C(-9007199254740993));
    // The kind follows the later value, so no trace of the boolean remains.
    EXPECT_EQ(back->decodeObject("flag").kind(), KeyedArchive::Value::Kind::Integer);
    EXPECT_EQ(back->decodeInt32("flag"), 3);
    EXPECT_DOUBLE_EQ(back->decodeDouble("ratio"), 0.1);
    EXPECT_EQ(back->decodeString("text"), QStringLiteral("校园"));
    EXPECT_TRUE(back->containsValueForKey("none"));
    EXPECT_TRUE(back->decodeString("none").isNull());
    ASSERT_EQ(back->decodeObject("list").array().size(), 2u);
    EXPECT_TRUE(back->decodeObject("list").array()[1].isNull());
    ASSERT_EQ(back->decodeObject("dict").dictionary().size(), 1u);
    EXPECT_EQ(back->decodeObject("dict").dictionary()[0].second.toText(), "x");
    ASSERT_NE(back->decodeObject("nested").archive(), nullptr);
    EXPECT_EQ(back->decodeObject("nested").archive()->decodeInt32("n"), -7);
    EXPECT_FALSE(back->containsValueForKey("absent"));
    // An absent key reads as 0, so containsValueForKey is needed to tell it from a stored zero.
    EXPECT_EQ(back->decodeInt64("absent"), 0);
}

// Found by fuzzing: an archived double read as an integer converted out of range (undefined).
TEST(KeyedArchiveTest, ADoubleOutsideTheIntegerRangeReadsAsZero) {
    // The limits are not symmetric: 2^63 is one above the largest int64_t and must give 0, whereas
    // -2^63 is the smallest int64_t and is kept. Values in range lose their fraction toward zero,
    // so -2.9 gives -2 rather than -3.
    const struct {
        const char* key;
        double value;
        int64_t integer;
    } cases[] = {
        {"nan", std::nan(""), 0},
        {"infinity", HUGE_VAL, 0},
        {"huge", 1e300, 0},
        {"hugeNegative", -1e300, 0},
        {"justOver", 9223372036854775808.0, 0},
        {"fraction", -2.9, -2},
        {"lowest", -9223372036854775808.0, std::numeric_limits<int64_t>::min()},
    };
    KeyedArchive archive;
    for (const auto& c : cases) archive.encodeDouble(c.key, c.value);
    const auto back = KeyedArchive::fromByteArray(archive.toByteArray());
    ASSERT_TRUE(back);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(back->decodeInt64(c.key), c.integer);
    }
}

TEST(KeyedArchiveTest, DamagedBytesAreRefused) {
    KeyedArchive archive;
    archive.encodeString("text", QStringLiteral("hello"));
    const QByteArray good = archive.toByteArray();
    // One byte missing and one byte too many are both refused, so the contents must use up the
    // bytes exactly.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not an archive"),
        good.left(good.size() - 1),
        good + QByteArray(1, '\0'),
        QByteArray("KAR1") + QByteArray::fromHex("ffffffff"),  // a count beyond the bytes
    };
    for (const auto& bytes : cases)
        EXPECT_FALSE(KeyedArchive::fromByteArray(bytes)) << bytes.toHex().toStdString();
    // The undamaged bytes are accepted, which shows that the refusals above come from the damage.
    EXPECT_TRUE(KeyedArchive::fromByteArray(good));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
