/*
 * Turns drafts, media and search words into requests to the campus service, and its answers into
 * small results. Posting, commenting and binding an account share startAction; the reads interpret
 * their envelopes themselves, and an upload builds its own request because it carries a file part.
 * Each call reports through its done callback, with a ServiceFailure beside the result. A post or
 * comment refers to media by file id, so uploads must have finished and their ids must be in the
 * draft before createPost or comment is called. No state is kept between calls.
 */
#include "posts/PostsService.h"

#include "platform/BlankText.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>
#include <QVariantList>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcPosts, "campus.posts")

namespace {

// Only uploads, the bound list and the probe set a time limit; the other calls keep the request's
// default.
constexpr double kUploadTimeoutSeconds = 60;
constexpr double kBoundListTimeoutSeconds = 5;
constexpr double kProbeTimeoutSeconds = 10;

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Starts an action whose envelope is read on success and on refusal alike. Only the failure's
// description is logged, never the fields.
void startAction(const QObject* owner, CommunityRequest request, const char* what,
                 PostsService::OutcomeDone done) {
    request.rule = EnvelopeRule::Any;
    CommunityCall::start(owner, request,
                         [what, done = std::move(done)](const WQJSON* envelope, ServiceFailure failure) {
                             PostsService::Outcome outcome;
                             if (envelope) {
                                 outcome.hasEnvelope = true;
                                 outcome.accepted = envelope->state();
                                 outcome.message = envelope->message();
                                 // A refusal comes with a readable envelope, so it is turned into
                                 // a failure here. The caller then finds refusals and network
                                 // errors in the same argument, and the outcome still carries the
                                 // service's message.
                                 if (!outcome.accepted) failure = ServiceFailure::refused(outcome.message);
                             }
                             if (failure) qCInfo(lcPosts) << what << qPrintable(failure.description());
                             done(outcome, failure);
                         });
}

// A value of a dictionary as a flag: absent, null and the empty text are no.
bool flagForKey(const QVariantMap& data, const QString& key) {
    const QVariant value = WQValueForKey(data, key);
    if (!value.isValid()) return false;
    // Texts are read here because QVariant::toBool takes any text except "", "0" and "false" as
    // true. With this test " TRUE " and "2" are yes, while "no" is no, since toInt gives 0 for it.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toInt() != 0;
    }
    return value.toBool();
}

}  // namespace

// Fields without a value are left out rather than sent empty. Title and text are trimmed only for
// the test: "   " is dropped, but " hi " is sent with its spaces.
PostsService::Fields PostsService::postFields(const PostDraft& draft) {
    Fields fields;
    auto add = [&fields](const char* name, const QString& value) {
        fields.append({QString::fromLatin1(name), value});
    };
    if (!draft.title.trimmed().isEmpty()) add("title", draft.title);
    if (!draft.content.trimmed().isEmpty()) add("content", draft.content);
    if (!draft.recordid.isEmpty()) add("audio", draft.recordid);
    // Keeps the order of the list: the ids "a" and "b" are sent as "a,b".
    if (!draft.posterIds.isEmpty()) add("posters", draft.posterIds.join(QLatin1Char(',')));
    if (!draft.circleId.isEmpty()) add("idCircle", draft.circleId);
    if (!draft.idLive.isEmpty()) add("idLive", draft.idLive);
    if (draft.hasCoordinate) {
        // Always six decimals, so 121.4737 is sent as "121.473700".
        add("longitude", QString::asprintf("%f", draft.longitude));
        add("latitude", QString::asprintf("%f", draft.latitude));
        // Locating state 2 does not prove that a name was found, so the button's own prompts are
        // ruled out too. With state 2 and "获取位置" the coordinates are sent without nameLocation.
        // The first two texts must stay equal to the titles in PostController::setPlaceState.
        static const QStringList kPlaceholders{QStringLiteral("获取位置"), QStringLiteral("正在定位中..."),
                                               QStringLiteral("获取失败")};
        if (draft.locating == 2 && !kPlaceholders.contains(draft.placeTitle))
            add("nameLocation", draft.placeTitle);
    }
    add("isPubLocation", flag(!draft.placeTitle.isEmpty()));
    add("shareSina", flag(draft.shareSina));
    add("shareTencent", flag(draft.shareTencent));
    add("shareRenRen", flag(draft.shareRenRen));
    if (draft.isVote) {
        // 1 is a vote with a single choice, 2 any other vote.
        add("voteType", draft.voteSingle ? QStringLiteral("1") : QStringLiteral("2"));
        add("voteItem", draft.voteJson);
    }
    return fields;
}

// Any module but 1 and 2 counts as a post. commentFields falls back the same way, so the address
// and the field names always belong together.
QString PostsService::commentURL(int module) {
    switch (module) {
        case 1:
            return GXServiceURLs::activityCommenting();
        case 2:
            return GXServiceURLs::subjectCommenting();
        default:
            return GXServiceURLs::postCommenting();
    }
}

PostsService::Fields PostsService::commentFields(const CommentDraft& draft) {
    // Both tables are indexed by module, 0 post, 1 activity, 2 subject, in step with commentURL. A
    // new module needs an entry in each, a wider range test below and a case in commentURL.
    static const char* const kItemKeys[] = {"idPost", "idActivity", "idSubject"};
    static const char* const kReplyKeys[] = {"idComments", "idActComment", "idComment"};
    const int module = draft.module >= 0 && draft.module <= 2 ? draft.module : 0;
    Fields fields;
    auto add = [&fields](const char* name, const QString& value) {
        fields.append({QString::fromLatin1(name), value});
    };
    if (!draft.postID.isEmpty()) add(kItemKeys[module], draft.postID);
    if (!draft.commentID.isEmpty()) add(kReplyKeys[module], draft.commentID);
    if (!draft.recordid.isEmpty()) add("audio", draft.recordid);
    if (!draft.imgid.isEmpty()) add("poster", draft.imgid);
    if (draft.hasCoordinate) {
        add("latitude", QString::asprintf("%f", draft.latitude));
        add("longitude", QString::asprintf("%f", draft.longitude));
    }
    add("isShareToFeed", flag(draft.shareToFeed));
    // The field is sent even without an address; a null string becomes an empty one that is not
    // null.
    add("nameLocation", draft.strAddress.isNull() ? QString("") : draft.strAddress);
    add("isPubLocation", QStringLiteral("0"));
    // Blanks and tabs only, at both ends; a blank text (BlankText: white space and invisible
    // format characters only) is none, as the campus counts it.
    QString text = BlankText::isBlank(draft.text) ? QString() : draft.text;
    // Line breaks are kept, unlike with trimmed(): " \thi\n " becomes "hi\n", because the loop at
    // the end stops at the line break.
    while (!text.isEmpty() && (text.front() == QLatin1Char(' ') || text.front() == QLatin1Char('\t')))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t')))
        text.chop(1);
    if (!text.isEmpty()) add("comments", text);
    return fields;
}

// First looks at the first element alone, even when it has no id; the other rule takes the last id
// that is not null. For the elements {fileId: null}, {fileId: "7"} and {} the first rule gives an
// empty text and the other "7". An empty list gives an empty text under both.
QString PostsService::fileIdFromData(const QVariant& data, FileIdRule rule) {
    const QVariantList list = data.toList();
    if (rule == FileIdRule::First) {
        if (list.isEmpty()) return {};
        const QVariant id = list.first().toMap().value(QStringLiteral("fileId"));
        return id.isValid() && !id.isNull() ? id.toString() : QString();
    }
    QString found;
    for (const QVariant& element : list) {
        const QVariant id = element.toMap().value(QStringLiteral("fileId"));
        if (id.isValid() && !id.isNull()) found = id.toString();
    }
    return found;
}

// Sends one file, from its path if there is one and otherwise from the bytes in data. An accepted
// upload can still have an empty fileId when the answer names none, so callers should check both.
void PostsService::uploadMedia(const QObject* owner, const MediaPart& part, FileIdRule rule,
                               UploadDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::fileUploadPostMedia()), RequestEffect::Change};
    request.checkSession = false;
    request.timeoutSeconds = kUploadTimeoutSeconds;
    request.form = true;
    request.rule = EnvelopeRule::Any;
    auto http = CommunityCall::build(request);
    if (!part.path.isEmpty())
        http->addFile(part.path, part.fileName, part.contentType, part.fieldName);
    else
        http->addData(part.data, part.fileName, part.contentType, part.fieldName);
    // The completion and the failure block both need the callback, which can be moved only once,
    // so they share a single copy.
    auto shared = std::make_shared<UploadDone>(std::move(done));
    const QString what = part.fieldName;
    http->setCompletionBlock([shared, rule, what](GXHTTPRequest& finished) {
        std::unique_ptr<WQJSON> envelope;
        ServiceFailure failure = CommunityCall::judge(finished, EnvelopeRule::Any, envelope);
        Upload upload;
        if (!failure && envelope) {
            upload.accepted = envelope->state();
            if (upload.accepted)
                upload.fileId = fileIdFromData(envelope->data(), rule);
            else
                failure = ServiceFailure::refused(envelope->message());
        }
        if (failure) qCInfo(lcPosts) << "upload" << what << qPrintable(failure.description());
        (*shared)(upload, failure);
    });
    http->setFailedBlock([shared, what](GXHTTPRequest& failed) {
        ServiceFailure failure = ServiceFailure::fromRequest(failed);
        // Makes sure that a failed request never reaches the caller with an empty failure, which
        // would read as no error.
        if (!failure) failure = ServiceFailure::network(QStringLiteral("request failed"));
        qCInfo(lcPosts) << "upload" << what << qPrintable(failure.description());
        (*shared)(Upload{}, failure);
    });
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
}

// A vote differs from a plain post in its address and in the two vote fields; both choices hang on
// draft.isVote.
void PostsService::createPost(const QObject* owner, const PostDraft& draft, OutcomeDone done) {
    CommunityRequest request{
        QUrl(draft.isVote ? GXServiceURLs::postVoteCreating() : GXServiceURLs::postCreating()),
        RequestEffect::Change};
    request.fields = postFields(draft);
    request.form = true;
    startAction(owner, request, "post", std::move(done));
}

void PostsService::comment(const QObject* owner, const CommentDraft& draft, OutcomeDone done) {
    CommunityRequest request{QUrl(commentURL(draft.module)), RequestEffect::Change};
    request.fields = commentFields(draft);
    request.form = true;
    startAction(owner, request, "comment", std::move(done));
}

// Asks a service address only to see how it answers: the caller gets the envelope's status() as a
// yes or no, and no envelope counts as no. The other calls here judge by state() instead.
void PostsService::recordInfo(const QObject* owner, std::function<void(bool, const ServiceFailure&)> done) {
    CommunityRequest request{QUrl(GXServiceURLs::gradeAudioGrade()), RequestEffect::Read};
    request.method = QStringLiteral("GET");
    request.timeoutSeconds = kProbeTimeoutSeconds;
    request.rule = EnvelopeRule::Any;
    CommunityCall::start(owner, request,
                         [done = std::move(done)](const WQJSON* envelope, const ServiceFailure& failure) {
                             if (failure) qCInfo(lcPosts) << "probe" << qPrintable(failure.description());
                             done(envelope && envelope->status(), failure);
                         });
}

// Gives no list when the search fails, is refused, or finds nothing. Elements that are not texts
// are skipped after that test, so [] gives no list while [1, 2] gives an empty one; callers must
// be ready for both.
void PostsService::atFind(const QObject* owner, const QString& keyword,
                          std::function<void(std::optional<QStringList>, const ServiceFailure&)> done) {
    CommunityRequest request{QUrl(GXServiceURLs::atSearch()), RequestEffect::Read};
    request.field(QStringLiteral("key"), keyword.isNull() ? QString("") : keyword);
    request.rule = EnvelopeRule::Any;
    CommunityCall::start(owner, request,
                         [done = std::move(done)](const WQJSON* envelope, const ServiceFailure& failure) {
                             if (failure) qCInfo(lcPosts) << "at search" << qPrintable(failure.description());
                             std::optional<QStringList> names;
                             if (envelope && envelope->state()) {
                                 const QVariant list = envelope->data().toMap().value(QStringLiteral("list"));
                                 if (list.typeId() == QMetaType::QVariantList && !list.toList().isEmpty()) {
                                     QStringList found;
                                     for (const QVariant& name : list.toList())
                                         if (name.typeId() == QMetaType::QString)
                                             found.append(name.toString());
                                     names = found;
                                 }
                             }
                             done(names, failure);
                         });
}

// The inner optional tells an answer without data from a list whose flags are all off. The outer
// one is what the parser hands to send, and it is filled on both paths, so missing data does not
// count as an unreadable answer.
void PostsService::boundList(const QObject* owner, CommunityCall::Done<std::optional<BoundList>> done) {
    CommunityRequest request{QUrl(GXServiceURLs::postBoundList()), RequestEffect::Read};
    request.method = QStringLiteral("GET");
    request.timeoutSeconds = kBoundListTimeoutSeconds;
    request.rule = EnvelopeRule::State;
    CommunityCall::send<std::optional<BoundList>>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<std::optional<BoundList>> {
            // No data: an answer that binds no list (made in place, not copied from an empty one).
            if (!envelope.data().isValid()) return std::optional<std::optional<BoundList>>(std::in_place);
            const QVariantMap data = envelope.data().toMap();
            BoundList list;
            list.sina = flagForKey(data, QStringLiteral("sina"));
            list.tencent = flagForKey(data, QStringLiteral("tencent"));
            list.renren = flagForKey(data, QStringLiteral("renren"));
            list.lastSina = flagForKey(data, QStringLiteral("lastSina"));
            list.lastTencent = flagForKey(data, QStringLiteral("lastTencent"));
            list.lastRenren = flagForKey(data, QStringLiteral("lastRenren"));
            return std::optional<BoundList>(list);
        },
        [done = std::move(done)](std::optional<BoundList> list, const ServiceFailure& failure) {
            if (failure) qCInfo(lcPosts) << "bound list" << qPrintable(failure.description());
            done(list, failure);
        });
}

// The refresh token and the token secret are sent as empty fields, since the callers have no
// values to pass for them. A refusal reaches done as a failure, through startAction.
void PostsService::addBound(const QObject* owner, const QString& source, const QString& accountId,
                            const QString& accessToken, const QString& expiresIn, OutcomeDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::userCenterAddBound()), RequestEffect::Change};
    request.field(QStringLiteral("source"), source)
        .field(QStringLiteral("accountId"), accountId)
        .field(QStringLiteral("accessToken"), accessToken)
        .field(QStringLiteral("reAccessToken"), QString(""))
        .field(QStringLiteral("tokenSecret"), QString(""))
        .field(QStringLiteral("expiresIn"), expiresIn);
    startAction(owner, request, "bind", std::move(done));
}
