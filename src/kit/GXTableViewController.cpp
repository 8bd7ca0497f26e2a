/*
 * Builds a screen with a single table that fills the view below the navigation bar, and makes the
 * controller its data source and delegate. The base rows are blank cells.
 */
#include "kit/GXTableViewController.h"

#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "platform/TableView.h"

GXTableViewController::~GXTableViewController() {
    // The table may already be gone; if not, it must stop pointing at this controller.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXTableViewController::loadView() {
    GXController::loadView();
    const QRectF b = view()->bounds();
    // The base loadView() has to run first, since the view and the bar are used here.
    const double top = navbar()->frame().bottom();
    _table = new pf::TableView(QRectF(b.x(), b.y() + top, b.width(), b.height() - top),
                               pf::TableView::Style::Plain);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXTableViewController::reloadTable() {
    if (_table) _table->reloadData();
}

pf::TableViewCell* GXTableViewController::cellForRow(pf::TableView*, const pf::IndexPath&) {
    return GXCell::blankCell();
}

#include "moc_GXTableViewController.cpp"
