#pragma once

#include "home/ReadingSource.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class AnnouncementAnnouncementIndex;
class AnnouncementTAnnouncement;
class AnnouncementTAnnouncementPage;

// An announcement as the announcement list, its rows and the detail page show it; ids are 64-bit
// as on the wire. The base part holds the title, summary and the row's view count; the detail part
// (asked for by a reload, and by the detail page) the source, body and online time.
struct AnnounceItem {
    qint64 id = 0;
    bool hasBase = false;
    QString title;
    QString summary;
    qint64 viewCount = 0;  // of the base part: the row's
    bool hasDetail = false;
    QString sourceName;  // the subscribed source that published it
    QString author;
    QString origin;  // the publishing office
    QString content;
    qint64 onlineTime = 0;  // milliseconds since 1970; 0: not sent
    qint64 detailViewCount = 0;
    qint64 updateTime = 0;  // when it last changed: the newest of a page is the source's read mark
    int status = 0;         // 0 shown; anything else blocked
    QList<ReadingFile> attachments;

    static AnnounceItem fromWire(const AnnouncementTAnnouncement& wire);
};

// A page of a source's announcements and the server's timestamp of it, when it sent one.
struct AnnouncePage {
    QList<std::shared_ptr<AnnounceItem>> items;
    std::optional<qint64> timestamp;

    static AnnouncePage fromWire(const AnnouncementTAnnouncementPage& wire);
};

// The start of an application's announcements: its sources and the first page of the first one.
struct AnnounceIndex {
    QList<ReadingSource> sources;
    std::optional<AnnouncePage> firstPage;

    static AnnounceIndex fromWire(const AnnouncementAnnouncementIndex& wire);
};
