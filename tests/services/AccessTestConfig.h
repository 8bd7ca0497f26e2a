#pragma once

#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"
#include "services/GXCrypto.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>

// A build configuration for tests: every host on the given base URL, fixed codes and keys.
// `extra` adds or replaces settings.
inline QVariantMap accessTestConfiguration(const QString& baseUrl, const QVariantMap& extra = {}) {
    QVariantMap config{
        {"mainservicehost", QVariantMap{{"GXBuildServiceFormal", baseUrl},
                                        {"GXBuildNetworkExternal", baseUrl},
                                        {"GXBuildServiceDeveloper", baseUrl}}},
        {"pushservicehost", baseUrl},
        {"chatdomain", "localhost"},
        {"tarvelproductcode", "campus-test"},
        {"tarvelpushclientkey", "client-key"},
        {"passwordaeskey", "test-aes-key"},
    };
    config.insert(extra);
    return config;
}

// Puts that configuration in the current application context.
inline void useTestConfiguration(const QString& baseUrl, GXBuildManager::Options options = {},
                                 const QVariantMap& extra = {}) {
    GXBuildManager::setSharedManager(
        std::make_unique<GXBuildManager>(accessTestConfiguration(baseUrl, extra), options));
}

// Removes the user-defaults keys the service layer reads or writes.
inline void clearAccessDefaults() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    for (const char* key : {"loingName", "password", "autologinpassword", "chatkey", "username",
                            "zuzOraIdSession", "zuzOraSessionToken", "BeforeLoginAction"}) {
        defaults.removeObjectForKey(key);
    }
}

// Stores a login as the login screens do: the name, the password (encrypted) and a login token.
inline void storeTestCredentials(const QString& name, const QString& password, const QString& token = {}) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(name, "loingName");
    if (!password.isEmpty()) {
        defaults.setObject(GXCrypto::aesEncrypt(password, GXBuildManager::passwordAESKey()), "password");
    }
    if (!token.isEmpty()) defaults.setObject(token, "autologinpassword");
}
