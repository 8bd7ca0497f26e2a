/*
 * Decides what the join button does for a relation, words the replies, and writes an accepted join
 * or quit into a list row or a detail model. decide() picks the step; once the reply is in,
 * replyText() gives the toast, and applyToRow() or applyToDetail() updates the codes. Both update
 * functions note the old standing first, change the codes and let the model adjust its member
 * count from the difference.
 */
#include "circlemodels/GXCircleJoinExchange.h"

#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleValues.h"
#include "platform/NSStringExtend.h"

namespace GXCircleJoinExchange {

namespace {
const QString kCircleWord = QStringLiteral("圈子");
const QString kOwnerWord = QStringLiteral("圈主");

// Empty means no known reason, which lets refusalText() fall back to the general failure text.
QString errorTypeText(const QVariant& data) {
    if (data.typeId() != QMetaType::QVariantMap) return {};
    switch (GXCircleValues::intValue(data.toMap().value(QStringLiteral("errorType")))) {
        case 1:
            return QStringLiteral("该%1已被删除，无法加入").arg(kCircleWord);
        case 2:
            return QStringLiteral("只有学校认证用户才能加入");
        case 3:
            return QStringLiteral("只有%1的互粉好友才能加入该%2").arg(kOwnerWord, kCircleWord);
        case 4:
            return QStringLiteral("该%1已超出人数限制，无法加入").arg(kCircleWord);
        default:
            return {};
    }
}

// The server's message wins, then the errorType text, then `failure`. With an empty msg and
// errorType 4 the toast is the member-limit text.
QString refusalText(const QString& msg, const QVariant& data, const QString& failure) {
    if (!msg.isEmpty()) return msg;
    const QString byType = errorTypeText(data);
    return byType.isEmpty() ? failure : byType;
}
}  // namespace

// The range matters only for NotMember: Apply (2) leads to the application page, and any other
// range joins directly.
Decision decide(int relation, int range, const QString& circleName, bool introPage) {
    switch (relation) {
        case int(GXCircleRelation::Member):
            return {Step::Quit, {}};
        case int(GXCircleRelation::NotMember):
            return {range == int(GXCircleRange::Apply) ? Step::Apply : Step::Join, {}};
        case int(GXCircleRelation::NotMemberAgain):
            // The three-argument arg() replaces all places in one pass, so a circle name that
            // itself contains "%2" is shown as it is. Chained arg() calls would fill it in.
            return {Step::Toast, QStringLiteral("您已被<%1>%2加入黑名单，无法加入该%3。")
                                     .arg(circleName, kOwnerWord, kCircleWord)};
        case int(GXCircleRelation::Owner):
            return {introPage ? Step::Edit : Step::Nothing, {}};
        default:
            return {};
    }
}

QString replyText(const QString& action, bool accepted, const QString& msg, const QVariant& data) {
    QString success, failure;
    if (action == kJoin) {
        success = QStringLiteral("加入%1成功").arg(kCircleWord);
        failure = QStringLiteral("加入%1失败").arg(kCircleWord);
    } else if (action == kExit) {
        success = QStringLiteral("退出%1成功").arg(kCircleWord);
        failure = QStringLiteral("退出%1失败").arg(kCircleWord);
    }
    // msg and data are ignored on success; they are read only for a refusal.
    return accepted ? success : refusalText(msg, data, failure);
}

QString applyReplyText(bool accepted, const QString& msg, const QVariant& data) {
    return accepted ? QStringLiteral("申请成功") : refusalText(msg, data, QStringLiteral("申请失败"));
}

// An action other than kJoin or kExit leaves the relation alone, so the old and new relation
// passed to the count are equal.
void applyToRow(GXCircleModel& circle, const QString& action) {
    const int before = circle.relation;
    if (action == kJoin)
        circle.relation = circle.rangeValue() == int(GXCircleRange::Apply) ? int(GXCircleRelation::Pending)
                                                                           : int(GXCircleRelation::Member);
    else if (action == kExit)
        circle.relation = int(GXCircleRelation::NotMember);
    circle.countRelationFrom(before);
}

void applyToDetail(GXCircleDetailModel& model, const QString& action) {
    const bool apply = model.rangeValue() == int(GXCircleRange::Apply);
    // The old state has to be read before the branches overwrite mdlMemberState, because the count
    // is worked out from it at the end.
    const int state = model.memberState();
    if (action == kExit) {
        // The member state and the relation are guarded separately, as each has its own code for
        // the owner (1 and 4). An owner's state and rights are kept even if an exit arrives. A
        // pending applicant becomes NotMember without the count dropping.
        if (state != int(GXCircleMemberState::Owner)) {
            model.mdlMemberState = int(GXCircleMemberState::NotMember);
            model.mdlCanOperate = 0;
            model.mdlCanJoin = 1;
        }
        if (model.relation != int(GXCircleRelation::Owner)) model.relation = int(GXCircleRelation::NotMember);
        model.countMembershipFrom(state);
        return;
    }
    if (action != kJoin) return;
    // Only a NotMember state moves, so applying the same join twice neither changes the state
    // again nor counts the user twice. In an Apply circle the user becomes Pending, gets no
    // canOperate and is not counted yet.
    if (state == int(GXCircleMemberState::NotMember)) {
        if (apply) {
            model.mdlMemberState = int(GXCircleMemberState::Pending);
        } else {
            model.mdlMemberState = int(GXCircleMemberState::Member);
            model.mdlCanOperate = 1;
        }
    }
    if (model.relation == int(GXCircleRelation::NotMember))
        model.relation = apply ? int(GXCircleRelation::Pending) : int(GXCircleRelation::Member);
    model.countMembershipFrom(state);
}

// May go below 0: 16 Chinese characters are 32 units and give -2.
int unitsLeft(const QString& message) { return kApplyLimit - NSStringExtend::countWithTheString(message); }

}  // namespace GXCircleJoinExchange
