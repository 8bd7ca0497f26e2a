/*
 * Shows a long list of sections and rows with cells for just the rows near the viewport. Setters
 * mark what has gone stale, and a reload or layout pass turns the answers of the data source and
 * delegate into section positions, then fits cells, headers and footers to the scroll offset.
 * Cells that scroll out go to a pool by reuse identifier and come back through the data source.
 * Geometry has to be computed, and the header and footer lists matched to the section count,
 * before the visible part is laid out. Touches and context menus are mapped to rows through the
 * same positions.
 */
#include "platform/TableView.h"

#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace pf {

namespace {
// A header or footer made by the table from a section title.
View* titleView(const QString& title, bool plain, bool footer) {
    // The colours, font and line count depend on the table style and on header or footer. The tag
    // set on the label is how placeSupplementary() finds it again to size it, so the two must
    // agree.
    auto* view = new View();
    view->setBackgroundColor(plain ? QColor(0xf7, 0xf7, 0xf7) : QColor());
    auto* label = new Label();
    label->setText(title);
    label->setFont(plain ? Font::boldSystemFont(14) : Font::systemFont(footer ? 13 : 14));
    label->setTextColor(plain ? QColor(Qt::black) : QColor(0x6d, 0x6d, 0x72));
    label->setNumberOfLines(footer ? 0 : 1);
    label->setTag(1);
    view->addSubview(label);
    return view;
}
}  // namespace

// The default heights mean different things by style in computeGeometry(): a plain table uses 22
// for titled sections and gives untitled ones 0, while a grouped table uses 10 for untitled ones
// and fixed larger heights for titled ones.
TableView::TableView(const QRectF& frame, Style style, QWidget* parent)
    : ScrollView(frame, parent),
      _style(style),
      _sectionHeaderHeight(style == Style::Plain ? 22 : 10),
      _sectionFooterHeight(style == Style::Plain ? 22 : 10) {
    setBackgroundColor(style == Style::Plain ? QColor(Qt::white) : QColor(0xef, 0xef, 0xf4));
    setAlwaysBounceVertical(true);
}

// The base class setter is called by its qualified name because this class's own setDelegate()
// would also request a reload and a layout, which has no place during destruction.
TableView::~TableView() {
    _dataSource = nullptr;
    _tableDelegate = nullptr;
    ScrollView::setDelegate(nullptr);
}

// Nothing is asked of the new source here. The reload waits for the next layout pass or for the
// first query that calls ensureLoaded(), so setting source, delegate and row height in a row costs
// one load.
void TableView::setDataSource(TableViewDataSource* dataSource) {
    _dataSource = dataSource;
    _needsReload = true;
    setNeedsLayout();
}

// The delegate is kept twice: here under its table type, and in the base class, which gets it as
// the scroll delegate. Both must change together.
void TableView::setDelegate(TableViewDelegate* delegate) {
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
    _needsReload = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    _rowHeight = height;
    _needsReload = true;
    setNeedsLayout();
}

// Positions do not depend on separators, so no reload is needed. The stale flag makes
// layoutVisible() restyle cells already on screen, which it otherwise skips; if that call returns
// early, the flag stays set for the next pass.
void TableView::setSeparatorStyle(SeparatorStyle style) {
    _separatorStyle = style;
    _cellsStale = true;
    layoutVisible();
}

void TableView::setSeparatorColor(const QColor& color) {
    _separatorColor = color;
    _cellsStale = true;
    layoutVisible();
}

void TableView::setSeparatorLeftInset(double inset) {
    _separatorInset = inset;
    _cellsStale = true;
    layoutVisible();
}

// The table takes over the view and deletes the one it replaces. The early return matters: setting
// the same view again would otherwise delete the view being set.
void TableView::setTableHeaderView(View* view) {
    if (view == _tableHeaderView) return;
    if (_tableHeaderView) _tableHeaderView->removeFromSuperview(), _tableHeaderView->deleteLater();
    _tableHeaderView = view;
    if (view) addSubview(view);
    // Order matters from here on: the geometry gives the section count and content height, then
    // the header and footer lists are matched to that count, the offset is pulled back into the
    // new height, and the cells are placed last.
    computeGeometry();
    followSectionCount();
    clampOffset();
    layoutVisible();
}

void TableView::setTableFooterView(View* view) {
    if (view == _tableFooterView) return;
    if (_tableFooterView) _tableFooterView->removeFromSuperview(), _tableFooterView->deleteLater();
    _tableFooterView = view;
    if (view) addSubview(view);
    computeGeometry();
    followSectionCount();
    clampOffset();
    layoutVisible();
}

// ---- data

void TableView::ensureLoaded() {
    if (_needsReload) reloadData();
}

void TableView::reloadData() {
    // Cleared first, because layoutVisible() refuses to run while it is set and because a delegate
    // or data source that queries the table during the load would start another reload through
    // ensureLoaded().
    _needsReload = false;
    // The loop walks a copy of the map, so it does not depend on _visible staying unchanged while
    // the cells are being recycled.
    for (auto& [ip, cell] : std::map(_visible)) recycle(cell);
    _visible.clear();
    // Index paths may name other rows after a reload, so selection and highlight are dropped. No
    // deselect or unhighlight call reaches the delegate for this.
    _selected.reset();
    _highlighted.reset();
    computeGeometry();
    refreshSupplementaryViews();
    clampOffset();
    layoutVisible();
}

void TableView::reloadSections(const QList<int>&) { reloadData(); }

// Dropping a row's entry from _visible is what makes layoutVisible() ask the data source for its
// cell again. Rows without a cell are skipped, as they will be asked for when they scroll in.
// Unlike reloadData(), this keeps the selection, though the heights of all rows are still asked
// again.
void TableView::reloadRows(const QList<IndexPath>& indexPaths) {
    ensureLoaded();
    for (const IndexPath& ip : indexPaths) {
        auto it = _visible.find(ip);
        if (it == _visible.end()) continue;
        recycle(it->second);
        _visible.erase(it);
    }
    computeGeometry();
    followSectionCount();
    clampOffset();
    layoutVisible();
}

void TableView::insertRows(const QList<IndexPath>&) {
    // Rows move without animation: a fresh load that keeps the offset.
    reloadData();
}

void TableView::deleteRows(const QList<IndexPath>&) { reloadData(); }

void TableView::insertSections(const QList<int>&) { reloadData(); }

void TableView::deleteSections(const QList<int>&) { reloadData(); }

int TableView::numberOfSections() {
    ensureLoaded();
    return int(_sections.size());
}

int TableView::numberOfRows(int section) {
    ensureLoaded();
    if (section < 0 || section >= int(_sections.size())) return 0;
    return _sections[section].rows();
}

// Checks against the positions computed last and does not load them, so callers that may run
// before the first load call ensureLoaded() beforehand.
bool TableView::isValid(const IndexPath& ip) const {
    return ip.section >= 0 && ip.section < int(_sections.size()) && ip.row >= 0 &&
           ip.row < _sections[ip.section].rows();
}

void TableView::followSectionCount() {
    // The section count changed without a reload (a header view set, rows reloaded): the section
    // headers and footers follow the new count.
    if (_headerViews.size() != _sections.size() || _footerViews.size() != _sections.size())
        refreshSupplementaryViews();
}

// Asks for every section and row height and stacks them from the top, starting below the table
// header view. It does not touch cells or section views; it marks both stale so that the next
// layoutVisible() moves them.
void TableView::computeGeometry() {
    _sections.clear();
    double y = _tableHeaderView ? _tableHeaderView->frame().height() : 0;
    // The delegate's height of a header or footer, else the default for a titled or untitled one.
    auto supplementaryHeight = [this](int s, bool footer) {
        // A negative height means the delegate leaves the choice to the table, while 0 is a real
        // answer. With the default heights, a titled header gets 38 in a grouped table and 22 in a
        // plain one; an untitled header gets 10 or 0. The data source is used without a check,
        // which holds because the lambda is called just inside the data source branch below.
        const double h = !_tableDelegate ? TableViewDelegate::kAutomatic
                         : footer        ? _tableDelegate->heightForFooter(this, s)
                                         : _tableDelegate->heightForHeader(this, s);
        if (h >= 0) return h;
        const bool titled =
            !(footer ? _dataSource->titleForFooter(this, s) : _dataSource->titleForHeader(this, s)).isEmpty();
        const double standard = footer ? _sectionFooterHeight : _sectionHeaderHeight;
        if (_style == Style::Grouped) return titled ? (footer ? 30.0 : 38.0) : standard;
        return titled ? standard : 0.0;
    };
    if (_dataSource) {
        const int count = qMax(0, _dataSource->numberOfSections(this));
        _sections.reserve(count);
        for (int s = 0; s < count; ++s) {
            Section sec;
            sec.top = y;
            sec.headerHeight = supplementaryHeight(s, false);
            const int rows = qMax(0, _dataSource->numberOfRows(this, s));
            // There is one entry more than there are rows: heights 44 and 60 give 0, 44, 104. A
            // row's height is then the difference of two neighbours, the last entry is the height
            // of all rows, and an empty section still has the single entry 0.
            sec.rowTops.reserve(rows + 1);
            double r = 0;
            sec.rowTops.push_back(0);
            for (int i = 0; i < rows; ++i) {
                double rh = _tableDelegate ? _tableDelegate->heightForRow(this, IndexPath{s, i})
                                           : TableViewDelegate::kAutomatic;
                if (rh < 0) rh = _rowHeight;
                r += rh;
                sec.rowTops.push_back(r);
            }
            sec.footerHeight = supplementaryHeight(s, true);
            y += sec.height();
            _sections.push_back(std::move(sec));
        }
    }
    if (_tableFooterView) y += _tableFooterView->frame().height();
    // The width and the two view heights used for this layout are remembered so that
    // geometryOutdated() can tell when they no longer match.
    _geometryStale = false;
    _geometryWidth = frame().width();
    _geometryHeaderHeight = _tableHeaderView ? _tableHeaderView->frame().height() : 0;
    _geometryFooterHeight = _tableFooterView ? _tableFooterView->frame().height() : 0;
    _cellsStale = true;
    _supplementaryStale = true;
    // The content height is also the table's record of its total: totalHeight() reads it back to
    // place the table footer view at the very end.
    setContentSize(QSizeF(frame().width(), y));
}

bool TableView::geometryOutdated() const {
    return _geometryStale || frame().width() != _geometryWidth ||
           (_tableHeaderView ? _tableHeaderView->frame().height() : 0) != _geometryHeaderHeight ||
           (_tableFooterView ? _tableFooterView->frame().height() : 0) != _geometryFooterHeight;
}

double TableView::totalHeight() const { return contentSize().height(); }

// Rebuilds the lists of section headers and footers so that they have one slot for each section,
// which placeSupplementary() relies on when it indexes them. Title views are made afresh each
// time, so the previous ones end up among the views removed below.
void TableView::refreshSupplementaryViews() {
    // Views the delegate gives again are kept; the others go.
    struct Shown {
        // A guarded pointer, because delegate calls made before the final loop could delete an old
        // view; it then reads as null and is skipped.
        QPointer<View> view;
        int section;
        bool footer;
    };
    QList<Shown> old;
    for (int s = 0; s < int(_headerViews.size()); ++s) old.append({_headerViews[s], s, false});
    for (int s = 0; s < int(_footerViews.size()); ++s) old.append({_footerViews[s], s, true});
    _headerViews.assign(_sections.size(), nullptr);
    _footerViews.assign(_sections.size(), nullptr);
    _supplementaryStale = true;
    QSet<View*> kept;
    const bool plain = _style == Style::Plain;
    for (int s = 0; s < int(_sections.size()); ++s) {
        for (bool footer : {false, true}) {
            const double h = footer ? _sections[s].footerHeight : _sections[s].headerHeight;
            View* view = nullptr;
            if (_tableDelegate)
                view =
                    footer ? _tableDelegate->viewForFooter(this, s) : _tableDelegate->viewForHeader(this, s);
            // The delegate is asked for a view whatever the height, but a title view is made only
            // where there is height to show it, so a delegate that answers 0 suppresses the title.
            if (!view && h > 0 && _dataSource) {
                const QString title =
                    footer ? _dataSource->titleForFooter(this, s) : _dataSource->titleForHeader(this, s);
                if (!title.isEmpty()) view = titleView(title, plain, footer);
            }
            if (!view) continue;
            kept.insert(view);
            if (view->superview() != this) addSubview(view);
            (footer ? _footerViews : _headerViews)[s] = view;
            if (_tableDelegate) {
                footer ? _tableDelegate->willDisplayFooterView(this, view, s)
                       : _tableDelegate->willDisplayHeaderView(this, view, s);
            }
        }
    }
    // Views are compared by pointer and not by section, so one that moved from section 2 to
    // section 3 is kept. The rest are reported to the delegate under their old section and then
    // deleted, including views the delegate supplied: it must not go on using a view it has
    // stopped returning.
    for (const Shown& shown : old) {
        View* v = shown.view;
        if (!v || kept.contains(v)) continue;
        if (_tableDelegate) {
            shown.footer ? _tableDelegate->didEndDisplayingFooterView(this, v, shown.section)
                         : _tableDelegate->didEndDisplayingHeaderView(this, v, shown.section);
        }
        v->removeFromSuperview();
        v->deleteLater();
    }
}

// Pulls the offset back when the content has become shorter: at 500 with a maximum of 300 it
// becomes 300. Offsets before the start are left alone, and so is a scroll in progress.
void TableView::clampOffset() {
    if (isDragging() || isDecelerating()) return;
    const QPointF o = contentOffset();
    const QPointF hi = maximumContentOffset();
    if (o.y() > hi.y()) setContentOffset(QPointF(o.x(), hi.y()));
}

// ---- cells

TableViewCell* TableView::dequeueReusableCell(const QString& identifier) {
    // Null tells the data source to make a new cell. A cell handed out leaves the pool at once, so
    // two rows cannot receive the same one; it stays hidden until layoutVisible() shows it.
    auto it = _pool.find(identifier);
    if (it == _pool.end() || it->isEmpty()) return nullptr;
    TableViewCell* cell = it->takeLast();
    cell->prepareForReuse();
    return cell;
}

// Pooled cells are hidden but remain subviews, which spares adding them again on reuse. A cell
// with no identifier could not be asked for by name, so it is deleted instead.
void TableView::recycle(TableViewCell* cell) {
    if (!cell) return;
    cell->setHidden(true);
    cell->setHighlighted(false);
    if (cell->reuseIdentifier().isEmpty()) {
        cell->removeFromSuperview();
        cell->deleteLater();
        return;
    }
    QList<TableViewCell*>& pool = _pool[cell->reuseIdentifier()];
    // A cell listed twice would be dequeued for two different rows.
    if (pool.contains(cell)) return;
    // A data source that makes new cells instead of dequeuing pooled ones would otherwise fill the
    // pool for as long as the table lives: beyond a few screens' worth the cell goes.
    if (pool.size() >= kMaxPooledCells) {
        cell->removeFromSuperview();
        cell->deleteLater();
        return;
    }
    pool.append(cell);
}

void TableView::layoutSubviews() {
    if (_needsReload) {
        reloadData();
        return;
    }
    // Row heights are asked again only by a reload or when the positions no longer fit.
    if (geometryOutdated()) {
        computeGeometry();
        followSectionCount();
        // Content grown shorter (a shorter header, footer or rows) leaves no blank past its end.
        clampOffset();
    }
    layoutVisible();
}

void TableView::contentOffsetChanged() { layoutVisible(); }

void TableView::layoutVisible() {
    // Data source and delegate calls made below can change the offset or a separator setting,
    // which leads back here; the guard stops that nested pass from altering _visible during the
    // loops. With a reload pending the positions are out of date, so nothing is laid out.
    if (_inLayout || _needsReload) return;
    _inLayout = true;
    const double top = contentOffset().y() - kMargin;
    const double bottom = contentOffset().y() + frame().height() + kMargin;

    // The rows that should have cells.
    std::vector<IndexPath> wanted;
    for (int s = 0; s < int(_sections.size()); ++s) {
        const Section& sec = _sections[s];
        if (sec.top > bottom) break;
        if (sec.top + sec.height() < top) continue;
        const double rowsTop = sec.top + sec.headerHeight;
        // Finds the last row starting at or above the top edge. With row tops 0, 44, 88, 132 and
        // an edge 50 below the first row, upper_bound stops at 88, index 2, and stepping back
        // gives row 1, which spans 44 to 88. An edge above the rows would give -1, hence the qMax.
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), top - rowsTop);
        int row = qMax(0, int(first - sec.rowTops.begin()) - 1);
        for (; row < sec.rows() && rowsTop + sec.rowTops[row] <= bottom; ++row) {
            if (rowsTop + sec.rowTops[row + 1] < top) continue;
            wanted.push_back(IndexPath{s, row});
        }
    }
    // Cells that left go to the pool first, so the new rows can take them.
    for (auto it = _visible.begin(); it != _visible.end();) {
        // The binary search needs a sorted list, which holds because the loops above add rows by
        // ascending section and then row.
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            TableViewCell* cell = it->second;
            const IndexPath ip = it->first;
            // The entry is removed before outside code runs, so a delegate asking for this row's
            // cell gets null. The cell itself is still valid in the delegate call, since recycle()
            // deletes with deleteLater() at most.
            it = _visible.erase(it);
            recycle(cell);
            if (_tableDelegate) _tableDelegate->didEndDisplayingCell(this, cell, ip);
        } else {
            ++it;
        }
    }
    const bool separators = _separatorStyle == SeparatorStyle::SingleLine;
    // Cells that stay keep their frame and separator unless positions or settings changed.
    const bool restyle = std::exchange(_cellsStale, false);
    for (const IndexPath& ip : wanted) {
        auto it = _visible.find(ip);
        if (it != _visible.end()) {
            if (restyle) {
                it->second->setFrame(rectForRow(ip));
                it->second->setSeparator(separators, _separatorColor, _separatorInset);
            }
            continue;
        }
        const QRectF rect = rectForRow(ip);
        // Checked for each new row because the callbacks in this loop may clear the data source.
        if (!_dataSource) break;
        TableViewCell* cell = _dataSource->cellForRow(this, ip);
        if (!cell) cell = new TableViewCell();
        // A pooled cell given back without dequeueReusableCell() leaves the pool (cells are pooled
        // only under their own identifier).
        if (auto pooled = _pool.find(cell->reuseIdentifier()); pooled != _pool.end()) pooled->removeAll(cell);
        // New cells go to the back so that section headers and footers stay above them. A reused
        // cell is normally still a subview and keeps its place.
        if (cell->superview() != this) insertSubview(cell, 0);
        cell->setFrame(rect);
        cell->setSeparator(separators, _separatorColor, _separatorInset);
        // A reused cell may carry the state of the row it showed before, so selection and
        // indentation are set for every cell brought in.
        cell->setSelected(_selected == ip);
        cell->setIndentationLevel(_tableDelegate ? _tableDelegate->indentationLevelForRow(this, ip) : 0);
        cell->setHidden(false);
        // Recorded before the delegate is told, so that cellForRow() already finds the cell from
        // inside willDisplayCell().
        _visible[ip] = cell;
        if (_tableDelegate) _tableDelegate->willDisplayCell(this, cell, ip);
    }
    placeSupplementary();
    _inLayout = false;
}

void TableView::placeSupplementary() {
    const double w = frame().width();
    if (_tableHeaderView) _tableHeaderView->setFrame(QRectF(0, 0, w, _tableHeaderView->frame().height()));
    if (_tableFooterView) {
        const double h = _tableFooterView->frame().height();
        _tableFooterView->setFrame(QRectF(0, totalHeight() - h, w, h));
    }
    // The line where plain section headers stick: the top of the viewport moved down by the
    // content inset.
    const double stickTo = contentOffset().y() + contentInset().top;
    // After a change of positions every section is placed; while scrolling only those in view
    // (with the margin): the others keep their place inside their own section, out of sight.
    const bool all = std::exchange(_supplementaryStale, false);
    // A title view made by the table keeps its label across its width, inside the margins.
    auto place = [w](View* view, const QRectF& r) {
        view->setFrame(r);
        // The superview check leaves alone a label with the same tag nested deeper in a delegate's
        // view. At a width of 320 the label is 290 wide, starting at 15.
        if (auto* label = qobject_cast<Label*>(view->viewWithTag(1)))
            if (label->superview() == view) label->setFrame(QRectF(15, 0, w - 30, r.height()));
    };
    const double top = contentOffset().y() - kMargin;
    const double bottom = contentOffset().y() + frame().height() + kMargin;
    for (int s = 0; s < int(_sections.size()); ++s) {
        const Section& sec = _sections[s];
        if (!all) {
            if (sec.top > bottom) break;
            if (sec.top + sec.height() < top) continue;
        }
        if (View* header = _headerViews[s]) {
            // Take a section at 100 with height 500 and a header and footer of 22 each. At a
            // sticking line of 300 the header sits at 300; at 570 it stops at 100 + 500 - 22 - 22
            // = 556, so it is pushed out by the end of its rows instead of covering the footer.
            QRectF r = rectForHeader(s);
            // Plain tables keep the header of the section in view at the top.
            if (_style == Style::Plain && r.top() < stickTo)
                r.moveTop(qMin(stickTo, sec.top + sec.height() - sec.footerHeight - r.height()));
            r.moveTop(qMax(r.top(), sec.top));
            place(header, r);
            bringSubviewToFront(header);
        }
        if (View* footer = _footerViews[s]) place(footer, rectForFooter(s));
    }
}

QList<TableViewCell*> TableView::visibleCells() {
    ensureLoaded();
    QList<TableViewCell*> cells;
    for (const IndexPath& ip : indexPathsForVisibleRows()) cells.append(_visible.at(ip));
    return cells;
}

// _visible also holds cells in the margin around the viewport, so they are filtered by the real
// viewport here. cellForRow() does not filter and can return a cell that is just out of sight.
QList<IndexPath> TableView::indexPathsForVisibleRows() {
    ensureLoaded();
    QList<IndexPath> rows;
    const QRectF view(contentOffset(), frame().size());
    for (const auto& [ip, cell] : _visible)
        if (rectForRow(ip).intersects(view)) rows.append(ip);
    return rows;
}

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) {
    ensureLoaded();
    auto it = _visible.find(indexPath);
    return it == _visible.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) {
    for (const auto& [ip, c] : _visible)
        if (c == cell) return ip;
    return std::nullopt;
}

// Takes a point in content coordinates and looks at its height alone. With row tops 0, 44, 88, a
// point exactly 44 below the first row belongs to row 1, as a row owns its top edge and not its
// bottom one. Points outside the rows of every section, as on a footer, give no row.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& p) {
    ensureLoaded();
    for (int s = 0; s < int(_sections.size()); ++s) {
        const Section& sec = _sections[s];
        const double rowsTop = sec.top + sec.headerHeight;
        if (p.y() < rowsTop || p.y() >= rowsTop + sec.rowTops.back()) continue;
        auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), p.y() - rowsTop);
        return IndexPath{s, int(it - sec.rowTops.begin()) - 1};
    }
    return std::nullopt;
}

// Tests every row by position, so rows that have no cell at the moment are found too. Rows of zero
// height do not intersect anything.
QList<IndexPath> TableView::indexPathsForRowsInRect(const QRectF& rect) {
    ensureLoaded();
    QList<IndexPath> rows;
    for (int s = 0; s < int(_sections.size()); ++s)
        for (int r = 0; r < _sections[s].rows(); ++r)
            if (rectForRow(IndexPath{s, r}).intersects(rect)) rows.append(IndexPath{s, r});
    return rows;
}

QRectF TableView::rectForRow(const IndexPath& ip) {
    if (!isValid(ip)) return {};
    const Section& sec = _sections[ip.section];
    const double y = sec.top + sec.headerHeight + sec.rowTops[ip.row];
    return QRectF(0, y, frame().width(), sec.rowTops[ip.row + 1] - sec.rowTops[ip.row]);
}

QRectF TableView::rectForSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= int(_sections.size())) return {};
    return QRectF(0, _sections[section].top, frame().width(), _sections[section].height());
}

// The header's resting place in its section, not where a plain table may currently hold it. It
// does not load first, as placeSupplementary() calls it in the middle of a layout.
QRectF TableView::rectForHeader(int section) {
    if (section < 0 || section >= int(_sections.size())) return {};
    return QRectF(0, _sections[section].top, frame().width(), _sections[section].headerHeight);
}

QRectF TableView::rectForFooter(int section) {
    if (section < 0 || section >= int(_sections.size())) return {};
    const Section& sec = _sections[section];
    return QRectF(0, sec.top + sec.height() - sec.footerHeight, frame().width(), sec.footerHeight);
}

View* TableView::headerViewForSection(int section) {
    ensureLoaded();
    return section >= 0 && section < int(_headerViews.size()) ? _headerViews[section].data() : nullptr;
}

View* TableView::footerViewForSection(int section) {
    ensureLoaded();
    return section >= 0 && section < int(_footerViews.size()) ? _footerViews[section].data() : nullptr;
}

void TableView::scrollToRow(const IndexPath& ip, ScrollPosition position, bool animated) {
    ensureLoaded();
    if (!isValid(ip)) return;
    const QRectF r = rectForRow(ip);
    const double h = frame().height();
    QPointF o = contentOffset();
    switch (position) {
        case ScrollPosition::None:
            scrollRectToVisible(r, animated);
            return;
        case ScrollPosition::Top:
            o.setY(r.top());
            break;
        case ScrollPosition::Middle:
            o.setY(r.center().y() - h / 2);
            break;
        case ScrollPosition::Bottom:
            o.setY(r.bottom() - h);
            break;
    }
    // For a row from 440 to 484 in a view 400 high, Top asks for 440, Middle for 262 and Bottom
    // for 84. Rows near either end may ask for an offset outside the scrollable range, which is
    // cut off here.
    o.setY(qBound(minimumContentOffset().y(), o.y(), maximumContentOffset().y()));
    setContentOffset(o, animated);
}

// ---- selection

void TableView::selectRow(const IndexPath& ip, bool animated, ScrollPosition position) {
    ensureLoaded();
    if (!isValid(ip)) return;
    if (_selected && *_selected != ip)
        if (TableViewCell* old = cellForRow(*_selected)) old->setSelected(false, animated);
    _selected = ip;
    if (TableViewCell* cell = cellForRow(ip)) cell->setSelected(true, animated);
    if (position != ScrollPosition::None) scrollToRow(ip, position, animated);
}

void TableView::deselectRow(const IndexPath& ip, bool animated) {
    if (_selected == ip) _selected.reset();
    if (TableViewCell* cell = cellForRow(ip)) cell->setSelected(false, animated);
}

void TableView::selectByUser(const IndexPath& ip) {
    if (!_allowsSelection || !isValid(ip)) return;
    if (_tableDelegate && !_tableDelegate->shouldHighlightRow(this, ip)) return;
    // The delegate can refuse with no value or name a different row, so the answer is checked
    // again before use.
    std::optional<IndexPath> target = ip;
    if (_tableDelegate) target = _tableDelegate->willSelectRow(this, ip);
    if (!target || !isValid(*target)) return;
    // The delegate may delete the table while handling the deselection calls. The pointer then
    // turns null and the method returns before touching any member.
    QPointer<TableView> self(this);
    if (_selected && *_selected != *target) {
        std::optional<IndexPath> old = *_selected;
        if (_tableDelegate) old = _tableDelegate->willDeselectRow(this, *old);
        if (!self) return;
        if (old && isValid(*old)) {
            deselectRow(*old, false);
            if (_tableDelegate) _tableDelegate->didDeselectRow(this, *old);
            if (!self) return;
        }
    }
    // Choosing the row that is already selected skips the deselection above but still reports
    // didSelectRow().
    selectRow(*target, false);
    if (_tableDelegate) _tableDelegate->didSelectRow(this, *target);
}

void TableView::tapRowForTesting(const IndexPath& ip) {
    ensureLoaded();
    tapAtForTesting(rectForRow(ip).center());
}

void TableView::tapAtForTesting(const QPointF& p) {
    ensureLoaded();
    touchBegan(p);
    touchEnded();
    tapped(p);
}

void TableView::touchBegan(const QPointF& p) {
    // Ends a highlight left from an earlier touch, so at most one row is highlighted and the
    // delegate's highlight calls stay paired.
    touchEnded();
    const auto ip = indexPathForRowAtPoint(p);
    if (!ip || !_allowsSelection) return;
    if (_tableDelegate && !_tableDelegate->shouldHighlightRow(this, *ip)) return;
    _highlighted = ip;
    if (TableViewCell* cell = cellForRow(*ip)) cell->setHighlighted(true);
    if (_tableDelegate) _tableDelegate->didHighlightRow(this, *ip);
}

void TableView::touchEnded() {
    if (!_highlighted) return;
    const IndexPath ip = *_highlighted;
    // Reset before the delegate is told, so a call back into this method returns at once and does
    // not report the same row twice.
    _highlighted.reset();
    if (TableViewCell* cell = cellForRow(ip)) cell->setHighlighted(false);
    if (_tableDelegate) _tableDelegate->didUnhighlightRow(this, ip);
}

void TableView::tapped(const QPointF& p) {
    const auto ip = indexPathForRowAtPoint(p);
    if (!ip) return;
    // The detail button of a row answers on its own; the rest of the row selects it.
    if (TableViewCell* cell = cellForRow(*ip);
        cell && cell->accessoryType() == TableViewCell::AccessoryType::DetailDisclosureButton &&
        !cell->accessoryView()) {
        // The accessory rectangle is relative to the cell, while the tap is in content
        // coordinates; for a cell at height 88 the button moves down by 88. A cell with its own
        // accessory view skips this test, and the tap selects the row.
        const QRectF button = cell->accessoryRect().translated(cell->frame().topLeft());
        if (button.contains(p)) {
            if (_tableDelegate) _tableDelegate->accessoryButtonTapped(this, *ip);
            return;
        }
    }
    selectByUser(*ip);
}

// Uses the data source without a check, so callers must test it first, as both do. With no
// delegate, being editable is enough.
bool TableView::offersDelete(const IndexPath& ip) {
    if (!_dataSource->canEditRow(this, ip)) return false;
    return !_tableDelegate ||
           _tableDelegate->editingStyleForRow(this, ip) == TableViewDataSource::EditingStyle::Delete;
}

void TableView::commitDeleteForTesting(const IndexPath& ip) { commitDelete(ip); }

// The conditions are tested again because a menu action can fire well after the menu was built.
// The table removes no row itself: the data source changes its data and then tells the table.
void TableView::commitDelete(const IndexPath& ip) {
    ensureLoaded();
    if (!_dataSource || !isValid(ip) || !offersDelete(ip)) return;
    _dataSource->commitEditingStyle(this, TableViewDataSource::EditingStyle::Delete, ip);
}

// Returns null when there is nothing to offer. Otherwise the menu deletes itself on closing, so
// the caller just shows it and must not delete it.
QMenu* TableView::contextMenuForRow(const IndexPath& row) {
    if (!_dataSource || !isValid(row)) return nullptr;
    QPointer<TableView> self(this);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The row's edit menu, with the actions the delegate can perform.
    if (_tableDelegate && _tableDelegate->shouldShowMenuForRow(this, row)) {
        const std::pair<const char*, const char*> actions[] = {{"copy:", "拷贝"}, {"paste:", "粘贴"}};
        for (const auto& [action, title] : actions) {
            if (!_tableDelegate->canPerformAction(this, QString::fromLatin1(action), row)) continue;
            // The row and action name are captured by value, since the loop variables are gone by
            // the time the user picks an entry.
            menu->addAction(QString::fromUtf8(title), this,
                            [self, row, action = QString::fromLatin1(action)] {
                                if (self && self->_tableDelegate)
                                    self->_tableDelegate->performAction(self, action, row);
                            });
        }
    }
    if (offersDelete(row)) {
        const QString title = _tableDelegate ? _tableDelegate->titleForDeleteConfirmationButton(this, row)
                                             : QStringLiteral("删除");
        menu->addAction(title, this, [self, row] {
            if (self) self->commitDelete(row);
        });
        // The delete confirmation is the row's editing: from the menu's showing to its closing.
        connect(menu, &QMenu::aboutToShow, this, [self, row] {
            if (self && self->_tableDelegate) self->_tableDelegate->willBeginEditingRow(self, row);
        });
        connect(menu, &QMenu::aboutToHide, this, [self, row] {
            if (self && self->_tableDelegate) self->_tableDelegate->didEndEditingRow(self, row);
        });
    }
    if (menu->actions().isEmpty()) {
        // Deleted by hand because a menu that is never shown never closes, so its delete-on-close
        // attribute would not take effect.
        delete menu;
        return nullptr;
    }
    return menu;
}

void TableView::contextMenuEvent(QContextMenuEvent* event) {
    // The event position is relative to the widget, while rows are found in content coordinates:
    // 30 from the top with an offset of 500 looks up 530.
    const auto ip = indexPathForRowAtPoint(QPointF(event->pos()) + contentOffset());
    QMenu* menu = ip ? contextMenuForRow(*ip) : nullptr;
    if (!menu) {
        event->ignore();
        return;
    }
    event->accept();
    // popup() returns at once instead of waiting for a choice, which is why the menu has to manage
    // its own lifetime.
    menu->popup(event->globalPos());
}

}  // namespace pf

#include "moc_TableView.cpp"
