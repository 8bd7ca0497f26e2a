/*
 * Decides where the application's private files live and makes sure that folder exists. Nothing is
 * cached: path() picks the override or the platform's location afresh on each call, and filePath()
 * builds on it. The override is the one shared state, guarded by a mutex.
 */
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <mutex>

namespace pf {

Q_LOGGING_CATEGORY(lcDataFolder, "campus.platform.datafolder")

namespace {
std::mutex g_overrideMutex;
QString g_override;
}  // namespace

void DataFolder::setOverridePath(const QString& folder) {
    std::lock_guard lock(g_overrideMutex);
    g_override = folder;
}

QString DataFolder::overridePath() {
    std::lock_guard lock(g_overrideMutex);
    return g_override;
}

QString DataFolder::path() {
    QString folder = overridePath();
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) {
        qCWarning(lcDataFolder) << "no application data location";
        return {};
    }
    if (!QDir().mkpath(folder)) {
        qCWarning(lcDataFolder) << "cannot create" << folder;
        return {};
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString DataFolder::filePath(const QString& name) {
    const QString folder = path();
    // An unavailable folder must stay an empty text: joined anyway, "a.db" would become "/a.db" at
    // the file system's root.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

}  // namespace pf
