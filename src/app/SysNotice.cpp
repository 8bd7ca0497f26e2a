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
