#include "services/ServiceResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QStringList ServiceResources::searchFolders() {
    QStringList folders;
    const QString fromEnv = qEnvironmentVariable("CAMPUS_RESOURCES");
    if (!fromEnv.isEmpty()) folders << fromEnv;
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        // Beside the program in a build folder; under share/campus once installed.
        folders << appDir + "/resources" << appDir + "/../resources" << appDir + "/../share/campus/resources";
    }
#ifdef CAMPUS_BUILD_RESOURCES_DIR
    folders << QStringLiteral(CAMPUS_BUILD_RESOURCES_DIR);
#endif
#ifdef CAMPUS_SOURCE_RESOURCES_DIR
    folders << QStringLiteral(CAMPUS_SOURCE_RESOURCES_DIR);
#endif
    return folders;
}

QString ServiceResources::pathForResource(const QString& name, const QString& type) {
    if (name.isEmpty()) return {};
    const QString file = type.isEmpty() ? name : name + "." + type;
    for (const QString& folder : searchFolders()) {
        const QFileInfo info(QDir(folder).filePath(file));
        if (info.isFile()) return info.absoluteFilePath();
    }
    return {};
}
