#pragma once

#include "platform/Image.h"

#include <QString>

// Pictures of the application's bundle (the "images" folder of the resources).
class UIImageExtend final {
public:
    // The picture read directly from its file, past the named-image cache (so it is freed with
    // its last user): a name ending in "." + type loses every such ending; on a screen of scale
    // above 1 "@2x" is appended unless present; when that file is missing the name without any
    // "@2x" is tried. Null when no file exists.
    static pf::Image imageNamedWithNoCache(const QString& name, const QString& type);
    // A name ending in ".png" loses every ".png", then the look-up above with type "png".
    static pf::Image imageNamedWithNoCache(const QString& name);
    // The bundle picture of the name; on a 568-point-high screen the picture of the name with
    // "-568" before its extension when there is one. Null for an empty or unknown name.
    static pf::Image imageWithName(const QString& name);

    // The folder the bundle pictures are read from.
    static QString bundleImagesPath();
    // The bundle's file for a name and type; empty when there is none.
    static QString pathForResource(const QString& name, const QString& type);
};
