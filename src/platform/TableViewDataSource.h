#pragma once

#include "platform/IndexPath.h"

#include <QString>
#include <QStringList>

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
    // Reordering. The table has no reordering mode of its own: these are answered for owners that
    // pass table questions on.
    virtual bool canMoveRow(TableView* tableView, const IndexPath& indexPath) { return false; }
    virtual void moveRow(TableView* tableView, const IndexPath& from, const IndexPath& to) {}
    // The section index at the right edge: its titles, and the section a title leads to.
    virtual QStringList sectionIndexTitles(TableView* tableView) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView* tableView, const QString& title, int index) {
        return index;
    }
};

}  // namespace pf
