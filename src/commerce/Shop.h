#pragma once

#include <QString>
#include <QtGlobal>

namespace commerce {

// A shop: what its rows and pages show, and its details where the answer carried them (the
// introduction, the address, the telephone numbers, the opening hours and where it is).
struct Shop {
    qint64 id = 0;
    QString name;
    qint64 logoId = 0;
    qint64 backgroundId = 0;
    int star = 0;
    int commentCount = 0;
    double deliveryFloorAmount = 0;
    int deliveryMinutes = 0;
    QString feature;
    // 0 open for orders, otherwise closed.
    int status = 0;

    bool hasDetail = false;
    QString description;
    QString address;
    QString telephone;
    QString businessTime;
    double longitude = 0;
    double latitude = 0;

    bool operator==(const Shop&) const = default;
};

}  // namespace commerce
