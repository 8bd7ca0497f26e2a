/*
 * Builds curated tiles and posters from two dictionary layouts, and stores and restores them as
 * flat maps. Both readers start with the base reading and then add or replace fields. archived()
 * and fromArchive() wrap the base pair in the same way, so a new field needs its key in both.
 */
#include "headlines/GXCullingItem.h"

#include "services/WQJSON.h"

GXCullingItem GXCullingItem::fromDic(const QVariantMap& dic) {
    GXCullingItem item;
    item.readBase(dic);
    item.width = WQValueForKey(dic, "itemWide").toInt();
    item.title = WQStringForKey(dic, "itemTitle");
    item.desc = WQStringForKey(dic, "itemDesc");
    item.circleName = WQStringForKey(dic, "nameCircle");
    item.timeString = WQStringForKey(dic, "itemTime");
    item.bgcolorString = WQStringForKey(dic, "itemBgcolor");
    item.itemid = WQStringForKey(dic, "idItem");
    item.authorName = WQStringForKey(dic, "nameUser");
    item.label = WQStringForKey(dic, "label");
    return item;
}

GXCullingItem GXCullingItem::fromAdDic(const QVariantMap& dic) {
    GXCullingItem item;
    item.readBase(dic);
    // These setters follow readBase(), which looked for the tile keys "itemType" and "itemImage";
    // the poster's own type and picture replace what it stored. url() keeps the value readBase()
    // took from "url".
    item.setCullingType(WQValueForKey(dic, "posterType").toInt());
    item.setImageURLString(WQStringForKey(dic, "posterImgUrl"));
    item.title = WQStringForKey(dic, "posterTitle");
    item.setCullingid(WQStringForKey(dic, "url"));
    item.posterid = WQStringForKey(dic, "idPoster");
    return item;
}

QVariantMap GXCullingItem::archived() const {
    QVariantMap archive = GXCulling::archived();
    // The item's keys join the base map, so they must differ from the base keys: insert() would
    // overwrite a match.
    archive.insert({{"width", width},
                    {"title", title},
                    {"desc", desc},
                    {"circlename", circleName},
                    {"timestring", timeString},
                    {"bgcolorstring", bgcolorString},
                    {"posterid", posterid},
                    {"itemid", itemid},
                    {"authorName", authorName},
                    {"label", label}});
    return archive;
}

GXCullingItem GXCullingItem::fromArchive(const QVariantMap& archive) {
    GXCullingItem item;
    item.readArchive(archive);
    // A key absent from the archive gives 0 here and an empty string below, since QMap::value()
    // then returns an invalid QVariant.
    item.width = archive.value("width").toInt();
    item.title = archive.value("title").toString();
    item.desc = archive.value("desc").toString();
    item.circleName = archive.value("circlename").toString();
    item.timeString = archive.value("timestring").toString();
    item.bgcolorString = archive.value("bgcolorstring").toString();
    item.posterid = archive.value("posterid").toString();
    item.itemid = archive.value("itemid").toString();
    item.authorName = archive.value("authorName").toString();
    item.label = archive.value("label").toString();
    return item;
}
