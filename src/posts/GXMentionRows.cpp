/*
 * Narrows the names offered while an @ mention is typed and fills the table cells that show them.
 * The size of the list given to cell() decides which row asks the server: an index at or past it.
 */
#include "posts/GXMentionRows.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"

namespace GXMentionRows {

QStringList filtered(const QStringList& names, const QString& keyword) {
    QStringList kept;
    for (const QString& name : names)
        if (keyword.isEmpty() || name.contains(keyword, Qt::CaseInsensitive)) kept.append(name);
    return kept;
}

pf::TableViewCell* cell(pf::TableView* tableView, const QStringList& names, int row) {
    const QString identifier = QStringLiteral("atsearchcell");
    pf::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    // Font, colour and indentation width suit both kinds of row, so they are set once; text,
    // alignment and indentation level follow on every call, because a reused cell may have served
    // the other kind.
    if (!cell) {
        cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, identifier);
        cell->textLabel()->setFont(pf::Font::systemFont(16));
        cell->textLabel()->setTextColor(UIColorHex::hexChangeFloat("5e6669"));
        cell->setIndentationWidth(15);
    }
    const bool searchRow = row >= names.size();
    cell->textLabel()->setText(searchRow ? QStringLiteral("搜索") : names[row]);
    cell->textLabel()->setTextAlignment(searchRow ? pf::TextAlignment::Center : pf::TextAlignment::Left);
    cell->setIndentationLevel(searchRow ? 0 : 2);
    return cell;
}

}  // namespace GXMentionRows
