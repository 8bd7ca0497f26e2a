#pragma once

#include "kit/GXPagedList.h"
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

// The list of a page that comes whole in one answer: it only refreshes, the page shows its own
// loading and failure views (so the list shows neither an indicator nor a failure's toast, and a
// failed reload keeps what it shows) and a pull-down reloads after a pause. `Part` has a `section`.
template <class Part>
GXPagedList<Part>* make(const QRectF& frame, TakeawayPageSections* page,
                        double pullDelay = TakeawayMetrics::kPullReloadDelay) {
    auto* list = new GXPagedList<Part>(frame, GXPageCursor::Shape::Offset);
    list->setRefreshOnly(true);
    list->setShowsProgress(false);
    list->setSilentOnFailure(true);
    list->setPullDownDelay(pullDelay);
    typename GXPagedList<Part>::Sections sections;
    sections.rows = [page](const Part& part, int) { return page->rowsInSection(part.section); };
    sections.cell = [page](pf::TableView* table, const Part&, const pf::IndexPath& at) {
        return page->cellAt(table, at);
    };
    sections.height = [page](const Part&, const pf::IndexPath& at) { return page->heightAt(at); };
    sections.tap = [page](const Part&, const pf::IndexPath& at) { page->tappedAt(at); };
    sections.headerHeight = [page](const Part& part, int) { return page->headerHeightOf(part.section); };
    sections.header = [page](const Part& part, int) { return page->headerOf(part.section); };
    list->setSections(std::move(sections));
    return list;
}

// Hands a page's answer to its list: a part per section for a value (`sections` of it, each part
// made by `part(section, value)`), else the failure; an answer without a value counts as refused.
template <class Part, class Value, class Count, class MakePart>
void answer(const GXPageDone<Part>& done, const Value& value, const ServiceFailure& failure, Count sections,
            MakePart part) {
    if (failure || !value) return done({}, failure ? failure : ServiceFailure::refused(QString()));
    QList<Part> parts;
    const int count = sections(value);
    for (int section = 0; section < count; ++section) parts.append(part(section, value));
    done(parts, failure);
}

}  // namespace TakeawayPageList
