/*
 * Turns the news service's wire objects into the plain values the news pages work with. The index
 * conversion uses the page conversion, which in turn uses the item conversion. Parts the server
 * left out keep their defaults, and null list entries are dropped, so the resulting lists hold no
 * null items.
 */
#include "home/NewsItem.h"

#include "interfaces/content/News.h"

namespace {

// A missing string becomes a null QString, for which isEmpty() is true just as for an empty one.
QString newsItemText(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

NewsItem NewsItem::fromWire(const NewsTNews& wire) {
    NewsItem item;
    item.id = wire.id0();
    if (const auto& basic = wire.basicInfo()) {
        // Tells a missing basic part from one with empty fields; NewsCell relies on it before
        // showing a time.
        item.hasBasic = true;
        item.title = newsItemText(basic->title());
        item.summary = newsItemText(basic->summary());
        if (basic->subscribeSource()) item.sourceName = newsItemText(basic->subscribeSource()->name());
        item.author = newsItemText(basic->author());
        item.origin = newsItemText(basic->source());
        item.smallIcon = basic->smallIcon();
        item.timePublish = basic->timePublish();
        item.timeCreate = basic->timeCreate();
    }
    // Left unset without statistics, so an unknown count differs from 0.
    if (wire.stat()) item.viewCount = wire.stat()->viewCount();
    item.content = newsItemText(wire.content());
    item.status = wire.status();
    if (wire.attachments())
        for (const auto& file : *wire.attachments())
            if (file) item.attachments.append(ReadingFile::fromWire(*file));
    return item;
}

NewsPage NewsPage::fromWire(const NewsTNewsPage& wire) {
    NewsPage page;
    if (wire.items())
        for (const auto& item : *wire.items())
            if (item) page.items.append(std::make_shared<NewsItem>(NewsItem::fromWire(*item)));
    if (wire.timestampIsSet()) page.timestamp = wire.timestamp();
    return page;
}

NewsIndex NewsIndex::fromWire(const NewsIndexNews& wire) {
    NewsIndex index;
    if (wire.subscribeSources())
        for (const auto& source : *wire.subscribeSources())
            if (source) index.sources.append(ReadingSource::fromWire(*source));
    // An absent page leaves firstPage unset, which is not the same as a page without items.
    if (wire.newsPage()) index.firstPage = NewsPage::fromWire(*wire.newsPage());
    return index;
}
