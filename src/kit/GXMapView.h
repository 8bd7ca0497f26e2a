#pragma once

#include "kit/GXAnnotation.h"
#include "platform/Image.h"
#include "platform/View.h"

#include <memory>
#include <optional>
#include <vector>

class GXMapView;

// How a pin is drawn.
struct GXPinAppearance {
    enum class Color { Red, Green, Purple };
    QString reuseIdentifier;
    bool animatesDrop = false;
    Color color = Color::Red;
    // A picture in place of the drawn pin, standing on the point; a hidden annotation is not drawn
    // and cannot be touched (a place the screen marks with a view of its own).
    pf::Image image;
    bool hidden = false;
};

// What a map view asks about its pins and tells about selection. Every operation is optional.
class GXMapViewDelegate {
public:
    virtual ~GXMapViewDelegate() = default;
    // The look of an annotation's pin; none gives the default red pin.
    virtual std::optional<GXPinAppearance> mapViewViewForAnnotation(GXMapView* map,
                                                                    const GXAnnotation* annotation) {
        return std::nullopt;
    }
    virtual void mapViewDidSelectAnnotationView(GXMapView* map, const GXAnnotation* annotation) {}
    // The region shown changed (set, panned or zoomed).
    virtual void mapViewRegionDidChange(GXMapView* map) {}
};

// Our map stand-in: a plain view that draws a coordinate grid and its pins, and keeps the region
// shown and the selected pin, with no map tiles behind them.
class GXMapView final : public pf::View {
    Q_OBJECT
public:
    struct Region {
        LocationCoordinate2D center;
        double latitudeDelta = 0;
        double longitudeDelta = 0;
        friend bool operator==(const Region&, const Region&) = default;
    };

    explicit GXMapView(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Not owned.
    GXMapViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXMapViewDelegate* delegate) { _delegate = delegate; }

    // The map takes the annotation.
    void addAnnotation(std::unique_ptr<GXAnnotation> annotation);
    std::vector<const GXAnnotation*> annotations() const;
    // Takes the annotation off the map (a selected one is deselected first).
    void removeAnnotation(const GXAnnotation* annotation);
    // The pin look the delegate chose for an annotation.
    GXPinAppearance appearanceForAnnotation(const GXAnnotation* annotation);

    // The default region shows the whole earth.
    Region region() const { return _region; }
    void setRegion(const Region& region, bool animated);
    // How many times the region was set (a map left alone keeps 0).
    int regionChanges() const { return _regionChanges; }

    // Selecting tells the delegate; a deselected pin shows no callout.
    void selectAnnotation(const GXAnnotation* annotation, bool animated);
    void deselectAnnotation(const GXAnnotation* annotation, bool animated);
    const GXAnnotation* selectedAnnotation() const { return _selected; }

    bool isZoomEnabled() const { return _zoomEnabled; }
    void setZoomEnabled(bool enabled) { _zoomEnabled = enabled; }
    bool isScrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled) { _scrollEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return _multipleTouch; }
    void setMultipleTouchEnabled(bool enabled) { _multipleTouch = enabled; }
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }

    // Where a coordinate falls in the view for the current region.
    QPointF pointForCoordinate(const LocationCoordinate2D& coordinate) const;

    // The user's gestures (mouse drag, wheel and click call these): moving the map by a distance
    // in points, zooming by a factor (above 1 zooms in) and touching a point, which selects the
    // pin under it. Panning and zooming do nothing while disabled.
    void panBy(const QPointF& distance);
    void zoomBy(double factor);
    void tapAt(const QPointF& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GXMapViewDelegate* _delegate = nullptr;
    std::vector<std::unique_ptr<GXAnnotation>> _annotations;
    Region _region{{0, 0}, 180, 360};
    int _regionChanges = 0;
    const GXAnnotation* _selected = nullptr;
    bool _zoomEnabled = true;
    bool _scrollEnabled = true;
    bool _multipleTouch = false;
    bool _opaque = true;
    // The mouse press being followed: where it started and where it was last seen.
    std::optional<QPointF> _pressAt;
    QPointF _lastAt;
    bool _dragged = false;
};
