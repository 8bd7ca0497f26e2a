#pragma once

#include "headlines/GXCullingItem.h"

#include <QList>
#include <QString>

#include <optional>

class WQJSON;

// One reply of the curated lists ("bestList" rows of tiles, "posterList" posters, "nextPage").
struct CullingReply {
    // One row per entry of "bestList", from its "itemList" (empty when that is missing); every
    // tile has source "2".
    QList<QList<GXCullingItem>> rows;
    // Whether the reply had "posterList" at all.
    bool hasPosterList = false;
    // Posters of width 4 and source "1".
    QList<GXCullingItem> posters;
    // The next page on the main host, empty when there is none.
    QString nextPage;

    // From an accepted envelope; a data part that is no dictionary reads as an empty reply.
    static std::optional<CullingReply> fromEnvelope(const WQJSON& envelope);
};
