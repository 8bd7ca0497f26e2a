/*
 * Holds one process-wide set of device facts, which the constructor and resetForTesting() both
 * fill through setDefaults(), so a reset restores the object in place and references to it stay
 * valid.
 */
#include "platform/DeviceInfo.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace pf {

DeviceInfo& DeviceInfo::shared() {
    static DeviceInfo* info = new DeviceInfo();  // lives for the whole process
    return *info;
}

void DeviceInfo::resetForTesting() { shared().setDefaults(); }

DeviceInfo::DeviceInfo() { setDefaults(); }

void DeviceInfo::setDefaults() {
    _carrierName.clear();
    _machineName = QSysInfo::currentCpuArchitecture();
    _model = QStringLiteral("Desktop");
    _systemName = QSysInfo::productType();
    _systemVersion = QStringLiteral("7.0");
    _screenHeight = 568.0;
    // Read only when the defaults are set: an application version given after the first shared()
    // call is not seen until a reset. A version "2.3" fills both fields.
    const QString appVersion = QCoreApplication::applicationVersion();
    _bundleVersion = appVersion.isEmpty() ? QStringLiteral("1") : appVersion;
    _shortVersion = appVersion.isEmpty() ? QStringLiteral("1.0") : appVersion;
    _idleTimerDisabled = false;
}

QString DeviceInfo::infoValue(const QString& key) const {
    if (key == QLatin1String("CFBundleVersion")) return _bundleVersion;
    if (key == QLatin1String("CFBundleShortVersionString")) return _shortVersion;
    return {};
}

}  // namespace pf
