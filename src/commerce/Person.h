#pragma once

#include <QString>
#include <QtGlobal>

namespace commerce {

// A receiving person of the user: who takes the delivery and the number the shop calls.
struct Person {
    qint64 id = 0;
    qint64 userId = 0;
    QString name;
    QString telephone;

    bool operator==(const Person&) const = default;
};

}  // namespace commerce
