#pragma once

#include "feeditems/GXDCellContentATMe.h"

// The row of an item saying the reader was named in an activity's content (405).
class GXDCellActivityATMe : public GXDCellContentATMe {
    Q_OBJECT
public:
    explicit GXDCellActivityATMe(const QString& reuseIdentifier = QStringLiteral("GXDCellActivityATMe"),
                                 QWidget* parent = nullptr)
        : GXDCellContentATMe(reuseIdentifier, Object::Activity, parent) {}
};
