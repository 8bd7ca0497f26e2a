/*
 * Reads a comment from a reply dictionary, under one of two sets of keys, and words its time for
 * display. The timestamp and the audio duration are kept as the raw values; strDatetime converts
 * the timestamp each time it is asked.
 */
#include "usercomments/GXMyCmt.h"

#include "feeditems/FeedValues.h"
#include "kit/NSDateExtend.h"
#include "services/WQJSON.h"

GXMyCmtPtr GXMyCmt::myCmtFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    // Both helpers capture map by reference, so they are good only inside this call.
    auto text = [&](const char* key) { return WQStringForKey(map, QString::fromLatin1(key)); };
    auto value = [&](const char* key) { return WQValueForKey(map, QString::fromLatin1(key)); };
    auto comment = std::make_shared<GXMyCmt>();
    comment->cmtid = text("cmtid");
    comment->userCmted.setCode(text("codeUser"));
    comment->userCmted.setName(text("nameUser"));
    comment->content = text("content");
    comment->timestamp = value("timestamp");
    comment->urlPicMin = FeedValues::urlFromValue(value("picPath"));
    comment->urlPicBig = FeedValues::urlFromValue(value("picOriPath"));
    comment->urlAudio = FeedValues::urlFromValue(value("audioPath"));
    comment->audioDuration = value("audioTime");
    comment->location.name = text("nameLocation");
    comment->location.longitude = FeedValues::doubleValue(value("longitude"));
    comment->location.latitude = FeedValues::doubleValue(value("latitude"));
    comment->type = text("type");
    comment->linkid = text("linkId");
    return comment;
}

// cmtid, timestamp, type and linkid keep their defaults here. With an empty type
// GXCellMyCmt::descriptionOf adds no kind, and a merged row's button sends no message.
GXMyCmtPtr GXMyCmt::sampleMyCmtFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto value = [&](const char* key) { return WQValueForKey(map, QString::fromLatin1(key)); };
    auto comment = std::make_shared<GXMyCmt>();
    comment->userCmted.setName(WQStringForKey(map, QStringLiteral("nameCreator")));
    comment->content = WQStringForKey(map, QStringLiteral("contComment"));
    comment->audioDuration = value("audioTime");
    comment->urlPicMin = FeedValues::urlFromValue(value("photoUrl"));
    comment->urlPicBig = FeedValues::urlFromValue(value("largePhotoUrl"));
    comment->urlAudio = FeedValues::urlFromValue(value("audioPost"));
    return comment;
}

QString GXMyCmt::strDatetime() const {
    // The division turns milliseconds into seconds: 90000 becomes 90.0.
    return NSDateExtend::relativeTimeString(FeedValues::doubleValue(timestamp) / 1000.0);
}
