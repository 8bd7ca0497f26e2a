#pragma once

#include "kit/GXPagedList.h"

#include <QPointer>

#include <memory>
#include <utility>

class NewsTNews;
class NewsTSubscribeSource;

// One subscribed news source and its list, which holds the items loaded so far (newest first; the
// last is where load-more continues).
class NewsSubscription final {
public:
    using Item = std::shared_ptr<NewsTNews>;
    using List = GXPagedList<Item>;

    explicit NewsSubscription(std::shared_ptr<NewsTSubscribeSource> source) : _source(std::move(source)) {}
    const std::shared_ptr<NewsTSubscribeSource>& subscribeSource() const { return _source; }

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
        return std::exchange(_firstPage, {});
    }

private:
    std::shared_ptr<NewsTSubscribeSource> _source;
    QPointer<List> _list;
    QList<Item> _firstPage;
    bool _hasFirstPage = false;
};
