#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace commerce {

// The days a shop delivers on and the time slots of each, both by the server's day key.
struct DeliveryTimes {
    QMap<int, QString> dayNames;
    QMap<int, QStringList> times;

    bool operator==(const DeliveryTimes&) const = default;
};

}  // namespace commerce
