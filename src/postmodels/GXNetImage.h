#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

// One picture of a post as the post detail lists it.
class GXNetImage final {
public:
    // None for anything that is not a dictionary.
    static std::shared_ptr<GXNetImage> netimgFromDic(const QVariant& dic);

    // The medium size: what the detail shows and what a share carries. Set only from a non-empty
    // "posterMidURI".
    QUrl urlMed;

    // The picture shown while the medium size is loading.
    static QString defaultImage() { return QStringLiteral("com_addpicture_big"); }
};
