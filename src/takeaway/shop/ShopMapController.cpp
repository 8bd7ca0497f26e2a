/*
 * Shows a shop on a map and keeps a bubble with its name and telephone above the pin. The shop's
 * coordinates become a list entry, the entry a region and a selected pin. When the map reports a
 * selected pin, a second, hidden annotation is put at the same coordinate and the bubble view is
 * created if there is none. That annotation is the bubble's anchor: each region change converts
 * its coordinate to a point again and moves the bubble there.
 */
#include "takeaway/shop/ShopMapController.h"

#include "kit/GXNavigationBar.h"
#include "platform/Label.h"
#include "takeaway/shop/ShopMapCalloutView.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

#include <cmath>

namespace M = ShopPageMetrics;

namespace {
// Metres per degree of latitude; a degree of longitude shrinks with the cosine of the latitude.
constexpr double kMetresPerDegree = 111320;
}  // namespace

ShopMapController::ShopMapController(QObject* parent) : ZuzOraCommenController(parent) {}

ShopMapController::~ShopMapController() {
    // The map holds this controller as its delegate, so the link is cut before the controller
    // goes. The pointer is null if loadView never ran.
    if (_mapView) _mapView->setDelegate(nullptr);
}

void ShopMapController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("地图"));
    _mapView = new GXMapView(contentRect());
    _mapView->setDelegate(this);
    view()->addSubview(_mapView);
}

void ShopMapController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    initHomeButton();
    hideLoadingView();
    const commerce::Shop* detail = _shopModel ? &*_shopModel : nullptr;
    // A detail without coordinates puts the pin at 0, 0.
    const QVariantMap entry{
        {QStringLiteral("latitude"), QString::asprintf("%f", detail ? detail->latitude : 0.0)},
        {QStringLiteral("longitude"), QString::asprintf("%f", detail ? detail->longitude : 0.0)}};
    _annotationArray = {entry};
    setAnnotionsWithList(_annotationArray);
}

void ShopMapController::setAnnotionsWithList(const QList<QVariantMap>& list) {
    for (const QVariantMap& entry : list) {
        const LocationCoordinate2D at{entry.value(QStringLiteral("latitude")).toString().toDouble(),
                                      entry.value(QStringLiteral("longitude")).toString().toDouble()};
        const double latitudeDelta = M::kMapSpanMetres / kMetresPerDegree;
        // At latitude 60 the cosine is 0.5, so a latitude span of 40000 / 111320 = 0.359 degrees
        // needs a longitude span of 0.719. The floor of 0.01 keeps the division finite near the
        // poles.
        const double cosine = std::max(0.01, std::cos(at.latitude * M_PI / 180));
        _mapView->setRegion({at, latitudeDelta, latitudeDelta / cosine}, true);
        auto pin = std::make_unique<GXAnnotation>(at);
        // The raw pointer is taken before the move empties the unique_ptr. After a list of several
        // entries it points to the last pin.
        _pin = pin.get();
        _mapView->addAnnotation(std::move(pin));
        _mapView->selectAnnotation(_pin, true);
    }
}

void ShopMapController::resetAnnitations(const QList<QVariantMap>& list) {
    _annotationArray = list;
    setAnnotionsWithList(list);
}

std::optional<GXPinAppearance> ShopMapController::mapViewViewForAnnotation(GXMapView*,
                                                                           const GXAnnotation* annotation) {
    GXPinAppearance look;
    if (annotation == _calloutAnnotation) {
        look.reuseIdentifier = QStringLiteral("CalloutView");
        look.hidden = true;  // the bubble is a view of its own above the pin
        return look;
    }
    look.reuseIdentifier = QStringLiteral("CustomAnnotation");
    look.image = pf::Image::named(QStringLiteral("com_ic_map_map.png"));
    return look;
}

void ShopMapController::mapViewDidSelectAnnotationView(GXMapView* map, const GXAnnotation* annotation) {
    // The callout's own annotation must not get a callout in its turn.
    if (!annotation || annotation == _calloutAnnotation) return;
    // The field is cleared before the map is called, so placeCallout finds no anchor if it runs
    // during the removal.
    if (_calloutAnnotation) map->removeAnnotation(std::exchange(_calloutAnnotation, nullptr));
    auto callout = std::make_unique<GXAnnotation>(annotation->coordinate());
    // Set before the annotation is added, because mapViewViewForAnnotation recognises the callout
    // by this pointer and would otherwise give it the pin picture.
    _calloutAnnotation = callout.get();
    map->addAnnotation(std::move(callout));
    if (!_calloutView) {
        _calloutView = new ShopMapCalloutView(M::kCalloutBubble);
        const commerce::Shop* detail = _shopModel ? &*_shopModel : nullptr;
        _calloutView->titleLabel()->setText(_shopModel ? _shopModel->name : QString());
        _calloutView->phoneLabel()->setText(shoptext::firstPhone(detail ? detail->telephone : QString()));
        map->addSubview(_calloutView);
    }
    // Just the centre changes; the span, and with it the zoom, stays as it was.
    GXMapView::Region region = map->region();
    region.center = _calloutAnnotation->coordinate();
    map->setRegion(region, true);
    placeCallout();
}

void ShopMapController::mapViewRegionDidChange(GXMapView*) { placeCallout(); }

void ShopMapController::placeCallout() {
    // A region can change before a pin has been selected, when there is nothing to place.
    if (!_calloutView || !_calloutAnnotation) return;
    // The bubble stands above the pin: its view is centred 55 points higher than the point.
    const QPointF at = _mapView->pointForCoordinate(_calloutAnnotation->coordinate());
    // For a pin at (160, 200) the left edge is 160 - 78 = 82 and the top 200 - 55 - 40 = 105. The
    // centring uses the 80-point callout height, while the frame takes the bubble's 66.5, so the
    // bubble ends at 171.5.
    const QRectF box(at.x() - M::kCalloutView.width() / 2,
                     at.y() + M::kCalloutOffsetY - M::kCalloutView.height() / 2, M::kCalloutBubble.width(),
                     M::kCalloutBubble.height());
    _calloutView->setFrame(box);
}

#include "moc_ShopMapController.cpp"
