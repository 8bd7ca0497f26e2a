#pragma once

#include <QString>

namespace pf {

// The application's private data folder (the platform's application data location).
//
// Created on first use with owner-only access (0700), because it holds the user defaults and the
// keychain file.
class DataFolder final {
public:
    // The folder path, created when missing; an empty text when it cannot be created.
    static QString path();
    // path() + "/" + name, or an empty text when the folder is unavailable.
    static QString filePath(const QString& name);

    // Puts the folder somewhere else from now on (an application context with a data folder of
    // its own); an empty text goes back to the platform's location. The folder is not created
    // until path() is asked.
    static void setOverridePath(const QString& folder);
    static QString overridePath();
};

}  // namespace pf
