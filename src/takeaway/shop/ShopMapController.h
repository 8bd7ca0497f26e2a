/*
 * Declares the map screen's controller, which is also the delegate of the map it creates. The shop
 * is handed over first, loading the view then turns it into a pin, and the delegate calls keep the
 * bubble in place.
 */
#pragma once

#include "commerce/Shop.h"
#include "kit/GXMapView.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QPointer>

#include <QVariantMap>
#include <optional>

#include <memory>

class ShopMapCalloutView;

// A shop's place on the map: a pin, and above it a bubble with the shop's name and telephone.
class ShopMapController final : public ZuzOraCommenController, public GXMapViewDelegate {
    Q_OBJECT
public:
    explicit ShopMapController(QObject* parent = nullptr);
    ~ShopMapController() override;

    const std::optional<commerce::Shop>& shopModel() const { return _shopModel; }
    // Just stores the shop. Its coordinates are read in viewDidLoad and its name and telephone
    // when the bubble is created, so set it before the view loads.
    void setShopModel(std::optional<commerce::Shop> shop) { _shopModel = std::move(shop); }

    GXMapView* mapView() const { return _mapView; }
    // The points marked: "latitude" and "longitude" as texts.
    QList<QVariantMap> annotationArray() const { return _annotationArray; }
    const GXAnnotation* pin() const { return _pin; }
    const GXAnnotation* calloutAnnotation() const { return _calloutAnnotation; }
    ShopMapCalloutView* calloutView() const { return _calloutView; }

    // Marks the entries without recording them; resetAnnitations also stores the list that
    // annotationArray returns.
    void setAnnotionsWithList(const QList<QVariantMap>& list);
    void resetAnnitations(const QList<QVariantMap>& list);

    std::optional<GXPinAppearance> mapViewViewForAnnotation(GXMapView* map,
                                                            const GXAnnotation* annotation) override;
    void mapViewDidSelectAnnotationView(GXMapView* map, const GXAnnotation* annotation) override;
    void mapViewRegionDidChange(GXMapView* map) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void placeCallout();

    std::optional<commerce::Shop> _shopModel;
    GXMapView* _mapView = nullptr;
    QList<QVariantMap> _annotationArray;
    // Both annotation pointers are borrowed: the objects are handed to the map in a unique_ptr.
    const GXAnnotation* _pin = nullptr;
    const GXAnnotation* _calloutAnnotation = nullptr;
    // Becomes null by itself when the view is destroyed, and the next selection then creates a new
    // bubble.
    QPointer<ShopMapCalloutView> _calloutView;
};
