/*
 * Sends the user centre's community requests, turns their replies into typed models, and reads
 * provinces and schools from the local database. A typical method builds a request from an address
 * and a Read or Change effect, adds its fields, and hands it to CommunityCall::send with a parser
 * for the envelope and the caller's callback. Picture uploads assemble the HTTP request by hand,
 * because they attach raw bytes. Nothing is remembered between calls, so the caller supplies the
 * paging position each time. Changing a picture takes two calls in order: uploadPicture yields a
 * file id, which the caller then passes to the method that puts it to use.
 */
#include "usercenter/UserCenterService.h"

#include "services/DatabaseManager.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "users/GXUser.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUserCenter, "campus.usercenter")

namespace {

// The user-centre service answers with "state"; "status" 0 has already been through the re-login.
CommunityRequest userCenterRequest(const QString& url, RequestEffect effect) {
    // Setting the rule here gives the requests built through this helper the same test of success.
    // userCenterMedalList and myGrade fill in their requests themselves, and myGrade does so with
    // a different rule.
    CommunityRequest request{QUrl(url), effect};
    request.rule = EnvelopeRule::State;
    return request;
}

// Parser for changes whose reply holds nothing the caller needs. It ignores the envelope and
// answers true, so it never turns a reply into a failure itself; the verdict is left to the
// envelope rule of the request.
bool acceptedAction(const WQJSON&) { return true; }

}  // namespace

// Fans and follows differ in the address alone: the fields and the parser are shared, so a change
// to the paging here affects both lists.
void UserCenterService::personPage(const QObject* owner, PersonList list, const QString& codeUser,
                                   const QString& pageType, const QString& timestamp,
                                   CommunityCall::Done<Persons> done) {
    CommunityRequest request =
        userCenterRequest(list == PersonList::Fans ? GXServiceURLs::userCenterFanList()
                                                   : GXServiceURLs::userCenterAttentionList(),
                          RequestEffect::Read);
    // An empty timestamp is sent as "0" and an empty page type as "pre", so a caller passing two
    // empty strings asks for the first page.
    request.field("timestamp", timestamp.isEmpty() ? QStringLiteral("0") : timestamp);
    // The field is left out, not sent empty, when the current user's own list is wanted.
    if (!codeUser.isEmpty()) request.field("codeUser", codeUser);
    request.field("pageType", pageType.isEmpty() ? QString::fromLatin1(kPageNewer) : pageType);
    CommunityCall::send<Persons>(
        owner, request, &GXUserCenterPersonModel::personsFromEnvelope,
        CommunityCall::logged<Persons>(lcUserCenter(), "person page", std::move(done)));
}

void UserCenterService::addAttention(const QObject* owner, const QString& codeUser, bool recommend,
                                     CommunityCall::Done<bool> done) {
    CommunityRequest request =
        userCenterRequest(GXServiceURLs::userCenterAddAttention(), RequestEffect::Change);
    // The flag travels as the text "1" or "0", the same form pullBlack uses for its state.
    request.field("codeUser", codeUser).field("isRecommend", recommend ? "1" : "0");
    CommunityCall::send<bool>(owner, request, &acceptedAction,
                              CommunityCall::logged<bool>(lcUserCenter(), "follow", std::move(done)));
}

void UserCenterService::removeAttention(const QObject* owner, const QString& codeUser,
                                        CommunityCall::Done<bool> done) {
    CommunityRequest request =
        userCenterRequest(GXServiceURLs::userCenterRemoveAttention(), RequestEffect::Change);
    // Unlike addAttention, no recommend flag goes along: the user code is the whole request.
    request.field("codeUser", codeUser);
    CommunityCall::send<bool>(owner, request, &acceptedAction,
                              CommunityCall::logged<bool>(lcUserCenter(), "unfollow", std::move(done)));
}

// Reads the blacklist from the envelope's data, which is itself the list here and not a map with a
// list inside, as in the paged requests. The request has no paging fields, so the whole reply is
// one result.
void UserCenterService::blackList(const QObject* owner, CommunityCall::Done<QList<GXUserSocial>> done) {
    CommunityRequest request =
        userCenterRequest(GXServiceURLs::userCenterUserBlackList(), RequestEffect::Read);
    request.method = QStringLiteral("GET");
    CommunityCall::send<QList<GXUserSocial>>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<QList<GXUserSocial>> {
            QList<GXUserSocial> users;
            for (const QVariant& entry : envelope.data().toList()) {
                std::optional<GXUserSocial> user = GXUserSocial::socialUserFromDic(entry);
                // An entry that gives no user is skipped and the rest are kept, so the result can
                // be shorter than the reply's list.
                if (!user) continue;
                // Being in this list is what makes the user blacklisted, so the mark is set here
                // without looking for it in the entry.
                user->setDefriended(true);
                // Set after the conversion, so the entry's "introduction" replaces any signature
                // socialUserFromDic may have filled in.
                user->setSignature(WQStringForKey(entry.toMap(), QStringLiteral("introduction")));
                users.append(*user);
            }
            return users;
        },
        CommunityCall::logged<QList<GXUserSocial>>(lcUserCenter(), "blacklist", std::move(done)));
}

// One address serves both directions, and the state field tells them apart: "1" blacklists the
// user, "0" takes the user off. The reply's message is handed on as the result, so the caller has
// the service's own wording.
void UserCenterService::pullBlack(const QObject* owner, const QString& codeUser, bool on,
                                  CommunityCall::Done<QString> done) {
    CommunityRequest request = userCenterRequest(GXServiceURLs::userDetailPullBlack(), RequestEffect::Change);
    request.field(QStringLiteral("codeUser"), codeUser).field(QStringLiteral("state"), on ? "1" : "0");
    CommunityCall::send<QString>(
        owner, request, [](const WQJSON& envelope) -> std::optional<QString> { return envelope.message(); },
        CommunityCall::logged<QString>(lcUserCenter(), "blacklist change", std::move(done)));
}

// Chooses between two services by codeUser. They differ in address, in the fields they take and in
// the name of the list in the reply, so the choice made in "other" must be followed in all three
// places.
void UserCenterService::postPage(const QObject* owner, const QString& codeUser, const QString& pageType,
                                 const QString& timestamp, CommunityCall::Done<PostPage> done) {
    const bool other = !codeUser.isEmpty();
    CommunityRequest request =
        userCenterRequest(other ? GXServiceURLs::userDetailUserPosts() : GXServiceURLs::userCenterPostList(),
                          RequestEffect::Read);
    const QString stamp = timestamp.isEmpty() ? QStringLiteral("0") : timestamp;
    if (other) {
        // No page type is sent for another user, so the pageType argument has no effect in this
        // case; the timestamp alone sets the position.
        request.field(QStringLiteral("codeUser"), codeUser).field(QStringLiteral("timestamp"), stamp);
    } else {
        request
            .field(QStringLiteral("pageType"),
                   pageType.isEmpty() ? QString::fromLatin1(kPageNewer) : pageType)
            .field(QStringLiteral("timestamp"), stamp);
    }
    // The list's name depends on the service asked: "postList" for another user, "list" for the
    // current one. The parser captures it by value because it may run after this method has
    // returned.
    const QString key = other ? QStringLiteral("postList") : QStringLiteral("list");
    CommunityCall::send<PostPage>(
        owner, request,
        [key](const WQJSON& envelope) -> std::optional<PostPage> {
            PostPage page;
            const QVariant list = envelope.data().toMap().value(key);
            // A missing or null list ends here with hasList false, while an empty list goes on and
            // gives hasList true with no posts. The caller can thus tell "nothing sent" from "no
            // posts".
            if (!list.isValid() || list.isNull()) return page;
            page.hasList = true;
            for (const QVariant& entry : list.toList()) {
                if (entry.isNull()) continue;
                // dynamicPostFromDic may answer a null pointer; such an entry is dropped, so the
                // page holds no null posts.
                if (auto post = GXDynamicPost::dynamicPostFromDic(entry)) page.posts.append(post);
            }
            return page;
        },
        CommunityCall::logged<PostPage>(lcUserCenter(), "post page", std::move(done)));
}

namespace {

// Default for the paging direction: an empty string becomes "pre", while "more" passes through
// unchanged.
QString pageTypeOr(const QString& pageType) {
    return pageType.isEmpty() ? QString::fromLatin1(UserCenterService::kPageNewer) : pageType;
}

// Default for the paging position: an empty stamp becomes "0", which asks for the first page.
QString stampOr(const QString& stamp) { return stamp.isEmpty() ? QStringLiteral("0") : stamp; }

// Converts every entry without skipping, so the result is as long as the list. A missing list is
// an invalid QVariant, whose toList() is empty, and so gives no activities and not a failure.
QList<GXActivityListModel> activitiesOf(const QVariant& list) {
    QList<GXActivityListModel> activities;
    for (const QVariant& entry : list.toList()) activities.append(GXActivityListModel::modelFromDic(entry));
    return activities;
}

}  // namespace

void UserCenterService::favoritePosts(const QObject* owner, const QString& pageType, const QString& timestamp,
                                      CommunityCall::Done<FavoritePostPage> done) {
    CommunityRequest request =
        userCenterRequest(GXServiceURLs::userCenterFavoritePosts(), RequestEffect::Read);
    request.field(QStringLiteral("pageType"), pageTypeOr(pageType))
        .field(QStringLiteral("timestamp"), stampOr(timestamp));
    CommunityCall::send<FavoritePostPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<FavoritePostPage> {
            // The three totals sit beside the list in the data map, so they are read from every
            // page and do not depend on how many posts the page holds.
            const QVariantMap data = envelope.data().toMap();
            FavoritePostPage page;
            page.countPost =
                GXUserValues::integerValue(WQValueForKey(data, QStringLiteral("numFavoritePost")));
            page.countActivity =
                GXUserValues::integerValue(WQValueForKey(data, QStringLiteral("activityCount")));
            page.countSubject =
                GXUserValues::integerValue(WQValueForKey(data, QStringLiteral("numFavoriteSubject")));
            // A missing list simply leaves posts empty. This page has no hasList flag, so that
            // case looks the same as an empty list, though the totals are still filled in.
            for (const QVariant& entry : data.value(QStringLiteral("list")).toList()) {
                if (entry.isNull()) continue;
                if (auto post = GXDynamicPost::dynamicPostFromDic(entry)) page.posts.append(post);
            }
            return page;
        },
        CommunityCall::logged<FavoritePostPage>(lcUserCenter(), "favourite posts", std::move(done)));
}

void UserCenterService::favoriteActivities(const QObject* owner, const QString& pageType,
                                           const QString& timestamp,
                                           CommunityCall::Done<QList<GXActivityListModel>> done) {
    CommunityRequest request =
        userCenterRequest(GXServiceURLs::activityFavoritesOfUser(), RequestEffect::Read);
    // This service is sent the current user's code explicitly, unlike favoritePosts and
    // favoriteSubjects. It is read from the session at the time of the call, so a session must be
    // in place by then.
    request.field(QStringLiteral("codeUser"), GXSessionState::userCode())
        .field(QStringLiteral("pageType"), pageTypeOr(pageType))
        .field(QStringLiteral("timestamp"), stampOr(timestamp));
    CommunityCall::send<QList<GXActivityListModel>>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<QList<GXActivityListModel>> {
            return activitiesOf(envelope.data().toMap().value(QStringLiteral("list")));
        },
        CommunityCall::logged<QList<GXActivityListModel>>(lcUserCenter(), "favourite activities",
                                                          std::move(done)));
}

void UserCenterService::favoriteSubjects(const QObject* owner, const QString& action,
                                         const QString& timeFavorite,
                                         CommunityCall::Done<QList<std::shared_ptr<UCSujbect>>> done) {
    CommunityRequest request = userCenterRequest(GXServiceURLs::subjectMyFavorites(), RequestEffect::Read);
    // This service names its paging fields differently, but the defaults are the same: an empty
    // action and an empty time are sent as "pre" and "0".
    request.field(QStringLiteral("action"), pageTypeOr(action))
        .field(QStringLiteral("timeFavorite"), stampOr(timeFavorite));
    using Subjects = QList<std::shared_ptr<UCSujbect>>;
    CommunityCall::send<Subjects>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<Subjects> {
            Subjects subjects;
            // Every entry makes a subject, a null one an empty subject.
            for (const QVariant& entry :
                 envelope.data().toMap().value(QStringLiteral("subjectList")).toList())
                subjects.append(std::make_shared<UCSujbect>(UCSujbect::initWithDic(entry)));
            return subjects;
        },
        CommunityCall::logged<Subjects>(lcUserCenter(), "favourite subjects", std::move(done)));
}

// Both lists of the page come from one reply and go through the same conversion. Either may be
// missing from the data, in which case it is empty and the other is still delivered.
void UserCenterService::userActivities(const QObject* owner, const QString& codeUser,
                                       const QString& timestamp, const QString& pageType,
                                       CommunityCall::Done<ActivityPage> done) {
    CommunityRequest request = userCenterRequest(GXServiceURLs::activityListOfUser(), RequestEffect::Read);
    if (!codeUser.isEmpty()) request.field(QStringLiteral("codeUser"), codeUser);
    // Here an empty timestamp leaves the field out altogether; stampOr would send "0" instead, so
    // it must not be used in this method.
    if (!timestamp.isEmpty()) request.field(QStringLiteral("timestamp"), timestamp);
    request.field(QStringLiteral("pageType"), pageTypeOr(pageType));
    CommunityCall::send<ActivityPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<ActivityPage> {
            const QVariantMap data = envelope.data().toMap();
            ActivityPage page;
            page.activities = activitiesOf(data.value(QStringLiteral("list")));
            page.recommend = activitiesOf(data.value(QStringLiteral("recommendList")));
            return page;
        },
        CommunityCall::logged<ActivityPage>(lcUserCenter(), "user activities", std::move(done)));
}

// Chooses between two services by codeUser, as postPage does, but both take the page type and the
// timestamp and both name their list "list". Only the address and the extra codeUser field differ.
void UserCenterService::commentPage(const QObject* owner, const QString& codeUser, const QString& pageType,
                                    const QString& timestamp, CommunityCall::Done<CommentPage> done) {
    const bool other = !codeUser.isEmpty();
    CommunityRequest request = userCenterRequest(
        other ? GXServiceURLs::userDetailUserCommentList() : GXServiceURLs::userCenterCommentList(),
        RequestEffect::Read);
    request.field(QStringLiteral("pageType"), pageTypeOr(pageType))
        .field(QStringLiteral("timestamp"), stampOr(timestamp));
    if (other) request.field(QStringLiteral("codeUser"), codeUser);
    CommunityCall::send<CommentPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<CommentPage> {
            CommentPage page;
            const QVariant list = envelope.data().toMap().value(QStringLiteral("list"));
            // The same distinction as in postPage: hasList stays false for a missing or null list
            // and becomes true for an empty one.
            if (!list.isValid() || list.isNull()) return page;
            page.hasList = true;
            for (const QVariant& entry : list.toList()) {
                if (entry.isNull()) continue;
                // Entries that give no comment are dropped, so callers can use the pointers in the
                // page without a null check.
                if (auto comment = GXMyCmt::myCmtFromDic(entry)) page.comments.append(comment);
            }
            return page;
        },
        CommunityCall::logged<CommentPage>(lcUserCenter(), "comment page", std::move(done)));
}

// Sent as a Change, like the other calls that alter something on the service. The parser passes on
// the reply's message and reads nothing else from the envelope.
void UserCenterService::deleteComment(const QObject* owner, const QString& cmtid,
                                      CommunityCall::Done<QString> done) {
    CommunityRequest request = userCenterRequest(GXServiceURLs::postCommentDeleting(), RequestEffect::Change);
    request.field(QStringLiteral("idPostcomment"), cmtid);
    CommunityCall::send<QString>(
        owner, request, [](const WQJSON& envelope) -> std::optional<QString> { return envelope.message(); },
        CommunityCall::logged<QString>(lcUserCenter(), "comment delete", std::move(done)));
}

// The result is an optional inside an optional. The outer one, which the parser returns, says
// whether the reply could be used; the inner one says whether it held a profile. When
// userinfoFromDic answers an empty optional, the outer one is still filled, so the caller gets a
// success without a profile and not a failure.
void UserCenterService::userInfo(const QObject* owner, CommunityCall::Done<std::optional<GXUserInfo>> done) {
    CommunityRequest request = userCenterRequest(GXServiceURLs::userCenterGetUserInfo(), RequestEffect::Read);
    request.method = QStringLiteral("GET");
    using Profile = std::optional<GXUserInfo>;
    CommunityCall::send<Profile>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<Profile> {
            return GXUserInfo::userinfoFromDic(envelope.data());
        },
        CommunityCall::logged<Profile>(lcUserCenter(), "profile", std::move(done)));
}

namespace {

// Shared by the medal and certification descriptions, which differ in address and in the key of
// their list. The callback is passed on as it is, without the logging wrapper used by most other
// calls. The key is captured by value so that the parser does not depend on the caller's string.
void userCenterMedalList(const QObject* owner, const QString& url, const QString& key,
                         CommunityCall::Done<QList<GXMedal>> done) {
    CommunityRequest request{QUrl(url), RequestEffect::Read};
    request.method = QStringLiteral("GET");
    request.rule = EnvelopeRule::State;
    CommunityCall::send<QList<GXMedal>>(
        owner, request,
        [key](const WQJSON& envelope) -> std::optional<QList<GXMedal>> {
            QList<GXMedal> list;
            // A missing key gives an empty list and so an empty result, not a failure. Entries
            // that give no medal are skipped, and the order of the rest is kept.
            for (const QVariant& entry : envelope.data().toMap().value(key).toList())
                if (auto medal = GXMedal::medalFromDic(entry)) list.append(*medal);
            return list;
        },
        std::move(done));
}

}  // namespace

void UserCenterService::medalIntro(const QObject* owner, CommunityCall::Done<QList<GXMedal>> done) {
    userCenterMedalList(owner, GXServiceURLs::medalDesc(), QStringLiteral("list"), std::move(done));
}

// Certifications are read into the same GXMedal type as medals; just the address and the list's
// key change.
void UserCenterService::certifyIntro(const QObject* owner, CommunityCall::Done<QList<GXMedal>> done) {
    userCenterMedalList(owner, GXServiceURLs::certifyDesc(), QStringLiteral("certifyList"), std::move(done));
}

void UserCenterService::myGrade(const QObject* owner, CommunityCall::Done<bool> done) {
    CommunityRequest request{QUrl(GXServiceURLs::userCenterMyGrade()), RequestEffect::Read};
    request.method = QStringLiteral("GET");
    // The other requests here ask for the State rule; this one accepts any envelope, because its
    // contents are not used. The parser accordingly answers true without looking at it.
    request.rule = EnvelopeRule::Any;
    CommunityCall::send<bool>(
        owner, request, [](const WQJSON&) -> std::optional<bool> { return true; }, std::move(done));
}

// Takes the stored file from the last element of the data list and ignores those before it. For
// example, a list of {fileId: 5} and {fileId: 7, filePath: "a/b"} gives id "7" and path "a/b".
// There is no fallback: if the last element has no id, the result is empty even when an earlier
// one has it.
std::optional<UserCenterService::UploadedFile> UserCenterService::uploadedFileFromEnvelope(
    const WQJSON& envelope) {
    const QVariantList list = envelope.data().toList();
    // The emptiness test must come first, because last() may not be called on an empty list. The
    // type test then rejects an element that is not a map, such as a plain string or number.
    if (list.isEmpty() || list.last().typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap last = list.last().toMap();
    const QVariant id = last.value(QStringLiteral("fileId"));
    // Covers both a missing key, which gives an invalid value, and an id sent as null.
    if (!id.isValid() || id.isNull()) return std::nullopt;
    // toString() lets the service send the id as a number or as text. The path is not tested, so
    // an upload with an id and no path still counts.
    return UploadedFile{id.toString(), WQStringForKey(last, QStringLiteral("filePath"))};
}

// Builds the request, attaches the bytes, sets both outcome blocks and the owner, and only then
// starts it, so that no outcome can arrive before there is a block to take it. The returned call
// is the request itself, which lets the caller hold on to a running upload.
PendingCall UserCenterService::uploadPicture(const QObject* owner, UploadKind kind, const QByteArray& bytes,
                                             CommunityCall::Done<UploadedFile> done) {
    // An avatar has its own address, file name, time limit and log name; wall photos and
    // backgrounds share the other set.
    const bool avatar = kind == UploadKind::Avatar;
    CommunityRequest request = userCenterRequest(
        avatar ? GXServiceURLs::fileUploadAuthUserHead() : GXServiceURLs::fileUploadUserHead(),
        RequestEffect::Change);
    request.form = true;
    // Avatars and wall photos ask for the session check; a background is the one kind sent without
    // it.
    request.checkSession = kind != UploadKind::Background;
    request.timeoutSeconds = avatar ? kAvatarUploadSeconds : kPhotoUploadSeconds;
    auto http = CommunityCall::build(request);
    http->addData(bytes, avatar ? QStringLiteral("img.png") : QStringLiteral("img.jpg"),
                  QStringLiteral("image/jpeg"), QStringLiteral("photo"));
    // Both blocks need the callback, but it can be moved only once. They therefore share one
    // wrapped copy, which lives as long as either block does.
    auto shared = std::make_shared<CommunityCall::Done<UploadedFile>>(CommunityCall::logged<UploadedFile>(
        lcUserCenter(), avatar ? "avatar upload" : "picture upload", std::move(done)));
    http->setCompletionBlock([shared](GXHTTPRequest& finished) {
        std::unique_ptr<WQJSON> envelope;
        // Uploads do not go through CommunityCall::send, so the envelope is judged here, with the
        // same State rule the request was built with. judge also fills in the envelope that is
        // read below.
        ServiceFailure failure = CommunityCall::judge(finished, EnvelopeRule::State, envelope);
        if (failure || !envelope) return (*shared)(UploadedFile{}, failure);
        std::optional<UploadedFile> file = uploadedFileFromEnvelope(*envelope);
        // An accepted reply without a file id is reported as a failure, since the caller would
        // have nothing to pass on to the call that uses the picture.
        if (!file) return (*shared)(UploadedFile{}, ServiceFailure::reply(QStringLiteral("no file id")));
        (*shared)(*file, ServiceFailure());
    });
    http->setFailedBlock([shared](GXHTTPRequest& failed) {
        ServiceFailure failure = ServiceFailure::fromRequest(failed);
        // An empty failure is how success is reported, so a failed request that yields none is
        // given a general network failure. Without this line the caller would take an empty file
        // for a finished upload.
        if (!failure) failure = ServiceFailure::network(QStringLiteral("request failed"));
        (*shared)(UploadedFile{}, failure);
    });
    // With a null owner the request is tied to no object, and the callback must then not rely on
    // anything that can be destroyed earlier.
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
    return http;
}

// Second step of an avatar change: fileId is the id that uploadPicture delivered. The returned
// call lets the caller keep hold of the request.
PendingCall UserCenterService::updateUserPhoto(const QObject* owner, const QString& fileId,
                                               CommunityCall::Done<bool> done) {
    CommunityRequest request =
        userCenterRequest(GXServiceURLs::userCenterUpdateUserPhoto(), RequestEffect::Change);
    request.field(QStringLiteral("fileId"), fileId);
    return CommunityCall::send<bool>(owner, request, &acceptedAction,
                                     CommunityCall::logged<bool>(lcUserCenter(), "avatar", std::move(done)));
}

PendingCall UserCenterService::newUpdatePhoto(const QObject* owner, const QString& idNewPhoto,
                                              const QString& idOldPhoto, CommunityCall::Done<bool> done) {
    CommunityRequest request =
        userCenterRequest(GXServiceURLs::userCenterNewUpdatePhoto(), RequestEffect::Change);
    // Which of the two ids is present tells the service what to do, so an empty id must be left
    // out. New "7" alone adds a photo, new "7" with old "3" replaces one, and old "3" alone
    // deletes it.
    if (!idNewPhoto.isEmpty()) request.field(QStringLiteral("idNewPhoto"), idNewPhoto);
    if (!idOldPhoto.isEmpty()) request.field(QStringLiteral("idOldPhoto"), idOldPhoto);
    request.form = true;
    return CommunityCall::send<bool>(
        owner, request, &acceptedAction,
        CommunityCall::logged<bool>(lcUserCenter(), "photo wall", std::move(done)));
}

PendingCall UserCenterService::setBgImg(const QObject* owner, const QString& idPhoto,
                                        const QString& idBgPhoto, const QString& modeDirect,
                                        std::optional<double> timeoutSeconds,
                                        CommunityCall::Done<bool> done) {
    CommunityRequest request = userCenterRequest(GXServiceURLs::userCenterSetBgImg(), RequestEffect::Change);
    // Both ids are sent even when empty, unlike in newUpdatePhoto: empty ids together with
    // modeDirect "1" are the request for the default background.
    request.field(QStringLiteral("idPhoto"), idPhoto).field(QStringLiteral("idBgPhoto"), idBgPhoto);
    if (!modeDirect.isEmpty()) request.field(QStringLiteral("modeDirect"), modeDirect);
    // Passed on as given; an empty optional means that this call sets no time limit of its own.
    request.timeoutSeconds = timeoutSeconds;
    return CommunityCall::send<bool>(
        owner, request, &acceptedAction,
        CommunityCall::logged<bool>(lcUserCenter(), "background", std::move(done)));
}

// Unlike the requests above, the three look-ups answer directly from the database on the calling
// thread, with no owner or callback.
QList<GXUserCenterProvinceModel> UserCenterService::provinces() {
    return DatabaseManager::sharedDataManagerInstance().provinces();
}

QList<GXUserCenterSchoolModel> UserCenterService::schoolsOfProvince(const QString& code) {
    // A look-up that yields no value becomes an empty list, so callers need no separate case for
    // it but cannot tell it from a province without schools.
    return DatabaseManager::sharedDataManagerInstance().schoolsWithProvinceid(code).value_or(
        QList<GXUserCenterSchoolModel>());
}

QList<GXUserCenterSchoolModel> UserCenterService::schoolsMatching(const QString& text) {
    // Handled as in schoolsOfProvince: no value and no match both come back as an empty list.
    return DatabaseManager::sharedDataManagerInstance().schoolsWithSearchString(text).value_or(
        QList<GXUserCenterSchoolModel>());
}
