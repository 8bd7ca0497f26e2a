#include "session/GXSessionHooks.h"

#include <QList>
#include <QPair>

namespace {
QList<QPair<QString, GXSessionHooks::Hook>>& logoutHooks() {
    static QList<QPair<QString, GXSessionHooks::Hook>> hooks;
    return hooks;
}
}  // namespace

void GXSessionHooks::registerLogoutHook(const QString& name, Hook hook) {
    auto& hooks = logoutHooks();
    for (auto& entry : hooks) {
        if (entry.first == name) {
            entry.second = std::move(hook);
            return;
        }
    }
    hooks.append({name, std::move(hook)});
}

void GXSessionHooks::runLogoutHooks() {
    // A copy: a hook that registers another must not change the list being run.
    const auto hooks = logoutHooks();
    for (const auto& entry : hooks)
        if (entry.second) entry.second();
}

void GXSessionHooks::resetForTesting() { logoutHooks().clear(); }
