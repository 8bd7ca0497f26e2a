/*
 * Answers a table view's questions from a list of sections made of callbacks. The table either
 * sits directly in this view, which is then its data source and delegate, or inside a pull list,
 * whose questions the Pull forwarder hands to the same methods. Each section index is looked up
 * through section(), so an index out of range ends in a zero, a null header or a blank cell.
 * setSections() replaces the callbacks, while reload() has the present ones asked again.
 */
#include "kit/GXSectionedTable.h"

#include "kit/GXCell.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"

#include <QPointer>

// The pull list's delegate for a table in a pull list: the table's questions go to the sectioned
// table, the pull-down to pulledDown(); nothing loads beyond the end.
class GXSectionedTable::Pull final : public GXPullRefreshTableViewDelegate {
public:
    // The owner holds this forwarder in a unique_ptr, so the bare pointer back to it is never
    // outlived by its target's use of it.
    explicit Pull(GXSectionedTable* owner) : _owner(owner) {}

    int numberOfSections(pf::TableView* t) override { return _owner->numberOfSections(t); }
    int numberOfRows(pf::TableView* t, int section) override { return _owner->numberOfRows(t, section); }
    pf::TableViewCell* cellForRow(pf::TableView* t, const pf::IndexPath& at) override {
        return _owner->cellForRow(t, at);
    }
    double heightForRow(pf::TableView* t, const pf::IndexPath& at) override {
        return _owner->heightForRow(t, at);
    }
    double heightForHeader(pf::TableView* t, int section) override {
        return _owner->heightForHeader(t, section);
    }
    double heightForFooter(pf::TableView* t, int section) override {
        return _owner->heightForFooter(t, section);
    }
    pf::View* viewForHeader(pf::TableView* t, int section) override {
        return _owner->viewForHeader(t, section);
    }
    void didSelectRow(pf::TableView* t, const pf::IndexPath& at) override { _owner->didSelectRow(t, at); }
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) override { _owner->pulledDown(); }
    void pullRefreshTableViewDidScroll(pf::TableView*) override {
        if (_owner->_didScroll) _owner->_didScroll();
    }
    void pullRefreshTableViewDidEndDragging(pf::TableView*, bool willDecelerate) override {
        if (_owner->_didEndDragging) _owner->_didEndDragging(willDecelerate);
    }

private:
    GXSectionedTable* _owner;
};

GXSectionedTable::GXSectionedTable(const QRectF& frame, pf::TableView::Style style, QWidget* parent)
    : pf::View(frame, parent) {
    setBackgroundColor(Qt::transparent);
    _table = new pf::TableView(QRectF(QPointF(), frame.size()), style);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setBounces(true);
    _table->setDataSource(this);
    _table->setDelegate(this);
    addSubview(_table);
}

// The forwarder is made in the initializer list because the pull list is given it below; it only
// stores the pointer to this view, which is still being built.
GXSectionedTable::GXSectionedTable(const QRectF& frame, pf::TableView::Style style, WithPullList)
    : pf::View(frame), _pull(std::make_unique<Pull>(this)) {
    setBackgroundColor(Qt::transparent);
    _pullList = new GXPullRefreshTableView(QRectF(QPointF(), frame.size()), style);
    _pullList->setLoadMoreEnabled(false);
    _pullList->setDelegate(_pull.get());
    // The pull list's inner table is kept in _table too, so code that needs a table to ask or pass
    // on works the same in both forms.
    _table = _pullList->table();
    addSubview(_pullList);
}

GXSectionedTable::~GXSectionedTable() {
    if (_pullList) {
        _pullList->setDelegate(nullptr);
        return;
    }
    // A plain table holds this object in both roles, and they are cleared while the object is
    // still whole, before its members and then its base class are destroyed.
    _table->setDataSource(nullptr);
    _table->setDelegate(nullptr);
}

void GXSectionedTable::setSections(std::vector<Section> sections) {
    _sections = std::move(sections);
    // The table asks the new sections when it is next laid out or read, not now: a screen may set
    // them up before it has what its rows show.
    askAgain();
}

// The data source set here is the same object as before; setting it again is what marks the
// table's answers as stale, so the call is not redundant.
void GXSectionedTable::askAgain() {
    if (_pullList)
        _table->setDataSource(_pull.get());
    else
        _table->setDataSource(this);
}

// The sections themselves stay as they are. A row count or height may differ after this, but a
// different number of sections needs setSections().
void GXSectionedTable::reload() {
    if (_pullList)
        _pullList->reloadTableViewData();
    else
        _table->reloadData();
}

// The result is not installed; the caller passes it to setSections(). Each section keeps its own
// index, so row 3 of the second section reaches the screen as row 3, section 1. The screen is held
// by a bare pointer and must outlive the sections, and the number of sections stays at count until
// they are made again.
std::vector<GXSectionedTable::Section> GXSectionedTable::sectionsAnsweredBy(
    GXPullRefreshTableViewDelegate* screen, int count) {
    std::vector<Section> sections;
    for (int index = 0; index < count; ++index) {
        Section section;
        section.rows = [this, screen, index] { return screen->numberOfRows(_table, index); };
        section.cell = [screen, index](pf::TableView* table, int row) {
            return screen->cellForRow(table, pf::IndexPath::forRow(row, index));
        };
        section.height = [this, screen, index](int row) {
            return screen->heightForRow(_table, pf::IndexPath::forRow(row, index));
        };
        section.tap = [this, screen, index](int row) {
            screen->didSelectRow(_table, pf::IndexPath::forRow(row, index));
        };
        section.header = [screen, index](pf::TableView* table) {
            return screen->viewForHeader(table, index);
        };
        // The header maker above is set even for a screen without headers, so heightForHeader()
        // gets past its header check and the screen's own answer decides the height.
        section.headerHeightNow = [this, screen, index] { return screen->heightForHeader(_table, index); };
        sections.push_back(std::move(section));
    }
    return sections;
}

void GXSectionedTable::layoutSubviews() {
    // The child's frame is in this view's coordinates, so it starts at zero wherever the view
    // lies: a view at (20, 40) sized 300 by 200 gives (0, 0, 300, 200).
    const QRectF inside(QPointF(), bounds().size());
    if (_pullList)
        _pullList->setFrame(inside);
    else
        _table->setFrame(inside);
}

// The sign is checked before the cast, since -1 as a size_t would be a huge index. With two
// sections, 0 and 1 are found while -1 and 2 give null. The pointer leads into _sections and is
// good only until setSections() replaces them.
const GXSectionedTable::Section* GXSectionedTable::section(int index) const {
    return index >= 0 && index < int(_sections.size()) ? &_sections[size_t(index)] : nullptr;
}

int GXSectionedTable::numberOfSections(pf::TableView*) { return int(_sections.size()); }

int GXSectionedTable::numberOfRows(pf::TableView*, int index) {
    const Section* s = section(index);
    // A negative count from the callback is taken as no rows.
    return s && s->rows ? qMax(0, s->rows()) : 0;
}

pf::TableViewCell* GXSectionedTable::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    const Section* s = section(indexPath.section);
    pf::TableViewCell* cell = s && s->cell ? s->cell(tableView, indexPath.row) : nullptr;
    // A cell maker may return null, as the one from GXRefreshTable::setRowSection() does for an
    // index past its rows; the table still gets a cell.
    return cell ? cell : GXCell::blankCell();
}

double GXSectionedTable::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    const Section* s = section(indexPath.section);
    return s && s->height ? s->height(indexPath.row) : 0;
}

double GXSectionedTable::heightForHeader(pf::TableView*, int index) {
    const Section* s = section(index);
    // A height without a header maker counts for nothing: headerHeight 40 and no header give 0.
    // When headerHeightNow is set it wins, even if it answers 0.
    if (!s || !s->header) return 0;
    return s->headerHeightNow ? s->headerHeightNow() : s->headerHeight;
}

double GXSectionedTable::heightForFooter(pf::TableView*, int) { return 0; }

pf::View* GXSectionedTable::viewForHeader(pf::TableView* tableView, int index) {
    const Section* s = section(index);
    return s && s->header ? s->header(tableView) : nullptr;
}

void GXSectionedTable::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    // The row is deselected even when its section has no tap, and before the tap runs, so nothing
    // here needs the table afterwards.
    tableView->deselectRow(indexPath, true);
    const Section* s = section(indexPath.section);
    if (!s || !s->tap) return;
    // The tap may replace the sections (and this one with them): it runs on its own copy.
    const std::function<void(int)> tap = s->tap;
    tap(indexPath.row);
}

void GXSectionedTable::scrollViewDidScroll(pf::ScrollView*) {
    if (_didScroll) _didScroll();
}

#include "moc_GXSectionedTable.cpp"
