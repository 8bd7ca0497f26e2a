/*
 * Handles joining from the detail model's member state and spreads the outcome to other screens.
 * decide() chooses a toast or a question, readJoinReply() turns the raw reply into a result and
 * its text, and applyJoinOrQuit() updates the model at hand. postParticipation() then announces a
 * circle id with its relation, and applyParticipation() writes such a notice into a model of the
 * same circle.
 */
#include "circlemodels/GXCircleJoinRoad.h"

#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleValues.h"
#include "platform/NotificationCenter.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace GXCircleJoinRoad {

namespace {
const QString kCircleWord = QStringLiteral("圈子");
const QString kOwnerWord = QStringLiteral("圈主");
}  // namespace

// Only a NotMember gets a step other than the default Decision. canJoin is checked before the
// range, so a user who may not join is refused at once and never asked to apply.
Decision decide(int memberState, int canJoin, int range) {
    if (memberState != int(GXCircleMemberState::NotMember)) return {};
    if (canJoin == int(GXCircleCanJoin::No))
        return {Step::Toast, QStringLiteral("您无法加入该%1").arg(kCircleWord)};
    if (canJoin == int(GXCircleCanJoin::Blacklisted))
        return {Step::Toast, QStringLiteral("您已经被%1拉黑, 不能加入%2").arg(kOwnerWord, kCircleWord)};
    if (range == int(GXCircleRange::Apply))
        return {Step::AlertApply, QStringLiteral("加入该%1需申请，是否加入？").arg(kCircleWord)};
    return {Step::AlertJoin, QStringLiteral("是否加入%1？").arg(kCircleWord)};
}

// Expects the envelope under "json". A body that cannot be parsed gives an empty envelope, not an
// error of its own.
JoinReply readJoinReply(const QByteArray& body) {
    const QString failureText = QStringLiteral("加入%1失败").arg(kCircleWord);
    if (body.isEmpty()) return {false, failureText};
    const QJsonObject json = QJsonDocument::fromJson(body).object().value(QStringLiteral("json")).toObject();
    const QVariantMap envelope = json.toVariantMap();
    if (GXCircleValues::intValue(envelope.value(QStringLiteral("state"))) == 1)
        return {true, QStringLiteral("加入%1成功").arg(kCircleWord)};
    // Anything but an object under "data" turns into an empty map here, so no errorType is found
    // in it.
    const QVariantMap data = envelope.value(QStringLiteral("data")).toMap();
    QString text;
    switch (GXCircleValues::intValue(data.value(QStringLiteral("errorType")))) {
        case 1:
            text = QStringLiteral("该%1已被删除，无法加入").arg(kCircleWord);
            break;
        case 2:
            text = QStringLiteral("只有学校认证用户才能加入");
            break;
        case 3:
            text = QStringLiteral("只有%1的互粉好友才能加入该%2").arg(kOwnerWord, kCircleWord);
            break;
        case 4:
            text = QStringLiteral("该%1已超出人数限制，无法加入").arg(kCircleWord);
            break;
        default:
            text = failureText;
            break;
    }
    const QVariant msg = envelope.value(QStringLiteral("msg"));
    // A non-empty string message replaces the text chosen by errorType; a msg of another type,
    // such as a number or null, is ignored.
    if (msg.typeId() == QMetaType::QString && !msg.toString().isEmpty()) text = msg.toString();
    return {false, text};
}

// Works as a toggle on the current member state, with no action passed in: Member becomes
// NotMember and the reverse. Call it once per accepted reply, since a second call would turn the
// state back. Owner, ViceOwner and Pending keep their state, and so their count.
void applyJoinOrQuit(GXCircleDetailModel& model) {
    const int before = model.memberState();
    if (model.memberState() == int(GXCircleMemberState::Member)) {
        model.mdlMemberState = int(GXCircleMemberState::NotMember);
        model.mdlCanOperate = 0;
        model.mdlCanJoin = 1;
    } else if (model.memberState() == int(GXCircleMemberState::NotMember)) {
        model.mdlMemberState = int(GXCircleMemberState::Member);
        model.mdlCanOperate = 1;
    }
    if (model.relation == int(GXCircleRelation::NotMember))
        model.relation = model.rangeValue() == int(GXCircleRange::Apply) ? int(GXCircleRelation::Pending)
                                                                         : int(GXCircleRelation::Member);
    else if (model.relation == int(GXCircleRelation::Member))
        model.relation = int(GXCircleRelation::NotMember);
    // The count follows the member state alone; the relation changed just above plays no part in
    // it.
    model.countMembershipFrom(before);
}

// The relation travels as text, for instance "2" for Pending, and applyParticipation() reads it
// back through intValue(). An empty map means there is no circle to announce.
QVariantMap participationUserInfo(const QString& circleId, int relation) {
    if (circleId.isEmpty()) return {};
    return {{QStringLiteral("circleid"), circleId}, {QStringLiteral("relation"), QString::number(relation)}};
}

void postParticipation(const QString& circleId, int relation) {
    const QVariantMap info = participationUserInfo(circleId, relation);
    if (info.isEmpty()) return;
    pf::NotificationCenter::defaultCenter().postNotificationName(kParticipationNotice, nullptr, info);
}

bool applyParticipation(GXCircleDetailModel& model, const QVariantMap& userInfo) {
    // The empty check matters because a notice without "circleid" reads as an empty string, which
    // would otherwise match a model whose id is not set yet.
    if (userInfo.value(QStringLiteral("circleid")).toString() != model.mdlId || model.mdlId.isEmpty())
        return false;
    const int before = model.memberState();
    model.relation = GXCircleValues::intValue(userInfo.value(QStringLiteral("relation")));
    // Uses the relation stored on the line before, so the order counts. Relation 2 gives member
    // state 3, while an unknown relation is stored but leaves the member state as it was.
    model.mdlMemberState = GXCircleCodes::memberStateForRelation(model.relation, model.memberState());
    // A page that lent its model to the screen that joined or left counted it there already.
    model.countMembershipFrom(before);
    return true;
}

QString applyBadgeText(int memberState, int numberOfApply) {
    if (memberState != int(GXCircleMemberState::Owner) && memberState != int(GXCircleMemberState::ViceOwner))
        return {};
    if (numberOfApply <= 0) return {};
    // 99 is shown as "99", 100 and above as "99+". GXCircleDetailMenu::badgeText() has no such
    // cap.
    return numberOfApply >= 100 ? QStringLiteral("99+") : QString::number(numberOfApply);
}

}  // namespace GXCircleJoinRoad
