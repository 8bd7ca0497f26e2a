// Writes flat placeholder pictures listed in a manifest: for each line "name width height colour
// [label]" the files name.png (width x height pixels) and name@2x.png (twice as many), filled
// with the colour, framed by a slightly darker line and showing the label, if any, centred.
//
// Usage: placeholder_images <manifest> <output folder>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

struct Entry {
    QString name;
    int width = 0;
    int height = 0;
    QColor color;
    QString label;
};

bool parseLine(const QString& raw, Entry* entry, QString* error) {
    const QStringList parts = raw.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.size() < 4) {
        *error = QStringLiteral("expected: name width height colour [label]");
        return false;
    }
    static const QRegularExpression nameRule(QStringLiteral("^[\\p{L}\\p{N}_\\-\\[\\]]+$"));
    if (!nameRule.match(parts[0]).hasMatch()) {
        *error = QStringLiteral("bad name ") + parts[0];
        return false;
    }
    bool okW = false, okH = false;
    entry->name = parts[0];
    entry->width = parts[1].toInt(&okW);
    entry->height = parts[2].toInt(&okH);
    if (!okW || !okH || entry->width < 1 || entry->height < 1 || entry->width > 2000 ||
        entry->height > 2000) {
        *error = QStringLiteral("bad size");
        return false;
    }
    const QString hex = parts[3];
    if (hex.size() != 6 && hex.size() != 8) {
        *error = QStringLiteral("colour must be rrggbb or rrggbbaa");
        return false;
    }
    bool ok = false;
    const uint v = hex.toUInt(&ok, 16);
    if (!ok) {
        *error = QStringLiteral("bad colour");
        return false;
    }
    entry->color = hex.size() == 6 ? QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff)
                                   : QColor((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    entry->label = parts.mid(4).join(QLatin1Char(' '));
    return true;
}

// A label starting with "^" draws an icon: a square of the colour in the upper part of a clear
// picture (room below for a title the screen lays over it, as on tab bar buttons).
QImage drawIcon(const Entry& e, int scale) {
    QImage image(e.width * scale, e.height * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const int side = e.height * scale / 2;
    const QRectF box((image.width() - side) / 2.0, 5 * scale, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(e.color);
    p.drawRoundedRect(box, 4 * scale, 4 * scale);
    QFont font;
    font.setPixelSize(side * 2 / 3);
    p.setFont(font);
    p.setPen(e.color.lightness() > 150 ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white));
    p.drawText(box, Qt::AlignCenter, e.label.mid(1));
    return image;
}

QImage draw(const Entry& e, int scale) {
    if (e.label.startsWith(QLatin1Char('^'))) return drawIcon(e, scale);
    QImage image(e.width * scale, e.height * scale, QImage::Format_ARGB32);
    image.fill(e.color);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QColor frame = e.color.darker(120);
    frame.setAlpha(e.color.alpha());
    p.setPen(QPen(frame, scale));
    p.drawRect(QRectF(image.rect()).adjusted(scale / 2.0, scale / 2.0, -scale / 2.0, -scale / 2.0));
    if (!e.label.isEmpty()) {
        QFont font;
        font.setPixelSize(qMax(6, qMin(e.height * scale / 2, 14 * scale)));
        p.setFont(font);
        p.setPen(e.color.lightness() > 150 ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white));
        p.drawText(image.rect(), Qt::AlignCenter, e.label);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: placeholder_images <manifest> <output folder>\n");
        return 2;
    }
    QFile manifest(QString::fromLocal8Bit(argv[1]));
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    QTextStream in(&manifest);
    int lineNo = 0, written = 0, failures = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        Entry entry;
        QString error;
        if (!parseLine(line, &entry, &error)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNo, qPrintable(error));
            ++failures;
            continue;
        }
        for (int scale : {1, 2}) {
            const QString file =
                out.filePath(entry.name + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png")));
            if (!draw(entry, scale).save(file, "png")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                ++failures;
            } else {
                ++written;
            }
        }
    }
    std::printf("%d pictures written\n", written);
    return failures ? 1 : 0;
}
