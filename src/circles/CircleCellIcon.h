#pragma once

#include "circles/CircleTabService.h"

#include <QPointer>
#include <QString>

namespace pf {
class ImageView;
}

// The circle icon of one row or tile: the model's picture, the cached file of its address, or a
// download into the file cache. Each show() drops the previous fetch, so a picture that arrives
// late reaches neither a reused row nor another circle; a picture is stored only on the circle it
// was fetched for.
class CircleCellIcon final {
public:
    struct Rules {
        QString placeholder;       // shown while nothing better is there
        QString noAddress;         // shown for a circle without an address (empty: the placeholder)
        QString failure;           // shown when a download fails (empty: nothing changes)
        bool storeCached = false;  // a picture read from the cache goes into the model
        bool storeDownloaded = false;
    };
    CircleCellIcon(QObject* owner, pf::ImageView* view, Rules rules);

    void show(const GXCirclePtr& circle);
    // A fetch for the shown circle runs.
    bool isLoading() const { return !_load.isNull(); }
    const GXCirclePtr& circle() const { return _circle; }

private:
    QObject* _owner;
    pf::ImageView* _view;
    Rules _rules;
    GXCirclePtr _circle;
    QPointer<QObject> _load;
};
