/*
 * Turns a post's decoded data into a GXDynamicDetail, and a further batch of comments into a
 * GXCommentPage. Small helpers read one key at a time and settle what a missing, null or empty
 * value becomes, so the two parsers can fill their fields without checking each case again. Both
 * parsers stamp the post's id on the comments and complete the link to the next batch in the same
 * way. They differ on unusable data: the detail parser reports failure, while the page parser
 * returns an empty page.
 */
#include "postdetail/GXDynamicDetail.h"

#include "kit/NSDateExtend.h"
#include "services/GXBuildManager.h"
#include "services/GXSessionState.h"
#include "services/WQJSON.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

// A value that is present, not null and not empty, as text; null otherwise.
QString detailText(const QVariantMap& map, const char* key) { return WQStringForKey(map, key); }

// Folds an empty string into a null one, so callers need only isNull() to know whether there is
// something to use.
QString nonEmptyDetailText(const QVariantMap& map, const char* key) {
    const QString text = WQStringForKey(map, key);
    return text.isEmpty() ? QString() : text;
}

// A key that holds null counts as missing, so a field guarded by this keeps its default in both
// cases.
bool presentDetailValue(const QVariantMap& map, const char* key) {
    const auto it = map.constFind(key);
    return it != map.constEnd() && it->isValid() && !it->isNull();
}

// Missing and 0 give the same result here; a caller that must tell them apart checks
// presentDetailValue first, as codeSex does.
int detailInteger(const QVariantMap& map, const char* key) {
    return presentDetailValue(map, key) ? GXUserValues::integerValue(map.value(key)) : 0;
}

bool detailBool(const QVariantMap& map, const char* key) {
    return presentDetailValue(map, key) && GXUserValues::boolValue(map.value(key));
}

// A plain list lookup: a missing, null or non-list value gives no entries.
QVariantList detailList(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{};
}

QList<GXUser> detailUsers(const QVariantMap& map, const char* key) {
    QList<GXUser> users;
    for (const QVariant& entry : detailList(map, key)) {
        // Entries that yield no user are skipped, so the result keeps the order but can be shorter
        // than the source list.
        if (auto user = GXUser::userFromDic(entry)) users.append(*user);
    }
    return users;
}

// Strips blanks and commas from both ends only: " ,12,15, " becomes "12,15". Without this, the
// split in readVote would give empty ids for leading or trailing commas.
QString trimmedVoteIds(QString text) {
    const auto trimmable = [](QChar c) { return c.isSpace() || c == QLatin1Char(','); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trimmable(text.at(start))) ++start;
    while (end > start && trimmable(text.at(end - 1))) --end;
    return text.mid(start, end - start);
}

// Without a voteInfo map the detail's vote fields keep their defaults. The user's own choices come
// as one comma-separated text, so "12,15," gives two voted items with the ids 12 and 15.
void readVote(GXDynamicDetail& detail, const QVariantMap& data) {
    const QVariant info = data.value("voteInfo");
    if (info.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap vote = info.toMap();
    if (const QString mine = nonEmptyDetailText(vote, "myVoteItem"); !mine.isNull()) {
        const QString ids = trimmedVoteIds(mine);
        if (!ids.contains(QLatin1Char(','))) {
            detail.arrItemVoted.append(GXVoteItem::withId(ids));
        } else {
            for (const QString& part : ids.split(QLatin1Char(',')))
                detail.arrItemVoted.append(GXVoteItem::withId(part));
        }
    }
    detail.voteType = detailInteger(vote, "voteType");
    for (const QVariant& entry : detailList(vote, "voteList"))
        detail.arrVoteItem.append(GXVoteItem::voteItemFromDic(entry));
}

}  // namespace

QString GXDynamicDetail::completedLink(const QString& link, bool alwaysOnMainHost) {
    // An empty link stays empty instead of turning into the bare host, so callers can still see
    // that there is no link.
    if (link.isEmpty()) return {};
    // A link that already carries its scheme and host passes unchanged, unless the caller asks for
    // the main host regardless, as moreJoin does.
    if (!alwaysOnMainHost && link.contains(QLatin1String("http://"))) return link;
    return GXBuildManager::mainHost() + link;
}

std::shared_ptr<GXDynamicDetail> GXDynamicDetail::detailFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto detail = std::make_shared<GXDynamicDetail>();
    GXDynamicDetail& d = *detail;

    d.creator.setCode(detailText(map, "codeCreator"));
    d.creator.setName(detailText(map, "nameCreator"));
    if (const QString icon = nonEmptyDetailText(map, "iconCreator"); !icon.isNull())
        d.creator.setUrlHead(QUrl(icon));
    // Set only when present, so a missing value leaves the user's own default rather than the 0
    // that detailInteger would return.
    if (presentDetailValue(map, "codeSex")) d.creator.setSex(detailInteger(map, "codeSex"));
    d.creator.setUrlAuthIcon(detailText(map, "userCertifyUrl"));
    d.creator.setGrade(detailText(map, "grade"));
    d.nameDepartment = detailText(map, "nameDepartment");
    d.timestamp = WQValueForKey(map, "timestamp");

    d.location.name = detailText(map, "nameLocation");
    if (presentDetailValue(map, "longitude")) d.location.longitude = map.value("longitude").toDouble();
    if (presentDetailValue(map, "latitude")) d.location.latitude = map.value("latitude").toDouble();

    // The id decides whether there is a circle at all; nameCircle without idCircle is ignored.
    if (const QString circleId = detailText(map, "idCircle"); !circleId.isNull()) {
        GXCircle circle;
        circle.circleid = circleId;
        circle.name = detailText(map, "nameCircle");
        d.circle = circle;
    }
    d.circleAuth = detailInteger(map, "isCircleCreator2");
    d.isTop = detailBool(map, "isTop");
    d.isEssence = detailBool(map, "isEssence");
    d.isMyFavorite = detailBool(map, "isMyFavorite");
    d.canComment = detailBool(map, "canComments");
    d.everCommented = detailBool(map, "isComment");
    d.source = WQValueForKey(map, "source");
    d.typePost = WQValueForKey(map, "typePost");
    d.postid = detailText(map, "idPost");
    d.titlePost = detailText(map, "titlePost");
    d.contentPost = detailText(map, "contentPost");
    if (const QString audio = nonEmptyDetailText(map, "audioPost"); !audio.isNull()) d.urlAudio = QUrl(audio);
    d.audioDuration = WQValueForKey(map, "audioTime");
    d.videoName = WQValueForKey(map, "videoName");
    d.videourl = WQValueForKey(map, "videoUrl");
    d.attachName = WQValueForKey(map, "attachName");
    // A missing isJoin leaves the field's default in place instead of overwriting it with null.
    if (const QString join = detailText(map, "isJoin"); !join.isNull()) d.isJoin = join;
    d.rangeCircle = WQValueForKey(map, "rangeCircle");
    d.countComments = detailInteger(map, "countComments");
    if (const QString more = nonEmptyDetailText(map, "moreJoin"); !more.isNull())
        d.urlMoreJoin = QUrl(completedLink(more, true));
    d.urlMoreCmt = completedLink(nonEmptyDetailText(map, "moreComments"));

    // Lists after the scalars: the comments take the post's id.
    for (const QVariant& entry : detailList(map, "posters")) {
        if (auto image = GXNetImage::netimgFromDic(entry)) d.arrPoster.append(std::move(image));
    }
    readVote(d, map);
    d.arrJoined = detailUsers(map, "joinList");
    for (const QVariant& entry : detailList(map, "commentsList")) {
        if (auto comment = GXComment::commentFromDic(entry)) {
            comment->parentid = d.postid;
            d.arrComment.append(std::move(comment));
        }
    }
    d.arrAT = detailUsers(map, "atList");
    return detail;
}

// Maps a null detail to nullopt, so a result that has a value always holds a usable pointer.
std::optional<std::shared_ptr<GXDynamicDetail>> GXDynamicDetail::detailFromEnvelope(const WQJSON& envelope) {
    auto detail = detailFromDic(envelope.data());
    if (!detail) return std::nullopt;
    return detail;
}

bool GXDynamicDetail::isMine() const {
    const QString me = GXSessionState::userCode();
    // The empty check matters: with no user code, a post without a creator code would otherwise
    // compare equal and count as the user's own.
    return !me.isEmpty() && creator.code() == me;
}

QString GXDynamicDetail::strDatetime() const {
    // The timestamp is in milliseconds and the helper is given seconds: 1500000000000 becomes
    // 1500000000. A value that can't be read as a number counts as 0.
    return NSDateExtend::relativeTimeString(timestamp.toDouble() / 1000.0);
}

// Always returns a page. On data of the wrong shape it comes back before hasList is set, which
// lets a caller tell that case from a list that is present but empty.
std::optional<GXCommentPage> GXCommentPage::pageFromEnvelope(const WQJSON& envelope, const QString& postid) {
    GXCommentPage page;
    const QVariant data = envelope.data();
    if (data.typeId() != QMetaType::QVariantMap) return page;
    const QVariantMap map = data.toMap();
    const QVariant list = map.value("list");
    if (list.typeId() != QMetaType::QVariantList) return page;
    page.hasList = true;
    for (const QVariant& entry : list.toList()) {
        if (auto comment = GXComment::commentFromDic(entry)) {
            comment->parentid = postid;
            page.comments.append(std::move(comment));
        }
    }
    page.urlMoreCmt = GXDynamicDetail::completedLink(nonEmptyDetailText(map, "moreComments"));
    return page;
}
