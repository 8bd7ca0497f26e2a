#pragma once

#include "commerce/Goods.h"
#include "commerce/NewOrder.h"
#include "commerce/Order.h"
#include "commerce/OrderPrepare.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The rules of the order screens that need no screen: which list an order status belongs to and
// how it looks, the texts of a refused batch, the checks before a batch, the sections of an
// order's detail and the values the rating screen sends.
class TakeawayOrderRules final {
public:
    // The statuses each order list asks for, in the order sent, and the list's sort.
    static const std::vector<qint32>& openStatuses();
    static const std::vector<qint32>& finishedStatuses();
    static constexpr qint32 kOpenSort = 1;
    static constexpr qint32 kFinishedSort = 4;

    // An order status in the lists: the list it belongs to and its badge.
    struct Badge {
        bool open = false;
        int style = 0;
        QString text;
        QString picture;
        QString textColor;  // hex, "" for white
        int fontSize = 0;
    };
    static std::optional<Badge> badgeForStatus(int status);
    // The status button of an order's detail card; only "取消订单" takes taps.
    struct StatusButton {
        QString title;
        QString picture;
        QString titleColor;  // hex, "" for white
        bool active = false;
    };
    static std::optional<StatusButton> buttonForStatus(int status);
    static constexpr char kCancelTitle[] = "取消订单";

    // The reasons offered for a cancellation, sent exactly as shown (leading spaces included).
    static QStringList cancelReasons();

    // One line per batch message, "n : message\n", counted from 1.
    static QString batchSheetText(const QStringList& messages);

    // The first missing choice of the order records, checked record by record (address, person,
    // time): its toast, or an empty text when every record is complete.
    static QString missingChoice(const QList<commerce::NewOrder>& orders);
    // A fresh order record for a prepared order: cash on delivery, delivered, the goods lines, and
    // the person and address the user last used for the shop when the server names them.
    static commerce::NewOrder orderForPrepare(const commerce::OrderPrepare& prepare);
    // The freight of a goods item: the fee of its first delivery option of type 2, or 0.
    static double deliveryFee(const commerce::Goods& goods);
    // The confirmation's total: the prepared totals plus every line's freight once, summed in
    // single precision as the bar shows it.
    static float confirmTotal(const QList<commerce::OrderPrepare>& prepares);

    // The order's sections in the detail: a header, one per goods item, one for the shop.
    struct DetailSections {
        QList<int> starts;  // the first section of each order's block
        int total = 0;
        enum Type { Header = 1, Goods = 2, Shop = 3 };
        // The order of a section and its type; the goods item's index for a goods section.
        struct Place {
            int order = -1;
            Type type = Header;
            int item = -1;
        };
        Place place(int section, const QList<commerce::Order>& orders) const;
    };
    static DetailSections detailSections(const QList<commerce::Order>& orders);

    // The rating's share targets: 0 feed, 1 Sina Weibo, 2 Renren, each while its switch is on.
    static std::vector<qint32> shareTargets(bool feed, bool sina, bool renren);
    // A platform credential's expiry as the binding sends it: whole seconds since 1970, rounded.
    static QString expiryText(const QDateTime& expiration);
    // The stars lit by a tap at x in the star row.
    static int starsForTap(double x);

    // "¥12.50".
    static QString amountText(double amount);
};
