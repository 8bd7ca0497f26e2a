#pragma once

#include <QString>
#include <QStringList>

namespace pf {
class TableView;
class TableViewCell;
struct IndexPath;
}  // namespace pf

// The rows of the composers' @ panel: the names a typed keyword keeps, and the row that shows a
// name or, past the names, the "搜索" row that asks the server.
namespace GXMentionRows {

constexpr double kRowHeight = 40;

// The names containing the keyword, case-insensitively, in their order; all of them for none.
QStringList filtered(const QStringList& names, const QString& keyword);

// A reused row of the panel's table: the name at the row, or the centred "搜索" row after them.
pf::TableViewCell* cell(pf::TableView* tableView, const QStringList& names, int row);

}  // namespace GXMentionRows
