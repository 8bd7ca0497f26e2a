// Every row of a list that names a demo person tells them as their page does, read from the
// campus record when the list is served: their name, their head (the photo's full address), their
// sex and their department. The modules build their rows from copies (the user centre's people,
// the chat's accounts, the news comments' authors, the circles' applicants) or leave facts out; the
// answer is given the person's own facts last of all, so a nickname, sex or department saved in
// 资料编辑 shows on every list at once.
#include "demo/CampusRows.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "peers/ActivitiesPeer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace peers {
namespace {

using Request = HttpTestServer::Request;

// The keys a row's head picture is read from, by the kind of row (a list's person: fans, members,
// comments, search results, chat people).
constexpr const char* kPersonHeads[] = {"iconUser", "imageUser", "photoUser", "userPhoto"};

// A row naming a person draws them (a head, a sex mark or a department beside the name) or only
// names them (a mention, "评论某某的帖子"); only the name of the latter is given.
bool drawsPerson(const QJsonObject& row) {
    for (const char* key : kPersonHeads)
        if (row.contains(QLatin1String(key))) return true;
    return row.contains("codeSex") || row.contains("nameDepartment");
}

std::optional<demo::Person> personAt(const QJsonObject& row, const char* codeKey) {
    const QString code = row.value(QLatin1String(codeKey)).toVariant().toString();
    return code.isEmpty() ? std::nullopt : demo::demoPerson(code);
}

void putSexAndDepartment(QJsonObject& row, const demo::Person& person) {
    row["codeSex"] = person.sex;
    row["nameDepartment"] = person.department;
}

// The facts of the people one row names: the author of a post ("codeCreator", whose sex and
// department the row tells), the person of any other row ("codeUser") and the person a comment
// answers ("replyCodeUser").
void putPeople(QJsonObject& row, const QString& base) {
    // A post (or a row drawn with its author's head) tells its author; any other row naming a
    // creator (a circle's maker) only names them.
    const auto author = personAt(row, "codeCreator");
    const QString creator = row.value("codeCreator").toVariant().toString();
    // A feed row telling what someone else did with a post (a comment, a mention) draws that person
    // beside the post: its sex and department are theirs, not the author's.
    const QString own = row.value("codeUser").toVariant().toString();
    const bool authored =
        !creator.isEmpty() && (!row.contains("feedType") || own.isEmpty() || own == creator);
    if (author && (row.contains("idPost") || row.contains("iconCreator"))) {
        row["nameCreator"] = author->name;
        row["iconCreator"] = base + author->photo;
        if (authored) putSexAndDepartment(row, *author);
    } else if (author && row.contains("nameCreator")) {
        row["nameCreator"] = author->name;
    }
    if (const auto person = personAt(row, "codeUser")) {
        const bool draws = drawsPerson(row);
        if (row.contains("nameUser") || draws) row["nameUser"] = person->name;
        if (draws) {
            bool headed = false;
            for (const char* key : kPersonHeads) {
                if (!row.contains(QLatin1String(key))) continue;
                row[QLatin1String(key)] = base + person->photo;
                headed = true;
            }
            // A post row's own person is its author, drawn from iconCreator.
            if (!headed && !authored) row["iconUser"] = base + person->photo;
            if (!authored) putSexAndDepartment(row, *person);
        }
    }
    if (const auto replied = personAt(row, "replyCodeUser"))
        if (row.contains("replyNameUser")) row["replyNameUser"] = replied->name;
}

void putPeople(QJsonValue& value, const QString& base) {
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it) {
            QJsonValue entry = *it;
            putPeople(entry, base);
            *it = entry;
        }
        value = array;
        return;
    }
    if (!value.isObject()) return;
    QJsonObject o = value.toObject();
    putPeople(o, base);
    for (auto it = o.begin(); it != o.end(); ++it) {
        QJsonValue entry = it.value();
        if (!entry.isArray() && !entry.isObject()) continue;
        putPeople(entry, base);
        it.value() = entry;
    }
    value = o;
}

// The lists whose rows name people (a person's own page and its feed are that page's own).
QStringList listsOfPeople() {
    QStringList paths{
        UserCenterPeer::kFanList, UserCenterPeer::kAttentionList, UserCenterPeer::kMyAttentionList,
        UserCenterPeer::kUserBlackList, UserCenterPeer::kPostList, UserCenterPeer::kUserPost,
        UserCenterPeer::kFavoriteList, UserCenterPeer::kCommentList, UserCenterPeer::kUserCommentList,
        UserCenterPeer::kAttentionNameList, PeopleFindPeer::kFindPerson, PeopleFindPeer::kSchoolfellow,
        PeopleFindPeer::kTownsman, PeopleFindPeer::kMaybeKnow, PeopleFindPeer::kNearby,
        PeopleFindPeer::kHotPerson, PeopleFindPeer::kRecommend, PeopleFindPeer::kRandomOnline,
        PostDetailPeer::kDetail, PostDetailPeer::kMoreComments, PostDetailPeer::kMoreJoin,
        // An activity's page names its creator and its first comments' authors.
        ActivitiesPeer::kDetail, ActivitiesPeer::kComments, ActivitiesPeer::kLiveShake,
        ActivitiesPeer::kCirclePosts, QStringLiteral("/sid/recommendPostService/vid/recommendPost"),
        QStringLiteral("/sid/feedService/vid/sevenFeedList"),
        QStringLiteral("/sid/imService/vid/chatFriends"),
        QStringLiteral("/sid/feedService/vid/getNewFriendFeedRemind"),
        QStringLiteral("/sid/findPersonService/vid/userInfo"),
        QStringLiteral("/sid/subjectService/vid/details"),
        QStringLiteral("/sid/subjectService/vid/moreComments")};
    for (const char* circle : {"/getCircleInfo4New", "/getCirclePostList4New", "/hostelCircleMemberList",
                               "/hostelCircleOnlineMemberList", "/getCircleBlackList",
                               "/getCircleMemShutupList", "/getCircleMemberApply", "/searchCircleMember"})
        paths << kCircleService + QLatin1String(circle);
    return paths;
}

const DemoModule::Registration kPeopleRows("people as their pages show them", [](DemoPeers& peers) {
    DemoModule::lastly([server = &peers.http] {
        for (const QString& path : listsOfPeople())
            for (const QByteArray method :
                 {QByteArrayLiteral("POST"), QByteArrayLiteral("GET"), QByteArrayLiteral("*")}) {
                const HttpTestServer::Handler before = server->handlerFor(method, path);
                if (!before) continue;
                server->handle(method, path, [before, server](const Request& request) {
                    return demo::withData(before(request),
                                          [&](QJsonValue& data) { putPeople(data, server->baseUrl()); });
                });
            }
    });
});

}  // namespace
}  // namespace peers
