/*
 * Keeps posters and shortcuts in the user defaults as lists of maps, turning records into maps
 * with archived() and back with fromArchive(). Saving a non-empty list also stamps the running
 * build, and checkDataVersion() compares that stamp to decide whether the cache may stay. It
 * therefore has to run before the first read or save: a save of one list would otherwise mark the
 * other, still from an older build, as current.
 */
#include "home/MainManager.h"

#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"

namespace {

const QString kAdsKey = QStringLiteral("main_ad");
const QString kShortcutsKey = QStringLiteral("main_shortcut");
const QString kVersionKey = QStringLiteral("main_version");

void removeEntry(const QString& key) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(key);
    defaults.synchronize();
}

void storeEntry(const QString& key, const QVariantList& archive) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(archive, key);
    defaults.synchronize();
    // The stamp is shared by both lists, so it vouches for the other list as well as the one just
    // written.
    MainManager::saveVersion();
}

}  // namespace

void MainManager::checkDataVersion() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const QString version = pf::DeviceInfo::shared().bundleVersion();
    // The validity test makes a missing stamp count as a mismatch, whatever text would be read for
    // it.
    if (defaults.objectForKey(kVersionKey).isValid() && defaults.stringForKey(kVersionKey) == version) return;
    defaults.removeObjectForKey(kAdsKey);
    defaults.removeObjectForKey(kShortcutsKey);
    defaults.setObject(version, kVersionKey);
    defaults.synchronize();
}

void MainManager::saveVersion() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(pf::DeviceInfo::shared().bundleVersion(), kVersionKey);
    defaults.synchronize();
}

MainAdList MainManager::ads() {
    MainAdList ads;
    // Entries that are not maps are skipped, so a damaged list gives fewer posters rather than
    // blank ones.
    for (const QVariant& entry : pf::UserDefaults::standardUserDefaults().arrayForKey(kAdsKey))
        if (entry.typeId() == QMetaType::QVariantMap) ads.append(MainAd::fromArchive(entry.toMap()));
    return ads;
}

void MainManager::saveAds(const MainAdList& ads) {
    if (ads.isEmpty()) return clearAds();
    QVariantList archive;
    for (const MainAd& ad : ads) archive.append(ad.archived());
    storeEntry(kAdsKey, archive);
}

void MainManager::clearAds() { removeEntry(kAdsKey); }

MPShortcutList MainManager::shorcuts() {
    MPShortcutList shortcuts;
    // The records are new objects at each call; a change to one reaches the cache only through
    // saveShorcuts().
    for (const QVariant& entry : pf::UserDefaults::standardUserDefaults().arrayForKey(kShortcutsKey))
        if (entry.typeId() == QMetaType::QVariantMap)
            shortcuts.append(std::make_shared<MPShortcutNew>(MPShortcutNew::fromArchive(entry.toMap())));
    return shortcuts;
}

void MainManager::saveShorcuts(const MPShortcutList& shortcuts) {
    // A list of nothing but null pointers is not empty: it passes this test and is stored as an
    // empty archive, with the version stamped.
    if (shortcuts.isEmpty()) return clearShorcuts();
    QVariantList archive;
    for (const auto& shortcut : shortcuts)
        if (shortcut) archive.append(shortcut->archived());
    storeEntry(kShortcutsKey, archive);
}

void MainManager::clearShorcuts() { removeEntry(kShortcutsKey); }
