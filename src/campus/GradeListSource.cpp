#include "campus/GradeListSource.h"

#include "campus/CampusMetrics.h"
#include "campus/GradeManager.h"
#include "campus/GradeQueryCell.h"
#include "campus/SectionHeadView.h"
#include "interfaces/identity/Score.h"
#include "kit/UIColorHex.h"
#include "platform/IndexPath.h"
#include "platform/Label.h"
#include "platform/TableView.h"

namespace GradeListSource {

namespace {
std::shared_ptr<ScoreTYearAndScores> group(const std::shared_ptr<ScoreTScores>& scores, int section) {
    if (!scores || !scores->yearAndScores()) return nullptr;
    const auto& groups = *scores->yearAndScores();
    if (section < 0 || section >= static_cast<int>(groups.size())) return nullptr;
    return groups[section];
}
}  // namespace

int numberOfSections(const std::shared_ptr<ScoreTScores>& scores) {
    return scores && scores->yearAndScores() ? static_cast<int>(scores->yearAndScores()->size()) : 0;
}

int numberOfRows(const std::shared_ptr<ScoreTScores>& scores, int section) {
    const auto year = group(scores, section);
    return year && year->scores() ? static_cast<int>(year->scores()->size()) : 0;
}

pf::TableViewCell* cellForRow(const std::shared_ptr<ScoreTScores>& scores, pf::TableView* table,
                              const pf::IndexPath& indexPath) {
    auto* cell = qobject_cast<GradeQueryCell*>(
        table->dequeueReusableCell(QString::fromLatin1(GradeQueryCell::kReuseIdentifier)));
    if (!cell) cell = new GradeQueryCell();
    const auto year = group(scores, indexPath.section);
    if (year && year->scores() && indexPath.row < static_cast<int>(year->scores()->size())) {
        if (const auto& score = (*year->scores())[indexPath.row]) cell->loadScore(*score);
    }
    return cell;
}

pf::View* viewForHeader(const std::shared_ptr<ScoreTScores>& scores, pf::TableView* table, int section,
                        HeadCache& cache) {
    if (cache.scores != scores.get()) {
        cache.scores = scores.get();
        cache.heads.clear();
    }
    if (pf::View* kept = cache.heads.value(section)) return kept;
    auto* head =
        new SectionHeadView(QRectF(0, 0, table->bounds().width(), CampusMetrics::kGradeSectionHeight));
    if (section == 0) head->setBackgroundColor(GradeManager::themeColor());
    const auto year = group(scores, section);
    head->labYear()->setText(year && year->year() ? QString::fromStdString(*year->year()) : QString());
    cache.heads.insert(section, head);
    return head;
}

bool hasScores(const std::shared_ptr<ScoreTScores>& scores) { return scores != nullptr; }

}  // namespace GradeListSource
