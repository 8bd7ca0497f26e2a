#pragma once

#include "services/ApplicationContext.h"
#include "services/GXBuildManager.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

namespace testing_support {

// A fresh application context for one test: its own build configuration, its own temporary data
// folder (so fresh user defaults, keychain, file cache and session state), its own HTTP queue,
// cookie store and hubs. It is the current context while it lives; the one before comes back,
// unchanged, when it ends.
class ScopedApplicationContext final {
public:
    // The test configuration: every host on baseUrl (a loopback peer), the chat domain
    // "localhost", fixed codes and keys. `extra` adds or replaces settings.
    static QVariantMap testConfiguration(const QString& baseUrl, const QVariantMap& extra = {});

    // Points nowhere: every host on a loopback port nobody listens on.
    ScopedApplicationContext();
    explicit ScopedApplicationContext(const QVariantMap& configuration, GXBuildManager::Options options = {});
    ~ScopedApplicationContext();
    ScopedApplicationContext(const ScopedApplicationContext&) = delete;
    ScopedApplicationContext& operator=(const ScopedApplicationContext&) = delete;

    ApplicationContext& context() { return *_context; }
    ApplicationContext* operator->() { return _context.get(); }
    QString dataFolder() const { return _folder.path(); }

private:
    QTemporaryDir _folder;  // outlives the context, which writes its defaults into it as it ends
    std::unique_ptr<ApplicationContext> _context;
};

}  // namespace testing_support
