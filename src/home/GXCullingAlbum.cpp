/*
 * Turns the album service's JSON into plain structs, working down from the envelope to the album,
 * its blocks and their items. List entries that are not maps are skipped on the way. The cover
 * shares the item struct but is read from keys of its own.
 */
#include "home/GXCullingAlbum.h"

#include "home/HomeService.h"
#include "services/WQJSON.h"

GXCullingAlbumItem GXCullingAlbumItem::fromDic(const QVariantMap& dic) {
    // The braces fill the fields in declaration order (linkType, type, linkid, content, itemid),
    // so reordering the struct would silently swap values of the same type.
    return {WQValueForKey(dic, "itemObjectType").toInt(), WQValueForKey(dic, "itemType").toInt(),
            WQStringForKey(dic, "itemObject"), WQStringForKey(dic, "itemValue"),
            WQStringForKey(dic, "idItem")};
}

GXCullingAlbumItem GXCullingAlbumItem::fromPosterDic(const QVariantMap& dic) {
    return {WQValueForKey(dic, "coverType").toInt(), WQValueForKey(dic, "coverMethodDisplay").toInt(),
            WQStringForKey(dic, "coverIdObject"), WQStringForKey(dic, "coverUrl"), QString()};
}

GXCullingAlbumBlock GXCullingAlbumBlock::fromDic(const QVariantMap& dic) {
    GXCullingAlbumBlock block;
    block.rowType = WQValueForKey(dic, "albumRowType").toInt();
    for (const QVariant& item : dic.value("albumItemList").toList())
        if (item.typeId() == QMetaType::QVariantMap)
            block.arrItem.append(GXCullingAlbumItem::fromDic(item.toMap()));
    return block;
}

GXCullingAlbum GXCullingAlbum::fromDic(const QVariantMap& dic) {
    GXCullingAlbum album;
    album.title = WQStringForKey(dic, "albumTitle");
    const QVariant cover = dic.value("albumCover");
    if (cover.typeId() == QMetaType::QVariantMap) {
        album.hasPoster = true;
        album.poster = GXCullingAlbumItem::fromPosterDic(cover.toMap());
    }
    for (const QVariant& row : dic.value("albumList").toList()) {
        if (row.typeId() != QMetaType::QVariantMap) continue;
        GXCullingAlbumBlock block = GXCullingAlbumBlock::fromDic(row.toMap());
        // Three rows, one of them without usable items, give two blocks.
        if (!block.arrItem.isEmpty()) album.arrBlock.append(block);
    }
    return album;
}

std::optional<GXCullingAlbumPage> GXCullingAlbumPage::fromEnvelope(const WQJSON& envelope) {
    // Data that is not a map converts to an empty one, which gives an album without cover or
    // blocks, not nullopt.
    const QVariantMap data = envelope.data().toMap();
    return GXCullingAlbumPage{GXCullingAlbum::fromDic(data),
                              HomeService::nextPageURL(WQStringForKey(data, "nextPage"))};
}
