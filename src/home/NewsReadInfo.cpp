/*
 * Reads and writes the per-source marks as a list of maps, taking the key and field names from the
 * given Store so that news and announcements share the code.
 */
#include "home/NewsReadInfo.h"

#include "platform/UserDefaults.h"

#include <QVariantMap>

QList<NewsUnreadMark> NewsReadInfo::stored(const Store& store) {
    QList<NewsUnreadMark> marks;
    for (const QVariant& entry : pf::UserDefaults::standardUserDefaults().arrayForKey(store.key)) {
        // An entry that is not a map becomes an empty one and yields a mark of 0 and 0.
        const QVariantMap map = entry.toMap();
        marks.append({map.value(store.idKey).toLongLong(), map.value(store.timeKey).toLongLong()});
    }
    return marks;
}

QList<NewsUnreadMark> NewsReadInfo::mergeAndSave(QList<NewsUnreadMark> marks, const Store& store) {
    for (const NewsUnreadMark& old : stored(store)) {
        for (NewsUnreadMark& mark : marks) {
            if (mark.id0 != old.id0) continue;
            // A stored 500 raises a new 300 to 500, while a new 600 stays.
            if (old.timestamp > mark.timestamp) mark.timestamp = old.timestamp;
            break;
        }
    }
    QVariantList archive;
    for (const NewsUnreadMark& mark : marks)
        archive.append(QVariantMap{{store.idKey, mark.id0}, {store.timeKey, mark.timestamp}});
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(archive, store.key);
    defaults.synchronize();
    return marks;
}
