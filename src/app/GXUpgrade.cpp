/*
 * Runs the version check and decides whether its answer becomes a dialog. A silent check goes from
 * checkNewVersionCompare to offer, which asks isSuppressed before showing anything;
 * offerCheckedVersion takes a reply already fetched and skips that question. Both paths share a
 * record in the user defaults, made of a stored version and a skipped flag, which GXVersionView
 * changes through postponeVersion and forgetPostponedVersion.
 */
#include "app/GXUpgrade.h"

#include "app/GXVersionView.h"
#include "app/ShellService.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/NoticeMetrics.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcUpgrade, "campus.app.upgrade")
}  // namespace

GXUpgrade& GXUpgrade::sharedInstance() {
    // Never deleted, so it can own requests until the process ends.
    static GXUpgrade* instance = new GXUpgrade();
    return *instance;
}

void GXUpgrade::check() { sharedInstance().checkNewVersionCompare(); }

void GXUpgrade::checkNewVersionCompare() {
    const quint64 serial = ++_serial;
    _request = ShellService::checkVersion(
        this, NSBundleGXExtend::appVersion(), notices::kVersionCheckTimeOut,
        [this, serial](std::optional<GXVersion> version, const ServiceFailure& failure) {
            // A network failure is only logged and other failures pass in silence; neither touches
            // the postponed record.
            if (failure.layer() == ServiceFailure::Layer::Network) {
                qCInfo(lcUpgrade) << "version check failed:" << failure.message();
            } else if (!failure) {
                offer(version);
            }
            // With checks 1 and 2 both running, the reply to 1 finds _serial at 2 and leaves the
            // handle of 2 in place.
            if (_serial == serial) _request.reset();
        });
}

void GXUpgrade::offer(const std::optional<GXVersion>& version) {
    if (!version || version->upgradeType() == GXVersion::None) {
        // Nothing to offer while this version is current: a later offer starts afresh.
        forgetPostponedVersion();
        return;
    }
    if (isSuppressed(*version)) return;
    auto* view = new GXVersionView();
    view->setGxversion(*version);
    view->setIsOptional(version->upgradeType() == GXVersion::Optional);
    view->show();
}

void GXUpgrade::forgetPostponedVersion() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(kLastVersionKey);
    defaults.setBool(false, kSkippedKey);
    defaults.synchronize();
}

void GXUpgrade::postponeVersion(const GXVersion& version) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // isSuppressed needs both entries: the version to compare names with and the flag that says it
    // was put off.
    defaults.setObject(version.archivedData(), kLastVersionKey);
    defaults.setBool(true, kSkippedKey);
    defaults.synchronize();
}

bool GXUpgrade::offerCheckedVersion(const QVariant& data) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const auto version = data.isValid() ? GXVersion::gxVersionFromDictionary(data) : std::nullopt;
    // With the flag cleared, the version stored below does not hold back the silent check.
    defaults.setBool(false, kSkippedKey);
    if (!version || version->upgradeType() == GXVersion::None) {
        defaults.removeObjectForKey(kLastVersionKey);
        defaults.synchronize();
        return false;
    }
    defaults.setObject(version->archivedData(), kLastVersionKey);
    defaults.synchronize();
    auto* view = new GXVersionView();
    view->setGxversion(*version);
    view->setIsOptional(version->upgradeType() == GXVersion::Optional);
    view->show();
    return true;
}

bool GXUpgrade::isSuppressed(const GXVersion& version) {
    if (version.upgradeType() == GXVersion::Forced) return false;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const auto stored = GXVersion::unarchive(defaults.dataForKey(kLastVersionKey));
    if (!stored) return false;
    // Version names are ordered by their numbers, so "1.10" comes after "1.9".
    const bool newer = GXVersion::compareNames(version.name(), stored->name()) > 0;
    // After "1.9" was postponed, optional offers of "1.9" and "1.8" stay held back while "1.10" is
    // shown.
    return !newer && defaults.boolForKey(kSkippedKey);
}

#include "moc_GXUpgrade.cpp"
