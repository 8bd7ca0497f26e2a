#include "platform/Image.h"

#include "platform/Bundle.h"
#include "platform/ImagePreload.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <utility>

namespace pf {

namespace {
QString& resourcesOverride() {
    static QString path;
    return path;
}

QHash<QString, Image>& cache() {
    static QHash<QString, Image> images;
    return images;
}

// The names no picture answered since the cache was last cleared: a missing picture (a default
// avatar the resources lack) is otherwise looked for on disk again by every cell that shows it.
QSet<QString>& missing() {
    static QSet<QString> names;
    return names;
}

double scaleOfFile(const QString& path) {
    return QFileInfo(path).completeBaseName().endsWith(QLatin1String("@2x")) ? 2.0 : 1.0;
}
}  // namespace

Image::Image(const QImage& pixels, double scale) : _pixels(pixels), _scale(scale > 0 ? scale : 1.0) {}

QString Image::resourcesPath() {
    if (!resourcesOverride().isEmpty()) return resourcesOverride();
    const QStringList folders = Bundle::resourceFolders();
    return folders.isEmpty() ? QString() : folders.first();
}

void Image::setResourcesPath(const QString& path) {
    resourcesOverride() = path;
    clearCache();
}

void Image::clearCache() {
    cache().clear();
    missing().clear();
}

QStringList Image::missingNames() {
    QStringList names(missing().begin(), missing().end());
    names.sort();
    return names;
}

Image Image::named(const QString& name) {
    if (name.isEmpty()) return {};  // no name asks for no picture
    auto& images = cache();
    auto it = images.constFind(name);
    if (it != images.constEnd()) return *it;
    if (missing().contains(name)) return {};
    Image image = namedWithoutCache(name);
    if (image.isNull()) {
        missing().insert(name);
    } else {
        images.insert(name, image);
    }
    return image;
}

Image Image::namedWithoutCache(const QString& name) {
    if (name.isEmpty()) return {};
    QString base = name;
    if (base.endsWith(QLatin1String(".png"))) base.chop(4);
    if (base.endsWith(QLatin1String("@2x"))) base.chop(3);
    // A name with its own other extension (".jpg") is tried as given first; the screen scale is 2,
    // so the "@2x" picture wins over the plain one.
    for (const QString& dir : pictureFolders()) {
        for (const QString& candidate : {name, base + "@2x.png", base + ".png"}) {
            const QString path = dir + QLatin1Char('/') + candidate;
            if (QFileInfo(path).isFile()) {
                Image image = fromFile(path);
                if (!image.isNull()) return image;
            }
        }
    }
    return {};
}

QStringList Image::pictureFolders() {
    // Pictures live in the "images" folder of each resource folder; the resource folder itself is
    // searched first. A folder set by setResourcesPath() stands alone.
    const QStringList roots =
        resourcesOverride().isEmpty() ? Bundle::resourceFolders() : QStringList{resourcesOverride()};
    QStringList folders;
    for (const QString& root : roots) folders << root << root + QLatin1String("/images");
    return folders;
}

Image Image::fromFile(const QString& path) {
    QImage pixels;
    if (!ImagePreload::take(path, &pixels)) pixels = ImagePreload::decode(path);
    if (pixels.isNull()) return {};
    return Image(pixels, scaleOfFile(path));
}

Image Image::fromData(const QByteArray& data, double scale) {
    QImage pixels;
    if (!pixels.loadFromData(data)) return {};
    return Image(pixels, scale);
}

QSizeF Image::size() const {
    if (isNull()) return {0, 0};
    return QSizeF(_pixels.width() / _scale, _pixels.height() / _scale);
}

QByteArray Image::jpegData(double quality) const {
    if (isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(int(std::lround(qBound(0.0, quality, 1.0) * 100)));
    // JPEG has no alpha: flatten onto white as the phone does.
    QImage flat(_pixels.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, _pixels);
    }
    if (!writer.write(flat)) return {};
    return bytes;
}

QByteArray Image::pngData() const {
    if (isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!_pixels.save(&buffer, "png")) return {};
    return bytes;
}

Image Image::resizable(const EdgeInsets& capInsets) const {
    Image copy = *this;
    copy._resizable = true;
    copy._caps = capInsets;
    return copy;
}

Image Image::stretchable(double leftCapWidth, double topCapHeight) const {
    // The stretchable middle is one point wide and high after the caps.
    const QSizeF s = size();
    return resizable(EdgeInsets(topCapHeight, leftCapWidth,
                                topCapHeight > 0 ? s.height() - topCapHeight - 1 : 0,
                                leftCapWidth > 0 ? s.width() - leftCapWidth - 1 : 0));
}

void Image::draw(QPainter& painter, const QRectF& target) const {
    if (isNull() || target.isEmpty()) return;
    const QRectF source(QPointF(0, 0), QSizeF(_pixels.size()));
    if (!_resizable || _caps.isZero()) {
        painter.drawImage(target, _pixels, source);
        return;
    }
    // Nine parts: caps are kept at their point size (shrunk together when the target is smaller).
    const double s = _scale;
    double l = qMax(0.0, _caps.left), r = qMax(0.0, _caps.right);
    double t = qMax(0.0, _caps.top), b = qMax(0.0, _caps.bottom);
    const QSizeF pts = size();
    l = qMin(l, pts.width()), r = qMin(r, pts.width() - l);
    t = qMin(t, pts.height()), b = qMin(b, pts.height() - t);
    double dl = l, dr = r, dt = t, db = b;
    if (dl + dr > target.width() && dl + dr > 0) {
        const double k = target.width() / (dl + dr);
        dl *= k, dr *= k;
    }
    if (dt + db > target.height() && dt + db > 0) {
        const double k = target.height() / (dt + db);
        dt *= k, db *= k;
    }
    const double sx[4] = {0, l * s, (pts.width() - r) * s, pts.width() * s};
    const double sy[4] = {0, t * s, (pts.height() - b) * s, pts.height() * s};
    const double tx[4] = {target.left(), target.left() + dl, target.right() - dr, target.right()};
    const double ty[4] = {target.top(), target.top() + dt, target.bottom() - db, target.bottom()};
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Caps that take the whole width or height leave no middle to stretch: the pixel line where
    // the caps meet stretches instead, so that a capsule taller or wider than its picture has no
    // see-through band across it.
    const auto band = [](const double* edges, int i, double extent) {
        double from = edges[i], to = edges[i + 1];
        if (i == 1 && to - from <= 0) {
            from = qMax(0.0, qMin(std::floor(from), extent - 1.0));
            to = from + 1.0;
        }
        return std::pair{from, to};
    };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const auto [x0, x1] = band(sx, col, pts.width() * s);
            const auto [y0, y1] = band(sy, row, pts.height() * s);
            const QRectF src(QPointF(x0, y0), QPointF(x1, y1));
            const QRectF dst(QPointF(tx[col], ty[row]), QPointF(tx[col + 1], ty[row + 1]));
            if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0) continue;
            painter.drawImage(dst, _pixels, src);
        }
    }
    painter.restore();
}

}  // namespace pf
