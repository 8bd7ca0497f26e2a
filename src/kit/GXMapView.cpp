/*
 * Draws a grid with pins and turns mouse input into region changes or a pin selection. The region
 * is the shared state: pointForCoordinate places pins from it for both painting and tapping, so
 * what is touched matches what is drawn. Panning, zooming and setRegion change it, count the
 * change, request a repaint and then tell the delegate. The delegate is asked for a pin's look on
 * each paint and tap, so it must be cleared before it is destroyed.
 */
#include "kit/GXMapView.h"

#include "platform/ViewPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Cells per side; the paint loop draws the 7 lines between them in each direction.
constexpr int kGridLines = 8;
constexpr double kPinRadius = 6;
constexpr double kPinStem = 14;
// A press that moves less than this is a tap.
constexpr double kTapSlop = 4;
// The largest region the map shows (the whole earth) and the smallest.
constexpr double kMaxLatitudeDelta = 180;
constexpr double kMaxLongitudeDelta = 360;
// Stays above zero, because a zero span would make pointForCoordinate put every pin in the middle.
constexpr double kMinDelta = 0.0005;
}  // namespace

GXMapView::GXMapView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(QColor(0xe8, 0xe4, 0xd8));
}

void GXMapView::addAnnotation(std::unique_ptr<GXAnnotation> annotation) {
    if (!annotation) return;
    _annotations.push_back(std::move(annotation));
    update();
}

// The pointers are borrowed, in drawing order. Each stays valid while others are added, until its
// own annotation is removed or the map goes away.
std::vector<const GXAnnotation*> GXMapView::annotations() const {
    std::vector<const GXAnnotation*> all;
    for (const auto& a : _annotations) all.push_back(a.get());
    return all;
}

void GXMapView::removeAnnotation(const GXAnnotation* annotation) {
    if (!annotation) return;
    // Cleared before the erase, so the selection never points to a deleted annotation. A pointer
    // the map doesn't hold removes nothing.
    if (_selected == annotation) _selected = nullptr;
    std::erase_if(_annotations, [annotation](const auto& a) { return a.get() == annotation; });
    update();
}

GXPinAppearance GXMapView::appearanceForAnnotation(const GXAnnotation* annotation) {
    if (_delegate) {
        if (auto look = _delegate->mapViewViewForAnnotation(this, annotation)) return *look;
    }
    return {};
}

void GXMapView::setRegion(const Region& region, bool) {
    _region = region;
    ++_regionChanges;
    update();
    if (_delegate) _delegate->mapViewRegionDidChange(this);
}

void GXMapView::selectAnnotation(const GXAnnotation* annotation, bool) {
    // Stored before the delegate is told, because the delegate may deselect the pin from within
    // the call. A null annotation clears the selection without telling it.
    _selected = annotation;
    if (_delegate && annotation) _delegate->mapViewDidSelectAnnotationView(this, annotation);
    update();
}

void GXMapView::deselectAnnotation(const GXAnnotation* annotation, bool) {
    if (_selected == annotation) _selected = nullptr;
    update();
}

// The offset from the centre is taken as a share of the span. With the whole earth in a 360 × 180
// view, longitude 90 is a quarter of the span and gives x 270; latitude 45 gives y 45, subtracted
// because y grows downwards while latitude grows upwards.
QPointF GXMapView::pointForCoordinate(const LocationCoordinate2D& c) const {
    const QSizeF s = frame().size();
    const double dx =
        _region.longitudeDelta > 0 ? (c.longitude - _region.center.longitude) / _region.longitudeDelta : 0;
    const double dy =
        _region.latitudeDelta > 0 ? (c.latitude - _region.center.latitude) / _region.latitudeDelta : 0;
    return QPointF(s.width() / 2 + dx * s.width(), s.height() / 2 - dy * s.height());
}

void GXMapView::panBy(const QPointF& distance) {
    if (!_scrollEnabled) return;
    const QSizeF s = frame().size();
    if (s.isEmpty()) return;
    // Dragging the map right shows what lies further west.
    _region.center.longitude -= distance.x() / s.width() * _region.longitudeDelta;
    // Dragging down shows what lies further north: 10 points in a view 180 high that spans 180
    // degrees add 10 degrees.
    _region.center.latitude += distance.y() / s.height() * _region.latitudeDelta;
    _region.center.latitude = std::clamp(_region.center.latitude, -90.0, 90.0);
    // Wraps around the date line, so 185 becomes -175.
    _region.center.longitude = std::remainder(_region.center.longitude, 360.0);
    ++_regionChanges;
    update();
    if (_delegate) _delegate->mapViewRegionDidChange(this);
}

void GXMapView::zoomBy(double factor) {
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    if (!_zoomEnabled || !(factor > 0)) return;
    // The centre stays put and only the spans change: factor 2 turns 180 × 360 into 90 × 180. Each
    // span has its own limits.
    _region.latitudeDelta = std::clamp(_region.latitudeDelta / factor, kMinDelta, kMaxLatitudeDelta);
    _region.longitudeDelta = std::clamp(_region.longitudeDelta / factor, kMinDelta, kMaxLongitudeDelta);
    ++_regionChanges;
    update();
    if (_delegate) _delegate->mapViewRegionDidChange(this);
}

void GXMapView::tapAt(const QPointF& point) {
    // The pin's head is what can be touched; the last drawn pin lies on top.
    for (auto it = _annotations.rbegin(); it != _annotations.rend(); ++it) {
        const GXPinAppearance look = appearanceForAnnotation(it->get());
        if (look.hidden) continue;
        const QPointF tip = pointForCoordinate((*it)->coordinate());
        if (!look.image.isNull()) {
            const QSizeF size = look.image.size();
            // The picture stands with its bottom centre on the point, as in paintEvent. A 20 × 30
            // picture at (100, 100) covers x 90 to 110 and y 70 to 100, and the slop adds 4 on
            // each side.
            if (QRectF(tip - QPointF(size.width() / 2, size.height()), size)
                    .adjusted(-kTapSlop, -kTapSlop, kTapSlop, kTapSlop)
                    .contains(point)) {
                selectAnnotation(it->get(), true);
                // Ends the loop at the topmost hit. The delegate may have changed the annotations
                // during the call, so the iterator must not be used again.
                return;
            }
            continue;
        }
        const QPointF head = tip - QPointF(0, kPinStem);
        // Accepts up to 10 points from the head's centre, which is 14 above the coordinate; the
        // stem itself doesn't count.
        if (QLineF(head, point).length() <= kPinRadius + kTapSlop) {
            selectAnnotation(it->get(), true);
            return;
        }
    }
}

void GXMapView::mousePressEvent(QMouseEvent* event) {
    _pressAt = event->position();
    _lastAt = event->position();
    _dragged = false;
    event->accept();
}

void GXMapView::mouseMoveEvent(QMouseEvent* event) {
    if (!_pressAt) return;
    // The slop applies only until the drag begins. Skipped moves leave _lastAt at the press, so
    // the first pan includes the distance covered so far.
    if (!_dragged && QLineF(*_pressAt, event->position()).length() < kTapSlop) return;
    _dragged = true;
    panBy(event->position() - _lastAt);
    _lastAt = event->position();
    event->accept();
}

void GXMapView::mouseReleaseEvent(QMouseEvent* event) {
    // A press that became a drag is no tap, even when it ends where it began.
    if (_pressAt && !_dragged) tapAt(event->position());
    _pressAt.reset();
    event->accept();
}

void GXMapView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a common wheel, so a notch up zooms by 1.25 and a notch down
    // by 0.8. Purely horizontal scrolling gives 0 and is ignored.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) zoomBy(std::pow(1.25, steps));
    event->accept();
}

void GXMapView::paintEvent(QPaintEvent* event) {
    pf::View::paintEvent(event);
    pf::ViewPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc8, 0xc2, 0xb0), 1));
    const double w = p.rect().width(), h = p.rect().height();
    for (int i = 1; i < kGridLines; ++i) {
        p.drawLine(QPointF(w * i / kGridLines, 0), QPointF(w * i / kGridLines, h));
        p.drawLine(QPointF(0, h * i / kGridLines), QPointF(w, h * i / kGridLines));
    }
    // Later annotations are painted over earlier ones; tapAt searches in the opposite order to
    // match.
    for (const auto& a : _annotations) {
        const GXPinAppearance look = appearanceForAnnotation(a.get());
        if (look.hidden) continue;
        if (!look.image.isNull()) {
            const QSizeF size = look.image.size();
            const QPointF at = pointForCoordinate(a->coordinate());
            look.image.draw(p, QRectF(at - QPointF(size.width() / 2, size.height()), size));
            continue;
        }
        QColor color = look.color == GXPinAppearance::Color::Green    ? QColor(0x2e, 0xb8, 0x4b)
                       : look.color == GXPinAppearance::Color::Purple ? QColor(0x8e, 0x44, 0xad)
                                                                      : QColor(0xd9, 0x3a, 0x2b);
        const QPointF tip = pointForCoordinate(a->coordinate());
        // Pen and brush are set anew for each drawn pin, since the previous one leaves the painter
        // without a pen. The head comes after the stem and covers its upper end.
        p.setPen(QPen(Qt::darkGray, 2));
        p.drawLine(tip, tip - QPointF(0, kPinStem));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(tip - QPointF(0, kPinStem), kPinRadius, kPinRadius);
    }
}

#include "moc_GXMapView.cpp"
