#include "sharing/ShareManager.h"

#include "services/GXBuildManager.h"

ShareManager& ShareManager::instance() {
    static ShareManager manager;
    return manager;
}

void ShareManager::registerShareServiceWithDelegate(ShareManagerDelegate* delegate) {
    ShareManager& manager = instance();
    // The first read of the build configuration happens here.
    manager._serviceHost = GXBuildManager::shareHost();
    manager._productCode = GXBuildManager::tarvelProductCode();
    manager._delegate = delegate;
    manager._registered = true;
}

bool ShareManager::handleOpenURL(const QUrl& url) {
    _opened.append(url);
    // No platform client library is linked on the desktop: nobody takes the address.
    return false;
}

void ShareManager::resetForTesting() { *this = ShareManager(); }
