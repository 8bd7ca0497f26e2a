#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Per source, the time of the newest item a list has seen: "newsreadinfo" (id0, timestamp) for
// news, "announcereadinfo" (ssid, lastTime) for announcements.
struct NewsUnreadMark {
    qint64 id0 = 0;
    qint64 timestamp = 0;
    bool operator==(const NewsUnreadMark&) const = default;
};

class NewsReadInfo final {
public:
    struct Store {
        QString key;
        QString idKey;
        QString timeKey;
    };
    static Store news() { return {"newsreadinfo", "id0", "timestamp"}; }
    static Store announcements() { return {"announcereadinfo", "ssid", "lastTime"}; }

    static QList<NewsUnreadMark> stored(const Store& store = news());
    // Raises each mark to the stored time of its source when that is larger, then stores the
    // marks as they stand (sources no longer listed drop out). Returns the merged marks.
    static QList<NewsUnreadMark> mergeAndSave(QList<NewsUnreadMark> marks, const Store& store = news());
};
