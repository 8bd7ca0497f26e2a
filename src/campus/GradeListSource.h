#pragma once

#include "grades/GradeReport.h"

#include <QHash>
#include <QPointer>

namespace pf {
class TableView;
class TableViewCell;
class View;
struct IndexPath;
}  // namespace pf

// The table of both grade lists: one section per school year, one row per course.
namespace GradeListSource {

int numberOfSections(const GradeReport::Ptr& report);
int numberOfRows(const GradeReport::Ptr& report, int section);
pf::TableViewCell* cellForRow(const GradeReport::Ptr& report, pf::TableView* table,
                              const pf::IndexPath& indexPath);
// The heads of the sections, kept for the grades they were made for: a reload that gives the list
// the same heads again keeps them (a list of 10,000 grades has a hundred of them).
struct HeadCache {
    const GradeReport* report = nullptr;
    QHash<int, QPointer<pf::View>> heads;
};
pf::View* viewForHeader(const GradeReport::Ptr& report, pf::TableView* table, int section, HeadCache& cache);

}  // namespace GradeListSource
