#include "app/GXUpgrade.h"

#include "app/GXVersionView.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/NoticeMetrics.h"
#include "platform/UserDefaults.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcUpgrade, "campus.app.upgrade")
}  // namespace

GXUpgrade& GXUpgrade::sharedInstance() {
    static GXUpgrade* instance = new GXUpgrade();
    return *instance;
}

void GXUpgrade::check() { sharedInstance().checkNewVersionCompare(); }

void GXUpgrade::checkNewVersionCompare() {
    const QUrl url(GXServiceURLs::versionChecking() + NSBundleGXExtend::appVersion());
    auto request = GXHTTPRequest::requestWithURL(url);
    request->setNeedSessionCheck(false);
    request->setTimeOutSeconds(notices::kVersionCheckTimeOut);
    request->setOwner(this);
    request->setCompletionBlock([this](GXHTTPRequest& r) {
        handleReply(r);
        finished(r);
    });
    request->setFailedBlock([this](GXHTTPRequest& r) {
        qCInfo(lcUpgrade) << "version check failed:" << r.error().message;
        finished(r);
    });
    _request = request;
    request->startAsynchronous();
}

void GXUpgrade::handleReply(GXHTTPRequest& request) {
    const auto envelope = request.envelope();
    if (!envelope || !envelope->state()) return;
    const auto version = GXVersion::gxVersionFromDictionary(envelope->data());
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

void GXUpgrade::finished(GXHTTPRequest& request) {
    if (_request.get() == &request) _request.reset();
}

void GXUpgrade::forgetPostponedVersion() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(kLastVersionKey);
    defaults.setBool(false, kSkippedKey);
    defaults.synchronize();
}

void GXUpgrade::postponeVersion(const GXVersion& version) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(version.archivedData(), kLastVersionKey);
    defaults.setBool(true, kSkippedKey);
    defaults.synchronize();
}

bool GXUpgrade::offerCheckedVersion(const QVariant& data) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const auto version = data.isValid() ? GXVersion::gxVersionFromDictionary(data) : std::nullopt;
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
    return !newer && defaults.boolForKey(kSkippedKey);
}
