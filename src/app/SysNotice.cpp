/*
 * Turns decoded JSON into notices, giving up on data of the wrong shape. noticesFromEnvelope
 * checks the reply's data and hands each list entry to sysnoticeFromDictionary; entries that come
 * back empty are skipped, so one bad entry does not lose the rest.
 */
#include "app/SysNotice.h"

#include "services/WQJSON.h"

#include <QVariantMap>

std::optional<SysNotice> SysNotice::sysnoticeFromDictionary(const QVariant& dictionary) {
    if (dictionary.isNull() || dictionary.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dictionary.toMap();
    SysNotice notice;
    notice.setTitle(WQStringForKey(map, "title"));
    notice.setContent(WQStringForKey(map, "content"));
    notice.setTimestamp(WQStringForKey(map, "timestamp"));
    return notice;
}

std::optional<QList<SysNotice>> SysNotice::noticesFromEnvelope(const WQJSON& envelope) {
    const QVariant data = envelope.data();
    if (data.isNull() || data.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = data.toMap();
    QList<SysNotice> notices;
    // A missing or non-numeric count converts to 0, so a list without a usable count yields no
    // notices either.
    if (map.value("count").toInt() == 0) return notices;
    const QVariant list = map.value("list");
    if (list.isNull() || list.typeId() != QMetaType::QVariantList) return notices;
    for (const QVariant& entry : list.toList()) {
        if (auto notice = sysnoticeFromDictionary(entry)) notices.append(*notice);
    }
    return notices;
}
