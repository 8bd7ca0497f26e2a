#pragma once

#include "platform/EdgeInsets.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace pf {

// A picture with a size in points: pixels divided by its scale (2 for "@2x" files).
//
// A value type (cheap to copy, the pixels are shared). A stretchable image keeps cap insets: its
// corners are drawn at their size and only the middle stretches.
class Image final {
public:
    Image() = default;
    explicit Image(const QImage& pixels, double scale = 1.0);

    // An image of the application's resources by name: "name" as given, then "name@2x.png" and
    // "name.png" (an ending ".png" on the name is dropped first), in the resources folder and
    // then in its "images" folder. Loaded images are cached, and so are names that found none (until
    // clearCache() or setResourcesPath()).
    static Image named(const QString& name);
    // The same look-up, never cached.
    static Image namedWithoutCache(const QString& name);
    static Image fromFile(const QString& path);
    static Image fromData(const QByteArray& data, double scale = 1.0);
    // The first resource folder (Bundle::resourceFolders()), or the one setResourcesPath() set.
    static QString resourcesPath();
    static void setResourcesPath(const QString& path);
    // The folders pictures are looked up in, in order: each resource folder and its "images"
    // folder (the resource folders of Bundle, or the one setResourcesPath() set alone).
    static QStringList pictureFolders();
    static void clearCache();
    // The names named() found no picture for since the last clearCache(), sorted.
    static QStringList missingNames();

    bool isNull() const { return _pixels.isNull(); }
    QSizeF size() const;
    double scale() const { return _scale; }
    const QImage& pixels() const { return _pixels; }

    // JPEG with quality 0..1; PNG. Empty for a null image.
    QByteArray jpegData(double quality) const;
    QByteArray pngData() const;

    // A copy that stretches only inside the cap insets (in points).
    Image resizable(const EdgeInsets& capInsets) const;
    Image stretchable(double leftCapWidth, double topCapHeight) const;
    bool isResizable() const { return _resizable; }
    EdgeInsets capInsets() const { return _caps; }

    // Draws into target (points), stretching as the cap insets say.
    void draw(QPainter& painter, const QRectF& target) const;

private:
    QImage _pixels;
    double _scale = 1.0;
    bool _resizable = false;
    EdgeInsets _caps;
};

}  // namespace pf
