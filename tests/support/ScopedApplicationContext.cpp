/*
 * Builds a configuration map with one base address for its service hosts, and an application
 * context that runs on such a map and keeps its data in a temporary folder. The default
 * constructor hands the map to the other constructor, which is where the context is made.
 */
#include "support/ScopedApplicationContext.h"

namespace testing_support {

QVariantMap ScopedApplicationContext::testConfiguration(const QString& baseUrl, const QVariantMap& extra) {
    QVariantMap config{
        {"mainservicehost", QVariantMap{{"GXBuildServiceFormal", baseUrl},
                                        {"GXBuildNetworkExternal", baseUrl},
                                        {"GXBuildServiceDeveloper", baseUrl}}},
        {"pushservicehost", baseUrl},
        {"snsservicehost", baseUrl},
        {"announceservicehost", baseUrl},
        {"sharehost", baseUrl},
        {"ecomserviceip", baseUrl},
        {"ecomfileserverip", baseUrl},
        {"zulserviceip", baseUrl},
        {"zulfileserverip", baseUrl},
        {"chatdomain", "localhost"},
        {"tarvelproductcode", "campus-test"},
        {"tarvelpushclientkey", "client-key"},
        {"passwordaeskey", "test-aes-key"},
    };
    // Inserting a map replaces the values of keys already there, so the caller's entries win.
    // Nested maps are not merged: an extra "mainservicehost" with one entry loses the other two.
    config.insert(extra);
    return config;
}

ScopedApplicationContext::ScopedApplicationContext()
    : ScopedApplicationContext(testConfiguration(QStringLiteral("http://127.0.0.1:9"))) {}

ScopedApplicationContext::ScopedApplicationContext(const QVariantMap& configuration,
                                                   GXBuildManager::Options options) {
    ApplicationContext::Settings settings;
    settings.configuration = std::make_unique<GXBuildManager>(configuration, options);
    settings.dataFolder = _folder.path();
    _context = std::make_unique<ApplicationContext>(std::move(settings));
}

ScopedApplicationContext::~ScopedApplicationContext() = default;

}  // namespace testing_support
