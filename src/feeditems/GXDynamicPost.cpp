/*
 * Turns one flat reply map into a feed item with a nested post, sponsor, location, vote options
 * and optional circle. The factory reads the common fields first, then sets its own fields and
 * replaces the sponsor with one built from the creator keys. Most optional values are tested
 * before they are stored, so that absent ones leave the member defaults. The archive pair saves
 * and restores a part of these fields under matching keys.
 */
#include "feeditems/GXDynamicPost.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "services/WQJSON.h"

namespace {

// The keys are literals: a lookup builds no key string.
QString postText(const QVariantMap& map, const QString& key) { return WQStringForKey(map, key); }
QVariant postValue(const QVariantMap& map, const QString& key) { return WQValueForKey(map, key); }

}  // namespace

std::shared_ptr<GXDynamicPost> GXDynamicPost::dynamicPostFromDic(const QVariant& dic) {
    // Unlike the factories that start from dynamicFromDic, this one reads the common fields
    // itself, so it has to reject a value that is not a map here.
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto item = std::make_shared<GXDynamicPost>();
    item->readCommonFields(map, true);
    // Has to follow readCommonFields, since it copies the item's timestamp as it stands then. The
    // post's own time is read separately from "timePost".
    item->timeCreate = item->timestamp;
    item->timeFavorite = postValue(map, QStringLiteral("timeFavorite"));
    item->timeEssence = postValue(map, QStringLiteral("timeEssence"));
    item->timeLastSpeak = postValue(map, QStringLiteral("timeLastspeak"));
    item->isTop = GXUserValues::boolValue(postValue(map, QStringLiteral("isTop")));
    item->isEssence = GXUserValues::boolValue(postValue(map, QStringLiteral("isEssence")));
    item->comment = postText(map, QStringLiteral("shareComments"));

    GXUser sponsor;
    sponsor.setCode(postText(map, QStringLiteral("codeCreator")));
    sponsor.setName(postText(map, QStringLiteral("nameCreator")));
    const QVariant sex = postValue(map, QStringLiteral("codeSex"));
    // Set only when the reply has the value; otherwise the default of GXUser stays. The head icon
    // below follows the same rule.
    if (sex.isValid()) sponsor.setSex(GXUserValues::integerValue(sex));
    sponsor.setUrlAuthIcon(postText(map, QStringLiteral("userCertifyUrl")));
    const QVariant icon = postValue(map, QStringLiteral("iconCreator"));
    if (icon.isValid()) sponsor.setUrlHead(FeedValues::urlFromValue(icon));
    // Replaces the whole sponsor, so nothing stored there earlier by the common fields remains.
    item->sponsor = sponsor;

    item->location.name = postText(map, QStringLiteral("nameLocation"));
    item->location.longitude = FeedValues::doubleValue(postValue(map, QStringLiteral("longitude")));
    item->location.latitude = FeedValues::doubleValue(postValue(map, QStringLiteral("latitude")));

    GXPost& post = item->post;
    post.postid = postText(map, QStringLiteral("idPost"));
    post.title = postText(map, QStringLiteral("titlePost"));
    post.content = postText(map, QStringLiteral("contentPost"));
    post.audioDuration = FeedValues::textOf(postValue(map, QStringLiteral("audioTime")));
    post.videoName = FeedValues::textOf(postValue(map, QStringLiteral("videoName")));
    post.videourl = FeedValues::textOf(postValue(map, QStringLiteral("videoUrl")));
    post.attachName = FeedValues::textOf(postValue(map, QStringLiteral("attachName")));
    post.commentNum = GXUserValues::integerValue(postValue(map, QStringLiteral("countComments")));
    const QString audio = FeedValues::textOf(postValue(map, QStringLiteral("audioPost")));
    // The text must contain "http" somewhere to become a URL. A relative path such as "a/b.mp3"
    // leaves urlAudio empty.
    if (audio.contains(QStringLiteral("http"))) post.urlAudio = QUrl(audio);
    const QVariant creator = postValue(map, QStringLiteral("namePostCreator"));
    // The creator is a user with a name alone, and is left unset when the reply has no such value.
    if (creator.isValid()) {
        GXUser user;
        user.setName(FeedValues::textOf(creator));
        post.creator = user;
    }
    const QString poster = FeedValues::textOf(postValue(map, QStringLiteral("posterMinURI")));
    if (poster.contains(QStringLiteral("http"))) {
        post.urlPosterMini = QUrl(poster);
        // Uses the URL stored just above, so the two lines must keep their order. Without an
        // "http" text no image is requested.
        post.poster = GXFileManager::imageWithURL(post.urlPosterMini);
    }
    post.arrAT = FeedValues::usersFromList(map.value(QStringLiteral("atList")));
    const QVariant posterNum = postValue(map, QStringLiteral("posterNum"));
    // An absent count keeps the default of GXPost, whereas commentNum above is always assigned the
    // converted value.
    if (posterNum.isValid()) post.posterNum = GXUserValues::integerValue(posterNum);
    post.timestamp = postValue(map, QStringLiteral("timePost"));

    const QVariant voted = postValue(map, QStringLiteral("idVote"));
    // The whole text becomes a single option id; it is not split at commas as in GXDynamicVote.
    if (voted.isValid()) item->itemVoted = GXVoteItem::withId(FeedValues::textOf(voted));
    item->arrCmtAT = FeedValues::usersFromList(map.value(QStringLiteral("commentAtList")));
    const QVariant options = map.value(QStringLiteral("voteList"));
    // These are the options on offer, kept apart from the chosen one in itemVoted.
    if (FeedValues::isNonEmptyList(options)) {
        for (const QVariant& option : options.toList()) {
            // An entry that is not a dictionary names no option.
            if (option.typeId() == QMetaType::QVariantMap)
                item->arrVoteItem.append(GXVoteItem::voteItemFromDic(option));
        }
    }
    const QString circleId = postText(map, QStringLiteral("idCircle"));
    // The id decides whether there is a circle at all: a reply with a circle name but an empty id
    // leaves the optional unset.
    if (!circleId.isEmpty()) {
        GXCircle circle;
        circle.circleid = circleId;
        circle.name = postText(map, QStringLiteral("nameCircle"));
        item->circle = circle;
    }
    item->arrJoin = FeedValues::usersFromList(map.value(QStringLiteral("joinList")));
    const QString more = FeedValues::textOf(postValue(map, QStringLiteral("moreJoin")));
    // The path is joined to the main host only when there is one, so an empty QUrl means that
    // there is no further page.
    if (!more.isEmpty()) item->urlMoreJoin = QUrl(GXBuildManager::mainHost() + more);
    const QVariant joinNum = postValue(map, QStringLiteral("joinNum"));
    if (joinNum.isValid()) item->joinNum = GXUserValues::integerValue(joinNum);
    return item;
}

bool GXDynamicPost::isCreate() const { return type == 107 || type == 207 || type == 401; }

// The flags isTop and isEssence, the four QVariant times of this class and itemVoted have no key
// here, and decodeFields does not touch them.
void GXDynamicPost::encodeFields(KeyedArchive& coder) const {
    coder.encodeObject("location", FeedValues::archiveOf(location));
    // Written only when set, to match the optional that decodeFields assigns without a fallback.
    if (circle) coder.encodeObject("circle", FeedValues::archiveOf(*circle));
    coder.encodeInt32("joinnum", joinNum);
    coder.encodeObject("post", FeedValues::archiveOf(post));
    coder.encodeString("comment", comment);
    FeedValues::encodeList(coder, "arrvoteitem", arrVoteItem);
    FeedValues::encodeList(coder, "arrjoin", arrJoin);
    FeedValues::encodeUrl(coder, "urlmoreJoin", urlMoreJoin);
    FeedValues::encodeList(coder, "arrcmtat", arrCmtAT);
}

void GXDynamicPost::decodeFields(const KeyedArchive& coder) {
    // Location and post are plain members, so a missing entry falls back to a default object. The
    // circle keeps its unset state instead.
    location = FeedValues::decodeNested<GXLocation>(coder, "location").value_or(GXLocation{});
    circle = FeedValues::decodeNested<GXCircle>(coder, "circle");
    joinNum = coder.decodeInt32("joinnum");
    post = FeedValues::decodeNested<GXPost>(coder, "post").value_or(GXPost{});
    comment = coder.decodeString("comment");
    arrVoteItem = FeedValues::decodeList<GXVoteItem>(coder, "arrvoteitem");
    arrJoin = FeedValues::decodeList<GXUser>(coder, "arrjoin");
    // The capital J is part of the key and must stay the same as in encodeFields.
    urlMoreJoin = FeedValues::decodeUrl(coder, "urlmoreJoin");
    arrCmtAT = FeedValues::decodeList<GXUser>(coder, "arrcmtat");
}
