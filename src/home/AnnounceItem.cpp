/*
 * Turns the wire objects of the announcement service into the plain values the screens use.
 * AnnounceIndex builds its first page through AnnouncePage, which builds each entry through
 * AnnounceItem. Parts the server left out keep the defaults of the structs, and null list entries
 * are dropped.
 */
#include "home/AnnounceItem.h"

#include "interfaces/content/Announcement.h"
#include "interfaces/content/OAnnouncement.h"

namespace {

// An unset text becomes a null QString, so screens need not tell it from an empty one.
QString announceItemText(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

AnnounceItem AnnounceItem::fromWire(const AnnouncementTAnnouncement& wire) {
    AnnounceItem item;
    item.id = wire.id0();
    // hasBase and hasDetail record which parts came, because an empty title or a count of 0 could
    // also be a sent value.
    if (const auto& base = wire.baseInfo()) {
        item.hasBase = true;
        item.title = announceItemText(base->title());
        item.summary = announceItemText(base->summary());
        item.viewCount = base->viewCount();
    }
    if (const auto& detail = wire.detailInfo()) {
        item.hasDetail = true;
        if (detail->subscribeSource()) item.sourceName = announceItemText(detail->subscribeSource()->name());
        item.author = announceItemText(detail->author());
        item.origin = announceItemText(detail->source());
        item.content = announceItemText(detail->content());
        item.onlineTime = detail->onlineTime();
        // Kept apart from the base part's viewCount, so neither count overwrites the other.
        item.detailViewCount = detail->viewCount();
    }
    if (wire.adminTime()) item.updateTime = wire.adminTime()->updateTime();
    item.status = wire.status();
    if (wire.attachment())
        for (const auto& file : *wire.attachment())
            if (file) item.attachments.append(ReadingFile::fromWire(*file));
    return item;
}

AnnouncePage AnnouncePage::fromWire(const AnnouncementTAnnouncementPage& wire) {
    AnnouncePage page;
    // Null entries are skipped: three entries with one null give two items, so positions may
    // differ from the wire list.
    if (wire.items())
        for (const auto& item : *wire.items())
            if (item) page.items.append(std::make_shared<AnnounceItem>(AnnounceItem::fromWire(*item)));
    // Left empty when not sent, which keeps a missing timestamp distinct from a sent 0.
    if (wire.timestampIsSet()) page.timestamp = wire.timestamp();
    return page;
}

AnnounceIndex AnnounceIndex::fromWire(const AnnouncementAnnouncementIndex& wire) {
    AnnounceIndex index;
    if (wire.subscribeSourceList())
        for (const auto& source : *wire.subscribeSourceList())
            if (source) index.sources.append(ReadingSource::fromWire(*source));
    if (wire.announcementPage()) index.firstPage = AnnouncePage::fromWire(*wire.announcementPage());
    return index;
}
