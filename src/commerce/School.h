#pragma once

#include "commerce/Campus.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace commerce {

// A school that a shop delivers to, with its campuses in the server's order.
struct School {
    qint64 id = 0;
    QString name;
    QList<Campus> campuses;

    // The campus with the id, if the school has it.
    std::optional<Campus> campus(qint64 campusId) const;

    bool operator==(const School&) const = default;
};

}  // namespace commerce
