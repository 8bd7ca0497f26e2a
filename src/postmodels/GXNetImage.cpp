/*
 * Turns one picture dictionary into a shared object, which is still returned, with no URL, when
 * "posterMidURI" is empty.
 */
#include "postmodels/GXNetImage.h"

#include "services/WQJSON.h"

#include <QVariantMap>

std::shared_ptr<GXNetImage> GXNetImage::netimgFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    auto image = std::make_shared<GXNetImage>();
    if (const QString url = WQStringForKey(dic.toMap(), "posterMidURI"); !url.isEmpty())
        image->urlMed = QUrl(url);
    return image;
}
