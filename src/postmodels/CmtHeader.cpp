/*
 * Sets the strip's fixed size and its grey background.
 */
#include "postmodels/CmtHeader.h"

#include <QColor>

CmtHeader::CmtHeader(QWidget* parent) : pf::View(QRectF(0, 0, kWidth, kHeight), parent) {
    setBackgroundColor(QColor(215, 219, 221));
}

#include "moc_CmtHeader.cpp"
