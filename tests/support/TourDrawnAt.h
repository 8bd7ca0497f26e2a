#pragma once

#include <QPoint>

class QWidget;

namespace testing_support {

// The widget drawn on top at a point of parent (in its coordinates): the last shown child there,
// searched down to the deepest. A view faded out entirely still counts: it still takes the taps.
const QWidget* drawnAt(const QWidget* parent, const QPoint& point);

}  // namespace testing_support
