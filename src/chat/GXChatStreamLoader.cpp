/*
 * Gives out chat streams through a creator function: the linked one where one was set, otherwise
 * one resolved by its symbol's name from a module. The linked creator, the module's and the
 * outcome of its one lookup sit in a process-wide state that the setters change and make() reads.
 */
#include "chat/GXChatStreamLoader.h"

#include "platform/Bundle.h"
#include "platform/Clock.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcChatStreamLoader, "campus.chat.stream")

namespace {

// module is null both before the lookup and after a failed one; tried tells the two apart.
struct Loaded {
    CampusChatStreamCreate linked = nullptr;
    CampusChatStreamCreate module = nullptr;
    bool tried = false;  // the module was looked for (found or not)
    QString testPath;
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

CampusChatStreamCreate loadModule() {
    Loaded& state = loaded();
    if (state.tried) return state.module;
    // Set before the lookup, so a failure is remembered too: later calls return null without
    // another search or warning.
    state.tried = true;
    const char* const symbol = "campus_chat_stream_create";
    state.module = reinterpret_cast<CampusChatStreamCreate>(
        state.testPath.isEmpty() ? pf::Bundle::resolveInModule(QStringLiteral("campus_chat_stream"), symbol)
                                 : pf::Bundle::resolveInFile(state.testPath, symbol));
    if (state.module) return state.module;
    qCWarning(lcChatStreamLoader) << "no chat stream module: the chat cannot connect";
    return nullptr;
}

}  // namespace

std::unique_ptr<GXChatStream> GXChatStreamLoader::make(const GXChatStream::Settings& settings) {
    const CampusChatStreamCreate create = loaded().linked ? loaded().linked : loadModule();
    return std::unique_ptr<GXChatStream>(create ? create(settings) : nullptr);
}

void GXChatStreamLoader::useLinked(CampusChatStreamCreate create) { loaded().linked = create; }

void GXChatStreamLoader::setModuleForTesting(const QString& path) {
    Loaded& state = loaded();
    state.testPath = path;
    state.module = nullptr;
    state.tried = false;
}

// stop() cancels by target alone, so the target should have no other calls on the clock.
GXChatStream::KeepAliveClock GXChatStreamLoader::applicationClock(const void* target) {
    GXChatStream::KeepAliveClock clock;
    clock.repeat = [target](qint64 intervalMs, std::function<void()> tick) {
        pf::Clock::shared().repeat(intervalMs, std::move(tick), target);
    };
    clock.stop = [target] { pf::Clock::shared().cancelTarget(target); };
    return clock;
}
