#include "sharing/ShareManager.h"

#include "platform/Dispatcher.h"
#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"
#include "sharing/ShareManagerDelegate.h"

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

// ---- Social-platform accounts ----------------------------------------------------------------------

namespace {
bool sameCredentialGroup(int stored, int type) {
    const auto group = [](int t) { return t == 4 ? 3 : t == 2 ? 1 : t; };
    return group(stored) == group(type);
}
}  // namespace

void ShareManager::loginTo(int type, CredentialBlock block) {
    _calls << QStringLiteral("loginTo:%1").arg(type);
    CredentialObj credential;
    credential.type = type;
    if (_scriptedLogins.contains(type)) {
        credential = _scriptedLogins.value(type);
        credential.type = type;
    } else {
        credential.err = CredentialObj::Error{QStringLiteral("ShareSDK"), -1};
    }
    if (!credential.err) {
        _credentials.removeIf([type](const CredentialObj& c) { return c.type == type; });
        _credentials.append(credential);
        storeCredentials();
    }
    // The asker hears first, then the delegate (which passes it on to the listening screens).
    pf::Dispatcher::main([block = std::move(block), credential] {
        if (block) block(credential);
        if (ShareManagerDelegate* delegate = ShareManager::instance().delegate())
            delegate->shareManagerAuthorizeResp(credential);
    });
}

void ShareManager::getUserInfo(int type, ProfileBlock block) {
    _calls << QStringLiteral("getUserInfo:%1").arg(type);
    const QVariant profile = credentialForType(type) ? _scriptedProfiles.value(type) : QVariant();
    pf::Dispatcher::main([block = std::move(block), profile] {
        if (block) block(profile);
    });
}

std::optional<CredentialObj> ShareManager::credentialForType(int type) const {
    for (const CredentialObj& credential : _credentials) {
        if (credential.type == type) return credential;
    }
    return std::nullopt;
}

void ShareManager::loginout(int type, std::function<void(bool)> completion) {
    _calls << QStringLiteral("loginout:%1").arg(type);
    const bool ended = type != 1 && type != 2;
    if (completion) completion(ended);
}

void ShareManager::deleteThird(int type) {
    _calls << QStringLiteral("deleteThird:%1").arg(type);
    _credentials.removeIf([type](const CredentialObj& c) { return sameCredentialGroup(c.type, type); });
    storeCredentials();
}

void ShareManager::storeCredentials() const {
    // Access tokens: a secure key (see ServiceAccess::secureKeys), never the plain file.
    QVariantList list;
    for (const CredentialObj& credential : _credentials) {
        list << QVariantMap{{QStringLiteral("type"), credential.type},
                            {QStringLiteral("accessToken"), credential.accessToken},
                            {QStringLiteral("userID"), credential.userID},
                            {QStringLiteral("expirationDate"), credential.expirationDate.toSecsSinceEpoch()}};
    }
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(list, QString::fromLatin1(kCredentialsKey));
    defaults.synchronize();
}
