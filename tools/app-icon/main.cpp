// Draws the application's icon for the desktop: a rounded square in the application's colour with
// the graduation cap of the Material Design icon font in white, at each size asked for.
//
// Usage: app_icon <output folder> <icon name> <size> [<size> …]
// writes <output folder>/<size>x<size>/apps/<icon name>.png for every size.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr QRgb kBackground = 0xff41abbb;
// "school" in the icon font's private-use area.
constexpr char16_t kCapGlyph = 0xe80c;
const char* const kIconFontFiles[] = {
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
};

QString iconFontFamily() {
    for (const char* file : kIconFontFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(file));
        if (id < 0) continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) return families.first();
    }
    return {};
}

QImage drawIcon(int size, const QString& family) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    const qreal margin = size / 16.0;
    square.addRoundedRect(QRectF(margin, margin, size - 2 * margin, size - 2 * margin), size / 5.0,
                          size / 5.0);
    painter.fillPath(square, QColor::fromRgba(kBackground));
    painter.setPen(Qt::white);
    QFont font;
    QString text;
    if (!family.isEmpty()) {
        font = QFont(family);
        font.setPixelSize(size * 5 / 8);
        text = QString(QChar(kCapGlyph));
    } else {
        // Without the icon font the school's first character stands in.
        font.setPixelSize(size / 2);
        font.setBold(true);
        text = QStringLiteral("校");
    }
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, text);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: app_icon <output folder> <icon name> <size> [<size> ...]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString family = iconFontFamily();
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 16 || size > 1024) {
            std::fprintf(stderr, "bad size %s\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) || !drawIcon(size, family).save(dir + "/" + name + ".png")) {
            std::fprintf(stderr, "cannot write the %dpx icon into %s\n", size, qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
