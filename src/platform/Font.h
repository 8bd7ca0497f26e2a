#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class QTextLine;

namespace pf {

// How text that does not fit is broken or cut.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

enum class TextAlignment { Left, Center, Right };

// The application's one font family and text measurement.
//
// Sizes are in points (one point is one logical pixel), so a font of size 14 measures the same on
// every device; images rendered at scale 2 simply draw it with twice the pixels.
class Font final {
public:
    static QString family();
    static QFont systemFont(double size);
    static QFont boldSystemFont(double size);
    // Makes the family the application font (size 14); call once after QApplication exists.
    static void installApplicationFont();

    // Height of one line of text in the font.
    static double lineHeight(const QFont& font);
    // Height of a laid-out line of text in the font: the font's line height, or more where the
    // line holds a larger font. Labels measure and draw their lines with it.
    static double lineHeight(const QTextLine& line, const QFont& font);
    // Size of text laid out within constraint (width: where lines wrap; height: whole lines that
    // fit, at least one). maxLines 0 means no limit. Empty text measures (0, 0). Values are
    // rounded up to whole points.
    static QSizeF sizeOfText(const QString& text, const QFont& font, const QSizeF& constraint,
                             LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0);
    // Width of the text on one line (no wrapping), as a label draws it, rounded up to whole points.
    static double widthOfText(const QString& text, const QFont& font);

    static constexpr double kUnbounded = 1e7;
};

}  // namespace pf
