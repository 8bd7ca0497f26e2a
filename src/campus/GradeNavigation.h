#pragma once

#include "grades/GradeReport.h"

#include <QVariantMap>

#include <functional>
#include <optional>

namespace pf {
class NavigationController;
class ViewController;
}  // namespace pf

// Which grade screen opens when: the entry into the grade query, and the moves between the grade
// screens on the navigation stack of `from` (each sets a new stack, animated). "Below the grade
// query" is the part of the stack under its first grade screen (all grades, new grades or the
// login, whichever comes first from the bottom).
namespace GradeNavigation {

// The entry: the binding check, then the new grades (pushInfo set, even empty) or all grades
// (pushInfo null), then the screen pushed on nav. New grades without any school year open all
// grades, which load themselves. A 202 on the grades call logs in again and asks once more; a
// transport failure shows the network toast.
void enterGradeQueryWithNavController(pf::NavigationController* nav,
                                      const std::optional<QVariantMap>& pushInfo);
void enterGradeQueryFromController(pf::ViewController* controller,
                                   const std::optional<QVariantMap>& pushInfo = std::nullopt);

void navigateToGradeDetailWithScore(pf::ViewController* from, GradeReport::Ptr report);
void navigateToNewGradeWithScore(pf::ViewController* from, GradeReport::Ptr report);
// To the login screen in the stack (cleared), or a new one in place of the grade lists.
void navigateBackToGradeLogin(pf::ViewController* from);
void navigateBackToGradeLoginWithBlock(pf::ViewController* from, std::function<void()> block);
// Leaves the grade query in one step.
void exitGradeQuery(pf::ViewController* from);

}  // namespace GradeNavigation
