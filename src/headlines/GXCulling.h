#pragma once

#include <QString>
#include <QVariantMap>

// A curated entry: its object type, tile picture and target. Also a subject's review entry.
class GXCulling {
public:
    GXCulling() = default;
    virtual ~GXCulling() = default;

    // A curated item: "itemType", "itemImage", "url" (the target: object id, or the address of a
    // web page).
    static GXCulling fromDic(const QVariantMap& dic);
    // A subject's review entry: "itemType", "titleSubject" (shown as the row title), "idSubject".
    static GXCulling fromWonderfulDic(const QVariantMap& dic);

    // The cached form: "cullingtype", "imageurlstring", "cullingid", "url", "source".
    virtual QVariantMap archived() const;
    void readArchive(const QVariantMap& archive);

    int cullingType() const { return _cullingType; }
    void setCullingType(int type) { _cullingType = type; }
    QString imageURLString() const { return _imageURLString; }
    void setImageURLString(const QString& url) { _imageURLString = url; }
    QString cullingid() const { return _cullingid; }
    void setCullingid(const QString& cullingid) { _cullingid = cullingid; }
    QString url() const { return _url; }
    void setUrl(const QString& url) { _url = url; }
    // "1" poster, "2" tile: set by the screen that parses the list.
    QString source() const { return _source; }
    void setSource(const QString& source) { _source = source; }

protected:
    void readBase(const QVariantMap& dic);

private:
    int _cullingType = 0;
    QString _imageURLString;
    QString _cullingid;
    QString _url;
    QString _source;
};
