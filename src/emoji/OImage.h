#pragma once

#include "platform/Image.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class WQJSON;

// One picture of the full-screen viewer: the large picture's and the thumbnail's addresses, and
// each picture once it is loaded. Every field may be empty.
class OImage final {
public:
    using List = QList<std::shared_ptr<OImage>>;

    QString strurl;       // the large picture
    QString strurlThumb;  // the thumbnail
    pf::Image image;      // the large picture once read from its file
    pf::Image thumb;      // the thumbnail when the caller already has it
    QString imageid;

    // An entry of the picture-list reply: "maxUrl" and "thumbUrl". None for anything that is not
    // a dictionary.
    static std::shared_ptr<OImage> oimageFromDictionary(const QVariant& dic);
    // A picture handed over by a caller: "big", "small", "imgbig" and "imgsmall" (loaded images,
    // as QImage) and "imgid"; missing keys leave the field empty.
    static std::shared_ptr<OImage> oimageFromUrlDictionary(const QVariantMap& dic);
    // The pictures under "list" in the reply's data; an empty list when there is no data or list.
    static std::optional<List> imagesFromEnvelope(const WQJSON& envelope);
};
