/*
 * Adds the application id to the base shortcut, in the reply form and in the archive.
 */
#include "home/MPShortcutNew.h"

#include "services/WQJSON.h"

MPShortcutNew::MPShortcutNew(const QVariantMap& dic)
    : MPShortcut(dic), appid(WQValueForKey(dic, "idApp").toLongLong()) {}

QVariantMap MPShortcutNew::archived() const {
    QVariantMap archive = MPShortcut::archived();
    archive.insert("appid", appid);
    return archive;
}

MPShortcutNew MPShortcutNew::fromArchive(const QVariantMap& archive) {
    MPShortcutNew shortcut;
    shortcut.readArchive(archive);
    // readArchive covers only the base fields; an archive without "appid" gives 0.
    shortcut.appid = archive.value("appid").toLongLong();
    return shortcut;
}
