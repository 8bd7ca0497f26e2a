#pragma once

#include <functional>
#include <memory>

namespace pf {
class ViewController;
}
class ScoreTScores;

// The moves between the grade screens, on the navigation stack of `from`: each sets a new stack,
// animated. "Below the grade query" is the part of the stack under its first grade screen (all
// grades, new grades or the login, whichever comes first from the bottom).
namespace GradeNavigation {

void navigateToGradeDetailWithScore(pf::ViewController* from, std::shared_ptr<ScoreTScores> scores);
void navigateToNewGradeWithScore(pf::ViewController* from, std::shared_ptr<ScoreTScores> scores);
// To the login screen in the stack (cleared), or a new one in place of the grade lists.
void navigateBackToGradeLogin(pf::ViewController* from);
void navigateBackToGradeLoginWithBlock(pf::ViewController* from, std::function<void()> block);
// Leaves the grade query in one step.
void exitGradeQuery(pf::ViewController* from);

}  // namespace GradeNavigation
