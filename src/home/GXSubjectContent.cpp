/*
 * Turns one entry of a subject's body into a block, and the block into HTML or an entry for the
 * picture viewer. fromDic() fills the fields; htmlFragment() and generateDictionary() read them
 * without changing them. The type picks the HTML: text is passed on, a picture becomes an image
 * limited to imageWidth(), and other types give nothing.
 */
#include "home/GXSubjectContent.h"

#include "services/WQJSON.h"

#include <QRegularExpression>

GXSubjectContent GXSubjectContent::fromDic(const QVariantMap& dic) {
    GXSubjectContent block;
    block.type = WQValueForKey(dic, "contentType").toInt();
    block.content = WQStringForKey(dic, "contentValue");
    block.maxImageURLString = WQStringForKey(dic, "maxImgUrl");
    block.objid = WQStringForKey(dic, "idObject");
    block.objtype = WQValueForKey(dic, "typeObject").toInt();
    return block;
}

double GXSubjectContent::imageWidth(const QString& url) {
    const int at = url.indexOf(QLatin1String("&w="));
    if (url.isNull() || at < 0) return 300;
    // "&w=640&h=480" leaves "640", which is above 300 and gives 320; "&w=200" stays 200.
    QString rest = url.mid(at + 3);
    const int amp = rest.indexOf(QLatin1Char('&'));
    if (amp >= 0) rest.truncate(amp);
    // The leading decimal number, as a float; no number reads 0.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto match = number.match(rest);
    const double value = match.hasMatch() ? match.captured(0).toDouble() : 0;
    return value > 300 ? value * 0.5 : value;
}

QString GXSubjectContent::htmlFragment(const QString& objectLinkPrefix) const {
    if (type == 1) return content;
    if (type != 2) return {};
    const QString image = QStringLiteral("<img style=\"max-width:%1px\" src=\"%2\">")
                              .arg(QString::number(imageWidth(content), 'f', 0), content);
    // A link needs both an id and a nonzero type. Prefix "p/", id "12" and type 3 give "p/12/3",
    // so the prefix must bring its own separator.
    if (!objid.isNull() && objtype != 0) {
        const QString link = objectLinkPrefix + objid + "/" + QString::number(objtype);
        // One arg() call fills both markers in a single pass, so a "%2F" inside the link is not
        // mistaken for the second marker.
        return QStringLiteral(
                   "<a href=\"%1\"><div style=\"position:relative;float:left;margin-bottom:20px;\">%2<div "
                   "style=\"width:100%;height:14px;position:absolute;font-size:12px;left:0;bottom:0; "
                   "background: "
                   "rgba(255, 255, 255, 0.5) none repeat scroll 0 0 !important;filter: Alpha(opacity = 80); "
                   "background: #ffffff;text-align:center; color: #0191d8;\">点击查看</div></div></a><div "
                   "style=\"clear:both;\"></div>")
            .arg(link, image);
    }
    return image + QStringLiteral("<div style=\"clear:both;\"></div>");
}

QVariantMap GXSubjectContent::generateDictionary() const {
    QVariantMap entry;
    // Only null strings are left out; an empty one that is not null still gets its key.
    if (!content.isNull()) entry.insert("small", content);
    if (!maxImageURLString.isNull()) entry.insert("big", maxImageURLString);
    return entry;
}
