#pragma once

#include "kit/GXCell.h"

// The row cell of the user centre's lists: a plain cell on a clear background.
class CellForUserCenter : public GXCell {
    Q_OBJECT
public:
    explicit CellForUserCenter(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
};
