#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace pf {

Q_LOGGING_CATEGORY(lcDataFolder, "campus.platform.datafolder")

QString DataFolder::path() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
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
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

}  // namespace pf
