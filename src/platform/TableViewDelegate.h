#pragma once

#include "platform/IndexPath.h"
#include "platform/ScrollViewDelegate.h"
#include "platform/TableViewDataSource.h"

#include <QString>

#include <optional>

namespace pf {

class TableView;
class TableViewCell;
class View;

// What a table asks about looks and tells about selection. Every operation is optional; the
// table's scroll events reach the same object.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Heights: kAutomatic takes the table's defaults.
    static constexpr double kAutomatic = -1;

    virtual double heightForRow(TableView* tableView, const IndexPath& indexPath) { return kAutomatic; }
    virtual double heightForHeader(TableView* tableView, int section) { return kAutomatic; }
    virtual double heightForFooter(TableView* tableView, int section) { return kAutomatic; }
    // A view for the section header or footer; the table takes it and keeps it until the next reload.
    virtual View* viewForHeader(TableView* tableView, int section) { return nullptr; }
    virtual View* viewForFooter(TableView* tableView, int section) { return nullptr; }
    virtual void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {}
    virtual void didEndDisplayingCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {
    }
    virtual void willDisplayHeaderView(TableView* tableView, View* view, int section) {}
    virtual void willDisplayFooterView(TableView* tableView, View* view, int section) {}
    virtual void didEndDisplayingHeaderView(TableView* tableView, View* view, int section) {}
    virtual void didEndDisplayingFooterView(TableView* tableView, View* view, int section) {}
    // A tap on the detail button of a row whose accessory is DetailDisclosureButton.
    virtual void accessoryButtonTapped(TableView* tableView, const IndexPath& indexPath) {}
    virtual bool shouldHighlightRow(TableView* tableView, const IndexPath& indexPath) { return true; }
    virtual void didHighlightRow(TableView* tableView, const IndexPath& indexPath) {}
    virtual void didUnhighlightRow(TableView* tableView, const IndexPath& indexPath) {}
    // The row to select instead (nullopt selects nothing).
    virtual std::optional<IndexPath> willSelectRow(TableView* tableView, const IndexPath& indexPath) {
        return indexPath;
    }
    // The row to deselect instead; nullopt leaves the previous row untold (no didDeselectRow).
    virtual std::optional<IndexPath> willDeselectRow(TableView* tableView, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual void didSelectRow(TableView* tableView, const IndexPath& indexPath) {}
    virtual void didDeselectRow(TableView* tableView, const IndexPath& indexPath) {}
    // The editing control of an editable row; only Delete offers deletion.
    virtual TableViewDataSource::EditingStyle editingStyleForRow(TableView* tableView,
                                                                 const IndexPath& indexPath) {
        return TableViewDataSource::EditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButton(TableView* tableView, const IndexPath& indexPath) {
        return QStringLiteral("删除");
    }
    virtual bool shouldIndentWhileEditingRow(TableView* tableView, const IndexPath& indexPath) {
        return true;
    }
    // Around the delete confirmation of a row.
    virtual void willBeginEditingRow(TableView* tableView, const IndexPath& indexPath) {}
    virtual void didEndEditingRow(TableView* tableView, const IndexPath& indexPath) {}
    virtual IndexPath targetIndexPathForMove(TableView* tableView, const IndexPath& from,
                                             const IndexPath& proposed) {
        return proposed;
    }
    // The row's content moves right by 10 points a level.
    virtual int indentationLevelForRow(TableView* tableView, const IndexPath& indexPath) { return 0; }
    // The edit menu of a row ("copy:", "paste:"): offered with the row's context action.
    virtual bool shouldShowMenuForRow(TableView* tableView, const IndexPath& indexPath) { return false; }
    virtual bool canPerformAction(TableView* tableView, const QString& action, const IndexPath& indexPath) {
        return false;
    }
    virtual void performAction(TableView* tableView, const QString& action, const IndexPath& indexPath) {}
};

}  // namespace pf
