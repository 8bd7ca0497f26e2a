/*
 * Lays out, measures and paints one styled text. lay() does the layout for the others:
 * sizeThatFits() asks it for uncut lines, paintEvent() and drawn() for lines scaled and cut to the
 * frame, so what drawn() reports follows what is painted. No layout is cached; the setters store a
 * value and ask for a repaint, and the lines are built afresh at each use. Layout works in
 * unscaled text units, and the scale is applied on painting or reporting.
 */
#include "platform/Label.h"

#include "platform/ViewPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <memory>

namespace pf {

Label::Label(const QRectF& frame, QWidget* parent) : View(frame, parent), _font(Font::systemFont(17)) {
    setUserInteractionEnabled(false);
}

// The runs count positions in the old text, so they are dropped with it and setRuns() has to come
// after setText(). Setting the same text again returns early and keeps them. The superview lays
// out again because the size that fits may have changed.
void Label::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    _runs.clear();
    if (auto* sv = superview()) sv->setNeedsLayout();
    update();
}

void Label::setFont(const QFont& font) {
    _font = font;
    if (auto* sv = superview()) sv->setNeedsLayout();
    update();
}

void Label::setTextColor(const QColor& color) {
    _textColor = color.isValid() ? color : QColor(Qt::black);
    update();
}

// An invalid colour is kept as it is; paintEvent() then draws a highlighted label in the plain
// text colour.
void Label::setHighlightedTextColor(const QColor& color) {
    _highlightedTextColor = color;
    update();
}

void Label::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    update();
}

void Label::setTextAlignment(TextAlignment alignment) {
    _alignment = alignment;
    update();
}

// A negative count becomes 0, which lay() reads as no limit other than the height.
void Label::setNumberOfLines(int lines) {
    _numberOfLines = qMax(0, lines);
    update();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    _lineBreakMode = mode;
    update();
}

void Label::setShadowColor(const QColor& color) {
    _shadowColor = color;
    update();
}

void Label::setShadowOffset(const QPointF& offset) {
    _shadowOffset = offset;
    update();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    _adjustsFontSize = adjusts;
    update();
}

void Label::setMinimumFontSize(double size) {
    _minimumFontSize = size;
    update();
}

void Label::setRuns(const QList<Run>& runs) {
    _runs = runs;
    update();
}

void Label::setMinimumScaleFactor(double factor) {
    _minimumScaleFactor = qBound(0.0, factor, 1.0);
    update();
}

namespace {

const QChar kEllipsis(0x2026);

// The runs over [from, from + count) of a text, counted from `from`.
QList<Label::Run> clippedRuns(const QList<Label::Run>& runs, int from, int count) {
    QList<Label::Run> out;
    for (Label::Run run : runs) {
        // A run at 3 of length 5 ends before 8; clipped to 4 characters from 5, begin is 5 and end
        // is min(8, 9) = 8, so it becomes start 0, length 3.
        const int begin = qMax(run.start, from);
        const int end = qMin(run.start + run.length, from + count);
        if (end <= begin) continue;
        run.start = begin - from;
        run.length = end - begin;
        out.append(run);
    }
    return out;
}

// The runs of a text moved `by` characters on.
QList<Label::Run> shiftedRuns(QList<Label::Run> runs, int by) {
    for (Label::Run& run : runs) run.start += by;
    return runs;
}

// The run that covers a character, as a one-character run at `at` (none when no run covers it).
QList<Label::Run> runOver(const QList<Label::Run>& runs, int index, int at) {
    for (const Label::Run& run : runs) {
        // Where runs overlap, the first in the list wins. An index at the end of the text matches
        // none, and the "…" then takes the label's own style.
        if (index >= run.start && index < run.start + run.length) {
            Label::Run one = run;
            one.start = at;
            one.length = 1;
            return {one};
        }
    }
    return {};
}

// A colour or font that a run does not give stays unset in its format, so the painter's pen or the
// layout's font applies there.
QList<QTextLayout::FormatRange> formatsOf(const QList<Label::Run>& runs) {
    QList<QTextLayout::FormatRange> formats;
    for (const Label::Run& run : runs) {
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.length;
        if (run.color.isValid()) range.format.setForeground(run.color);
        if (run.hasFont) range.format.setFont(run.font);
        formats.append(range);
    }
    return formats;
}

// A text on one unbounded line in the label's font with its runs.
std::unique_ptr<QTextLayout> oneLine(const QString& text, const QFont& font, const QList<Label::Run>& runs) {
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(formatsOf(runs));
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(Font::kUnbounded);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

double naturalWidth(const QTextLayout& layout) {
    return layout.lineCount() > 0 ? layout.lineAt(0).naturalTextWidth() : 0;
}

}  // namespace

// The lines a label shows: lines of the whole text, the last of them replaced by a cut copy with
// "…" when text remains, all drawn at `scale`.
struct Label::Laid {
    struct Line {
        // Points into full or cut of the same Laid. Both live on the heap, so the pointer survives
        // Laid being moved out of lay(), but not the end of that Laid.
        const QTextLayout* layout;
        int index;
        // Top of the line below the top of the first one, unscaled like width and height.
        double y;
        double width;
    };
    std::unique_ptr<QTextLayout> full;
    std::unique_ptr<QTextLayout> cut;
    QString cutText;
    // Positions count in cutText, not in _text.
    QList<Run> cutRuns;
    QList<Line> lines;
    double scale = 1;
    double height = 0;
};

QSizeF Label::sizeThatFits(const QSizeF& size) const {
    if (_text.isEmpty()) return {0, 0};
    // The lines the label draws, laid out as it draws them, in a box of the width given (one-line
    // labels: any width) and any height.
    const double width = size.width() > 0 && _numberOfLines != 1 ? size.width() : Font::kUnbounded;
    // Without fit nothing is scaled or cut, so a one-line label reports its full natural width
    // even when less was offered.
    const Laid laid = lay(QSizeF(width, Font::kUnbounded), false);
    double used = 0;
    for (const Laid::Line& line : laid.lines) used = qMax(used, line.width);
    // Rounded up, since a frame a fraction narrower than the text would wrap or cut it: 80.3 gives
    // 81.
    return QSizeF(std::ceil(qMin(used, width)), std::ceil(laid.height));
}

double Label::smallestScale() const {
    if (!_adjustsFontSize || _numberOfLines != 1) return 1;
    double smallest = _minimumScaleFactor > 0 ? _minimumScaleFactor : 1;
    // pixelSize() is -1 for a font set in points; the point size is used then, so the minimum font
    // size counts in the unit the font was set in.
    const double size = _font.pixelSize() > 0 ? _font.pixelSize() : _font.pointSizeF();
    if (_minimumFontSize > 0 && size > 0) smallest = qMin(smallest, qMin(1.0, _minimumFontSize / size));
    return smallest;
}

Label::Laid Label::lay(const QSizeF& box, bool fit) const {
    Laid laid;
    const double w = box.width();
    const double h = box.height();
    const bool singleLine = _numberOfLines == 1;
    // QTextLayout breaks lines at LineSeparator, not at '\n'. Each replacement is one character
    // for one, so positions in the layout, in _text and in the runs stay the same.
    QString text = _text;
    // One line holds the whole text: its line breaks stand as spaces.
    text.replace(QLatin1Char('\n'), singleLine ? QChar(QLatin1Char(' ')) : QChar(QChar::LineSeparator));
    laid.full = std::make_unique<QTextLayout>(text, _font);
    QTextOption option;
    option.setWrapMode(singleLine ? QTextOption::NoWrap
                                  : (_lineBreakMode == LineBreakMode::CharWrap
                                         ? QTextOption::WrapAnywhere
                                         : QTextOption::WrapAtWordBoundaryOrAnywhere));
    laid.full->setTextOption(option);
    laid.full->setFormats(formatsOf(_runs));

    // Lay out the lines that fit (always at least one), then cut the last one if text remains.
    bool truncated = false;
    double y = 0;
    laid.full->beginLayout();
    for (;;) {
        QTextLine line = laid.full->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(singleLine ? Font::kUnbounded : w);
        // A line holding a run in a larger font is as tall as that font needs.
        const double lh = Font::lineHeight(line, _font);
        const bool overLines = _numberOfLines > 0 && laid.lines.size() >= _numberOfLines;
        // The first line is kept however tall it is. Half a unit of slack absorbs fractions: two
        // lines of 20.2 need 40.4 and still fit a height of 40.
        if (!laid.lines.isEmpty() && (overLines || y + lh > h + 0.5)) {
            truncated = true;
            break;
        }
        line.setPosition(QPointF(0, y));
        laid.lines.append({laid.full.get(), line.lineNumber(), y, line.naturalTextWidth()});
        y += lh;
    }
    laid.full->endLayout();
    laid.height = y;
    if (laid.lines.isEmpty() || !fit) return laid;

    double room = w;
    if (singleLine) {
        const double natural = laid.lines.first().width;
        if (natural > w && natural > 0) {
            // Text 200 wide in a box of 150 with a smallest scale of 0.5 gets 0.75, and room
            // becomes 200, so nothing is cut. With a smallest scale of 0.8 room is 187.5, and the
            // text is cut to that.
            laid.scale = qMax(smallestScale(), w / natural);
            room = w / laid.scale;
        }
        if (natural > room + 0.01) truncated = true;
    }
    // The other modes keep the lines as laid out: text past the last line is not shown, and a
    // single line may run wider than the box.
    const bool elide = truncated && (_lineBreakMode == LineBreakMode::TruncateTail ||
                                     _lineBreakMode == LineBreakMode::TruncateHead ||
                                     _lineBreakMode == LineBreakMode::TruncateMiddle);
    if (!elide) return laid;

    // The last line again, as much of the rest of the text as fits beside "…", runs kept.
    Laid::Line& last = laid.lines.last();
    // Read from the full layout before last is pointed at the cut copy, whose positions start at
    // 0.
    const int from = laid.full->lineAt(last.index).textStart();
    QString rest = _text.mid(from);
    rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QList<Run> restRuns = clippedRuns(_runs, from, int(rest.size()));
    const int size = int(rest.size());
    // Builds the candidate text with keep characters of rest plus "…", and its runs; the "…" takes
    // the style of a neighbouring kept character.
    auto compose = [&](int keep, QString* outText, QList<Run>* outRuns) {
        switch (_lineBreakMode) {
            // With rest "abcdef" and keep 2 this gives "…ef": the runs over 4 and 5 are clipped to
            // start at 0, then moved on by one to make way for the "…".
            case LineBreakMode::TruncateHead:
                *outText = kEllipsis + rest.right(keep);
                *outRuns = runOver(restRuns, size - keep, 0) +
                           shiftedRuns(clippedRuns(restRuns, size - keep, keep), 1);
                break;
            // An odd count favours the front: "abcdefgh" with keep 5 gives front 3 and back 2, so
            // "abc…gh", with the back runs moved on by 4.
            case LineBreakMode::TruncateMiddle: {
                const int front = (keep + 1) / 2;
                const int back = keep - front;
                *outText = rest.left(front) + kEllipsis + rest.right(back);
                *outRuns = clippedRuns(restRuns, 0, front) + runOver(restRuns, qMax(0, front - 1), front) +
                           shiftedRuns(clippedRuns(restRuns, size - back, back), front + 1);
                break;
            }
            default:
                *outText = rest.left(keep) + kEllipsis;
                *outRuns = clippedRuns(restRuns, 0, keep) + runOver(restRuns, qMax(0, keep - 1), keep);
                break;
        }
    };
    int lo = 0;
    int hi = size;
    while (lo < hi) {
        // Rounding up makes the search end: with lo 0 and hi 1, rounding down would try 0 for
        // ever. A keep of 0 is never measured, so a box too narrow for anything still gets the "…"
        // alone.
        const int mid = (lo + hi + 1) / 2;
        QString t;
        QList<Run> r;
        compose(mid, &t, &r);
        if (naturalWidth(*oneLine(t, _font, r)) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    compose(lo, &laid.cutText, &laid.cutRuns);
    laid.cut = oneLine(laid.cutText, _font, laid.cutRuns);
    // Only the layout, index and width change; y stays, so the cut copy takes the place of the
    // line it replaces.
    last.layout = laid.cut.get();
    last.index = 0;
    last.width = naturalWidth(*laid.cut);
    return laid;
}

// A centred or right-aligned line wider than the box starts at a negative x: 120 in 100 gives -10
// when centred, spilling evenly on both sides.
double Label::lineX(double lineWidth, double width) const {
    switch (_alignment) {
        case TextAlignment::Center:
            return (width - lineWidth) / 2;
        case TextAlignment::Right:
            return width - lineWidth;
        case TextAlignment::Left:
            break;
    }
    return 0.0;
}

Label::Drawn Label::drawn() const {
    Drawn out;
    if (_text.isEmpty() || frame().width() <= 0 || frame().height() <= 0) return out;
    const Laid laid = lay(frame().size(), true);
    out.scale = laid.scale;
    const double s = laid.scale;
    // The frame is divided by the scale to centre in text units, and the boxes are multiplied
    // back: height 40, scale 0.5 and text 20 give a top of 30, which is 15 in the label.
    const double top = (frame().height() / s - laid.height) / 2;
    for (const Laid::Line& line : laid.lines) {
        const double lineHeight = line.layout == laid.cut.get()
                                      ? Font::lineHeight(laid.cut->lineAt(0), _font)
                                      : Font::lineHeight(line.layout->lineAt(line.index), _font);
        out.lines << QRectF((lineX(line.width, frame().width() / s)) * s, (top + line.y) * s, line.width * s,
                            lineHeight * s);
        // Without a cut this compares with null and matches no line.
        if (line.layout == laid.cut.get()) {
            out.runs += shiftedRuns(laid.cutRuns, int(out.text.size()));
            out.text += laid.cutText;
            continue;
        }
        const QTextLine l = line.layout->lineAt(line.index);
        // Runs move on by the text gathered so far, as lines are joined without a separator. The
        // text is taken from _text, so a line break drawn as a space is still '\n' here.
        out.runs += shiftedRuns(clippedRuns(_runs, l.textStart(), l.textLength()), int(out.text.size()));
        out.text += _text.mid(l.textStart(), l.textLength());
    }
    return out;
}

void Label::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    if (_text.isEmpty() || frame().width() <= 0 || frame().height() <= 0) return;
    const Laid laid = lay(frame().size(), true);
    if (laid.lines.isEmpty()) return;
    ViewPainter p(this);
    p.setOpacity(effectiveAlpha());
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = laid.scale;
    const double w = frame().width() / s;
    const double h = frame().height() / s;
    const QColor color = _highlighted && _highlightedTextColor.isValid() ? _highlightedTextColor : _textColor;
    const double top = (h - laid.height) / 2;
    auto xFor = [&](double lineWidth) { return lineX(lineWidth, w); };
    // From here on coordinates are text units; whatever must keep its size in the label, such as
    // the shadow offset, is divided by s.
    p.scale(s, s);
    auto drawAll = [&](const QPointF& offset, const QColor& pen) {
        p.setPen(pen);
        p.setFont(_font);
        for (const Laid::Line& shown : laid.lines) {
            const QTextLine line = shown.layout->lineAt(shown.index);
            // A line of the full text sits at its own y; the cut copy is laid out at 0.
            const double lineTop = top + shown.y - line.y();
            // draw() adds the line's own y, which lineTop has taken off: a second line at 20 is
            // drawn from top and lands at top + 20.
            const QPointF at(offset.x() / s + xFor(shown.width), offset.y() / s + lineTop);
            line.draw(&p, at);
            const QList<Run>& runs = shown.layout == laid.cut.get() ? laid.cutRuns : _runs;
            for (const Run& run : runs) {
                if (!run.strikeThrough) continue;
                // A run may span several wrapped lines; each line strikes only its own part.
                const int begin = qMax(run.start, line.textStart());
                const int end = qMin(run.start + run.length, line.textStart() + line.textLength());
                if (end <= begin) continue;
                const QFontMetricsF metrics(run.hasFont ? run.font : _font);
                const double x1 = line.cursorToX(begin);
                const double x2 = line.cursorToX(end);
                const double baseline = at.y() + line.y() + line.ascent();
                const double y = baseline - metrics.strikeOutPos();
                // The pen tells the passes apart: the text pass uses the strike's colour, then the
                // run's, then the label's, while the shadow pass strikes in the shadow's colour.
                const QColor strike = pen == color
                                          ? (run.strikeThroughColor.isValid() ? run.strikeThroughColor
                                             : run.color.isValid()            ? run.color
                                                                              : color)
                                          : pen;
                // In right-to-left text x2 can lie left of x1, hence the minimum and the absolute
                // width. The least thickness of 1/s comes to one unit in the label after scaling.
                p.fillRect(QRectF(at.x() + qMin(x1, x2), y - metrics.lineWidth() / 2, qAbs(x2 - x1),
                                  qMax(1.0 / s, metrics.lineWidth())),
                           strike);
            }
        }
    };
    // The shadow goes first so that the text lies over it.
    if (_shadowColor.isValid() && _shadowColor.alpha() > 0) drawAll(_shadowOffset, _shadowColor);
    drawAll(QPointF(0, 0), color);
}

}  // namespace pf

#include "moc_Label.cpp"
