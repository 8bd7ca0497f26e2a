#pragma once

#include "kit/GXRefreshTable.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"
#include "takeaway/TakeawayMetrics.h"

#include <QList>
#include <QRectF>

#include <utility>

// What a takeaway page answers about its table: the rows of each section, their cells and heights,
// what a tap does and the sections' headers. The page's sections are the rows of its list (each
// row a part that names its section).
class TakeawayPageSections {
public:
    virtual ~TakeawayPageSections() = default;
    virtual int rowsInSection(int section) const = 0;
    virtual pf::TableViewCell* cellAt(pf::TableView* table, const pf::IndexPath& at) = 0;
    virtual double heightAt(const pf::IndexPath& at) const = 0;
    virtual void tappedAt(const pf::IndexPath& at) {}
    virtual double headerHeightOf(int section) const { return 0; }
    virtual pf::View* headerOf(int section) const { return nullptr; }
};

namespace TakeawayPageList {

// The table of a page that comes whole in one answer: the page shows its own loading and failure
// views (so the table shows neither an indicator nor a failure's toast, and a failed reload keeps
// what it shows) and a pull-down reloads after a pause. `Part` has a `section`: each part is a
// section of the table.
template <class Part>
GXRefreshTable<Part>* make(const QRectF& frame, TakeawayPageSections* page,
                           double pullDelay = TakeawayMetrics::kPullReloadDelay) {
    auto* list = new GXRefreshTable<Part>(frame);
    list->setShowsProgress(false);
    list->setSilentOnFailure(true);
    list->setPullDownDelay(pullDelay);
    list->setSectionPerRow([page](const Part& part, int) {
        GXSectionedTable::Section section;
        const int at = part.section;
        section.rows = [page, at] { return page->rowsInSection(at); };
        section.cell = [page, at](pf::TableView* table, int row) {
            return page->cellAt(table, pf::IndexPath::forRow(row, at));
        };
        section.height = [page, at](int row) { return page->heightAt(pf::IndexPath::forRow(row, at)); };
        section.tap = [page, at](int row) { page->tappedAt(pf::IndexPath::forRow(row, at)); };
        section.headerHeightNow = [page, at] { return page->headerHeightOf(at); };
        section.header = [page, at](pf::TableView*) { return page->headerOf(at); };
        return section;
    });
    return list;
}

// Hands a page's answer to its list: a part per section for a value (`sections` of it, each part
// made by `part(section, value)`), else the failure; an answer without a value counts as refused.
template <class Part, class Value, class Count, class MakePart>
void answer(const GXRefreshDone<Part>& done, const Value& value, const ServiceFailure& failure,
            Count sections, MakePart part) {
    if (failure || !value) return done({}, failure ? failure : ServiceFailure::refused(QString()));
    QList<Part> parts;
    const int count = sections(value);
    for (int section = 0; section < count; ++section) parts.append(part(section, value));
    done(parts, failure);
}

}  // namespace TakeawayPageList
