#include "home/NewsReadInfo.h"

#include "platform/UserDefaults.h"

#include <QVariantMap>

namespace {
const QString kReadInfoKey = QStringLiteral("newsreadinfo");
}

QList<NewsUnreadMark> NewsReadInfo::stored() {
    QList<NewsUnreadMark> marks;
    for (const QVariant& entry : pf::UserDefaults::standardUserDefaults().arrayForKey(kReadInfoKey)) {
        const QVariantMap map = entry.toMap();
        marks.append({map.value("id0").toLongLong(), map.value("timestamp").toLongLong()});
    }
    return marks;
}

QList<NewsUnreadMark> NewsReadInfo::mergeAndSave(QList<NewsUnreadMark> marks) {
    for (const NewsUnreadMark& old : stored()) {
        for (NewsUnreadMark& mark : marks) {
            if (mark.id0 != old.id0) continue;
            if (old.timestamp > mark.timestamp) mark.timestamp = old.timestamp;
            break;
        }
    }
    QVariantList archive;
    for (const NewsUnreadMark& mark : marks)
        archive.append(QVariantMap{{"id0", mark.id0}, {"timestamp", mark.timestamp}});
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(archive, kReadInfoKey);
    defaults.synchronize();
    return marks;
}
