#pragma once

#include <QString>

#include <functional>

// What a logout must reach in features the logout itself does not know: a feature that keeps
// something of the user (the campus feature's grade account) registers a hook once at start-up,
// and the logout runs every hook at its step for them. A hook registered again under the same name
// replaces the first, so registering twice runs it once.
class GXSessionHooks final {
public:
    using Hook = std::function<void()>;

    static void registerLogoutHook(const QString& name, Hook hook);
    // Runs every logout hook, in the order of their first registration.
    static void runLogoutHooks();

    // Forgets every hook (tests).
    static void resetForTesting();
};
