// Every row of a list that names a person tells them as the campus record has them when the list
// is served. The modules build their rows from copies (the user centre's people, the chat's
// accounts, the news comments' authors, the circles' applicants) or leave facts out; the answer is
// given the people's own facts last of all, in one pass over the lists of one table, so a head, a
// nickname, a sex, a department or a signature saved in 资料编辑 shows on every list at once.
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "peers/ActivitiesPeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace peers {
namespace {

using Request = HttpTestServer::Request;

// What a list's rows are given of the people they name.
enum PeopleFacts : unsigned {
    // What people chose for themselves in the record (anyone with an account, one registered today
    // too): a head, a nickname and a department in place of the row's own, and the signature of a
    // person's row.
    kTheirChoices = 1,
    // A person of the campus as their page shows them (name, head, sex, department), drawn where the
    // row draws a person even when the module that made it left a fact out: a demo person, or an
    // account made on the spot as its home tells it.
    kTheirPage = 2,
    kAllTheirFacts = kTheirChoices | kTheirPage,
};

struct PeopleList {
    QString path;
    unsigned facts;
};

// The lists whose rows name people. A person's own page and its feed give only what the person
// chose: the rest of the page is the page's own.
QList<PeopleList> peopleLists() {
    QList<PeopleList> lists{
        {UserCenterPeer::kFanList, kAllTheirFacts},
        {UserCenterPeer::kAttentionList, kAllTheirFacts},
        {UserCenterPeer::kMyAttentionList, kAllTheirFacts},
        {UserCenterPeer::kUserBlackList, kAllTheirFacts},
        {UserCenterPeer::kPostList, kAllTheirFacts},
        {UserCenterPeer::kUserPost, kAllTheirFacts},
        {UserCenterPeer::kFavoriteList, kAllTheirFacts},
        {UserCenterPeer::kCommentList, kTheirPage},
        {UserCenterPeer::kUserCommentList, kTheirPage},
        {UserCenterPeer::kAttentionNameList, kTheirPage},
        {PeopleFindPeer::kFindPerson, kAllTheirFacts},
        {PeopleFindPeer::kSchoolfellow, kAllTheirFacts},
        {PeopleFindPeer::kTownsman, kAllTheirFacts},
        {PeopleFindPeer::kMaybeKnow, kAllTheirFacts},
        {PeopleFindPeer::kNearby, kAllTheirFacts},
        {PeopleFindPeer::kHotPerson, kAllTheirFacts},
        {PeopleFindPeer::kRecommend, kAllTheirFacts},
        {PeopleFindPeer::kRandomOnline, kAllTheirFacts},
        {PeopleDetailPeer::kUserInfo, kTheirChoices},
        {PeopleDetailPeer::kUserFeeds, kTheirChoices},
        {PostDetailPeer::kDetail, kAllTheirFacts},
        {PostDetailPeer::kMoreComments, kAllTheirFacts},
        {PostDetailPeer::kMoreJoin, kAllTheirFacts},
        // An activity's page names its creator and its first comments' authors.
        {ActivitiesPeer::kDetail, kTheirPage},
        {ActivitiesPeer::kComments, kTheirPage},
        {ActivitiesPeer::kLiveShake, kTheirPage},
        {ActivitiesPeer::kCirclePosts, kTheirPage},
        {QStringLiteral("/sid/recommendPostService/vid/recommendPost"), kAllTheirFacts},
        {QStringLiteral("/sid/feedService/vid/sevenFeedList"), kAllTheirFacts},
        {QStringLiteral("/sid/imService/vid/chatFriends"), kAllTheirFacts},
        {QStringLiteral("/sid/feedService/vid/getNewFriendFeedRemind"), kTheirPage},
        {QStringLiteral("/sid/findPersonService/vid/userInfo"), kAllTheirFacts},
        {QStringLiteral("/sid/subjectService/vid/details"), kTheirPage},
        {QStringLiteral("/sid/subjectService/vid/moreComments"), kTheirPage},
    };
    for (const char* circle : {"/getCircleInfo4New", "/getCirclePostList4New", "/hostelCircleMemberList",
                               "/hostelCircleOnlineMemberList", "/getCircleBlackList",
                               "/getCircleMemShutupList", "/getCircleMemberApply", "/searchCircleMember"})
        lists.append({kCircleService + QLatin1String(circle), kAllTheirFacts});
    return lists;
}

QString textOf(const QJsonValue& value) { return value.toVariant().toString(); }

// A person as a list's rows are given them.
struct Face {
    // Their page's facts (with kTheirPage, for a person of the campus).
    std::optional<demo::Person> page;
    // What they chose (with kTheirChoices); empty where they chose nothing, the row keeping its own.
    QString name;
    QString head;
    QString department;
};

Face faceOf(const QString& code, unsigned facts) {
    Face face;
    if (code.isEmpty()) return face;
    if (facts & kTheirPage) face.page = demo::campusPerson(code);
    if (facts & kTheirChoices) {
        const demo::CampusRecord& record = demo::campusRecord();
        const QJsonObject profile = record.profileOf(code);
        face.name = profile.value("nameUser").toString();
        face.head = record.headOf(code);
        face.department = profile.value("nameDepartment").toString();
    }
    return face;
}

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

// The value at key, where the row has one, for a fact that is given.
void replaceGiven(QJsonObject& row, const char* key, const QString& value) {
    if (!value.isEmpty() && row.contains(QLatin1String(key))) row[QLatin1String(key)] = value;
}

// The person's head under key; none where they have none (as their page and home show them).
void putPhoto(QJsonObject& row, const char* key, const QString& base, const demo::Person& person) {
    if (person.photo.isEmpty())
        row.remove(QLatin1String(key));
    else
        row[QLatin1String(key)] = base + person.photo;
}

void putSexAndDepartment(QJsonObject& row, const demo::Person& person) {
    row["codeSex"] = person.sex;
    row["nameDepartment"] = person.department;
}

// The facts of the people one row names: the author of a post ("codeCreator", whose sex and
// department the row tells), the person of any other row ("codeUser") and the person a comment
// answers ("replyCodeUser").
void putPeople(QJsonObject& row, unsigned facts, const QString& base) {
    const QString code = textOf(row.value("codeUser"));
    const QString creator = textOf(row.value("codeCreator"));
    // A row with a creator is drawn as the creator's (a post, a comment) and tells their sex and
    // department; a row whose creator is someone other than its person tells neither that person's
    // department nor their signature.
    const bool authored = !creator.isEmpty();
    const bool theirOwn = !code.isEmpty() && (creator.isEmpty() || creator == code);
    const Face author = faceOf(creator, facts);
    const Face person = faceOf(code, facts);

    // A person's row tells their one signature, the record's; a circle's row its own introduction
    // (unless the row is its person's). A row whose person saved no signature keeps the seeded one.
    if ((facts & kTheirChoices) && row.contains("introduction") && (!row.contains("idCircle") || theirOwn))
        if (const QString signature = demo::campusRecord().signatureOf(code); !signature.isNull())
            row["introduction"] = signature;

    // A post (or a row drawn with its author's head) draws its author as their page shows them; any
    // other row naming a creator (a circle's maker) only names them. Anyone else is given what they
    // chose, where the row shows it.
    if (author.page && (row.contains("idPost") || row.contains("iconCreator"))) {
        row["nameCreator"] = author.page->name;
        putPhoto(row, "iconCreator", base, *author.page);
        putSexAndDepartment(row, *author.page);
    } else {
        replaceGiven(row, "nameCreator", author.page ? author.page->name : author.name);
        if (!author.head.isEmpty()) replaceGiven(row, "iconCreator", base + author.head);
    }

    if (person.page) {
        const bool draws = drawsPerson(row);
        if (row.contains("nameUser") || draws) row["nameUser"] = person.page->name;
        if (draws) {
            bool headed = false;
            for (const char* key : kPersonHeads) {
                if (!row.contains(QLatin1String(key))) continue;
                putPhoto(row, key, base, *person.page);
                headed = true;
            }
            // A row drawn as its creator's has their sex and department; a row of no creator draws
            // its person.
            if (!authored) {
                if (!headed) putPhoto(row, "iconUser", base, *person.page);
                putSexAndDepartment(row, *person.page);
            }
        }
    } else {
        replaceGiven(row, "nameUser", person.name);
        // Not "photoUser": a person's page gives its own (CampusPeopleDemo.cpp).
        if (!person.head.isEmpty())
            for (const char* key : {"iconUser", "imageUser", "userPhoto"})
                replaceGiven(row, key, base + person.head);
    }
    if (theirOwn) replaceGiven(row, "nameDepartment", person.department);
    // A row with no creator at all drawn with a creator's head draws its person there.
    if (!row.contains("codeCreator") && !person.head.isEmpty())
        replaceGiven(row, "iconCreator", base + person.head);

    if (const Face replied = faceOf(textOf(row.value("replyCodeUser")), facts & kTheirPage); replied.page)
        replaceGiven(row, "replyNameUser", replied.page->name);
}

void putPeople(QJsonValue& value, unsigned facts, const QString& base) {
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it) {
            QJsonValue entry = *it;
            putPeople(entry, facts, base);
            *it = entry;
        }
        value = array;
        return;
    }
    if (!value.isObject()) return;
    QJsonObject o = value.toObject();
    putPeople(o, facts, base);
    for (auto it = o.begin(); it != o.end(); ++it) {
        QJsonValue entry = it.value();
        if (!entry.isArray() && !entry.isObject()) continue;
        putPeople(entry, facts, base);
        it.value() = entry;
    }
    value = o;
}

const DemoModule::Registration kPeopleRows("people as the record has them", [](DemoPeers& peers) {
    // Once every list is what it is.
    DemoModule::lastly([server = &peers.http] {
        for (const PeopleList& list : peopleLists())
            for (const QByteArray& method :
                 {QByteArrayLiteral("POST"), QByteArrayLiteral("GET"), QByteArrayLiteral("*")}) {
                const HttpTestServer::Handler before = server->handlerFor(method, list.path);
                if (!before) continue;
                server->handle(method, list.path,
                               [before, server, facts = list.facts](const Request& request) {
                                   return demo::withData(before(request), [&](QJsonValue& data) {
                                       putPeople(data, facts, server->baseUrl());
                                   });
                               });
            }
    });
});

}  // namespace
}  // namespace peers
