#pragma once

#include "platform/Font.h"
#include "platform/View.h"

#include <QFont>
#include <QList>
#include <QString>

namespace pf {

// A read-only text: one font and colour, optional styled runs, wrapping and truncation.
//
// The text block is centred vertically in the bounds, as phone labels are. Labels take no touches
// unless user interaction is turned on. A one-line label that may shrink draws its whole text,
// runs and all, at the scale that fits its width; what still does not fit is cut with "…" and
// keeps its runs.
class Label : public View {
    Q_OBJECT
public:
    // A stretch of the text drawn in another colour (and optionally another font), optionally
    // struck through by a line of its own colour (the text's colour when none is given).
    struct Run {
        int start = 0;
        int length = 0;
        QColor color;
        QFont font;
        bool hasFont = false;
        bool strikeThrough = false;
        QColor strikeThroughColor;
    };

    // What the label draws: the text shown (ending in "…" where it was cut), the scale its fonts
    // are drawn at, the runs over the shown text and the box of each line drawn (its width the
    // width of its text, its height the line's), in the label's coordinates.
    struct Drawn {
        QString text;
        double scale = 1;
        QList<Run> runs;
        QList<QRectF> lines;
    };

    explicit Label(const QRectF& frame = {}, QWidget* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    QFont font() const { return _font; }
    void setFont(const QFont& font);
    QColor textColor() const { return _textColor; }
    void setTextColor(const QColor& color);
    QColor highlightedTextColor() const { return _highlightedTextColor; }
    void setHighlightedTextColor(const QColor& color);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);
    TextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0 means as many lines as fit.
    int numberOfLines() const { return _numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    QColor shadowColor() const { return _shadowColor; }
    void setShadowColor(const QColor& color);
    QPointF shadowOffset() const { return _shadowOffset; }
    void setShadowOffset(const QPointF& offset);
    // One-line labels may shrink their text to fit the width, down to the larger of the minimum
    // scale factor and the minimum font size over the font's size (with neither, they do not).
    bool adjustsFontSizeToFitWidth() const { return _adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return _minimumFontSize; }
    void setMinimumFontSize(double size);
    double minimumScaleFactor() const { return _minimumScaleFactor; }
    void setMinimumScaleFactor(double factor);

    QList<Run> runs() const { return _runs; }
    void setRuns(const QList<Run>& runs);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    // The text as the label lays it out in its current bounds (a label that draws its text itself
    // says how it draws it).
    virtual Drawn drawn() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Laid;
    // The lines of the text in a box of that size; fit: scaled and cut as drawn in that box (else
    // every line that the box's width and the number of lines allow, uncut).
    Laid lay(const QSizeF& box, bool fit) const;
    double smallestScale() const;
    // Where a line of that width starts in a box of that width, as the alignment places it.
    double lineX(double lineWidth, double width) const;

    QString _text;
    QFont _font;
    QColor _textColor = Qt::black;
    QColor _highlightedTextColor;
    bool _highlighted = false;
    TextAlignment _alignment = TextAlignment::Left;
    int _numberOfLines = 1;
    LineBreakMode _lineBreakMode = LineBreakMode::TruncateTail;
    QColor _shadowColor;
    QPointF _shadowOffset{0, -1};
    bool _adjustsFontSize = false;
    double _minimumFontSize = 0;
    double _minimumScaleFactor = 0;
    QList<Run> _runs;
};

}  // namespace pf
