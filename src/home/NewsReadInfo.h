#pragma once

#include <QList>
#include <QtGlobal>

// Per news source, the creation time of the newest item the list has seen ("newsreadinfo").
struct NewsUnreadMark {
    qint64 id0 = 0;
    qint64 timestamp = 0;
    bool operator==(const NewsUnreadMark&) const = default;
};

class NewsReadInfo final {
public:
    static QList<NewsUnreadMark> stored();
    // Raises each mark to the stored time of its source when that is larger, then stores the
    // marks as they stand (sources no longer listed drop out). Returns the merged marks.
    static QList<NewsUnreadMark> mergeAndSave(QList<NewsUnreadMark> marks);
};
