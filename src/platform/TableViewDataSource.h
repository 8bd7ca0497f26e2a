#pragma once

#include "platform/IndexPath.h"

#include <QString>

namespace pf {

class TableView;
class TableViewCell;

// Where a table's rows come from. Rows and cells are required; the rest is optional.
class TableViewDataSource {
public:
    enum class EditingStyle { None, Delete, Insert };

    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView* tableView) { return 1; }
    virtual int numberOfRows(TableView* tableView, int section) = 0;
    // A cell for the row, usually from TableView::dequeueReusableCell(); the table takes it.
    virtual TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeader(TableView* tableView, int section) { return {}; }
    virtual QString titleForFooter(TableView* tableView, int section) { return {}; }
    // Rows offer deletion (the table's context action) only when this answers yes and the
    // delegate's editing style for the row is Delete.
    virtual bool canEditRow(TableView* tableView, const IndexPath& indexPath) { return false; }
    virtual void commitEditingStyle(TableView* tableView, EditingStyle style, const IndexPath& indexPath) {}
};

}  // namespace pf
