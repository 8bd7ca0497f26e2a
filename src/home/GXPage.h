#pragma once

#include <QList>
#include <QtGlobal>

// One paged list: the items loaded so far and whether more can be loaded. hasMore is the value set
// last, or, once forgotten, whether fewer items than the known total are loaded.
template <class Item>
class GXPage {
public:
    bool hasMore() const { return _moreSet ? _hasMore : _arrObjects.size() < _total; }
    void setHasMore(bool more) {
        _hasMore = more;
        _moreSet = true;
    }
    void resetHasMore() { _moreSet = false; }

    QList<Item>& arrObjects() { return _arrObjects; }
    const QList<Item>& arrObjects() const { return _arrObjects; }
    void setArrObjects(QList<Item> objects) { _arrObjects = std::move(objects); }
    qint64 total() const { return _total; }
    void setTotal(qint64 total) { _total = total; }

private:
    bool _hasMore = true;
    bool _moreSet = true;
    QList<Item> _arrObjects;
    qint64 _total = 0;
};
