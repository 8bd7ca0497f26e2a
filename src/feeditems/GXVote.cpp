/*
 * Reads a vote from a service dictionary and carries it to and from an archive. Only the archive
 * carries the options: a vote made by voteFromDic() has an empty arrItem.
 */
#include "feeditems/GXVote.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

std::optional<GXVote> GXVote::voteFromDic(const QVariant& dic) {
    // The exact type is asked for, so a QVariantHash or a JSON object is refused rather than
    // converted.
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dic.toMap();
    GXVote vote;
    vote.voteid = WQStringForKey(map, QStringLiteral("idVote"));
    vote.name = WQStringForKey(map, QStringLiteral("name"));
    return vote;
}

void GXVote::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("voteid", voteid);
    coder.encodeString("name", name);
    FeedValues::encodeList(coder, "arritem", arrItem);
}

GXVote GXVote::initWithCoder(const KeyedArchive& coder) {
    GXVote vote;
    vote.voteid = coder.decodeString("voteid");
    vote.name = coder.decodeString("name");
    vote.arrItem = FeedValues::decodeList<GXVoteItem>(coder, "arritem");
    return vote;
}
