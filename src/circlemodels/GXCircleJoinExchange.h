#pragma once

#include "circlemodels/GXCircleDetailModel.h"
#include "circlemodels/GXCircleModel.h"

#include <QString>
#include <QVariant>

// Joining and quitting a circle from the introduction page and the circle lists, without widgets:
// what a tap on the operation button does, the texts of a reply, and how the circle's codes change
// after an accepted join or quit.
namespace GXCircleJoinExchange {

inline const QString kJoin = QStringLiteral("join");
inline const QString kExit = QStringLiteral("exit");

enum class Step {
    Nothing,  // pending, owner on a list, unknown relation
    Quit,     // send "exit" (the introduction page asks first)
    Join,     // send "join"
    Apply,    // open the application page
    Toast,    // blacklisted: `text`
    Edit,     // owner on the introduction page: the edit form
};

struct Decision {
    Step step = Step::Nothing;
    QString text;
};

// By the circle's relation and range; `introPage` opens the edit form for an owner.
Decision decide(int relation, int range, const QString& circleName, bool introPage);

// The toast of a reply. accepted: "state" 1. `data` may be anything; only a dictionary's
// "errorType" counts. An unknown action has empty texts.
QString replyText(const QString& action, bool accepted, const QString& msg, const QVariant& data);
// The text of an application reply: success "申请成功" whatever msg says.
QString applyReplyText(bool accepted, const QString& msg, const QVariant& data);

// A list row after an accepted join or quit: its relation, and its member count with it.
void applyToRow(GXCircleModel& circle, const QString& action);
// The introduction page's detail model after an accepted join or quit (also the application
// page's success on that page). A quit makes every non-owner, vice-owners too, "not a member".
void applyToDetail(GXCircleDetailModel& model, const QString& action);

// Display units of an application message: 1 for U+0000..U+00FF, 2 for anything else; the limit.
inline constexpr int kApplyLimit = 30;
int unitsLeft(const QString& message);

}  // namespace GXCircleJoinExchange
