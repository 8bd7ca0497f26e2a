/*
 * Builds the list below the navigation bar, with the controller as its delegate, and disconnects
 * itself when destroyed.
 */
#include "kit/GXPullTableViewController.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"

GXPullTableViewController::~GXPullTableViewController() {
    // The list may outlive the controller, and would otherwise keep calling a destroyed delegate.
    if (_table) _table->setDelegate(nullptr);
}

void GXPullTableViewController::loadView() {
    GXController::loadView();
    const QRectF b = view()->bounds();
    const double top = navbar()->frame().bottom();
    _table = new GXPullRefreshTableView(QRectF(b.x(), b.y() + top, b.width(), b.height() - top));
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXPullTableViewController::reloadTable() {
    if (_table) _table->reloadTableViewData();
}

#include "moc_GXPullTableViewController.cpp"
