#pragma once

#include "commerce/Cart.h"
#include "commerce/Goods.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// The rules of the cart, the receiving forms and the delivery-time sheet that need no screen.
namespace TakeawayPickRules {

// ---- Receiving persons ---------------------------------------------------------------------------

// The toast a person's name is refused with, checked in this order: characters other than CJK
// ideographs, Latin letters, digits, "_", "." and space; nothing but white space; 16 characters or
// more (after trimming). Empty when the name is accepted.
QString nameProblem(const QString& name);
// A mobile number: 11 characters, all digits.
bool isMobileNumber(const QString& number);

// A swipe row at rest: a strip dragged past 50 points opens to 140 (its buttons shown), anything
// else closes to 0.
inline constexpr double kSwipeOpenThreshold = 50;
inline constexpr double kSwipeOpenOffset = 140;
double swipeRestOffset(double offset);

// ---- Cart --------------------------------------------------------------------------------------

// How many pieces of the goods may be asked for at most: the last stock limit (type 1) less what
// was already ordered; none without such a limit.
std::optional<qint64> purchaseLimit(const commerce::Goods& goods);
// Whether the plus button may raise the quantity n.
bool canRaise(const commerce::Goods& goods, int n);

// The ticked goods of a cart: the total of price × quantity (summed in single precision, as the
// bar shows it) and the lines with a quantity above 0.
struct CartCount {
    float total = 0;
    int chosen = 0;
};
// `selected`: the tick of each cart line by its item id; a line not in it is not ticked.
CartCount countCart(const commerce::Cart* cart, const QHash<qint64, bool>& selected);

// ---- Delivery-time sheet -----------------------------------------------------------------------

// A column of the sheet: rows 40 high under a blank header of 78; at rest the chosen row spans 35
// to 75 below the column's top edge.
inline constexpr double kTimeRowHeight = 40;
inline constexpr double kTimeHeaderHeight = 78;
inline constexpr double kTimeColumnHeight = 115;
inline constexpr double kTimeTopOffset = 45;
struct ColumnSnap {
    int row = 0;        // the highlighted row
    double offset = 0;  // where the column comes to rest
};
// Where a column released at offset y with `rows` rows snaps to.
ColumnSnap snapColumn(double y, int rows);

// The chosen arrival: the instant (invalid when the texts cannot be read) and the display text
// "yyyy-MM-dd HH:mm". The day text "MM月dd日" may carry a weekday starting with "周"; the year is
// the one that makes the day the next such day on or after today (1 January chosen on 31 December
// is next year's).
struct Arrival {
    QDateTime when;
    QString text;
};
Arrival arrivalFor(const QString& dayText, const QString& timeText, const QDateTime& now);

}  // namespace TakeawayPickRules
