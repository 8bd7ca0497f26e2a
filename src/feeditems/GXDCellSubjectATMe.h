#pragma once

#include "feeditems/GXDCellContentATMe.h"

// The row of an item saying the reader was named in a subject's content (406).
class GXDCellSubjectATMe : public GXDCellContentATMe {
    Q_OBJECT
public:
    explicit GXDCellSubjectATMe(const QString& reuseIdentifier = QStringLiteral("GXDCellSubjectATMe"),
                                QWidget* parent = nullptr)
        : GXDCellContentATMe(reuseIdentifier, Object::Subject, parent) {}
};
