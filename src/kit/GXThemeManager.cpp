/*
 * Turns the two theme colour constants from hex text into QColor values, afresh on each call.
 */
#include "kit/GXThemeManager.h"

#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"

QColor GXThemeManager::themeColor() {
    return UIColorHex::hexChangeFloat(QString::fromLatin1(kit::kThemeColor));
}

QColor GXThemeManager::controllerBackgroundColor() {
    return UIColorHex::hexChangeFloat(QString::fromLatin1(kit::kControllerBackgroundColor));
}
