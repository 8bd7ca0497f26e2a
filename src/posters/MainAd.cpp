/*
 * Builds a poster record from a reply's dictionary and converts it to and from the map that is
 * cached. archived() and fromArchive() are a pair: a field must be written and read under the same
 * key.
 */
#include "posters/MainAd.h"

#include "services/WQJSON.h"

MainAd::MainAd(const QVariantMap& dic)
    : code(WQStringForKey(dic, "id")),
      fileID(WQStringForKey(dic, "fileId")),
      fileurl(WQStringForKey(dic, "fileUrl")),
      index(WQValueForKey(dic, "index").toInt()),
      status(WQValueForKey(dic, "status").toInt()),
      listid(WQValueForKey(dic, "listId").toInt()),
      title(WQStringForKey(dic, "title")),
      url(WQStringForKey(dic, "url")),
      createTime(WQValueForKey(dic, "createTime").toDouble()),
      updateTime(WQValueForKey(dic, "updateTime").toDouble()) {}

QVariantMap MainAd::archived() const {
    return {{"code", code},
            {"fileid", fileID},
            {"fileurl", fileurl},
            {"index", index},
            {"status", status},
            {"listid", listid},
            {"title", title},
            {"url", url},
            {"createTime", createTime},
            {"updateTime", updateTime}};
}

// A key the map lacks gives an invalid QVariant, which converts to an empty string or 0. The
// archive has its own keys ("code" for the reply's "id", "fileurl" for "fileUrl"), so a cached map
// has to be read here, not with the dictionary constructor.
MainAd MainAd::fromArchive(const QVariantMap& archive) {
    MainAd ad;
    ad.code = archive.value("code").toString();
    ad.fileID = archive.value("fileid").toString();
    ad.fileurl = archive.value("fileurl").toString();
    ad.index = archive.value("index").toInt();
    ad.status = archive.value("status").toInt();
    ad.listid = archive.value("listid").toInt();
    ad.title = archive.value("title").toString();
    ad.url = archive.value("url").toString();
    ad.createTime = archive.value("createTime").toDouble();
    ad.updateTime = archive.value("updateTime").toDouble();
    return ad;
}
