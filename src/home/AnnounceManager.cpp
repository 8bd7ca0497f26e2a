/*
 * Keeps one shared record of opened announcements, made at first use, and saves a timestamp per
 * application in the user defaults. The record is tied to the build that stored it, whereas the
 * timestamps are left alone when the build changes.
 */
#include "home/AnnounceManager.h"

#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"

#include <memory>

namespace {

std::unique_ptr<AnnounceManager>& announceSlot() {
    static std::unique_ptr<AnnounceManager> slot;
    return slot;
}

const QString kAnnounceVersionKey = QStringLiteral("readannounceversion");

}  // namespace

// The migration must come before load(), so that what another build stored is cleared before it is
// read.
AnnounceManager::AnnounceManager() : _store(QStringLiteral("readannounce")) {
    migrateOldData();
    _store.load();
}

AnnounceManager& AnnounceManager::sharedManager() {
    auto& slot = announceSlot();
    if (!slot) slot.reset(new AnnounceManager());
    return *slot;
}

void AnnounceManager::resetSharedForTesting() { announceSlot().reset(); }

void AnnounceManager::migrateOldData() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const QString version = pf::DeviceInfo::shared().bundleVersion();
    // A missing version counts as a change too, so the first start also clears the store and
    // writes the version.
    if (defaults.objectForKey(kAnnounceVersionKey).isValid() &&
        defaults.stringForKey(kAnnounceVersionKey) == version)
        return;
    defaults.setObject(version, kAnnounceVersionKey);
    defaults.synchronize();
    _store.clear();
}

QString AnnounceManager::keyForAppid(qint64 appid) { return QStringLiteral("announce_tt_%1").arg(appid); }

qint64 AnnounceManager::timestampForAppid(qint64 appid) {
    // Timestamps are stored as decimal text; text that is no number reads as 0.
    return pf::UserDefaults::standardUserDefaults().stringForKey(keyForAppid(appid)).toLongLong();
}

void AnnounceManager::saveTimestamp(qint64 timestamp, qint64 appid) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(QString::number(timestamp), keyForAppid(appid));
    defaults.synchronize();
}
