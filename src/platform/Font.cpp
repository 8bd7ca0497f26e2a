/*
 * Makes the application's fonts and measures text by laying it out with QTextLayout. The font
 * getters go through makeFont(), which works in whole pixels and keeps a cache per thread.
 * widthOfText() lays out a single line, while sizeOfText() wraps the text and adds up the heights
 * that lineHeight() gives for its lines.
 */
#include "platform/Font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLoggingCategory>
#include <QTextLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcFont, "campus.platform.font")

namespace pf {

namespace {
const char* const kFamily = "Noto Sans CJK SC";

QFont makeFont(double size, bool bold) {
    // Rounded to the nearest pixel and at least 1, as Qt rejects a pixel size of 0: 13.5 gives 14,
    // 0.2 gives 1.
    const int pixels = qMax(1, int(std::lround(size)));
    // Screens ask for the same few fonts over and over (each row's height measures its texts in
    // them): each is made once per thread and handed out as a shared copy.
    thread_local QHash<int, QFont> made;
    // The lowest bit holds the weight, so sizes never collide: 14 regular is 28, 14 bold is 29.
    const int key = pixels * 2 + (bold ? 1 : 0);
    if (const auto found = made.constFind(key); found != made.constEnd()) return found.value();
    QFont f(QString::fromLatin1(kFamily));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    made.insert(key, f);
    return f;
}
}  // namespace

QString Font::family() { return QString::fromLatin1(kFamily); }

QFont Font::systemFont(double size) { return makeFont(size, false); }

QFont Font::boldSystemFont(double size) { return makeFont(size, true); }

void Font::installApplicationFont() {
    // The files are loaded only where the system doesn't offer the family already; a failed load
    // is logged and the font is set all the same.
    if (!QFontDatabase::families().contains(family())) {
        for (const char* file : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                 "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"}) {
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
                qCWarning(lcFont) << "cannot load font file" << file;
        }
    }
    QApplication::setFont(systemFont(14));
}

double Font::lineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

double Font::lineHeight(const QTextLine& line, const QFont& font) {
    // The line's own height() is rounded up to a whole point; its ascent and descent are not.
    return qMax(lineHeight(font), line.ascent() + line.descent() + line.leading());
}

double Font::widthOfText(const QString& text, const QFont& font) {
    if (text.isEmpty()) return 0;
    // The layout a label draws with: its advances can differ from the font metrics' (bold faces).
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The line takes in its text only once it is given a width.
    if (line.isValid()) line.setLineWidth(kUnbounded);
    layout.endLayout();
    return line.isValid() ? std::ceil(line.naturalTextWidth()) : 0;
}

QSizeF Font::sizeOfText(const QString& text, const QFont& font, const QSizeF& constraint, LineBreakMode mode,
                        int maxLines) {
    if (text.isEmpty()) return {0, 0};
    // A side of zero or less means no limit, not no room.
    const double width = constraint.width() > 0 ? constraint.width() : kUnbounded;
    const double heightLimit = constraint.height() > 0 ? constraint.height() : kUnbounded;
    QString laid = text;
    // QTextLayout doesn't break lines at '\n'; it does at the Unicode line separator.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(mode == LineBreakMode::CharWrap ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double usedWidth = 0;
    double y = 0;
    int lines = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const double h = lineHeight(line, font);
        // The first line is kept even when too tall, and 0.01 absorbs rounding in the sum. With
        // lines of 20 and a limit of 50, two are kept, since 60 exceeds 50.01.
        if (lines > 0 && y + h > heightLimit + 0.01) break;
        y += h;
        usedWidth = qMax(usedWidth, line.naturalTextWidth());
        ++lines;
        if (maxLines > 0 && lines >= maxLines) break;
    }
    layout.endLayout();
    // Cuts a too tall first line to the limit: a line of 20 under a limit of 15 measures 15.
    return QSizeF(std::ceil(qMin(usedWidth, width)), std::ceil(qMin(y, heightLimit)));
}

}  // namespace pf
