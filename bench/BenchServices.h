#pragma once

// Shared by the screen benchmarks: a private home for the run, and the services pointed at a
// local server as the signed-in demo student.
#include "platform/TestMode.h"
#include "services/GXBuildManager.h"
#include "services/GXSessionState.h"
#include "services/ServiceAccess.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace benchservices {

// Offscreen unless told otherwise, HOME and the XDG folders in a temporary folder that lives as
// long as the returned object, and the platform's test mode on. Call before the QApplication.
inline std::unique_ptr<QTemporaryDir> privateHome() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/campus-bench-XXXXXX");
    qputenv("HOME", home->path().toUtf8());
    qputenv("XDG_DATA_HOME", (home->path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home->path() + "/config").toUtf8());
    pf::TestMode::setOn(true);
    return home;
}

// Every service host at base, and user 10001 signed in.
inline void useServicesAt(const QString& base) {
    GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(
        QVariantMap{{"mainservicehost", QVariantMap{{"GXBuildServiceFormal", base},
                                                    {"GXBuildNetworkExternal", base},
                                                    {"GXBuildServiceDeveloper", base}}},
                    {"tarvelproductcode", "campus-bench"},
                    {"passwordaeskey", "bench-aes-key"}},
        GXBuildManager::Options{}));
    ServiceAccess::setUp();
    GXSessionState::setUserCode("10001");
}

}  // namespace benchservices
