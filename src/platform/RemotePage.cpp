/*
 * Decides whether remote pages may use the web engine and creates one through a function looked up
 * in a separate module. create() asks enabled() before factory(), so while the engine is turned
 * off it doesn't look for the module.
 */
#include "platform/RemotePage.h"

#include "platform/Bundle.h"
#include "platform/TestMode.h"

#include <QLoggingCategory>

#include <optional>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcRemotePage, "campus.platform.webview")

namespace pf {

namespace {

std::optional<bool>& testingSwitch() {
    static std::optional<bool> value;
    return value;
}

CampusCreateRemotePage factory() {
    // The lookup runs once per process. A failure is kept as null too, so the module isn't
    // searched for again and the message is logged once.
    static CampusCreateRemotePage found = []() -> CampusCreateRemotePage {
        auto create = reinterpret_cast<CampusCreateRemotePage>(
            Bundle::resolveInModule(QStringLiteral("campus_webengine"), "campus_create_remote_page"));
        if (create) return create;
        qCInfo(lcRemotePage) << "no web engine module: remote pages show as text";
        return nullptr;
    }();
    return found;
}

}  // namespace

bool RemotePage::enabled() {
    // A test's choice, true or false, outranks both test mode and the environment variable.
    if (testingSwitch()) return *testingSwitch();
    return !TestMode::isOn() && qEnvironmentVariableIsEmpty("CAMPUS_NO_WEBENGINE");
}

void RemotePage::setEnabledForTesting(bool enabled) { testingSwitch() = enabled; }

RemotePage* RemotePage::create(QWidget* parent) {
    if (!enabled()) return nullptr;
    const CampusCreateRemotePage create = factory();
    if (!create) return nullptr;
    // The engine's own sandbox refuses to run for root; as root it runs without it.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return create(parent);
}

}  // namespace pf
