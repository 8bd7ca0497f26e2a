#pragma once

#include "kit/GXPagedList.h"

#include <QPointer>

#include <memory>
#include <utility>

class AnnouncementTAnnouncement;
class AnnouncementTSubscribeSource;

// One subscribed announcement source and its list, which holds the announcements loaded so far.
class AnnounceSubscription final {
public:
    using Item = std::shared_ptr<AnnouncementTAnnouncement>;
    using List = GXPagedList<Item>;

    explicit AnnounceSubscription(std::shared_ptr<AnnouncementTSubscribeSource> source)
        : _source(std::move(source)) {}
    const std::shared_ptr<AnnouncementTSubscribeSource>& subscribeSource() const { return _source; }

    List* list() const { return _list; }
    void setList(List* list) { _list = list; }
    const QList<Item>& arrObjects() const {
        static const QList<Item> none;
        return _list ? _list->rows() : none;
    }
    bool hasMore() const { return _list && _list->hasMore(); }
    // The items that came with the first request, handed to the list's first page once.
    void setFirstPage(QList<Item> items) {
        _firstPage = std::move(items);
        _hasFirstPage = true;
    }
    bool hasFirstPage() const { return _hasFirstPage; }
    QList<Item> takeFirstPage() {
        _hasFirstPage = false;
        _answeringFirstPage = true;
        return std::exchange(_firstPage, {});
    }
    // Whether the page being placed is the one of the first request (once).
    bool takeAnsweringFirstPage() { return std::exchange(_answeringFirstPage, false); }

private:
    std::shared_ptr<AnnouncementTSubscribeSource> _source;
    QPointer<List> _list;
    QList<Item> _firstPage;
    bool _hasFirstPage = false;
    bool _answeringFirstPage = false;
};
