/*
 * Builds a default-style list row that is transparent, so whatever lies behind shows through.
 */
#include "userrows/CellForUserCenter.h"

CellForUserCenter::CellForUserCenter(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
}

#include "moc_CellForUserCenter.cpp"
