#pragma once

#include "circlemodels/GXCircleDetailModel.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// What the circle page does on the way into a circle, without widgets: the decision on a tap of
// the join button, the texts of the join reply, the change a join or quit makes to the model and
// the participation notice.
namespace GXCircleJoinRoad {

enum class Step {
    Nothing,    // not a visitor: the tap does nothing
    Toast,      // the user may not join; `text` says why
    AlertJoin,  // "是否加入圈子？" with "加入"/"取消": the first button sends the join request
    AlertApply,  // "加入该圈子需申请，是否加入？" with "是"/"否": the first button opens the apply page
};

struct Decision {
    Step step = Step::Nothing;
    QString text;  // the toast or the alert title
};

// Alert tags of the two alerts.
inline constexpr int kJoinAlertTag = 1001;
inline constexpr int kApplyAlertTag = 1011;

Decision decide(int memberState, int canJoin, int range);

struct JoinReply {
    bool accepted = false;
    QString text;  // the toast to show
};
// Reads the raw join reply {"json": {"state", "msg", "data": {"errorType"}}}.
JoinReply readJoinReply(const QByteArray& body);

// A member becomes a visitor, a visitor a member; then the relation follows.
void applyJoinOrQuit(GXCircleDetailModel& model);

// The user info of the participation notice ("joinquitcircle"); empty for an empty id.
QVariantMap participationUserInfo(const QString& circleId, int relation);
// Posts the participation notice on the default centre (nothing for an empty id).
inline const QString kParticipationNotice = QStringLiteral("joinquitcircle");
void postParticipation(const QString& circleId, int relation);
// Applies a notice to the model: only when "circleid" is the model's id (true then).
bool applyParticipation(GXCircleDetailModel& model, const QVariantMap& userInfo);

// The pending-applications badge: empty (hidden) unless the viewer is the owner or a vice-owner and
// there are applications; "99+" from 100 on.
QString applyBadgeText(int memberState, int numberOfApply);

}  // namespace GXCircleJoinRoad
