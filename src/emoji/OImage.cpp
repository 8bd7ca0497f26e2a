/*
 * Builds viewer pictures from two dictionary shapes: reply entries, which carry only addresses,
 * and a caller's dictionary, which may also carry loaded images. Reading is lenient: missing parts
 * give empty fields or an empty list, and imagesFromEnvelope() never returns nullopt.
 */
#include "emoji/OImage.h"

#include "services/WQJSON.h"

namespace {

pf::Image loadedImage(const QVariant& value) {
    // The type must be exactly QImage; a value of another type is not converted and leaves the
    // picture empty.
    if (value.typeId() == QMetaType::QImage) return pf::Image(value.value<QImage>());
    return {};
}

}  // namespace

std::shared_ptr<OImage> OImage::oimageFromDictionary(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto image = std::make_shared<OImage>();
    image->strurl = WQStringForKey(map, QStringLiteral("maxUrl"));
    image->strurlThumb = WQStringForKey(map, QStringLiteral("thumbUrl"));
    return image;
}

std::shared_ptr<OImage> OImage::oimageFromUrlDictionary(const QVariantMap& dic) {
    auto image = std::make_shared<OImage>();
    image->strurl = dic.value(QStringLiteral("big")).toString();
    image->strurlThumb = dic.value(QStringLiteral("small")).toString();
    image->image = loadedImage(dic.value(QStringLiteral("imgbig")));
    image->thumb = loadedImage(dic.value(QStringLiteral("imgsmall")));
    image->imageid = dic.value(QStringLiteral("imgid")).toString();
    return image;
}

std::optional<OImage::List> OImage::imagesFromEnvelope(const WQJSON& envelope) {
    List images;
    const QVariant data = envelope.data();
    if (data.typeId() != QMetaType::QVariantMap) return images;
    // The list itself, not one of its entries: read without the reply getter.
    const QVariant list = data.toMap().value(QStringLiteral("list"));
    if (list.typeId() != QMetaType::QVariantList) return images;
    // Entries that are not dictionaries are left out, so positions in the result can differ from
    // those in the reply.
    for (const QVariant& entry : list.toList())
        if (auto image = oimageFromDictionary(entry)) images.append(std::move(image));
    return images;
}
