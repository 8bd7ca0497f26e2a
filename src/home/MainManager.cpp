#include "home/MainManager.h"

#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"

void MainManager::checkDataVersion() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const QString version = pf::DeviceInfo::shared().bundleVersion();
    if (defaults.stringForKey("main_version") == version) return;
    defaults.removeObjectForKey("main_ad");
    defaults.removeObjectForKey("main_shortcut");
    defaults.setObject(version, "main_version");
    defaults.synchronize();
}
