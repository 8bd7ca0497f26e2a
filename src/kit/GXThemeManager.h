#pragma once

#include <QColor>

// The two colours of the application's theme.
class GXThemeManager final {
public:
    // The blue of navigation bars, banners and highlights.
    static QColor themeColor();
    // The screen background.
    static QColor controllerBackgroundColor();
};
