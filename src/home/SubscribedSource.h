#pragma once

#include "home/ReadingSource.h"
#include "kit/GXPagedList.h"

#include <QPointer>

#include <memory>
#include <utility>

// One subscribed source of the home's reading lists (news, announcements) and its list, which
// holds the items loaded so far. The first request of a screen brings the first source's first
// page along; that page is handed to the list once, as its first answer.
template <class Entry>
class SubscribedSource {
public:
    using Item = std::shared_ptr<Entry>;
    using List = GXPagedList<Item>;

    explicit SubscribedSource(ReadingSource source) : _source(std::move(source)) {}
    const ReadingSource& subscribeSource() const { return _source; }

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
    ReadingSource _source;
    QPointer<List> _list;
    QList<Item> _firstPage;
    bool _hasFirstPage = false;
};
