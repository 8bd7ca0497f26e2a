/*
 * Parses a post from a reply dictionary, words its time and its share text, and stores or restores
 * it through an archive. Parsing fills only what the post's own keys hold; the picture, the
 * creator and the timestamp are left for the caller, yet all three are archived with the rest.
 */
#include "feeditems/GXPost.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "kit/NSDateExtend.h"
#include "services/WQJSON.h"

std::optional<GXPost> GXPost::postFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dic.toMap();
    // `poster`, `creator` and `timestamp` are not set below, so strDatetime() has no real time to
    // word until the caller has supplied the timestamp.
    GXPost post;
    post.postid = FeedValues::textOf(WQValueForKey(map, QStringLiteral("idPost")));
    post.type = FeedValues::textOf(WQValueForKey(map, QStringLiteral("typePost")));
    post.title = WQStringForKey(map, QStringLiteral("titlePost"));
    post.content = WQStringForKey(map, QStringLiteral("contentPost"));
    post.posterNum = GXUserValues::integerValue(WQValueForKey(map, QStringLiteral("posterNum")));
    post.commentNum = GXUserValues::integerValue(WQValueForKey(map, QStringLiteral("countComment")));
    post.urlAudio = FeedValues::urlFromValue(WQValueForKey(map, QStringLiteral("audioPost")));
    post.urlPosterMini = FeedValues::urlFromValue(WQValueForKey(map, QStringLiteral("posterMinURI")));
    post.source = FeedValues::textOf(WQValueForKey(map, QStringLiteral("source")));
    post.audioDuration = FeedValues::textOf(WQValueForKey(map, QStringLiteral("audioTime")));
    post.videoName = FeedValues::textOf(WQValueForKey(map, QStringLiteral("videoName")));
    post.videourl = FeedValues::textOf(WQValueForKey(map, QStringLiteral("videoUrl")));
    post.attachName = FeedValues::textOf(WQValueForKey(map, QStringLiteral("attachName")));
    post.arrAT = FeedValues::usersFromList(map.value(QStringLiteral("atList")));
    return post;
}

QString GXPost::strDatetime() const {
    // The helper takes seconds, and dividing by a double keeps the fraction: 1700000000500 becomes
    // 1700000000.5.
    return NSDateExtend::relativeTimeString(FeedValues::doubleValue(timestamp) / 1000.0);
}

QString GXPost::stringForSharing() const {
    if (!content.isEmpty()) {
        if (!title.isEmpty()) {
            // The title is kept whole and the content gets what it leaves of 100, counted in
            // UTF-16 units: a title of 30 leaves 70.
            const qsizetype room = 100 - title.size();
            const QString body = room > 0 ? FeedValues::truncatedText(content, int(room)) : content;
            return QStringLiteral("#%1#").arg(title) + body;
        }
        return FeedValues::truncatedText(content, 100);
    }
    // Reached only when the content is empty, whether or not there is a title. The picture is
    // tested first, so a post with both a picture and audio is announced as a picture post, and
    // one with neither gives an empty text.
    if (!urlPosterMini.isEmpty()) return QStringLiteral("发布了一条图片帖子。");
    if (!urlAudio.isEmpty()) return QStringLiteral("发布了一条音频帖子。");
    return {};
}

// The keys are all lower case, unlike several members, and each must match its line in
// initWithCoder, or posts already stored lose that field.
void GXPost::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("postid", postid);
    coder.encodeString("type", type);
    coder.encodeString("title", title);
    coder.encodeString("content", content);
    FeedValues::encodeImage(coder, "poster", poster);
    // A post without a creator writes no such key, so a reader must accept that it is absent.
    if (creator) coder.encodeObject("creator", FeedValues::archiveOf(*creator));
    // Stored as a variant and not as a number, because the member keeps the value in the form the
    // reply gave it.
    FeedValues::encodeVariant(coder, "timestamp", timestamp);
    coder.encodeInt32("posternum", posterNum);
    coder.encodeInt32("commentnum", commentNum);
    FeedValues::encodeUrl(coder, "urlaudio", urlAudio);
    FeedValues::encodeUrl(coder, "urlpostermini", urlPosterMini);
    coder.encodeString("source", source);
    coder.encodeString("audioduration", audioDuration);
    coder.encodeString("videoname", videoName);
    coder.encodeString("videourl", videourl);
    coder.encodeString("attachname", attachName);
    FeedValues::encodeList(coder, "arrat", arrAT);
}

GXPost GXPost::initWithCoder(const KeyedArchive& coder) {
    GXPost post;
    post.postid = coder.decodeString("postid");
    post.type = coder.decodeString("type");
    post.title = coder.decodeString("title");
    post.content = coder.decodeString("content");
    post.poster = FeedValues::decodeImage(coder, "poster");
    // The nested user is rebuilt from its own archive, the counterpart of archiveOf in
    // encodeWithCoder.
    post.creator = FeedValues::decodeNested<GXUser>(coder, "creator");
    post.timestamp = FeedValues::decodeVariant(coder, "timestamp");
    post.posterNum = coder.decodeInt32("posternum");
    post.commentNum = coder.decodeInt32("commentnum");
    post.urlAudio = FeedValues::decodeUrl(coder, "urlaudio");
    post.urlPosterMini = FeedValues::decodeUrl(coder, "urlpostermini");
    post.source = coder.decodeString("source");
    post.audioDuration = coder.decodeString("audioduration");
    post.videoName = coder.decodeString("videoname");
    post.videourl = coder.decodeString("videourl");
    post.attachName = coder.decodeString("attachname");
    post.arrAT = FeedValues::decodeList<GXUser>(coder, "arrat");
    return post;
}
