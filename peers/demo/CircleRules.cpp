#include "demo/CircleRules.h"

#include "demo/CampusRecord.h"
#include "demo/CircleCounts.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoPeople.h"

#include <QJsonObject>

namespace peers::demo {

using Standing = CampusRecord::Standing;

CircleRules::Role CircleRules::roleOf(const QString& circleId, const QString& code) {
    const std::optional<CircleFrame> frame = circleFrame(circleId);
    if (!frame || code.isEmpty()) return Role::None;
    const Standing standing = campusRecord().standingOf(circleId, code);
    if (standing == Standing::Blacklisted) return Role::None;
    if (code == frame->owner) return Role::Owner;
    if (standing == Standing::Vice) return Role::Vice;
    return isCircleMember(circleId, code) ? Role::Member : Role::None;
}

namespace {

// The words the member management shows when the act is refused.
QString failureWords(CircleRules::Act act) {
    switch (act) {
        case CircleRules::Act::Mute:
            return QStringLiteral("禁言失败");
        case CircleRules::Act::Unmute:
            return QStringLiteral("取消失败");
        case CircleRules::Act::Blacklist:
            return QStringLiteral("拉黑失败");
        case CircleRules::Act::Unblacklist:
            return QStringLiteral("解除失败");
        case CircleRules::Act::Appoint:
            return QStringLiteral("设置副圈主失败");
        case CircleRules::Act::Dismiss:
            return QStringLiteral("取消副圈主失败");
    }
    return {};
}

bool hasChatAccount(const QString& code) {
    for (const auto& student : kStudents)
        if (code == QLatin1String(student.userCode)) return true;
    return isCreatedUserCode(code.toStdString());
}

}  // namespace

QString CircleRules::moderationRefusal(const QString& circleId, const QString& actor, const QString& target,
                                       Act act) {
    const QString refused = failureWords(act);
    const std::optional<CircleFrame> frame = circleFrame(circleId);
    if (!frame || target.isEmpty() || target == actor || target == frame->owner) return refused;
    const Role by = roleOf(circleId, actor);
    if (by == Role::Owner) return {};
    if (by != Role::Vice || act == Act::Appoint || act == Act::Dismiss) return refused;
    // A vice-owner acts on members (and on the black list's), never on another vice-owner.
    return campusRecord().standingOf(circleId, target) == Standing::Vice ? refused : QString();
}

CircleRules::Voice CircleRules::voiceOf(const QString& circleId, const QString& code) {
    if (campusRecord().standingOf(circleId, code) == Standing::Blacklisted) return Voice::Blacklisted;
    if (roleOf(circleId, code) == Role::None) return Voice::Outsider;
    return campusRecord().isMuted(circleId, code) ? Voice::Muted : Voice::Heard;
}

std::optional<QString> CircleRules::roomRefusal(const QString& circleId, const QString& code,
                                                const QString& type) {
    switch (voiceOf(circleId, code)) {
        case Voice::Muted:
            return QStringLiteral("106");
        case Voice::Blacklisted:
            return QStringLiteral("103");
        case Voice::Outsider:
            return QStringLiteral("105");
        case Voice::Heard:
            break;
    }
    static const QStringList kSaid{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    if (!kSaid.contains(type)) return QString();
    return std::nullopt;
}

bool CircleRules::hearsRoom(const QString& circleId, const QString& code) {
    return roleOf(circleId, code) != Role::None;
}

int CircleRules::roomRole(const QString& circleId, const QString& code) {
    switch (roleOf(circleId, code)) {
        case Role::Owner:
            return 1;
        case Role::Vice:
            return 2;
        default:
            return 0;
    }
}

QStringList CircleRules::roomListeners(const QString& circleId) {
    const std::optional<CircleFrame> frame = circleFrame(circleId);
    if (!frame) return {};
    const CampusRecord& record = campusRecord();
    QStringList candidates{frame->owner};
    for (const auto& student : kStudents) candidates << QString::fromLatin1(student.userCode);
    candidates << record.peopleOf(circleId, Standing::Member) << record.peopleOf(circleId, Standing::Vice);
    QStringList listeners;
    for (const QString& code : candidates)
        if (!listeners.contains(code) && hasChatAccount(code) && hearsRoom(circleId, code)) listeners << code;
    return listeners;
}

QString CircleRules::commentRefusal(const QString& circleId, const QString& code) {
    const std::optional<CircleFrame> frame = circleFrame(circleId);
    if (!frame || code.isEmpty() || campusRecord().standingOf(circleId, code) != Standing::Blacklisted)
        return {};
    return QStringLiteral("您已被<%1>圈主加入黑名单，您将不能继续在该圈子里发表言论！").arg(frame->name);
}

QString CircleRules::memberListRefusal(const QString& circleId, const QString& code) {
    return roleOf(circleId, code) == Role::None ? QStringLiteral("只有圈子成员才能查看，请先加入圈子哦")
                                                : QString();
}

std::optional<CircleRules::JoinRefusal> CircleRules::joinRefusal(const QString& circleId,
                                                                 const QString& code) {
    const std::optional<CircleFrame> frame = circleFrame(circleId);
    if (!frame) return JoinRefusal{1, {}};
    const CampusRecord& record = campusRecord();
    const Standing standing = record.standingOf(circleId, code);
    if (standing == Standing::Blacklisted)
        return JoinRefusal{0, QStringLiteral("您已经被圈主拉黑, 不能加入圈子")};
    // Someone in it already, or applying: nothing to refuse.
    if (roleOf(circleId, code) != Role::None || standing == Standing::Applicant) return std::nullopt;
    if (frame->range == 4 && !(record.follows(code, frame->owner) && record.follows(frame->owner, code)))
        return JoinRefusal{3, {}};
    if (frame->certifiedOnly && !isCertified(code)) return JoinRefusal{2, {}};
    if (circleMemberCount(circleId) >= kMemberCap) return JoinRefusal{4, {}};
    return std::nullopt;
}

QString CircleRules::activityRefusal(int range, const QString& circleId, const QString& circleName,
                                     const QString& code) {
    if (range == 2 && !isCertified(code)) return QStringLiteral("只有认证用户才能参加该活动");
    if (range == 3 && !circleId.isEmpty() && roleOf(circleId, code) == Role::None)
        return QStringLiteral("只有《%1》圈子成员才能参加该活动").arg(circleName);
    return {};
}

bool CircleRules::isCertified(const QString& code) {
    return !code.isEmpty() && !wholeProfile(code).value("usercertifyinfo").toString().isEmpty();
}

}  // namespace peers::demo
