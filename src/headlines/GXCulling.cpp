/*
 * Reads the shared fields of a curated entry from two dictionary layouts and converts them to and
 * from the archived map. readArchive() takes back the keys that archived() writes, so the two have
 * to change together.
 */
#include "headlines/GXCulling.h"

#include "services/WQJSON.h"

void GXCulling::readBase(const QVariantMap& dic) {
    _cullingType = WQValueForKey(dic, "itemType").toInt();
    _imageURLString = WQStringForKey(dic, "itemImage");
    // One "url" value serves as both id and target, so an entry read here starts with the two
    // equal.
    _cullingid = WQStringForKey(dic, "url");
    _url = _cullingid;
}

GXCulling GXCulling::fromDic(const QVariantMap& dic) {
    GXCulling culling;
    culling.readBase(dic);
    return culling;
}

// The keys differ from those of readBase(), so the fields are filled directly; url and source stay
// empty.
GXCulling GXCulling::fromWonderfulDic(const QVariantMap& dic) {
    GXCulling culling;
    culling._cullingType = WQValueForKey(dic, "itemType").toInt();
    culling._imageURLString = WQStringForKey(dic, "titleSubject");
    culling._cullingid = WQStringForKey(dic, "idSubject");
    return culling;
}

QVariantMap GXCulling::archived() const {
    return {{"cullingtype", _cullingType},
            {"imageurlstring", _imageURLString},
            {"cullingid", _cullingid},
            {"url", _url},
            {"source", _source}};
}

void GXCulling::readArchive(const QVariantMap& archive) {
    _cullingType = archive.value("cullingtype").toInt();
    _imageURLString = archive.value("imageurlstring").toString();
    _cullingid = archive.value("cullingid").toString();
    _url = archive.value("url").toString();
    _source = archive.value("source").toString();
}
