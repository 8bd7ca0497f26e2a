#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace peers::demo {

// What a student may do to another in a circle, in its chat room and in an activity held for a
// circle, answered from the campus record as it is when asked (the circle's owner, its standings,
// mutes and black list, people's follows and certification): every endpoint of the circles, the
// comments and the activities and the room relay ask here, so one rule answers alike everywhere.
// Any thread (each question takes the record's lock for its own reads).
class CircleRules final {
public:
    // A person's place in a circle as the rules see it.
    enum class Role { None, Member, Vice, Owner };
    static Role roleOf(const QString& circleId, const QString& code);
    // Whether the person manages the circle (its owner or a vice-owner): its managers' lists,
    // 同意 and the moderation endpoints, the circle's page and 我的圈子 (我管理的) ask here.
    static bool manages(const QString& circleId, const QString& code);

    // What a manager does to someone of the circle.
    enum class Act { Mute, Unmute, Blacklist, Unblacklist, Appoint, Dismiss };
    // Why actor may not do the act to target, as the client shows it (the act's own failure
    // words); empty when they may. Nobody acts on themself or on the owner; only the owner appoints
    // and removes vice-owners; a vice-owner acts on members only, never on another vice-owner; only
    // someone in the circle (a member or a vice-owner) is muted or put on its black list, and only
    // a member is made a vice-owner (anyone else: kNotAMember).
    static QString moderationRefusal(const QString& circleId, const QString& actor, const QString& target,
                                     Act act);
    static constexpr char kNotAMember[] = "该用户不是圈子成员";

    // The chat room. A member hears the room's lines; a member's lines reach the others unless
    // they are muted. Anyone else (visitors, applicants, the black list's) neither hears nor is
    // heard.
    enum class Voice { Heard, Muted, Blacklisted, Outsider };
    static Voice voiceOf(const QString& circleId, const QString& code);
    // Whether a person's room line of this kind ("type") goes to the room: nullopt when it does;
    // otherwise the room packet the sender is answered with, the one the application reads for
    // what they are ("106" muted, "103" on the black list, "105" not a member), or empty for a
    // member's line of a kind the application never sends (a text, a picture and a voice note are
    // what it draws): withheld, and nothing told.
    static std::optional<QString> roomRefusal(const QString& circleId, const QString& code,
                                              const QString& type);
    static bool hearsRoom(const QString& circleId, const QString& code);
    // The role a room line carries of its sender: 1 the owner, 2 a vice-owner, 0 anyone else.
    static int roomRole(const QString& circleId, const QString& code);
    // The members of a circle who have a chat account (the students and the accounts made while
    // the peers run): those the room's lines go to.
    static QStringList roomListeners(const QString& circleId);

    // Why a person may not comment on a post of the circle (its black list's); empty when they may.
    static QString commentRefusal(const QString& circleId, const QString& code);
    // The lists of a circle's people, each as the client shows its refusal. Its members
    // (hostelCircleMemberList, the online members, the member search) are its members' to read;
    // its black list, its muted members and its applications with their messages are its managers'
    // (the owner's and vice-owners'). A circle the campus does not know lists no one. Empty when the
    // person may read the list.
    enum class List { Members, Managers };
    static QString listRefusal(List list, const QString& circleId, const QString& code);
    static QString memberListRefusal(const QString& circleId, const QString& code) {
        return listRefusal(List::Members, circleId, code);
    }
    static constexpr char kUnknownCircle[] = "该圈子不存在";
    static constexpr char kMembersOnly[] = "只有圈子成员才能查看，请先加入圈子哦";
    static constexpr char kManagersOnly[] = "没有权限";

    // Why a person may not join the circle: the reply's "errorType" (1 the circle is gone, 2 only
    // certified students, 3 only the owner's mutual follows, 4 full) and "msg" (empty: the client
    // says the errorType's words), or the black list's words. nullopt when they may.
    struct JoinRefusal {
        int errorType = 0;
        QString msg;
    };
    static std::optional<JoinRefusal> joinRefusal(const QString& circleId, const QString& code);
    // Why a manager's 同意 may not admit an applicant: what a join of theirs asks now (its range,
    // certification, its cap), with the words the client shows for it ("msg" never empty).
    static std::optional<JoinRefusal> admissionRefusal(const QString& circleId, const QString& code);
    // What a manager's 同意 did: makes members of those named who apply (none named: every
    // applicant) whom admissionRefusal lets in, one after another; the others stay as they were.
    struct Admission {
        QStringList admitted;  // members now, in the order they applied
        QStringList leftOut;   // named or applying, and not admitted
        // Why the first of those left out was: a join's refusal, kNotApplying for someone named
        // who does not apply, kNoApplications when none was named and nobody applies. nullopt when
        // nobody was left out.
        std::optional<JoinRefusal> refused;
    };
    static Admission admitApplicants(const QString& circleId, const QStringList& named);
    static constexpr char kNotApplying[] = "该用户没有申请加入";
    static constexpr char kNoApplications[] = "没有待处理的申请";
    // The most members a circle holds.
    static constexpr int kMemberCap = 64;

    // Why a person may not join an activity open to range ("range": 1 everyone, 2 certified
    // students, 3 the members of its circle); empty when they may.
    static QString activityRefusal(int range, const QString& circleId, const QString& circleName,
                                   const QString& code);
    // Whether the school certified the person (its word names them on their page).
    static bool isCertified(const QString& code);
};

}  // namespace peers::demo
