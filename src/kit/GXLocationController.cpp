/*
 * Shows a single coordinate on a map that fills the content area, with this controller as the
 * map's delegate. The coordinate is read once, in viewDidLoad, so it has to be set before the view
 * loads.
 */
#include "kit/GXLocationController.h"

#include "kit/GXNavigationBar.h"
#include "kit/ScreenMetrics.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"

GXLocationController::GXLocationController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("查看地图"));
}

// The map may outlive this object's own part of the destruction, so it must lose its delegate
// here. The QPointer is null if the map went first.
GXLocationController::~GXLocationController() {
    if (_mapview) _mapview->setDelegate(nullptr);
}

void GXLocationController::loadView() {
    // Comes first because contentRect() depends on the bar that the base creates.
    GXController::loadView();
    const QRectF content = contentRect();
    _mapview = new GXMapView(QRectF(0, content.y(), ScreenMetrics::kScreenWidth, content.height()));
    _mapview->setZoomEnabled(true);
    _mapview->setScrollEnabled(true);
    _mapview->setMultipleTouchEnabled(true);
    _mapview->setUserInteractionEnabled(true);
    _mapview->setClipsToBounds(true);
    _mapview->setOpaque(true);
    _mapview->setDelegate(this);
    view()->addSubview(_mapview);

    GXNavigationBar* bar = navbar();
    bar->setTitle(QStringLiteral("查看位置"));
    view()->bringSubviewToFront(bar);
}

void GXLocationController::viewDidLoad() {
    GXController::viewDidLoad();
    showBackToRootButton();
    // Without a valid coordinate the map gets no pin and keeps its default region.
    if (!_coordinate.isValid()) return;
    _mapview->addAnnotation(std::make_unique<GXAnnotation>(_coordinate));
    _mapview->setRegion({_coordinate, ScreenMetrics::kMapSpanDegrees, ScreenMetrics::kMapSpanDegrees}, true);
}

std::optional<GXPinAppearance> GXLocationController::mapViewViewForAnnotation(GXMapView*,
                                                                              const GXAnnotation*) {
    return GXPinAppearance{.reuseIdentifier = QStringLiteral("pin"),
                           .animatesDrop = true,
                           .color = GXPinAppearance::Color::Green,
                           .image = {}};
}

// Called while the map is selecting. The map has already stored the pin as selected, so
// deselecting here leaves it with no selection.
void GXLocationController::mapViewDidSelectAnnotationView(GXMapView* map, const GXAnnotation* annotation) {
    map->deselectAnnotation(annotation, true);
}

#include "moc_GXLocationController.cpp"
