#pragma once

#include <QString>
#include <QVariantMap>

// One block of a subject's body: text (type 1) or a picture (type 2) that may link to an object.
class GXSubjectContent final {
public:
    static GXSubjectContent fromDic(const QVariantMap& dic);

    // The display width of a picture: its "&w=" parameter (halved above 300), else 300.
    static double imageWidth(const QString& url);
    // The HTML of this block inside the body; empty for nothing to show.
    QString htmlFragment(const QString& objectLinkPrefix) const;
    // The picture viewer's entry: "small" and "big" when set.
    QVariantMap generateDictionary() const;

    int type = 0;
    QString content;
    QString maxImageURLString;
    QString objid;
    int objtype = 0;
};
