// What a circle's owner and vice-owners read and do, one function per endpoint named after it: the
// black list, the muted members and the applications (theirs alone to read), muting, the black
// list, vice-owners, and 同意 / 忽略 of the applications. Each act asks CircleRules first, through
// one preamble (managerRefusal), and is refused with the act's own words; an act that takes back
// what the person does not have (a mute, a place on the black list, a vice-owner's place, an
// application) changes nothing and is refused with words that say so.
#include "demo/CircleRules.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoCircles.h"
#include "demo/DemoModule.h"
#include "demo/RoomNotices.h"

#include <QJsonArray>
#include <QJsonObject>

namespace peers::circles_demo {
namespace {

using Request = HttpTestServer::Request;
using Reply = HttpTestServer::Reply;
using Act = demo::CircleRules::Act;

// What a take-back is refused with when the person has nothing of the kind to take back.
constexpr char kNotMuted[] = "该用户没有被禁言";
constexpr char kNotBlacklisted[] = "该用户不在黑名单中";
constexpr char kNotVice[] = "该用户不是副圈主";

Reply nothingToTakeBack(const char* words) { return Reply::envelope(0, 1, QString::fromUtf8(words)); }

// The managers' lists are the owner's and the vice-owners' alone.
std::optional<Reply> listRefusal(const Request& request) {
    const QString refusal = demo::CircleRules::listRefusal(
        demo::CircleRules::List::Managers, request.field("idCircle"), demo::callerCode(request));
    if (refusal.isEmpty()) return std::nullopt;
    return Reply::envelope(0, 1, refusal);
}

Reply getCircleBlackList(const Request& request, const QString& base) {
    if (auto refused = listRefusal(request)) return *refused;
    const QString id = request.field("idCircle");
    const auto c = demoCircle(id);
    const demo::CampusRecord& record = demo::campusRecord();
    QJsonArray rows;
    for (const QString& code : record.peopleOf(id, Standing::Blacklisted)) {
        // A person of the campus is named as their record names them.
        const QString name = demo::campusPerson(code) ? QString() : record.blacklistedName(id, code);
        rows.append(withHead(personRow(code, name.isEmpty() ? applicantName(code) : name), base));
    }
    return Reply::ok(QJsonObject{{"list", rows}, {"numMember", int(currentMembers(*c).size())}});
}

Reply getCircleMemShutupList(const Request& request, const QString& base) {
    if (auto refused = listRefusal(request)) return *refused;
    const auto c = demoCircle(request.field("idCircle"));
    QJsonArray rows;
    const QList<QJsonObject> members = currentMembers(*c);
    for (const QJsonObject& row : members)
        if (row.value("isShutup").toString() == QLatin1String("1")) rows.append(withHead(row, base));
    return Reply::ok(QJsonObject{{"list", rows}, {"numMember", int(members.size())}});
}

Reply getCircleMemberApply(const Request& request, const QString& base) {
    if (auto refused = listRefusal(request)) return *refused;
    const QString id = request.field("idCircle");
    QJsonArray rows;
    for (const QString& code : demo::campusRecord().peopleOf(id, Standing::Applicant))
        rows.append(withHead(applicationRow(id, code), base));
    return Reply::ok(QJsonObject{{"list", rows}});
}

// The preamble of every manager's act: the circle and the caller, then the rules of the act asked
// (none: being one of its managers is enough). The refusal to answer, nullopt when the act may go.
std::optional<Reply> managerRefusal(const Request& request, std::optional<Act> act) {
    const auto c = demoCircle(request.field("idCircle"));
    const QString caller = demo::callerCode(request);
    if (!c || caller.isEmpty())
        return Reply::envelope(0, 1, QString::fromUtf8(demo::CircleRules::kUnknownCircle));
    if (act) {
        const QString refusal =
            demo::CircleRules::moderationRefusal(c->id, caller, request.field("codeUser"), *act);
        if (!refusal.isEmpty()) return Reply::envelope(0, 1, refusal);
    } else if (!demo::CircleRules::manages(c->id, caller)) {
        return Reply::envelope(0, 1, QString::fromUtf8(demo::CircleRules::kManagersOnly));
    }
    return std::nullopt;
}

// "flagShutup" 1 mutes, 0 takes the mute back. A member muted is told in the room: their lines
// reach no one now.
Reply postCircleMemShutup(const Request& request) {
    const bool on = request.field("flagShutup") == QLatin1String("1");
    if (auto refused = managerRefusal(request, on ? Act::Mute : Act::Unmute)) return *refused;
    const QString id = request.field("idCircle");
    const QString code = request.field("codeUser");
    demo::CampusRecord& record = demo::campusRecord();
    const bool was = record.isMuted(id, code);
    if (!on && !was) return nothingToTakeBack(kNotMuted);
    record.setMuted(id, code, on);
    if (on && !was) demo::tellInRoom(id, code, QStringLiteral("106"));
    return Reply::envelope(1, 1);
}

// "state" 1 puts a member on the black list (out of the circle: told in its room, which they
// neither hear nor speak in now), 0 takes someone off it.
Reply postCircleMemberState(const Request& request) {
    const bool on = request.field("state") == QLatin1String("1");
    if (auto refused = managerRefusal(request, on ? Act::Blacklist : Act::Unblacklist)) return *refused;
    const QString id = request.field("idCircle");
    const QString code = request.field("codeUser");
    demo::CampusRecord& record = demo::campusRecord();
    const bool blacked = record.standingOf(id, code) == Standing::Blacklisted;
    if (!on) {
        if (!blacked) return nothingToTakeBack(kNotBlacklisted);
        record.setStanding(id, code, Standing::Visitor);
        return Reply::envelope(1, 1);
    }
    if (blacked) return Reply::envelope(1, 1);
    // A person of the campus is named as their page names them when the list is read: the record
    // keeps a copy only of someone the campus does not know.
    for (const QJsonObject& row : currentMembers(*demoCircle(id)))
        if (row.value("codeUser").toString() == code && !demo::campusPerson(code))
            record.setBlacklistedName(id, code, row.value("nameUser").toString());
    record.setStanding(id, code, Standing::Blacklisted);
    demo::tellInRoom(id, code, QStringLiteral("103"));
    return Reply::envelope(1, 1);
}

// "typeMember" 2 makes a member a vice-owner, 0 makes a vice-owner a member again.
Reply postCircleMemManager(const Request& request) {
    const bool appoint = request.field("typeMember") == QLatin1String("2");
    if (auto refused = managerRefusal(request, appoint ? Act::Appoint : Act::Dismiss)) return *refused;
    const QString id = request.field("idCircle");
    const QString code = request.field("codeUser");
    demo::CampusRecord& record = demo::campusRecord();
    const Standing now = record.standingOf(id, code);
    if (!appoint && now != Standing::Vice) return nothingToTakeBack(kNotVice);
    if (appoint && now != Standing::Vice) record.setStanding(id, code, Standing::Vice);
    if (!appoint) record.setStanding(id, code, Standing::Member);
    return Reply::envelope(1, 1);
}

// 同意 admits an applicant only as a join of theirs would be let now: one the circle's rules keep
// out (it is full, or its range or certification) stays an applicant. None named (同意全部): every
// applicant, one after another, while there is room. The answer says what was done: done when
// someone was admitted, "data"."admitted" naming them; the words (and "errorType") of the first
// left out when someone was; refused when no one was admitted.
Reply postCircleMemberAgree(const Request& request) {
    if (auto refused = managerRefusal(request, std::nullopt)) return *refused;
    QStringList named;
    for (const QString& code : request.field("codeUsers").split(',', Qt::SkipEmptyParts))
        named << code.trimmed();
    const demo::CircleRules::Admission admission =
        demo::CircleRules::admitApplicants(request.field("idCircle"), named);
    QJsonObject data{{"admitted", QJsonArray::fromStringList(admission.admitted)}};
    if (admission.refused && admission.refused->errorType)
        data.insert("errorType", admission.refused->errorType);
    const QString words = admission.refused ? admission.refused->msg : QString();
    return Reply::envelope(admission.admitted.isEmpty() ? 0 : 1, 1, words, data);
}

// 忽略: an applicant is a visitor again; anyone else is refused with 同意's words for them.
Reply postCircleMemberRefuse(const Request& request) {
    if (auto refused = managerRefusal(request, std::nullopt)) return *refused;
    const QString id = request.field("idCircle");
    const QString code = request.field("codeUser");
    if (demo::campusRecord().standingOf(id, code) != Standing::Applicant)
        return nothingToTakeBack(demo::CircleRules::kNotApplying);
    demo::campusRecord().setStanding(id, code, Standing::Visitor);
    return Reply::envelope(1, 1);
}

}  // namespace

void handleManagersEndpoints(HttpTestServer& http) {
    HttpTestServer* server = &http;
    const auto path = [](const char* endpoint) { return kCircleService + "/" + QLatin1String(endpoint); };
    http.handle("POST", path("getCircleBlackList"),
                [server](const Request& r) { return getCircleBlackList(r, server->baseUrl()); });
    http.handle("POST", path("getCircleMemShutupList"),
                [server](const Request& r) { return getCircleMemShutupList(r, server->baseUrl()); });
    http.handle("POST", path("getCircleMemberApply"),
                [server](const Request& r) { return getCircleMemberApply(r, server->baseUrl()); });
    http.handle("POST", path("postCircleMemShutup"), postCircleMemShutup);
    http.handle("POST", path("postCircleMemberState"), postCircleMemberState);
    http.handle("POST", path("postCircleMemManager"), postCircleMemManager);
    http.handle("POST", path("postCircleMemberAgree"), postCircleMemberAgree);
    http.handle("POST", path("postCircleMemberRefuse"), postCircleMemberRefuse);
}

}  // namespace peers::circles_demo
