/*
 * Draws a plain grid with a pin for each annotation, placed according to the current region. The
 * view owns the annotations it is given; the delegate chooses each pin's look while painting and
 * hears of selections. Changes to annotations, region or selection store state and call update(),
 * so the picture follows with the next paintEvent.
 */
#include "app/kit/GXMapView.h"

#include <QPainter>

namespace {
constexpr int kGridLines = 8;
constexpr double kPinRadius = 6;
constexpr double kPinStem = 14;
}  // namespace

GXMapView::GXMapView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(QColor(0xe8, 0xe4, 0xd8));
}

void GXMapView::addAnnotation(std::unique_ptr<GXAnnotation> annotation) {
    if (!annotation) return;
    _annotations.push_back(std::move(annotation));
    update();
}

std::vector<const GXAnnotation*> GXMapView::annotations() const {
    std::vector<const GXAnnotation*> all;
    // The pointers are borrowed: the view's unique_ptrs keep ownership, so callers must not delete
    // them.
    for (const auto& a : _annotations) all.push_back(a.get());
    return all;
}

GXPinAppearance GXMapView::appearanceForAnnotation(const GXAnnotation* annotation) {
    if (_delegate) {
        // The delegate may decline by returning nothing; the pin then gets the default appearance,
        // as it does without a delegate.
        if (auto look = _delegate->mapViewViewForAnnotation(this, annotation)) return *look;
    }
    return {};
}

void GXMapView::setRegion(const Region& region, bool) {
    _region = region;
    ++_regionChanges;
    update();
}

void GXMapView::selectAnnotation(const GXAnnotation* annotation, bool) {
    _selected = annotation;
    // Runs after _selected is set. Selecting null clears the selection without telling the
    // delegate.
    if (_delegate && annotation) _delegate->mapViewDidSelectAnnotationView(this, annotation);
    update();
}

void GXMapView::deselectAnnotation(const GXAnnotation* annotation, bool) {
    // Deselecting an annotation that is not the selected one leaves the current selection alone.
    if (_selected == annotation) _selected = nullptr;
    update();
}

QPointF GXMapView::pointForCoordinate(const LocationCoordinate2D& c) const {
    const QSizeF s = frame().size();
    // An offset from the centre becomes a fraction of the region's span. In a view 320 wide with
    // longitudeDelta 0.02, a point 0.005 east gives 0.25, so x = 160 + 80 = 240. A span of zero or
    // less yields 0, which avoids the division and puts the point on the centre line.
    const double dx =
        _region.longitudeDelta > 0 ? (c.longitude - _region.center.longitude) / _region.longitudeDelta : 0;
    const double dy =
        _region.latitudeDelta > 0 ? (c.latitude - _region.center.latitude) / _region.latitudeDelta : 0;
    // Latitude is subtracted because it grows northwards while y grows downwards.
    return QPointF(s.width() / 2 + dx * s.width(), s.height() / 2 - dy * s.height());
}

void GXMapView::paintEvent(QPaintEvent* event) {
    pf::View::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc8, 0xc2, 0xb0), 1));
    const double w = width(), h = height();
    // Starting at 1 leaves out the border: 7 lines each way make 8 by 8 cells.
    for (int i = 1; i < kGridLines; ++i) {
        p.drawLine(QPointF(w * i / kGridLines, 0), QPointF(w * i / kGridLines, h));
        p.drawLine(QPointF(0, h * i / kGridLines), QPointF(w, h * i / kGridLines));
    }
    for (const auto& a : _annotations) {
        const GXPinAppearance look = appearanceForAnnotation(a.get());
        QColor color = look.color == GXPinAppearance::Color::Green    ? QColor(0x2e, 0xb8, 0x4b)
                       : look.color == GXPinAppearance::Color::Purple ? QColor(0x8e, 0x44, 0xad)
                                                                      : QColor(0xd9, 0x3a, 0x2b);
        // The coordinate is the foot of the stem; the head is centred kPinStem above it.
        const QPointF tip = pointForCoordinate(a->coordinate());
        p.setPen(QPen(Qt::darkGray, 2));
        p.drawLine(tip, tip - QPointF(0, kPinStem));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(tip - QPointF(0, kPinStem), kPinRadius, kPinRadius);
    }
}
