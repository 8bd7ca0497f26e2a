/*
 * Hosts the hot circles view as a page and turns a tapped circle into navigation. The view reports
 * taps through the delegate set in loadView, and didTapOnRoom pushes a details page for the
 * reported id.
 */
#include "circles/GXHotCircleController.h"

#include "circles/GXCircleDetailsViewController.h"
#include "kit/GXNavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"

GXHotCircleController::GXHotCircleController(QObject* parent) : GXController(parent) {}

GXHotCircleController::~GXHotCircleController() {
    // The view keeps a plain pointer to this controller, so it is cleared here; the QPointer is
    // null if the view was destroyed first.
    if (_hotRoomView) _hotRoomView->setDelegate(nullptr);
}

void GXHotCircleController::loadView() {
    GXController::loadView();
    _hotRoomView = new GXHotRoomView(contentRect().adjusted(4, 0, -4, 0));
    _hotRoomView->setDelegate(this);
    _hotRoomView->DataTable()->table()->setShowsVerticalScrollIndicator(false);
    view()->addSubview(_hotRoomView);
}

void GXHotCircleController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("热门圈子"));
    if (navbar()) navbar()->setTitle(QStringLiteral("热门圈子"));
    // Loading has to follow addSubview, because the view empties its lists when it enters a
    // superview.
    _hotRoomView->loadData();
}

void GXHotCircleController::didTapOnRoom(const QString& circleId) {
    pf::NavigationController* nav = navigationController();
    // Checked before the page is created, so nothing is allocated when there is nowhere to push
    // it.
    if (!nav) return;
    auto* page = new GXCircleDetailsViewController();
    page->setCircleId(circleId);
    nav->pushViewController(page, true);
}

#include "moc_GXHotCircleController.cpp"
