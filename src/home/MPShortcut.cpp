/*
 * Fills a shortcut from either of two maps with different keys: the reply's "id", "image" and
 * "newMessage" are archived as "code", "iconurl" and "msgflag".
 */
#include "home/MPShortcut.h"

#include "services/WQJSON.h"

MPShortcut::MPShortcut(const QVariantMap& dic)
    : code(WQStringForKey(dic, "id")),
      name(WQStringForKey(dic, "name")),
      desc(WQStringForKey(dic, "description")),
      iconurl(WQStringForKey(dic, "image")),
      url(WQStringForKey(dic, "url")),
      position(WQStringForKey(dic, "position")),
      msgFlag(WQStringForKey(dic, "newMessage")) {}

QVariantMap MPShortcut::archived() const {
    return {{"code", code}, {"name", name},         {"desc", desc},      {"iconurl", iconurl},
            {"url", url},   {"position", position}, {"msgflag", msgFlag}};
}

// The keys must match those archived() writes. A missing key gives a null text and overwrites the
// field's earlier value.
void MPShortcut::readArchive(const QVariantMap& archive) {
    code = archive.value("code").toString();
    name = archive.value("name").toString();
    desc = archive.value("desc").toString();
    iconurl = archive.value("iconurl").toString();
    url = archive.value("url").toString();
    position = archive.value("position").toString();
    msgFlag = archive.value("msgflag").toString();
}
