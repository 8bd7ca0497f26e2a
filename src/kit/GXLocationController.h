#pragma once

#include "kit/GXAnnotation.h"
#include "kit/GXController.h"
#include "kit/GXMapView.h"

#include <QPointer>

// Shows one place on a map with a dropped pin; the opener sets the coordinate before pushing it.
class GXLocationController : public GXController, public GXMapViewDelegate {
    Q_OBJECT
public:
    explicit GXLocationController(QObject* parent = nullptr);
    ~GXLocationController() override;

    LocationCoordinate2D coordinate() const { return _coordinate; }
    void setCoordinate(const LocationCoordinate2D& coordinate) { _coordinate = coordinate; }
    GXMapView* mapview() const { return _mapview; }

    std::optional<GXPinAppearance> mapViewViewForAnnotation(GXMapView* map,
                                                            const GXAnnotation* annotation) override;
    // No callout: the pin is deselected at once.
    void mapViewDidSelectAnnotationView(GXMapView* map, const GXAnnotation* annotation) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<GXMapView> _mapview;
    LocationCoordinate2D _coordinate;
};
