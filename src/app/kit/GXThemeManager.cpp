/*
 * Builds the theme and controller background colours from the kit's colour constants, converting
 * them anew on each call.
 */
#include "app/kit/GXThemeManager.h"

#include "app/kit/KitMetrics.h"
#include "app/kit/UIColorHex.h"

QColor GXThemeManager::themeColor() {
    return UIColorHex::hexChangeFloat(QString::fromLatin1(kit::kThemeColor));
}

QColor GXThemeManager::controllerBackgroundColor() {
    return UIColorHex::hexChangeFloat(QString::fromLatin1(kit::kControllerBackgroundColor));
}
