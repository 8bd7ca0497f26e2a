#pragma once

#include <QString>

// A place near the user, as a place list names it: id, name, coordinates and distance, all texts.
struct AroundLocation {
    QString idLocation;
    QString nameLocation;
    QString latLocation;
    QString longLocation;
    QString distance;
};
