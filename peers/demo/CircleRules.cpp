/*
 * Decides who may do what in a circle, reading the circle's frame and the campus record afresh on
 * each call, so a change of standing counts from the next question. Most answers start from
 * roleOf, which folds owner, standing and membership into one role; since it gives None both to
 * strangers and to people on the black list, functions that must tell them apart also read the
 * standing. Refusals come back as words, an empty string meaning permission, while joins and room
 * lines use an optional whose nullopt lets them through. Except for admitApplicants, which writes
 * new standings, the functions change nothing in the record.
 */
#include "demo/CircleRules.h"

#include "demo/CampusRecord.h"
#include "demo/CircleCounts.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoPeople.h"

#include <QJsonObject>

namespace peers::demo {

using Standing = CampusRecord::Standing;

// The first match wins, so the order matters: the black list outranks ownership and membership,
// and the owner is recognised before any standing as vice-owner. An unknown circle or an empty
// code gives None, which callers treat as outside the circle.
CircleRules::Role CircleRules::roleOf(const QString& circleId, const QString& code) {
    const std::optional<CircleFrame> frame = circleFrame(circleId);
    if (!frame || code.isEmpty()) return Role::None;
    const Standing standing = campusRecord().standingOf(circleId, code);
    if (standing == Standing::Blacklisted) return Role::None;
    if (code == frame->owner) return Role::Owner;
    if (standing == Standing::Vice) return Role::Vice;
    return isCircleMember(circleId, code) ? Role::Member : Role::None;
}

bool CircleRules::manages(const QString& circleId, const QString& code) {
    const Role role = roleOf(circleId, code);
    return role == Role::Owner || role == Role::Vice;
}

namespace {

// The words the member management shows when the act is refused.
QString failureWords(CircleRules::Act act) {
    // Each act needs non-empty words here, because moderationRefusal returns them as its refusal
    // and an empty string there means the act may go.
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
    // The act's own words are fetched first, as nearly every refusal below gives them; the
    // exception is kNotAMember.
    const QString refused = failureWords(act);
    const std::optional<CircleFrame> frame = circleFrame(circleId);
    if (!frame || target.isEmpty() || target == actor || target == frame->owner) return refused;
    // Muted or put on the black list: someone in the circle (on the black list already, nothing
    // changes).
    const bool outside = roleOf(circleId, target) == Role::None;
    // Being on the black list makes roleOf answer None, so such a target counts as outside too.
    // Example: blacklisting someone already listed has outside true and listed true, passes the
    // next check, and is left to the actor's role.
    const bool listed = campusRecord().standingOf(circleId, target) == Standing::Blacklisted;
    if ((act == Act::Mute && outside) || (act == Act::Blacklist && outside && !listed)) return refused;
    const Role by = roleOf(circleId, actor);
    // The owner may do the rest. Unmute, Unblacklist and Dismiss get no check here that there is
    // something to take back; the endpoints test that themselves after this permission.
    if (by == Role::Owner) return act == Act::Appoint && outside ? QString::fromUtf8(kNotAMember) : QString();
    if (by != Role::Vice || act == Act::Appoint || act == Act::Dismiss) return refused;
    // A vice-owner acts on members (and on the black list's), never on another vice-owner.
    return campusRecord().standingOf(circleId, target) == Standing::Vice ? refused : QString();
}

CircleRules::Voice CircleRules::voiceOf(const QString& circleId, const QString& code) {
    // Asked before the role, since roleOf would give None and the person would be answered as an
    // Outsider.
    if (campusRecord().standingOf(circleId, code) == Standing::Blacklisted) return Voice::Blacklisted;
    if (roleOf(circleId, code) == Role::None) return Voice::Outsider;
    return campusRecord().isMuted(circleId, code) ? Voice::Muted : Voice::Heard;
}

// Three outcomes that callers must keep apart: nullopt sends the line on, a non-empty string is
// the packet for the sender, and an empty string withholds the line silently. The voice is judged
// before the type, so a muted member sending an unknown type still gets "106".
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
    // Candidates are gathered broadly and may repeat, as when a student also has a Member
    // standing; the loop below keeps the first occurrence and drops those without a chat account
    // or outside the circle.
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
    // Membership is not required: anyone not on the black list, a visitor included, gets an empty
    // answer.
    if (!frame || code.isEmpty() || campusRecord().standingOf(circleId, code) != Standing::Blacklisted)
        return {};
    return QStringLiteral("您已被<%1>圈主加入黑名单，您将不能继续在该圈子里发表言论！").arg(frame->name);
}

QString CircleRules::listRefusal(List list, const QString& circleId, const QString& code) {
    if (!circleFrame(circleId)) return QString::fromUtf8(kUnknownCircle);
    const Role role = roleOf(circleId, code);
    if (role == Role::None) return QString::fromUtf8(kMembersOnly);
    if (list == List::Managers && role == Role::Member) return QString::fromUtf8(kManagersOnly);
    return {};
}

namespace {

// What a circle asks of someone who comes in (by a join or admitted by a manager): the owner's
// mutual follows for a friends-only circle, certified students for a study circle, room under the
// cap.
std::optional<CircleRules::JoinRefusal> entryRefusal(const QString& circleId, const CircleFrame& frame,
                                                     const QString& code) {
    // The first unmet condition decides the errorType, so someone uncertified facing a full circle
    // is told 2, not 4. The words stay empty for the caller to fill if it needs them.
    const CampusRecord& record = campusRecord();
    if (frame.range == 4 && !(record.follows(code, frame.owner) && record.follows(frame.owner, code)))
        return CircleRules::JoinRefusal{3, {}};
    if (frame.certifiedOnly && !CircleRules::isCertified(code)) return CircleRules::JoinRefusal{2, {}};
    // The count is taken before the newcomer is added: at 63 members one more may enter, at 64
    // errorType 4 is returned.
    if (circleMemberCount(circleId) >= CircleRules::kMemberCap) return CircleRules::JoinRefusal{4, {}};
    return std::nullopt;
}

// The words the client shows for a join's errorType.
QString joinWords(int errorType) {
    switch (errorType) {
        case 1:
            return QStringLiteral("该圈子已被删除，无法加入");
        case 2:
            return QStringLiteral("只有学校认证用户才能加入");
        case 3:
            return QStringLiteral("只有圈主的互粉好友才能加入该圈子");
        case 4:
            return QStringLiteral("该圈子已超出人数限制，无法加入");
        default:
            return {};
    }
}

}  // namespace

std::optional<CircleRules::JoinRefusal> CircleRules::joinRefusal(const QString& circleId,
                                                                 const QString& code) {
    const std::optional<CircleFrame> frame = circleFrame(circleId);
    if (!frame) return JoinRefusal{1, {}};
    // The black list is checked before the role, which would not distinguish it from a stranger.
    // errorType 0 marks a refusal that carries its own words.
    const Standing standing = campusRecord().standingOf(circleId, code);
    if (standing == Standing::Blacklisted)
        return JoinRefusal{0, QStringLiteral("您已经被圈主拉黑, 不能加入圈子")};
    // Someone in it already, or applying: nothing to refuse.
    if (roleOf(circleId, code) != Role::None || standing == Standing::Applicant) return std::nullopt;
    return entryRefusal(circleId, *frame, code);
}

std::optional<CircleRules::JoinRefusal> CircleRules::admissionRefusal(const QString& circleId,
                                                                      const QString& code) {
    const std::optional<CircleFrame> frame = circleFrame(circleId);
    std::optional<JoinRefusal> refused = frame ? entryRefusal(circleId, *frame, code) : JoinRefusal{1, {}};
    // A join may leave the words to the client, but admitApplicants hands them to the manager's
    // reply, so they are filled in from the errorType here.
    if (refused && refused->msg.isEmpty()) refused->msg = joinWords(refused->errorType);
    return refused;
}

CircleRules::Admission CircleRules::admitApplicants(const QString& circleId, const QStringList& named) {
    CampusRecord& record = campusRecord();
    const QStringList applicants = named.isEmpty() ? record.peopleOf(circleId, Standing::Applicant) : named;
    Admission admission;
    if (applicants.isEmpty()) admission.refused = JoinRefusal{0, QString::fromUtf8(kNoApplications)};
    for (const QString& code : applicants) {
        // A code named twice is handled once; without this, its second turn would find a Member
        // instead of an applicant and also list it as left out.
        if (admission.admitted.contains(code) || admission.leftOut.contains(code)) continue;
        std::optional<JoinRefusal> why;
        if (record.standingOf(circleId, code) != Standing::Applicant)
            why = JoinRefusal{0, QString::fromUtf8(kNotApplying)};
        else
            why = admissionRefusal(circleId, code);
        if (why) {
            admission.leftOut << code;
            if (!admission.refused) admission.refused = why;
            continue;
        }
        // Written before the next person is judged, so the cap applies along the way. With 63
        // members and A and B applying, A enters; once the count reads 64, B is left out with
        // errorType 4 and stays an applicant.
        record.setStanding(circleId, code, Standing::Member);
        admission.admitted << code;
    }
    return admission;
}

QString CircleRules::activityRefusal(int range, const QString& circleId, const QString& circleName,
                                     const QString& code) {
    if (range == 2 && !isCertified(code)) return QStringLiteral("只有认证用户才能参加该活动");
    // An activity of range 3 with no circle id is open to everyone, as there is no membership to
    // test.
    if (range == 3 && !circleId.isEmpty() && roleOf(circleId, code) == Role::None)
        return QStringLiteral("只有《%1》圈子成员才能参加该活动").arg(circleName);
    return {};
}

bool CircleRules::isCertified(const QString& code) {
    // A missing or non-string certification value converts to an empty string and so counts as not
    // certified.
    return !code.isEmpty() && !wholeProfile(code).value("usercertifyinfo").toString().isEmpty();
}

}  // namespace peers::demo
