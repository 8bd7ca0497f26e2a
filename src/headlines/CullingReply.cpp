/*
 * Turns the data part of a curated reply into rows of tiles, posters and the address of the next
 * page. Missing or mistyped lists read as empty, so the result always holds a value.
 */
#include "headlines/CullingReply.h"

#include "headlines/HeadlineService.h"
#include "services/WQJSON.h"

namespace {

// A list under key: present, not null and not empty, else an empty list.
QVariantList cullingList(const QVariantMap& dic, const QString& key) {
    const QVariant value = dic.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

}  // namespace

std::optional<CullingReply> CullingReply::fromEnvelope(const WQJSON& envelope) {
    const QVariantMap data = envelope.data().toMap();
    CullingReply reply;
    for (const QVariant& entry : cullingList(data, "bestList")) {
        QList<GXCullingItem> row;
        for (const QVariant& tile : cullingList(entry.toMap(), "itemList")) {
            GXCullingItem item = GXCullingItem::fromDic(tile.toMap());
            item.setSource(QStringLiteral("2"));
            row.append(item);
        }
        // A row without tiles is kept too, so the rows match the entries of "bestList" by index.
        reply.rows.append(row);
    }
    const QVariant posters = data.value("posterList");
    // True for an empty "posterList" as well, which lets a caller tell "no posters now" from
    // "posters not mentioned".
    reply.hasPosterList = posters.isValid() && !posters.isNull();
    for (const QVariant& entry : cullingList(data, "posterList")) {
        GXCullingItem poster = GXCullingItem::fromAdDic(entry.toMap());
        // Four quarters, the whole row.
        poster.width = 4;
        poster.setSource(QStringLiteral("1"));
        reply.posters.append(poster);
    }
    reply.nextPage = HeadlineService::nextPageURL(WQStringForKey(data, "nextPage"));
    return reply;
}
