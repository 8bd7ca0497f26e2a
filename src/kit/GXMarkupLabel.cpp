/*
 * Turns a small tag markup into a flat list of styled spans and shows them through a
 * QTextDocument. setMarkup parses once and keeps the spans; measuring, painting and hit testing
 * then build a new document from them at each call, so they follow the label's current font,
 * colour, alignment and width. Links are numbered by their runs in the span list, and links() and
 * document() must count them alike, because a number read back from the document is looked up in
 * links(). Painting and hit testing share origin(), so a tap is tested where the text was drawn.
 */
#include "kit/GXMarkupLabel.h"

#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ViewPainter.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The style in force inside the open tags.
struct Style {
    // The tag that pushed this style, which its closing tag looks for; empty for the base style.
    QString tag;
    QString link;
    // Kept apart from link because a link's target may be empty.
    bool isLink = false;
    bool underline = false;
    QColor underlineColor;
    QColor color;
    double size = 0;
};

// "&amp;" is replaced last so that text is decoded just once: "&amp;lt;" ends as "&lt;", whereas
// replacing it first would go on to produce "<".
QString decodeEntities(QString text) {
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The attributes of a tag's body ("font size=13 color='#f07965'"): name → value.
QHash<QString, QString> attributes(const QString& body) {
    // Groups 2, 3 and 4 hold a single-quoted, a double-quoted and a bare value; a match fills one
    // of them.
    static const QRegularExpression attribute(
        QStringLiteral(R"re(([A-Za-z_-]+)\s*=\s*(?:'([^']*)'|"([^"]*)"|([^\s'">]*)))re"));
    QHash<QString, QString> out;
    auto it = attribute.globalMatch(body);
    while (it.hasNext()) {
        const auto m = it.next();
        QString value = m.captured(2);
        // A group that took no part in the match is null, so the value comes from the group that
        // did, even when it is empty.
        if (!m.capturedView(3).isNull()) value = m.captured(3);
        if (!m.capturedView(4).isNull()) value = m.captured(4);
        // Names are lower-cased for the lookups in parse(); when a name is repeated, the later
        // value replaces the earlier one.
        out.insert(m.captured(1).toLower(), decodeEntities(value));
    }
    return out;
}

// Accepts hex digits with or without the leading "#": "f07965" becomes "#f07965". An empty or
// unreadable value gives an invalid colour, which callers take as "none given".
QColor colourOf(const QString& value) {
    QString v = value.trimmed();
    if (v.isEmpty()) return {};
    if (!v.startsWith(QLatin1Char('#'))) v.prepend(QLatin1Char('#'));
    const QColor c(v);
    return c.isValid() ? c : QColor();
}

}  // namespace

GXMarkupLabel::GXMarkupLabel(const QRectF& frame, QWidget* parent) : pf::Label(frame, parent) {
    setNumberOfLines(0);
    setUserInteractionEnabled(true);
}

GXMarkupLabel::~GXMarkupLabel() = default;

// Keeps a stack of styles whose top applies to the text being read. An opening tag pushes a
// changed copy of the top, so inner tags inherit from outer ones, and a closing tag cuts the stack
// back. For "a<u>b<font size=20>c</u>d", the "</u>" shrinks the stack from 3 entries to 1, so "d"
// is plain again.
QList<GXMarkupLabel::Span> GXMarkupLabel::parse(const QString& markup) {
    QList<Span> spans;
    QList<Style> stack{Style{}};
    const auto addText = [&](const QString& raw) {
        if (raw.isEmpty()) return;
        const Style& s = stack.last();
        Span span;
        span.text = decodeEntities(raw);
        span.link = s.link;
        span.isLink = s.isLink;
        span.underline = s.underline;
        span.underlineColor = s.underlineColor;
        span.color = s.color;
        span.size = s.size;
        spans.append(span);
    };
    int at = 0;
    while (at < markup.size()) {
        const int open = markup.indexOf(QLatin1Char('<'), at);
        const int close = open < 0 ? -1 : markup.indexOf(QLatin1Char('>'), open);
        // Without a complete tag ahead, the rest is text as it stands, so "1 < 2" keeps its "<".
        if (open < 0 || close < 0) {
            addText(markup.mid(at));
            break;
        }
        addText(markup.mid(at, open - at));
        at = close + 1;
        QString body = markup.mid(open + 1, close - open - 1).trimmed();
        const bool closing = body.startsWith(QLatin1Char('/'));
        if (closing) body = body.mid(1).trimmed();
        // Lets "<br/>" be read as "br".
        if (body.endsWith(QLatin1Char('/'))) body.chop(1);
        const QString name = body.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toLower();
        if (closing) {
            // Closes the innermost open tag of that name (and whatever was left open inside it).
            for (int i = stack.size() - 1; i > 0; --i) {
                // The loop stops above index 0, so the base style stays and stack.last() is valid;
                // a closing tag that matches nothing is ignored.
                if (stack[i].tag == name) {
                    stack.resize(i);
                    break;
                }
            }
            continue;
        }
        const auto attrs = attributes(body.mid(name.size()));
        if (name == QLatin1String("br")) {
            addText(QStringLiteral("\n"));
        } else if (name == QLatin1String("img")) {
            Span span;
            span.image = attrs.value(QStringLiteral("src"));
            // A picture takes just the link from the enclosing style; colour, size and underline
            // concern text.
            span.link = stack.last().link;
            span.isLink = stack.last().isLink;
            if (!span.image.isEmpty()) spans.append(span);
        } else if (name == QLatin1String("a") || name == QLatin1String("u") ||
                   name == QLatin1String("font")) {
            Style s = stack.last();
            s.tag = name;
            if (name == QLatin1String("a")) {
                s.isLink = true;
                s.link = attrs.value(QStringLiteral("href"));
            } else if (name == QLatin1String("u")) {
                s.underline = true;
                // Without a valid colour of its own, a nested tag keeps the one inherited from
                // outside.
                if (const QColor c = colourOf(attrs.value(QStringLiteral("color"))); c.isValid())
                    s.underlineColor = c;
            } else {
                if (const QColor c = colourOf(attrs.value(QStringLiteral("color"))); c.isValid()) s.color = c;
                bool ok = false;
                const double size = attrs.value(QStringLiteral("size")).toDouble(&ok);
                if (ok && size > 0) s.size = size;
            }
            stack.append(s);
        }
        // Any other tag is dropped; its text stays.
    }
    return spans;
}

void GXMarkupLabel::setMarkup(const QString& markup) {
    _markup = markup;
    _spans = parse(markup);
    QString plain;
    // A picture's span has empty text and so adds nothing here.
    for (const Span& span : _spans) plain += span.text;
    setText(plain);
    update();
}

QStringList GXMarkupLabel::links() const {
    QStringList out;
    // Starts at -2 so that a link at index 0 differs from index - 1 and opens a run. With links at
    // spans 1, 2 and 4, spans 1 and 4 open runs and the result has two entries.
    int last = -2;
    int index = 0;
    // Consecutive spans of one link tag count once: links are told apart by their run.
    for (const Span& span : _spans) {
        if (span.isLink && last != index - 1) out << span.link;
        if (span.isLink) last = index;
        ++index;
    }
    return out;
}

// Lays the spans out anew for the given width; a width of 0 or less sets no wrapping width.
// Anchors carry the link's number instead of its target, so links with empty or equal targets can
// still be told apart.
std::unique_ptr<QTextDocument> GXMarkupLabel::document(double width) const {
    auto doc = std::make_unique<QTextDocument>();
    // With no margin, document coordinates start at the text itself and differ from label
    // coordinates just by origin().
    doc->setDocumentMargin(0);
    doc->setDefaultFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    switch (textAlignment()) {
        case pf::TextAlignment::Center:
            option.setAlignment(Qt::AlignHCenter);
            break;
        case pf::TextAlignment::Right:
            option.setAlignment(Qt::AlignRight);
            break;
        default:
            option.setAlignment(Qt::AlignLeft);
    }
    doc->setDefaultTextOption(option);
    if (width > 0) doc->setTextWidth(width);
    QTextCursor cursor(doc.get());
    int linkIndex = -1;
    int previous = -2;
    int index = 0;
    for (const Span& span : _spans) {
        // Counted before a picture that can't be loaded is skipped, so the numbers stay in step
        // with links().
        if (span.isLink && previous != index - 1) ++linkIndex;
        if (span.isLink) previous = index;
        ++index;
        if (!span.image.isEmpty()) {
            const pf::Image picture = pf::Image::named(span.image);
            if (picture.isNull()) continue;
            // Registered under the same name the image format uses, which is how the layout finds
            // the pixels.
            doc->addResource(QTextDocument::ImageResource, QUrl(span.image), picture.pixels());
            QTextImageFormat format;
            format.setName(span.image);
            format.setWidth(picture.size().width());
            format.setHeight(picture.size().height());
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            if (span.isLink) {
                format.setAnchor(true);
                format.setAnchorHref(QString::number(linkIndex));
            }
            cursor.insertImage(format);
            continue;
        }
        QTextCharFormat format;
        QFont f = font();
        if (span.size > 0) {
            // A size of its own switches to the system font, keeping the label's boldness.
            QFont sized = f.bold() ? pf::Font::boldSystemFont(span.size) : pf::Font::systemFont(span.size);
            f = sized;
        }
        f.setUnderline(span.underline);
        format.setFont(f);
        format.setForeground(span.color.isValid() ? span.color : textColor());
        if (span.underline && span.underlineColor.isValid()) format.setUnderlineColor(span.underlineColor);
        if (span.isLink) {
            format.setAnchor(true);
            format.setAnchorHref(QString::number(linkIndex));
        }
        // QTextCursor turns the "\n" of a "br" into a new block, which is why rectOfLink() walks
        // through blocks.
        cursor.insertText(span.text, format);
    }
    return doc;
}

// Text 20 high in a frame 44 high starts at y = 12; text taller than the frame starts at the top.
QPointF GXMarkupLabel::origin(const QTextDocument& doc) const {
    const double h = doc.size().height();
    return QPointF(0, h < frame().height() ? (frame().height() - h) / 2 : 0);
}

QSizeF GXMarkupLabel::optimumSize() const {
    const auto doc = document(frame().width());
    return QSizeF(frame().width(), std::ceil(doc->size().height()));
}

QSizeF GXMarkupLabel::sizeThatFits(const QSizeF& size) const {
    // Falls back to the label's own width when no positive width is offered; idealWidth() then
    // reports what the text really uses.
    const auto doc = document(size.width() > 0 ? size.width() : frame().width());
    return QSizeF(std::ceil(doc->idealWidth()), std::ceil(doc->size().height()));
}

double GXMarkupLabel::textHeightForWidth(double width) const {
    // Even an empty QTextDocument has the height of a line, so no spans must be answered
    // separately.
    if (_spans.isEmpty()) return 0;
    return std::ceil(document(width)->size().height());
}

std::optional<QString> GXMarkupLabel::linkAt(const QPointF& point) const {
    const auto doc = document(frame().width());
    const QString href = doc->documentLayout()->anchorAt(point - origin(*doc));
    // No anchor means no link, whereas a link with an empty target still has a number here and
    // returns an empty string.
    if (href.isEmpty()) return std::nullopt;
    const QStringList all = links();
    const int i = href.toInt();
    if (i < 0 || i >= all.size()) return std::nullopt;
    return all.at(i);
}

QRectF GXMarkupLabel::rectOfLink(int index) const {
    const auto doc = document(frame().width());
    const QPointF at = origin(*doc);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != QString::number(index)) continue;
            const QTextLayout* layout = block.layout();
            // Fragment positions count from the start of the document, but the layout's lines
            // count from the start of their block.
            const int pos = fragment.position() - block.position();
            const QTextLine line = layout->lineForTextPosition(pos);
            if (!line.isValid()) continue;
            const double x = line.cursorToX(pos);
            const double end = line.cursorToX(pos + 1);
            const QPointF blockAt = doc->documentLayout()->blockBoundingRect(block).topLeft();
            // min and abs cover right-to-left text, where the next cursor position lies to the
            // left; the width is at least 1.
            return QRectF(at + blockAt + QPointF(std::min(x, end), line.y()),
                          QSizeF(std::max(1.0, std::abs(end - x)), line.height()));
        }
    }
    return {};
}

bool GXMarkupLabel::tapAt(const QPointF& point) {
    const auto link = linkAt(point);
    if (!link) return false;
    if (_delegate) _delegate->markupLabelDidSelectLink(this, *link);
    return true;
}

void GXMarkupLabel::paintEvent(QPaintEvent* event) {
    // Calls the View's handler directly, passing over the Label's own, since the document drawn
    // below supplies the text.
    pf::View::paintEvent(event);
    if (_spans.isEmpty() || frame().width() <= 0 || frame().height() <= 0) return;
    const auto doc = document(frame().width());
    pf::ViewPainter p(this);
    p.setOpacity(effectiveAlpha());
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.translate(origin(*doc));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, textColor());
    doc->documentLayout()->draw(&p, context);
}

void GXMarkupLabel::mousePressEvent(QMouseEvent* event) {
    // Remembers the target under the press; mouseReleaseEvent compares it with the one under the
    // release.
    _pressedLink = linkAt(event->position());
    // Presses outside the links belong to what lies under the label (the row).
    if (!_pressedLink) event->ignore();
}

void GXMarkupLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Clears the remembered link whatever the outcome, so it can't carry over into the next press.
    const auto pressed = std::exchange(_pressedLink, std::nullopt);
    if (!pressed) {
        event->ignore();
        return;
    }
    const auto released = linkAt(event->position());
    if (released && *released == *pressed) tapAt(event->position());
}

#include "moc_GXMarkupLabel.cpp"
