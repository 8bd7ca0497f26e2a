/*
 * Builds an ad from a loosely typed map, and saves and restores it through a keyed archive. The
 * map gives the address of the picture but not the picture, so image stays null until something
 * else fills it; the archive carries both.
 */
#include "feed/GXAd.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

std::optional<GXAd> GXAd::adFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dic.toMap();
    GXAd ad;
    // In the map "image" is text and goes to imgurl, while in the archive "image" is the picture
    // itself.
    ad.imgurl = FeedValues::textOf(WQValueForKey(map, QStringLiteral("image")));
    ad.desc = FeedValues::textOf(WQValueForKey(map, QStringLiteral("desc")));
    ad.type = FeedValues::textOf(WQValueForKey(map, QStringLiteral("type")));
    ad.strurl = FeedValues::textOf(WQValueForKey(map, QStringLiteral("url")));
    return ad;
}

// The keys have to change together with those in initWithCoder, or a field is saved under one name
// and looked up under another.
void GXAd::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("imgurl", imgurl);
    FeedValues::encodeImage(coder, "image", image);
    coder.encodeString("desc", desc);
    coder.encodeString("type", type);
    coder.encodeString("strurl", strurl);
}

GXAd GXAd::initWithCoder(const KeyedArchive& coder) {
    GXAd ad;
    ad.imgurl = coder.decodeString("imgurl");
    ad.image = FeedValues::decodeImage(coder, "image");
    ad.desc = coder.decodeString("desc");
    ad.type = coder.decodeString("type");
    ad.strurl = coder.decodeString("strurl");
    return ad;
}

QByteArray GXAd::archivedData() const {
    KeyedArchive archive;
    encodeWithCoder(archive);
    return archive.toByteArray();
}

std::optional<GXAd> GXAd::fromArchivedData(const QByteArray& data) {
    const auto archive = KeyedArchive::fromByteArray(data);
    if (!archive) return std::nullopt;
    return initWithCoder(*archive);
}
