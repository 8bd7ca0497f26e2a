#pragma once

#include "kit/GXCell.h"

// The common base of the circle screens' rows.
class CellForCircle : public GXCell {
    Q_OBJECT
public:
    explicit CellForCircle(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    // A clear background; rows of the member kinds replace it with their own set-up.
    virtual void configure();
};
