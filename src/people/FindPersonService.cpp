/*
 * Builds the requests of the people screens and turns the replies into typed lists. Each method
 * starts from findRequest, adds what its service needs, and gives CommunityCall::send a parser
 * together with the caller's `done` wrapped for logging. Lists that page by path share
 * pathPageFrom: it cleans the "more" value with safeMorePath, the caller keeps it, and search or
 * listPage turns it back into an address with nextPageUrl.
 */
#include "people/FindPersonService.h"

#include "services/GXFileManager.h"
#include "services/GXServiceURLs.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcFindPerson, "campus.people.find")

namespace {

// These services answer with "state"; "status" 0 has already been through the re-login.
CommunityRequest findRequest(const QUrl& url, RequestEffect effect) {
    CommunityRequest request{url, effect};
    request.rule = EnvelopeRule::State;
    return request;
}

// Reads one page of a path-paged list. `entries` counts what the server sent while `persons` holds
// only what the model accepted: 20 entries of which 2 are unreadable give entries = 20 and 18
// persons.
std::optional<FindPersonService::PathPage> pathPageFrom(const WQJSON& envelope) {
    FindPersonService::PathPage page;
    const QVariantMap data = envelope.data().toMap();
    const QVariant list = data.value(QStringLiteral("list"));
    if (list.isValid() && !list.isNull()) {
        // A missing or null list is an empty page, but a value of another type means the reply is
        // malformed, and no page is returned.
        if (list.typeId() != QMetaType::QVariantList) return std::nullopt;
        const QVariantList entries = list.toList();
        page.entries = static_cast<int>(entries.size());
        for (const QVariant& entry : entries) {
            // The first non-empty district wins and later entries are not asked. It is read before
            // the person is made, so an entry that yields no person can still supply it.
            if (page.nameDistrict.isEmpty() && entry.typeId() == QMetaType::QVariantMap)
                page.nameDistrict = WQStringForKey(entry.toMap(), QStringLiteral("nameDistrict"));
            if (auto person = GXUserCenterPersonModel::personFromDic(entry)) page.persons.append(person);
        }
    }
    // The test is for the key, not its value, so that a reply without "more" leaves the optional
    // unset while an unusable value sets it to an empty string.
    if (data.contains(QStringLiteral("more")))
        page.more = FindPersonService::safeMorePath(WQStringForKey(data, QStringLiteral("more")));
    page.message = envelope.message();
    return page;
}

}  // namespace

QString FindPersonService::safeMorePath(const QString& more) {
    // Only a path of the main host is followed; anything else (another host, a scheme, a relative
    // path) ends the paging.
    if (!more.startsWith(QLatin1Char('/'))) return QString(QLatin1String(""));
    return more;
}

QUrl FindPersonService::nextPageUrl(const QString& path) {
    // Host and path are joined as plain text, so without the leading slash the first characters of
    // the path could run on into the host name.
    if (!path.startsWith(QLatin1Char('/'))) return {};
    return QUrl(GXServiceURLs::mainHost() + path);
}

void FindPersonService::attentionNameList(const QObject* owner,
                                          CommunityCall::Done<QList<FollowedName>> done) {
    CommunityRequest request =
        findRequest(QUrl(GXServiceURLs::userCenterAttentionNameList()), RequestEffect::Read);
    request.method = QStringLiteral("GET");
    request.timeoutSeconds = GXFileManager::timeoutSeconds();
    CommunityCall::send<QList<FollowedName>>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<QList<FollowedName>> {
            QList<FollowedName> names;
            // The chained conversions give an empty map or list when a level is missing or has
            // another type, so such a reply ends as an empty result and not as a failure.
            for (const QVariant& entry : envelope.data().toMap().value(QStringLiteral("list")).toList()) {
                // An entry that is not a map is skipped; a map without the keys still adds a name.
                if (entry.typeId() != QMetaType::QVariantMap) continue;
                const QVariantMap map = entry.toMap();
                names.append({WQStringForKey(map, QStringLiteral("nameUser")),
                              WQStringForKey(map, QStringLiteral("codeUser"))});
            }
            return names;
        },
        CommunityCall::logged<QList<FollowedName>>(lcFindPerson(), "followed names", std::move(done)));
}

void FindPersonService::myAttentionPage(const QObject* owner, const QString& pageType,
                                        const QString& timestamp, CommunityCall::Done<Persons> done) {
    CommunityRequest request =
        findRequest(QUrl(GXServiceURLs::userCenterMyAttentionList()), RequestEffect::Read);
    // An empty timestamp is sent as "0", so both ask for the same page.
    request.field(QStringLiteral("timestamp"), timestamp.isEmpty() ? QStringLiteral("0") : timestamp)
        .field(QStringLiteral("pageType"), pageType);
    request.timeoutSeconds = GXFileManager::timeoutSeconds();
    CommunityCall::send<Persons>(
        owner, request, &GXUserCenterPersonModel::personsFromEnvelope,
        CommunityCall::logged<Persons>(lcFindPerson(), "followed users", std::move(done)));
}

void FindPersonService::search(const QObject* owner, const QString& key, const QString& path,
                               CommunityCall::Done<PathPage> done) {
    // The path alone decides which page is asked for. A path that is not rooted gives an invalid
    // URL here, not a repeat of the first page.
    CommunityRequest request = findRequest(
        path.isEmpty() ? QUrl(GXServiceURLs::findPersonSearching()) : nextPageUrl(path), RequestEffect::Read);
    // The key goes only with the first page; a later one is asked for by the server's own path as
    // it stands.
    if (path.isEmpty()) request.field(QStringLiteral("key"), key);
    request.form = true;
    request.timeoutSeconds = GXFileManager::timeoutSeconds();
    CommunityCall::send<PathPage>(owner, request, &pathPageFrom,
                                  CommunityCall::logged<PathPage>(lcFindPerson(), "search", std::move(done)));
}

void FindPersonService::listPage(const QObject* owner, const QString& listUrl, const QString& path,
                                 const QList<QPair<QString, QString>>& fields,
                                 CommunityCall::Done<PathPage> done) {
    CommunityRequest request =
        findRequest(path.isEmpty() ? QUrl(listUrl) : nextPageUrl(path), RequestEffect::Read);
    // Unlike the search, the caller's fields are sent with later pages too, so a caller that wants
    // them on the first page only has to pass an empty list afterwards.
    request.fields = fields;
    request.timeoutSeconds = GXFileManager::timeoutSeconds();
    CommunityCall::send<PathPage>(
        owner, request, &pathPageFrom,
        CommunityCall::logged<PathPage>(lcFindPerson(), "people list", std::move(done)));
}

void FindPersonService::randomOnline(const QObject* owner, const QString& filter,
                                     CommunityCall::Done<Persons> done) {
    CommunityRequest request = findRequest(QUrl(GXServiceURLs::friendOnlineUsers()), RequestEffect::Read);
    request.field(QStringLiteral("action"), filter);
    request.timeoutSeconds = GXFileManager::timeoutSeconds();
    CommunityCall::send<Persons>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<Persons> {
            Persons persons;
            for (const QVariant& entry : envelope.data().toMap().value(QStringLiteral("list")).toList()) {
                auto person = GXUserCenterPersonModel::personFromDic(entry);
                if (!person) continue;
                // The service lists users who are online, so the mark is set here whatever the
                // entry itself says.
                person->isOnline = true;
                persons.append(person);
            }
            return persons;
        },
        CommunityCall::logged<Persons>(lcFindPerson(), "online users", std::move(done)));
}

void FindPersonService::recommendUsers(const QObject* owner, CommunityCall::Done<QList<GXUserSocial>> done) {
    CommunityRequest request = findRequest(QUrl(GXServiceURLs::friendReommendUsers()), RequestEffect::Read);
    request.method = QStringLiteral("GET");
    CommunityCall::send<QList<GXUserSocial>>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<QList<GXUserSocial>> {
            QList<GXUserSocial> users;
            // Entries that give no user are dropped and the others keep their order.
            for (const QVariant& entry : envelope.data().toMap().value(QStringLiteral("list")).toList())
                if (auto user = GXUserSocial::socialUserFromDic(entry)) users.append(*user);
            return users;
        },
        CommunityCall::logged<QList<GXUserSocial>>(lcFindPerson(), "recommended users", std::move(done)));
}

void FindPersonService::followUsers(const QObject* owner, const QStringList& codes,
                                    CommunityCall::Done<bool> done) {
    // This is the one request here marked as a change; the others only read.
    CommunityRequest request = findRequest(QUrl(GXServiceURLs::friendFollowing()), RequestEffect::Change);
    // The codes travel in a single field: "a", "b" and "c" are sent as "a,b,c". The list is not
    // checked for being empty, so that is up to the caller.
    request.field(QStringLiteral("codeUsers"), codes.join(QLatin1Char(',')))
        .field(QStringLiteral("action"), QStringLiteral("1"));
    // The body of an accepted reply is not looked at: acceptance itself is the success, and a
    // refusal reaches `done` as a failure.
    CommunityCall::send<bool>(
        owner, request, [](const WQJSON&) -> std::optional<bool> { return true; },
        CommunityCall::logged<bool>(lcFindPerson(), "follow recommended", std::move(done)));
}

// The only call here that returns its PendingCall, which lets the caller keep hold of the running
// request.
PendingCall FindPersonService::hotPersons(
    const QObject* owner, CommunityCall::Done<QList<std::shared_ptr<GXUserDarenModel>>> done) {
    using Rows = QList<std::shared_ptr<GXUserDarenModel>>;
    CommunityRequest request = findRequest(QUrl(GXServiceURLs::findPersonHot()), RequestEffect::Read);
    request.method = QStringLiteral("GET");
    return CommunityCall::send<Rows>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<Rows> {
            Rows rows;
            // Rows that cannot be read are left out, so after such a gap a row's position in the
            // list is no longer its position in the reply.
            for (const QVariant& entry : envelope.data().toMap().value(QStringLiteral("list")).toList())
                if (auto row = GXUserDarenModel::personFromDic(entry)) rows.append(row);
            return rows;
        },
        CommunityCall::logged<Rows>(lcFindPerson(), "ranking", std::move(done)));
}
