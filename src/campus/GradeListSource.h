#pragma once

#include <QHash>
#include <QPointer>

#include <memory>

namespace pf {
class TableView;
class TableViewCell;
class View;
struct IndexPath;
}  // namespace pf
class ScoreTScores;

// The table of both grade lists: one section per school year, one row per course.
namespace GradeListSource {

int numberOfSections(const std::shared_ptr<ScoreTScores>& scores);
int numberOfRows(const std::shared_ptr<ScoreTScores>& scores, int section);
pf::TableViewCell* cellForRow(const std::shared_ptr<ScoreTScores>& scores, pf::TableView* table,
                              const pf::IndexPath& indexPath);
// The heads of the sections, kept for the scores they were made for: a reload that gives the list
// the same heads again keeps them (a list of 10,000 grades has a hundred of them).
struct HeadCache {
    const ScoreTScores* scores = nullptr;
    QHash<int, QPointer<pf::View>> heads;
};
pf::View* viewForHeader(const std::shared_ptr<ScoreTScores>& scores, pf::TableView* table, int section,
                        HeadCache& cache);
// A text of the scores that may be absent: null, the null marker or empty read as empty.
bool hasScores(const std::shared_ptr<ScoreTScores>& scores);

}  // namespace GradeListSource
