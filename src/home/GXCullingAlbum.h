#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class WQJSON;

// One cell of an album: text (type 1) or a picture (type 2) that links to an object.
struct GXCullingAlbumItem {
    int linkType = 0;
    int type = 0;
    QString linkid;
    QString content;
    QString itemid;

    static GXCullingAlbumItem fromDic(const QVariantMap& dic);
    // The album cover.
    static GXCullingAlbumItem fromPosterDic(const QVariantMap& dic);
};

// One row of an album; its rowType picks the row layout.
struct GXCullingAlbumBlock {
    int rowType = 0;
    QList<GXCullingAlbumItem> arrItem;

    static GXCullingAlbumBlock fromDic(const QVariantMap& dic);
};

// An album: title, cover and rows (rows without cells are dropped).
struct GXCullingAlbum {
    QString title;
    bool hasPoster = false;
    GXCullingAlbumItem poster;
    QList<GXCullingAlbumBlock> arrBlock;

    static GXCullingAlbum fromDic(const QVariantMap& dic);
};

// One reply of the album service: the album (or its further rows) and the next page's address on
// the main host, empty when there is none.
struct GXCullingAlbumPage {
    GXCullingAlbum album;
    QString nextPage;

    static std::optional<GXCullingAlbumPage> fromEnvelope(const WQJSON& envelope);
};
