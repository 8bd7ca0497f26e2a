// The rules of the receiving forms, the cart and the delivery-time sheet, as tables.
#include "takeaway/order/TakeawayPickRules.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace TakeawayPickRules;

// These texts are compared whole with nameProblem's answer, so a message reworded there must be
// reworded here too. An accepted name gives the empty string, written {} in the table.
const QString kCharacters = QStringLiteral("姓名仅支持中文、字母、数字以及\"_\"，\".\",空格及其混搭形式");
const QString kEmpty = QStringLiteral("姓名长度不能为空");
const QString kLong = QStringLiteral("姓名长度为15个字以内");

// Length counts characters, not bytes: 15 times 王 passes and 16 fails, just like Latin letters.
// Three blanks pass the character check, then trim to nothing and count as empty. The last row has
// 19 characters before trimming and 15 after.
TEST(TakeawayPickRules, NamesAreCheckedForCharactersThenEmptinessThenLength) {
    const struct {
        QString name;
        QString problem;
    } cases[] = {
        {QString(15, QChar(u'王')), {}},
        {QString(16, QChar(u'王')), kLong},
        {QStringLiteral("abcdefghijklmno"), {}},
        {QStringLiteral("abcdefghijklmnop"), kLong},
        {QStringLiteral("   "), kEmpty},
        {QString(), kEmpty},
        {QStringLiteral("Li Lei 2"), {}},
        {QStringLiteral("王_小.明"), {}},
        {QStringLiteral("Mary-Ann"), kCharacters},
        {QStringLiteral("小明!"), kCharacters},
        // Leading and trailing blanks are trimmed before the checks.
        {QStringLiteral("  ") + QString(15, QChar(u'李')) + QStringLiteral("  "), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(nameProblem(c.name), c.problem);
    }
}

// Two of the refused samples, one with a letter and one with a blank, are eleven characters long,
// so length alone does not decide.
TEST(TakeawayPickRules, MobileNumbersAreElevenDigits) {
    const struct {
        const char* number;
        bool valid;
    } cases[] = {
        {"13812345678", true},  {"1381234567", false},  {"138123456789", false},
        {"1381234567a", false}, {"138 1234567", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(isMobileNumber(QString::fromLatin1(c.number)), c.valid);
    }
}

// The threshold is strict: 50 falls back to 0, 50.5 goes on to 140.
TEST(TakeawayPickRules, ASwipeRowOpensOnlyPastFiftyPoints) {
    const struct {
        double offset;
        double rest;
    } cases[] = {{0, 0}, {30, 0}, {50, 0}, {50.5, 140}, {90, 140}, {140, 140}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(swipeRestOffset(c.offset), c.rest);
    }
}

// A limit pair is the stock limit (type 1) and the number already ordered. The type 2 entry is
// there to be passed over: with 5 and 2 the expected limit is 5 - 2 = 3, which its value 1 could
// not give.
commerce::Goods goods(double price, std::optional<std::pair<int64_t, int64_t>> limit) {
    commerce::Goods product;
    product.currentPrice = price;
    if (limit) {
        product.limits = {{1, limit->first}, {2, 1}};
        product.orderCount = limit->second;
    }
    return product;
}

// canRaise asks whether one more piece may be added to n. With 3 left, 2 may still become 3, but 3
// may not become 4.
TEST(TakeawayPickRules, ThePlusButtonStopsAtTheStockLimitLessWhatWasOrdered) {
    const auto limited = goods(1, std::pair<int64_t, int64_t>{5, 2});
    const auto unlimited = goods(1, std::nullopt);
    const struct {
        int n;
        bool limitedRaise;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(canRaise(limited, c.n), c.limitedRaise);
        EXPECT_TRUE(canRaise(unlimited, c.n));
    }
    EXPECT_EQ(purchaseLimit(limited), 3);
    EXPECT_TRUE(canRaise(unlimited, 1000));
}

TEST(TakeawayPickRules, TheCountTakesTickedLinesAndIgnoresEmptyOnes) {
    commerce::Cart cart;
    commerce::Cart::ShopLines shop;
    const struct {
        int64_t id;
        double price;
        int quantity;
    } lines[] = {{1, 12.5, 2}, {2, 3.3, 3}, {3, 7, 0}};
    for (const auto& line : lines)
        shop.lines.append({line.id, goods(line.price, std::nullopt), line.quantity});
    cart.shops = {shop};
    const struct {
        QHash<qint64, bool> ticks;
        float total;
        int chosen;
    } cases[] = {
        {{{1, true}, {2, true}, {3, true}}, 34.9f, 2},
        {{{1, true}}, 25.0f, 1},
        {{{2, true}, {1, false}}, 9.9f, 1},
        // Only a line without pieces: nothing is chosen and the total is 0.
        {{{3, true}}, 0.0f, 0},
        {{}, 0.0f, 0},
    };
    for (const auto& c : cases) {
        const auto count = countCart(&cart, c.ticks);
        EXPECT_FLOAT_EQ(count.total, c.total);
        EXPECT_EQ(count.chosen, c.chosen);
    }
    EXPECT_EQ(countCart(nullptr, {}).chosen, 0);
}

// The expected offsets follow 43 + 40 × row: for y = 130, (130 - 43) / 40 is a little over 2, so
// row 2 at 123. The row is held within the column, so 2000 with six rows gives row 5 at 243, and a
// column without rows still answers row 0, not -1.
TEST(TakeawayPickRules, AReleasedColumnSnapsToTheRowUnderTheBand) {
    const struct {
        double y;
        int rows;
        int row;
        double offset;
    } cases[] = {
        {130, 6, 2, 123},                                     // row 2's top lies 28 below the edge
        {45, 6, 0, 43},   {29, 6, 0, 45},                     // near the top: back to 45 with the first row
        {0, 6, 0, 45},    {83, 6, 1, 83}, {2000, 6, 5, 243},  // far past the end: the last row, never beyond
        {2000, 0, 0, 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        const auto snap = snapColumn(c.y, c.rows);
        EXPECT_EQ(snap.row, c.row);
        EXPECT_EQ(snap.offset, c.offset);
    }
}

// The year comes from the moment passed in, not from the system clock. A blank before the weekday
// survives in the text, hence two blanks before "21:30" but one for "12月20日周六". An unreadable day
// or time gives an invalid QDateTime, which equals the default one in the table.
TEST(TakeawayPickRules, TheArrivalIsTheNextSuchDayAndItsTextCarriesThatYear) {
    const QDateTime newYearsEve(QDate(2026, 12, 31), QTime(20, 0));
    const struct {
        const char* day;
        const char* time;
        QDateTime now;
        QDateTime when;
        const char* text;
    } cases[] = {
        {"12月31日 周四", "21:30", newYearsEve, QDateTime(QDate(2026, 12, 31), QTime(21, 30)),
         "2026-12-31  21:30"},
        // Chosen on 31 December, 1 January is next year's, in the text too.
        {"01月01日 周五", "11:30", newYearsEve, QDateTime(QDate(2027, 1, 1), QTime(11, 30)),
         "2027-01-01  11:30"},
        {"12月20日周六", "10:00", QDateTime(QDate(2014, 12, 19), QTime(9, 0)),
         QDateTime(QDate(2014, 12, 20), QTime(10, 0)), "2014-12-20 10:00"},
        // Texts that cannot be read: no instant, the text all the same with this year.
        {"明天", "中午", newYearsEve, QDateTime(), "2026-明天 中午"},
        {"12月31日 周四", "", newYearsEve, QDateTime(), "2026-12-31  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        const auto arrival = arrivalFor(QString::fromUtf8(c.day), QString::fromUtf8(c.time), c.now);
        EXPECT_EQ(arrival.when, c.when);
        EXPECT_EQ(arrival.text, QString::fromUtf8(c.text));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
