#pragma once

#include <QString>

// Finds the application's resource files.
//
// Looked up in the program's resource folders (pf::Bundle: $CAMPUS_RESOURCES, then those of an
// installed program or of the build tree it runs from). The first folder that holds the file wins.
class ServiceResources final {
public:
    // Full path of the resource "name.type", or an empty string when no folder holds it.
    static QString pathForResource(const QString& name, const QString& type);
    // The folders searched, in order (existing or not).
    static QStringList searchFolders();
};
