#pragma once

#include <QString>
#include <QtGlobal>

namespace commerce {

// A category of shops: the takeaway's drawer lists it by name and opens its shops by key.
struct ShopCategory {
    qint64 id = 0;
    QString key;
    QString name;

    bool operator==(const ShopCategory&) const = default;
};

}  // namespace commerce
