#pragma once

#include "home/ReadingSource.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class NewsIndexNews;
class NewsTNews;
class NewsTNewsPage;

// A news item as the news list, its rows and the detail page show it; ids are 64-bit as on the
// wire. Each part comes only when the request asked for it: a list row has no body, an item without
// its basic part shows no title, source or info line, one without statistics no view count.
struct NewsItem {
    qint64 id = 0;
    bool hasBasic = false;
    QString title;
    QString summary;
    QString sourceName;  // the subscribed source that published it
    QString author;
    QString origin;          // where the text first appeared
    qint64 smallIcon = 0;    // the list picture's file id; 0: none
    qint64 timePublish = 0;  // milliseconds since 1970
    qint64 timeCreate = 0;   // the server's paging cursor
    std::optional<qint64> viewCount;
    QString content;  // the body: an HTML page or a fragment
    int status = 0;   // 0 shown, 1 blocked, anything else missing
    QList<ReadingFile> attachments;

    static NewsItem fromWire(const NewsTNews& wire);
};

// A page of a source's items (newest first) and the server's timestamp of it, when it sent one.
struct NewsPage {
    QList<std::shared_ptr<NewsItem>> items;
    std::optional<qint64> timestamp;

    static NewsPage fromWire(const NewsTNewsPage& wire);
};

// The start of the news list: the subscribed sources and the first page of the first of them.
struct NewsIndex {
    QList<ReadingSource> sources;
    std::optional<NewsPage> firstPage;

    static NewsIndex fromWire(const NewsIndexNews& wire);
};
