#pragma once

#include <QString>

// Finds the application's resource files.
//
// Looked up in order: the folder named by the environment variable CAMPUS_RESOURCES, a
// "resources" folder next to the executable (or one level above it), the build tree's generated
// resources (databases made at build time) and the source tree's resources folder. The first
// folder that holds the file wins.
class ServiceResources final {
public:
    // Full path of the resource "name.type", or an empty string when no folder holds it.
    static QString pathForResource(const QString& name, const QString& type);
    // The folders searched, in order (existing or not).
    static QStringList searchFolders();
};
