#include "kit/UIImageExtend.h"

#include "platform/Screen.h"

#include <QFileInfo>

namespace {
const QString k2x = QStringLiteral("@2x");
}

QString UIImageExtend::bundleImagesPath() { return pf::Image::resourcesPath() + QStringLiteral("/images"); }

QString UIImageExtend::pathForResource(const QString& name, const QString& type) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String(".."))) return {};
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    const QStringList folders = pf::Image::pictureFolders();
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + file;
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

pf::Image UIImageExtend::imageNamedWithNoCache(const QString& name, const QString& type) {
    QString n = name;
    if (!type.isEmpty()) {
        const QString ending = QLatin1Char('.') + type;
        if (n.endsWith(ending)) n.remove(ending);
    }
    if (pf::Screen::mainScreen().scale() > 1 && !n.endsWith(k2x)) n += k2x;
    QString path = pathForResource(n, type);
    if (path.isEmpty()) {
        n.remove(k2x);
        path = pathForResource(n, type);
    }
    if (path.isEmpty()) return {};
    return pf::Image::fromFile(path);
}

pf::Image UIImageExtend::imageNamedWithNoCache(const QString& name) {
    QString n = name;
    if (n.endsWith(QLatin1String(".png"))) n.remove(QStringLiteral(".png"));
    return imageNamedWithNoCache(n, QStringLiteral("png"));
}

pf::Image UIImageExtend::imageWithName(const QString& name) {
    if (name.isEmpty()) return {};
    // The tall screen's own picture ("name-568.png") where there is one, else the common picture;
    // the suffix goes before the file extension so that "logo.png" looks for "logo-568".
    if (pf::Screen::mainScreen().bounds().height() == 568) {
        QString tall = name;
        if (tall.endsWith(QLatin1String(".png"))) tall.chop(4);
        // A probe: most names have no tall picture, which is no missing picture.
        const pf::Image picture = pf::Image::namedWithoutCache(tall + QStringLiteral("-568"));
        if (!picture.isNull()) return picture;
    }
    return pf::Image::named(name);
}
