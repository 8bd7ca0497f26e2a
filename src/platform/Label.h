#pragma once

#include "platform/Font.h"
#include "platform/View.h"

#include <QFont>
#include <QList>
#include <QString>

namespace pf {

// A read-only text: one font and colour, optional coloured runs, wrapping and truncation.
//
// The text block is centred vertically in the bounds, as phone labels are. Labels take no touches
// unless user interaction is turned on.
class Label : public View {
    Q_OBJECT
public:
    // A stretch of the text drawn in another colour (and optionally another font).
    struct Run {
        int start = 0;
        int length = 0;
        QColor color;
        QFont font;
        bool hasFont = false;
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
    // One-line labels may shrink their font down to the minimum size to fit the width.
    bool adjustsFontSizeToFitWidth() const { return _adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return _minimumFontSize; }
    void setMinimumFontSize(double size);

    QList<Run> runs() const { return _runs; }
    void setRuns(const QList<Run>& runs);

    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fittedFont() const;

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
    QList<Run> _runs;
};

}  // namespace pf
