/*
 * Turns one flat reply map into a vote item: the post that carries the vote, its sponsor, location
 * and circle, the options on offer and the ones chosen. The factory reads the common fields first
 * and then replaces the sponsor with one built from the creator keys. The chosen options arrive as
 * one text, which votedItemsFromText cuts into ids. The archive pair saves and restores the fields
 * this class adds.
 */
#include "feeditems/GXDynamicVote.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/GXBuildManager.h"
#include "services/WQJSON.h"

std::shared_ptr<GXDynamicVote> GXDynamicVote::dynamicVoteFromDic(const QVariant& dic) {
    // The common fields are read directly from the map below, so a value of another type is turned
    // away first.
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    // Both helpers capture the map by reference and build a QString key at each call. They may be
    // used only while the map is in scope.
    auto text = [&](const char* key) { return WQStringForKey(map, QString::fromLatin1(key)); };
    auto value = [&](const char* key) { return WQValueForKey(map, QString::fromLatin1(key)); };
    auto item = std::make_shared<GXDynamicVote>();
    item->readCommonFields(map, true);
    item->comment = text("shareComments");

    GXUser sponsor;
    sponsor.setCode(text("codeCreator"));
    sponsor.setName(text("nameCreator"));
    sponsor.setUrlAuthIcon(FeedValues::textOf(value("userCertifyUrl")));
    const QVariant icon = value("iconCreator");
    if (icon.isValid()) sponsor.setUrlHead(FeedValues::urlFromValue(icon));
    // Overwrites the sponsor as a whole, so this must stay after readCommonFields.
    item->sponsor = sponsor;

    item->location.name = text("nameLocation");
    item->location.longitude = FeedValues::doubleValue(value("longitude"));
    item->location.latitude = FeedValues::doubleValue(value("latitude"));

    GXPost& post = item->post;
    post.postid = FeedValues::textOf(value("idPost"));
    post.title = text("titlePost");
    post.content = text("contentPost");
    post.audioDuration = FeedValues::textOf(value("audioTime"));
    post.videoName = FeedValues::textOf(value("videoName"));
    post.videourl = FeedValues::textOf(value("videoUrl"));
    post.attachName = FeedValues::textOf(value("attachName"));
    post.commentNum = GXUserValues::integerValue(value("countComments"));
    post.urlAudio = FeedValues::urlFromValue(value("audioPost"));
    const QString poster = FeedValues::textOf(value("posterMinURI"));
    // A text without "http" leaves the URL empty. Unlike GXDynamicPost, this factory requests no
    // image for it.
    if (poster.contains(QStringLiteral("http"))) post.urlPosterMini = QUrl(poster);
    post.arrAT = FeedValues::usersFromList(map.value(QStringLiteral("atList")));
    const QVariant posterNum = value("posterNum");
    // Assigned only when present, so that an absent count keeps the default of GXPost.
    if (posterNum.isValid()) post.posterNum = GXUserValues::integerValue(posterNum);

    // Several options can be chosen, so the result is a list, separate from the options on offer
    // in arrVoteItem.
    item->arrItemVoted = votedItemsFromText(FeedValues::textOf(value("idVote")));
    const QVariant options = map.value(QStringLiteral("voteList"));
    if (FeedValues::isNonEmptyList(options)) {
        for (const QVariant& option : options.toList()) {
            // Entries that are not maps are skipped, so arrVoteItem can be shorter than the
            // reply's list.
            if (option.typeId() == QMetaType::QVariantMap)
                item->arrVoteItem.append(GXVoteItem::voteItemFromDic(option));
        }
    }
    item->circle.circleid = text("idCircle");
    item->circle.name = text("nameCircle");
    item->arrJoin = FeedValues::usersFromList(map.value(QStringLiteral("joinList")));
    const QString more = FeedValues::textOf(value("moreJoin"));
    if (!more.isEmpty()) item->urlMoreJoin = QUrl(GXBuildManager::mainHost() + more);
    // Converted without a check for presence, so the result for an absent count is whatever
    // integerValue makes of an invalid value.
    item->joinNum = GXUserValues::integerValue(value("joinNum"));
    return item;
}

// For " ,12,15, " the trimming leaves "12,15", which gives two items with the ids 12 and 15. An
// empty text gives an empty list.
QList<GXVoteItem> GXDynamicVote::votedItemsFromText(const QString& text) {
    QList<GXVoteItem> items;
    if (text.isEmpty()) return items;
    auto isTrim = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char(','); };
    // The kept text is the half-open range from start to end. Testing start against end before
    // each character access keeps the index in range, even when the text is all blanks and commas.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrim(text.at(start))) ++start;
    while (end > start && isTrim(text.at(end - 1))) --end;
    const QString rest = text.mid(start, end - start);
    // A text without an inner comma is one id and needs no split.
    if (!rest.contains(QLatin1Char(','))) {
        items.append(GXVoteItem::withId(rest));
        return items;
    }
    // Trimming was done at the outer ends only. An inner blank stays part of its id, and "1,,2"
    // gives three items, the middle one with an empty id.
    for (const QString& part : rest.split(QLatin1Char(','))) items.append(GXVoteItem::withId(part));
    return items;
}

void GXDynamicVote::encodeFields(KeyedArchive& coder) const {
    coder.encodeObject("location", FeedValues::archiveOf(location));
    // Written without a condition, since the circle is a plain member here and not an optional as
    // in GXDynamicPost.
    coder.encodeObject("circle", FeedValues::archiveOf(circle));
    coder.encodeInt32("joinnum", joinNum);
    coder.encodeObject("post", FeedValues::archiveOf(post));
    coder.encodeString("comment", comment);
    // The key is singular although it holds the whole list of chosen options; decodeFields reads
    // it back as a list.
    FeedValues::encodeList(coder, "itemvoted", arrItemVoted);
    FeedValues::encodeList(coder, "arrvoteitem", arrVoteItem);
    FeedValues::encodeList(coder, "arrjoin", arrJoin);
    FeedValues::encodeUrl(coder, "urlmoreJoin", urlMoreJoin);
}

void GXDynamicVote::decodeFields(const KeyedArchive& coder) {
    // Missing nested entries become default objects, so location, circle and post are usable after
    // decoding in any case.
    location = FeedValues::decodeNested<GXLocation>(coder, "location").value_or(GXLocation{});
    circle = FeedValues::decodeNested<GXCircle>(coder, "circle").value_or(GXCircle{});
    joinNum = coder.decodeInt32("joinnum");
    post = FeedValues::decodeNested<GXPost>(coder, "post").value_or(GXPost{});
    comment = coder.decodeString("comment");
    arrItemVoted = FeedValues::decodeList<GXVoteItem>(coder, "itemvoted");
    arrVoteItem = FeedValues::decodeList<GXVoteItem>(coder, "arrvoteitem");
    arrJoin = FeedValues::decodeList<GXUser>(coder, "arrjoin");
    urlMoreJoin = FeedValues::decodeUrl(coder, "urlmoreJoin");
}
