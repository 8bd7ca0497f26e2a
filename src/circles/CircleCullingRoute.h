#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What a tap on a curated tile of the circle tab opens, by the item's kind: the registered screen,
// the values set on it, and for the takeaway kinds the hit report. Kinds: 1 post, 2 activity,
// 3 subject, 4 album, 5 circle, 6 user, 7 live event, 8 takeaway goods, 9 web link, 10 takeaway
// shop; any other opens nothing.
namespace CircleCullingRoute {

struct Item {
    int cullingType = 0;
    QString cullingid;
    QString source;  // the item's own: "1" poster, "2" curated list
    QString posterid;
    QString itemid;
};

struct Route {
    QString screen;
    QVariantMap values;
    std::optional<QVariantMap> hit;  // fields of the hit report, sent after the push
};

// tileSource: the tile's source, handed on to the screen for every kind but 8 and 10.
std::optional<Route> route(const Item& item, const QString& tileSource, const QString& currentUser);

}  // namespace CircleCullingRoute
