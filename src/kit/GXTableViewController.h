/*
 * Base for screens that show one table: it supplies the table and the data source and delegate
 * links, and subclasses override the row methods to fill it.
 */
#pragma once

#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

namespace pf {
class TableView;
}

// A screen whose content is one plain table under the bar (never shortened at a tab root).
class GXTableViewController : public GXController,
                              public pf::TableViewDataSource,
                              public pf::TableViewDelegate {
    Q_OBJECT
public:
    explicit GXTableViewController(QObject* parent = nullptr) : GXController(parent) {}
    ~GXTableViewController() override;

    pf::TableView* table() const { return _table; }
    void reloadTable();

    // No rows by default, so the table stays empty until a subclass overrides this.
    int numberOfRows(pf::TableView* tableView, int section) override { return 0; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;

private:
    // Null until loadView() has run and again once the table is destroyed, so check it before use.
    QPointer<pf::TableView> _table;
};
