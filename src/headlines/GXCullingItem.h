#pragma once

#include "headlines/GXCulling.h"
#include "platform/Image.h"

// A curated tile or poster: its width in quarters of a row and what the tile shows, with the ids
// reported for statistics (posterid for posters, itemid for tiles).
class GXCullingItem : public GXCulling {
public:
    GXCullingItem() = default;

    // A tile: the base reading, then "itemWide", "itemTitle", "itemDesc", "nameCircle",
    // "itemTime", "itemBgcolor", "idItem", "nameUser", "label".
    static GXCullingItem fromDic(const QVariantMap& dic);
    // A poster: "posterType", "posterImgUrl", "posterTitle", "url", "idPoster".
    static GXCullingItem fromAdDic(const QVariantMap& dic);

    QVariantMap archived() const override;
    static GXCullingItem fromArchive(const QVariantMap& archive);

    // The id reported with a tap: posterid for posters (source "1"), else itemid.
    QString statisticsObjectId() const { return source() == QLatin1String("1") ? posterid : itemid; }

    int width = 0;
    QString title;
    QString desc;
    QString circleName;
    QString timeString;
    QString bgcolorString;
    QString posterid;
    QString itemid;
    QString authorName;
    QString label;
    // A picture supplied in advance, shown instead of a download; never archived.
    pf::Image image;
};
