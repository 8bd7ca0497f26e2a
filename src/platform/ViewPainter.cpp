#include "platform/ViewPainter.h"

#include "platform/View.h"

namespace pf {

ViewPainter::ViewPainter(View* view) : QPainter(view), _rect(QPointF(), view->frame().size()) {
    const QPointF offset = view->drawingOffset();
    const QSizeF whole = view->size();
    // A frame on whole points fills its widget: nothing to move or cut.
    if (offset.isNull() && _rect.size() == whole) return;
    translate(offset);
    setClipRect(_rect, Qt::IntersectClip);
}

}  // namespace pf
