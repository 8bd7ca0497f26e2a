#pragma once

#include <QString>
#include <QtGlobal>

namespace commerce {

// A campus of a school that a shop delivers to.
struct Campus {
    qint64 id = 0;
    QString name;

    bool operator==(const Campus&) const = default;
};

}  // namespace commerce
