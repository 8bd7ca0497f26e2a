#include "chat/GXChatStreamLoader.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcChatStreamLoader, "campus.chat.stream")

namespace {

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
    state.tried = true;
    QStringList candidates;
    const QString name = QStringLiteral("campus_chat_stream");
    if (!state.testPath.isEmpty()) {
        candidates << state.testPath;
    } else {
        if (QCoreApplication::instance()) {
            const QString appDir = QCoreApplication::applicationDirPath();
            candidates << appDir + "/" + name << appDir + "/../lib/campus/" + name;
        }
#ifdef CAMPUS_CHAT_STREAM_MODULE
        candidates << QStringLiteral(CAMPUS_CHAT_STREAM_MODULE);
#endif
    }
    for (const QString& candidate : std::as_const(candidates)) {
        QLibrary library(candidate);
        if (!library.load()) continue;
        auto create = reinterpret_cast<CampusChatStreamCreate>(library.resolve("campus_chat_stream_create"));
        if (create) {
            state.module = create;
            return create;
        }
    }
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

GXChatStream::KeepAliveClock GXChatStreamLoader::applicationClock(const void* target) {
    GXChatStream::KeepAliveClock clock;
    clock.repeat = [target](qint64 intervalMs, std::function<void()> tick) {
        pf::Clock::shared().repeat(intervalMs, std::move(tick), target);
    };
    clock.stop = [target] { pf::Clock::shared().cancelTarget(target); };
    return clock;
}
