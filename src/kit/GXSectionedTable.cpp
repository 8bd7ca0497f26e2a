#include "kit/GXSectionedTable.h"

#include "kit/GXCell.h"

#include <QPointer>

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

GXSectionedTable::~GXSectionedTable() {
    _table->setDataSource(nullptr);
    _table->setDelegate(nullptr);
}

void GXSectionedTable::setSections(std::vector<Section> sections) {
    _sections = std::move(sections);
    // The table asks the new sections when it is next laid out or read, not now: a screen may set
    // them up before it has what its rows show.
    _table->setDataSource(this);
}

void GXSectionedTable::reload() { _table->reloadData(); }

void GXSectionedTable::layoutSubviews() { _table->setFrame(QRectF(QPointF(), bounds().size())); }

const GXSectionedTable::Section* GXSectionedTable::section(int index) const {
    return index >= 0 && index < int(_sections.size()) ? &_sections[size_t(index)] : nullptr;
}

int GXSectionedTable::numberOfSections(pf::TableView*) { return int(_sections.size()); }

int GXSectionedTable::numberOfRows(pf::TableView*, int index) {
    const Section* s = section(index);
    return s && s->rows ? qMax(0, s->rows()) : 0;
}

pf::TableViewCell* GXSectionedTable::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    const Section* s = section(indexPath.section);
    pf::TableViewCell* cell = s && s->cell ? s->cell(tableView, indexPath.row) : nullptr;
    return cell ? cell : GXCell::blankCell();
}

double GXSectionedTable::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    const Section* s = section(indexPath.section);
    return s && s->height ? s->height(indexPath.row) : 0;
}

double GXSectionedTable::heightForHeader(pf::TableView*, int index) {
    const Section* s = section(index);
    return s && s->header ? s->headerHeight : 0;
}

double GXSectionedTable::heightForFooter(pf::TableView*, int) { return 0; }

pf::View* GXSectionedTable::viewForHeader(pf::TableView* tableView, int index) {
    const Section* s = section(index);
    return s && s->header ? s->header(tableView) : nullptr;
}

void GXSectionedTable::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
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
