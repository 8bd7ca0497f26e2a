#pragma once

#include <QString>
#include <QtGlobal>

namespace commerce {

// A delivery address of the user: a place on one campus of a school, in the words the user saved.
struct Address {
    qint64 id = 0;
    qint64 userId = 0;
    qint64 schoolId = 0;
    qint64 campusId = 0;
    QString address;

    bool operator==(const Address&) const = default;
};

}  // namespace commerce
