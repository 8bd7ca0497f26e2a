#pragma once

#include <QString>

// The application's display name and build version.
class NSBundleGXExtend final {
public:
    // The display name ("CFBundleDisplayName").
    static QString appName();
    // The build version ("CFBundleVersion"); screens that cache data store it beside the data and
    // drop the cache when it differs.
    static QString appVersion();
};
