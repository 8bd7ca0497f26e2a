#pragma once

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
pf::View* viewForHeader(const std::shared_ptr<ScoreTScores>& scores, pf::TableView* table, int section);
// A text of the scores that may be absent: null, the null marker or empty read as empty.
bool hasScores(const std::shared_ptr<ScoreTScores>& scores);

}  // namespace GradeListSource
