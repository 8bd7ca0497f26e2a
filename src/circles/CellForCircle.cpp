#include "circles/CellForCircle.h"

CellForCircle::CellForCircle(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {}

void CellForCircle::configure() { setBackgroundColor(Qt::transparent); }
