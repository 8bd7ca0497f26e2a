#include "services/ServiceAccess.h"

#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"
#include "services/ReloginHooks.h"

namespace {
ReloginHooks*& hooksSlot() {
    static ReloginHooks* hooks = nullptr;
    return hooks;
}
}  // namespace

QStringList ServiceAccess::secureKeys() {
    return {"password",          "autologinpassword", "chatkey",       "zuzOraSessionToken",
            "tokenfromplatform", "zuzOraIdSession",   "udSessionToken"};
}

void ServiceAccess::setUp() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    QStringList keys = defaults.secureKeys();
    for (const QString& key : secureKeys()) {
        if (!keys.contains(key)) keys << key;
    }
    defaults.setSecureKeys(keys);
}

ReloginHooks& ServiceAccess::reloginHooks() {
    static ReloginHooks none;
    return hooksSlot() ? *hooksSlot() : none;
}

void ServiceAccess::setReloginHooks(ReloginHooks* hooks) { hooksSlot() = hooks; }

QSize ServiceAccess::screenPixels() {
    const auto& device = pf::DeviceInfo::shared();
    const QSizeF points = device.screenSize();
    return QSize(int(points.width() * device.screenScale()), int(points.height() * device.screenScale()));
}

QString ServiceAccess::bundleVersion() {
    const QString version = pf::DeviceInfo::shared().infoValue("CFBundleVersion");
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}
