/*
 * Answers a table view's questions about a grade report: its sections, its rows, the cell of a
 * course and the head of a year. The functions keep no state; the caller passes the report each
 * time and, for the heads, a cache it holds between calls. A null report gives no sections or
 * rows, and a section without a year gives a head with empty text.
 */
#include "campus/GradeListSource.h"

#include "campus/CampusMetrics.h"
#include "campus/GradeQueryCell.h"
#include "campus/GradeScreenLook.h"
#include "campus/SectionHeadView.h"
#include "platform/IndexPath.h"
#include "platform/Label.h"
#include "platform/TableView.h"

namespace GradeListSource {

namespace {
const GradeYear* group(const GradeReport::Ptr& report, int section) {
    return report ? report->year(section) : nullptr;
}
}  // namespace

int numberOfSections(const GradeReport::Ptr& report) {
    return report ? static_cast<int>(report->years.size()) : 0;
}

int numberOfRows(const GradeReport::Ptr& report, int section) {
    const GradeYear* year = group(report, section);
    return year ? static_cast<int>(year->courses.size()) : 0;
}

pf::TableViewCell* cellForRow(const GradeReport::Ptr& report, pf::TableView* table,
                              const pf::IndexPath& indexPath) {
    auto* cell = qobject_cast<GradeQueryCell*>(
        table->dequeueReusableCell(QString::fromLatin1(GradeQueryCell::kReuseIdentifier)));
    if (!cell) cell = new GradeQueryCell();
    const GradeYear* year = group(report, indexPath.section);
    if (year && indexPath.row >= 0 && indexPath.row < year->courses.size())
        cell->loadScore(year->courses[indexPath.row]);
    return cell;
}

pf::View* viewForHeader(const GradeReport::Ptr& report, pf::TableView* table, int section, HeadCache& cache) {
    // The cached heads carry the year texts of one report, recognised by its address. When another
    // report comes in they are forgotten, or its sections would show the old years.
    if (cache.report != report.get()) {
        cache.report = report.get();
        cache.heads.clear();
    }
    // A QPointer turns null once its view is destroyed, so a head deleted elsewhere is built again
    // here instead of being returned dangling.
    if (pf::View* kept = cache.heads.value(section)) return kept;
    auto* head =
        new SectionHeadView(QRectF(0, 0, table->bounds().width(), CampusMetrics::kGradeSectionHeight));
    if (section == 0) head->setBackgroundColor(GradeScreenLook::themeColor());
    const GradeYear* year = group(report, section);
    head->labYear()->setText(year ? year->year : QString());
    cache.heads.insert(section, head);
    return head;
}

}  // namespace GradeListSource
