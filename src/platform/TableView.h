#pragma once

#include "platform/IndexPath.h"
#include "platform/ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <map>
#include <optional>
#include <vector>

class QMenu;

namespace pf {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A scrolling list of rows in sections, with section headers and footers and a table header and
// footer view.
//
// Only the rows in view (plus kMargin points above and below) have cells; cells that scroll away
// go to a pool per reuse identifier for dequeueReusableCell(). Row heights come from the delegate
// (all of them at each reload, so positions are exact). A tap selects a row; a context click on a
// row the data source lets edit offers deletion.
class TableView : public ScrollView {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    static constexpr double kMargin = 100;

    explicit TableView(const QRectF& frame = {}, Style style = Style::Plain, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return _style; }
    // Neither is owned; clear them before they go away.
    TableViewDataSource* dataSource() const { return _dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return _tableDelegate; }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return _rowHeight; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return _sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) {
        _sectionHeaderHeight = height;
        _geometryStale = true;
    }
    double sectionFooterHeight() const { return _sectionFooterHeight; }
    void setSectionFooterHeight(double height) {
        _sectionFooterHeight = height;
        _geometryStale = true;
    }
    SeparatorStyle separatorStyle() const { return _separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return _separatorColor; }
    void setSeparatorColor(const QColor& color);
    double separatorLeftInset() const { return _separatorInset; }
    void setSeparatorLeftInset(double inset);
    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows) { _allowsSelection = allows; }

    // Owned by the table; the previous one is deleted.
    View* tableHeaderView() const { return _tableHeaderView; }
    void setTableHeaderView(View* view);
    View* tableFooterView() const { return _tableFooterView; }
    void setTableFooterView(View* view);

    // Data.
    void reloadData();
    void reloadSections(const QList<int>& sections);
    void reloadRows(const QList<IndexPath>& indexPaths);
    void insertRows(const QList<IndexPath>& indexPaths);
    void deleteRows(const QList<IndexPath>& indexPaths);
    void insertSections(const QList<int>& sections);
    void deleteSections(const QList<int>& sections);
    int numberOfSections();
    int numberOfRows(int section);

    TableViewCell* dequeueReusableCell(const QString& identifier);
    // Cells on screen, top to bottom.
    QList<TableViewCell*> visibleCells();
    QList<IndexPath> indexPathsForVisibleRows();
    // The cell of a row on screen, else nullptr.
    TableViewCell* cellForRow(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell);
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& contentPoint);
    QList<IndexPath> indexPathsForRowsInRect(const QRectF& rect);

    // Geometry in content coordinates.
    QRectF rectForRow(const IndexPath& indexPath);
    QRectF rectForSection(int section);
    QRectF rectForHeader(int section);
    QRectF rectForFooter(int section);
    View* headerViewForSection(int section);
    View* footerViewForSection(int section);

    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);

    // Selection (no delegate calls, as when the program selects).
    std::optional<IndexPath> indexPathForSelectedRow() const { return _selected; }
    void selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position = ScrollPosition::None);
    void deselectRow(const IndexPath& indexPath, bool animated);
    // A tap on the row as a finger makes it (highlight, will/did select with delegate calls).
    void tapRowForTesting(const IndexPath& indexPath);
    // A tap at a point of the content, as a finger makes it.
    void tapAtForTesting(const QPointF& contentPoint);
    // The delete confirmation of a row, as its context action gives it.
    void commitDeleteForTesting(const IndexPath& indexPath);
    // The context menu of a row (edit menu actions, then deletion), not shown; null when it would
    // be empty. The menu deletes itself when it closes.
    QMenu* contextMenuForRow(const IndexPath& indexPath);

    void layoutSubviews() override;

protected:
    void contentOffsetChanged() override;
    void tapped(const QPointF& contentPoint) override;
    void touchBegan(const QPointF& contentPoint) override;
    void touchEnded() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops;  // relative to the end of the header; one more than rows
        double height() const { return headerHeight + rowTops.back() + footerHeight; }
        int rows() const { return int(rowTops.size()) - 1; }
    };

    void ensureLoaded();
    void computeGeometry();
    void followSectionCount();
    // Whether the positions worked out last no longer fit the table (a new width, a table header
    // or footer of another height, other default heights).
    bool geometryOutdated() const;
    void refreshSupplementaryViews();
    void layoutVisible();
    void recycle(TableViewCell* cell);
    void placeSupplementary();
    double totalHeight() const;
    bool isValid(const IndexPath& ip) const;
    void selectByUser(const IndexPath& indexPath);
    void commitDelete(const IndexPath& indexPath);
    // Whether the row offers deletion: editable, with the Delete editing style.
    bool offersDelete(const IndexPath& indexPath);
    void clampOffset();

    Style _style;
    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    double _rowHeight = 44;
    double _sectionHeaderHeight;
    double _sectionFooterHeight;
    SeparatorStyle _separatorStyle = SeparatorStyle::SingleLine;
    QColor _separatorColor{0xc8, 0xc7, 0xcc};
    double _separatorInset = 15;
    bool _allowsSelection = true;
    QPointer<View> _tableHeaderView;
    QPointer<View> _tableFooterView;

    bool _needsReload = true;
    bool _inLayout = false;
    // What the last computeGeometry() used.
    bool _geometryStale = true;
    double _geometryWidth = 0;
    double _geometryHeaderHeight = 0;
    double _geometryFooterHeight = 0;
    // The cells on screen need their frames and separators set again (new positions or separator
    // settings); the headers and footers of every section need placing, not only those in view.
    bool _cellsStale = true;
    bool _supplementaryStale = true;
    std::vector<Section> _sections;
    std::vector<QPointer<View>> _headerViews;
    std::vector<QPointer<View>> _footerViews;
    std::map<IndexPath, TableViewCell*> _visible;
    // Recycled cells by reuse identifier, at most kMaxPooledCells each.
    static constexpr qsizetype kMaxPooledCells = 64;
    QHash<QString, QList<TableViewCell*>> _pool;
    std::optional<IndexPath> _selected;
    std::optional<IndexPath> _highlighted;
};

}  // namespace pf
