#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace pf {

// Offscreen pictures of views, at the screen's scale.
class Render final {
public:
    static constexpr double kScale = 2;

    // The widget and its visible subviews drawn as the window draws them (Qt's own drawing, each
    // view at its exact frame) into an image of its size × scale (the image's device pixel ratio is
    // the scale). Works for widgets that were never shown. With
    // windowBackground the widget's own background (a window's palette) is drawn first.
    static QImage toImage(QWidget* widget, double scale = kScale, bool windowBackground = false);
    static bool toPng(QWidget* widget, const QString& path, double scale = kScale);
    // True when every pixel has the same colour (an empty image counts as blank).
    static bool isBlank(const QImage& image);
};

}  // namespace pf
