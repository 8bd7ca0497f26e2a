/*
 * Picks the source of position fixes: a test's factory first, then nothing in test mode, then the
 * loaded module.
 */
#include "platform/PositionSource.h"

#include "platform/Bundle.h"
#include "platform/TestMode.h"

#include <QLoggingCategory>

namespace pf {

namespace {

Q_LOGGING_CATEGORY(lcPosition, "campus.platform.position")

PositionSource::Factory& testFactory() {
    // Function-local, so it is constructed on first use whatever the order of static
    // initialisation.
    static PositionSource::Factory factory;
    return factory;
}

}  // namespace

std::unique_ptr<PositionSource> PositionSource::desktop() {
    if (testFactory()) return testFactory()();
    if (TestMode::isOn()) return nullptr;
    // Qt Positioning lives in the module, loaded at the first request for a fix.
    static const auto create = reinterpret_cast<CampusPositionSource>(
        Bundle::resolveInModule(QStringLiteral("campus_position"), "campus_position_source"));
    // The lookup runs once and its result is kept, so after a failure each later call ends here
    // without trying again.
    if (!create) {
        qCInfo(lcPosition) << "no position module: no position";
        return nullptr;
    }
    return std::unique_ptr<PositionSource>(create());
}

void PositionSource::setFactoryForTesting(Factory factory) { testFactory() = std::move(factory); }

}  // namespace pf
