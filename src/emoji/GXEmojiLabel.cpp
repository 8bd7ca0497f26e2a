#include "emoji/GXEmojiLabel.h"

#include "emoji/GXEmojiButton.h"
#include "emoji/GXEmojiDelegate.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ViewPainter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString kEllipsis = QStringLiteral("...");
// Below this much room under a line that is followed by one that does not fit, the line itself
// ends in "..." instead of the next line's place showing it.
constexpr double kTruncateRoom = 10;

// The length of the longest head of a text not wider than room (see substringFromSource()).
int headLength(QStringView text, double room, const QFont& font);

QList<GXEmojiLabel::Expression> loadExpressions() {
    QList<GXEmojiLabel::Expression> table;
    QFile file(pf::Image::resourcesPath() + QStringLiteral("/KeybordExpression.json"));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonArray entries =
            QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("expression")).toArray();
        for (const QJsonValue& value : entries) {
            const QJsonObject entry = value.toObject();
            table.append({entry.value(QStringLiteral("code")).toString(),
                          entry.value(QStringLiteral("image")).toString()});
        }
    }
    table.append({QStringLiteral("[扣鼻]"), QStringLiteral("expression_[扣鼻]")});
    return table;
}

// Whether a cut after k UTF-16 units keeps every character whole.
bool isCharacterBoundary(QStringView text, qsizetype k) {
    if (k <= 0 || k >= text.size()) return true;
    return !(text.at(k - 1).isHighSurrogate() && text.at(k).isLowSurrogate());
}

double widthOf(const QString& text, const QFont& font) {
    return text.isEmpty() ? 0 : GXEmojiItem::textWidth(text, font);
}

// The platform's link detector: web addresses with or without a scheme, ending before blanks,
// non-ASCII text and closing punctuation.
QRegularExpressionMatch firstLink(const QString& text) {
    static const QRegularExpression rule(
        QStringLiteral(R"((?:(?:https?|ftp)://[!-~]+|www\.[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+(?:/[!-~]*)?|)"
                       R"([A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.(?:com|cn|net|org|edu|gov|io)\b(?:/[!-~]*)?))"),
        QRegularExpression::CaseInsensitiveOption);
    return rule.match(text);
}

// The places where a cut after k UTF-16 units (0 < k < the text's length) keeps characters whole.
std::vector<int> characterCuts(const QString& text) {
    std::vector<int> cuts;
    for (int k = 1; k < int(text.size()); ++k) {
        if (isCharacterBoundary(text, k)) cuts.push_back(k);
    }
    return cuts;
}

// The first cut whose prefix is wider than the room by the characters' own widths added up: an
// estimate that needs no shaping of the prefixes themselves.
std::vector<int>::const_iterator guessCut(const QString& text, const std::vector<int>& cuts, double room,
                                          const QFont& font) {
    double sum = 0;
    int from = 0;
    for (auto it = cuts.begin(); it != cuts.end(); ++it) {
        const int cut = *it;
        sum += cut - from == 1 ? GXEmojiItem::characterAdvance(text.at(from), font)
                               : QFontMetricsF(font).horizontalAdvance(text.mid(from, cut - from));
        if (sum > room) return it;
        from = cut;
    }
    return cuts.end();
}

// Of the cuts in [low, high), where a prefix fits up to some cut and no longer after it: the first
// that does not fit (high when all fit). Starts at the guess and gallops outwards until the
// answer is bracketed, then halves the bracket.
template <typename Fits>
std::vector<int>::const_iterator lastFitting(std::vector<int>::const_iterator low,
                                             std::vector<int>::const_iterator high,
                                             std::vector<int>::const_iterator guess, const Fits& fits) {
    if (low >= high) return low;
    guess = std::clamp(guess, low, high - 1);
    if (fits(*guess)) {
        // The answer is after the guess.
        low = guess + 1;
        for (std::ptrdiff_t step = 1; low < high; step *= 2) {
            const auto probe = low + std::min<std::ptrdiff_t>(step - 1, high - low - 1);
            if (!fits(*probe)) {
                high = probe;
                break;
            }
            low = probe + 1;
        }
    } else {
        // The answer is the guess or before it.
        high = guess;
        for (std::ptrdiff_t step = 1; low < high; step *= 2) {
            const auto probe = high - std::min<std::ptrdiff_t>(step, high - low);
            if (fits(*probe)) {
                low = probe + 1;
                break;
            }
            high = probe;
        }
    }
    while (low < high) {
        const auto mid = low + (high - low) / 2;
        if (fits(*mid)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

int trimmedLinkLength(const QString& link) {
    int n = int(link.size());
    static const QString closing = QStringLiteral(".,;:!?)]}'\"<>");
    while (n > 0 && closing.contains(link.at(n - 1))) --n;
    return n;
}

void splitLine(const QString& line, const QFont& font, QList<GXEmojiItem>* pieces) {
    const auto& codes = GXEmojiLabel::expressionDictionary();
    qsizetype pos = 0;
    const qsizetype length = line.size();
    while (pos < length) {
        const qsizetype open = line.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            pieces->append(GXEmojiItem::itemWithContent(line.mid(pos), font, false));
            break;
        }
        if (open > pos) pieces->append(GXEmojiItem::itemWithContent(line.mid(pos, open - pos), font, false));
        const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            pieces->append(GXEmojiItem::itemWithContent(line.mid(open), font, false));
            break;
        }
        const QString candidate = line.mid(open, close - open + 1);
        pieces->append(GXEmojiItem::itemWithContent(candidate, font, codes.contains(candidate)));
        pos = close + 1;
    }
}

void markMentions(const QList<GXEmojiLabel::Mention>& mentions, QList<GXEmojiItem>* pieces) {
    qsizetype i = 0;
    while (i < pieces->size()) {
        GXEmojiItem& piece = (*pieces)[i];
        if (piece.isEmoji || piece.isAT) {
            ++i;
            continue;
        }
        qsizetype best = -1;
        const GXEmojiLabel::Mention* winner = nullptr;
        for (const auto& mention : mentions) {
            if (mention.name.isEmpty()) continue;
            const qsizetype at = piece.content.indexOf(mention.name);
            if (at >= 0 && (best < 0 || at < best)) {
                best = at;
                winner = &mention;
            }
        }
        if (!winner) {
            ++i;
            continue;
        }
        const QString text = piece.content;
        const QString rest = text.mid(best + winner->name.size());
        GXEmojiItem mentionPiece = GXEmojiItem::itemWithContent(winner->name, piece.font, false);
        mentionPiece.isAT = true;
        mentionPiece.object = winner->object;
        qsizetype next;
        if (best == 0) {
            (*pieces)[i] = mentionPiece;
            next = i + 1;
        } else {
            piece.content = text.left(best);
            pieces->insert(i + 1, mentionPiece);
            next = i + 2;
        }
        if (!rest.isEmpty())
            pieces->insert(next, GXEmojiItem::itemWithContent(rest, mentionPiece.font, false));
        i = next;
    }
}

void markLinks(QList<GXEmojiItem>* pieces) {
    static const QString scheme = QStringLiteral("http://");
    qsizetype i = 0;
    while (i < pieces->size()) {
        GXEmojiItem& piece = (*pieces)[i];
        if (piece.isEmoji || piece.isAT || piece.isLink || !piece.content.contains(scheme)) {
            ++i;
            continue;
        }
        const QRegularExpressionMatch match = firstLink(piece.content);
        if (!match.hasMatch()) {
            ++i;
            continue;
        }
        const qsizetype start = match.capturedStart();
        const QString link = match.captured().left(trimmedLinkLength(match.captured()));
        if (link.isEmpty() || (start == 0 && !link.contains(scheme))) {
            ++i;
            continue;
        }
        const QString text = piece.content;
        const QString rest = text.mid(start + link.size());
        GXEmojiItem linkPiece = GXEmojiItem::itemWithContent(link, piece.font, false, true);
        linkPiece.url = link;
        qsizetype next;
        if (start == 0) {
            (*pieces)[i] = linkPiece;
            next = i + 1;
        } else {
            piece.content = text.left(start);
            pieces->insert(i + 1, linkPiece);
            next = i + 2;
        }
        if (!rest.isEmpty()) pieces->insert(next, GXEmojiItem::itemWithContent(rest, linkPiece.font, false));
        i = next;
    }
}

// The first character of a text (a surrogate pair stays whole).
qsizetype firstCharacterLength(QStringView text) {
    return (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()) ? 2 : 1;
}

// The characters' own widths added up from the start of a text: the first cut where they pass
// limit (the estimate guessCut() makes), or the text's length when they never do.
qsizetype advancesPast(QStringView text, double limit, const QFont& font) {
    double sum = 0;
    qsizetype from = 0;
    for (qsizetype cut = 1; cut < text.size(); ++cut) {
        if (!isCharacterBoundary(text, cut)) continue;
        sum += cut - from == 1 ? GXEmojiItem::characterAdvance(text.at(from), font)
                               : QFontMetricsF(font).horizontalAdvance(text.mid(from, cut - from).toString());
        if (sum > limit) return cut;
        from = cut;
    }
    return text.size();
}

// From a cut near where a prefix of the text passes the room, on to the first cut tried whose
// prefix does (too): the cuts tried go further each time, so a text is measured a few times
// over a line's worth at most. The text's length when no shorter prefix passes.
template <typename Passes>
qsizetype firstPassing(QStringView text, qsizetype from, const Passes& passes, const QFont& font) {
    qsizetype end = from;
    for (qsizetype step = std::max<qsizetype>(16, from / 2);; step *= 2) {
        while (end < text.size() && !isCharacterBoundary(text, end)) ++end;
        if (end >= text.size()) return text.size();
        if (passes(widthOf(text.left(end).toString(), font))) return end;
        end += step;
    }
}

qsizetype reach(QStringView text, double room, double xChars, const QFont& font) {
    const qsizetype guess = advancesPast(text, room, font);
    if (guess >= text.size()) return text.size();
    const qsizetype from =
        std::max<qsizetype>(guess, qsizetype(std::min<double>(xChars, double(text.size())))) + 1;
    return firstPassing(
        text, from, [room](double w) { return w > room; }, font);
}

// The width of a text when it fits in what a line has left (running + its width under the line's
// width), measured whole only when the line's worth at its start does not already reach the end
// of the line; nothing when it does not fit.
std::optional<double> widthWithin(QStringView text, double running, double width, const QFont& font) {
    const auto tooWide = [&](double w) { return running + w >= width; };
    const qsizetype end = firstPassing(text, advancesPast(text, width - running, font) + 8, tooWide, font);
    if (end < text.size()) return std::nullopt;
    const double w = widthOf(text.toString(), font);
    if (tooWide(w)) return std::nullopt;
    return w;
}

// Cuts the pieces into passes that fit the width. With maxLines, the pieces past that many passes
// are dropped: no line before them depends on them. Each piece is cut from its start on, a line's
// worth measured at a time.
void wrapPieces(double width, const QFont& font, QList<GXEmojiItem>* pieces, unsigned maxLines) {
    QList<GXEmojiItem> passes;
    double running = 0;
    unsigned ended = 0;
    // A pass ended: whether another may follow.
    auto endPass = [&] {
        running = 0;
        ++ended;
        return maxLines == 0 || ended < maxLines;
    };
    // A part of a piece: its text and everything else it says (a mention's object, a link's URL).
    auto part = [](const GXEmojiItem& piece, QStringView text) {
        GXEmojiItem item = piece;
        item.content = text.toString();
        return item;
    };
    for (const GXEmojiItem& piece : std::as_const(*pieces)) {
        if (piece.isEmoji) {
            const double w = piece.width();
            bool go = true;
            for (;;) {
                if (running + w < width) {
                    running += w;
                    passes.append(piece);
                    break;
                }
                // An emoji wider than a whole line goes alone on its line; else it starts the next.
                const bool alone = running == 0;
                if (alone) passes.append(piece);
                go = endPass();
                if (alone || !go) break;
            }
            if (!go) break;
            continue;
        }
        if (piece.content.isEmpty()) {
            passes.append(piece);
            continue;
        }
        const QStringView content(piece.content);
        qsizetype from = 0;
        bool go = true;
        while (go && from < content.size()) {
            const QStringView rest = content.mid(from);
            if (const std::optional<double> w = widthWithin(rest, running, width, piece.font)) {
                running += *w;
                passes.append(from == 0 ? piece : part(piece, rest));
                break;
            }
            qsizetype head = headLength(rest, width - running, font);
            if (head == 0) {
                if (running > 0) {
                    go = endPass();
                    continue;
                }
                // Not even one character fits an empty line: one character per line, so the
                // layout always ends.
                head = firstCharacterLength(rest);
                if (head >= rest.size()) {
                    passes.append(from == 0 ? piece : part(piece, rest));
                    go = endPass();
                    break;
                }
            }
            passes.append(part(piece, rest.left(head)));
            from += head;
            go = endPass();
        }
        if (!go) break;
    }
    *pieces = std::move(passes);
}

}  // namespace

GXEmojiLabel::GXEmojiLabel(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _constrainWidth(frame.width()),
      _atColor(UIColorHex::hexChangeFloat(QStringLiteral("689f8b"))) {
    setBackgroundColor(Qt::white);
}

GXEmojiLabel::~GXEmojiLabel() = default;

const QList<GXEmojiLabel::Expression>& GXEmojiLabel::expressionArray() {
    static const QList<Expression> table = loadExpressions();
    return table;
}

const QHash<QString, QString>& GXEmojiLabel::expressionDictionary() {
    static const QHash<QString, QString> dictionary = [] {
        QHash<QString, QString> codes;
        for (const Expression& entry : expressionArray()) {
            if (!entry.code.isEmpty() && !entry.image.isEmpty()) codes.insert(entry.code, entry.image);
        }
        return codes;
    }();
    return dictionary;
}

double GXEmojiLabel::emojiSizeForFont(const QFont& font) { return GXEmojiItem::lineHeight(font) + 6; }

QList<GXEmojiLine> GXEmojiLabel::componentsFromString(const QString& text, const QFont& font, double width,
                                                      const QList<Mention>& mentions, bool detectLink,
                                                      unsigned maxLines) {
    QList<GXEmojiLine> lines;
    if (text.isEmpty() || !(width > 0)) return lines;
    const QStringList textLines = text.split(QLatin1Char('\n'));
    for (const QString& textLine : textLines) {
        if (textLine.isEmpty()) continue;
        QList<GXEmojiItem> pieces;
        splitLine(textLine, font, &pieces);
        if (!mentions.isEmpty()) markMentions(mentions, &pieces);
        if (detectLink) markLinks(&pieces);
        const unsigned room = maxLines > 0 ? maxLines - unsigned(lines.size()) : 0;
        wrapPieces(width, font, &pieces, room);
        GXEmojiLine line(font);
        double lineWidth = 0;
        for (const GXEmojiItem& piece : pieces) {
            const double w = piece.width();
            if (!line.arrItems.isEmpty() && lineWidth + w >= width) {
                lines.append(line);
                line = GXEmojiLine(font);
                lineWidth = 0;
            }
            line.arrItems.append(piece);
            lineWidth += w;
        }
        if (!line.arrItems.isEmpty()) lines.append(line);
        if (maxLines > 0 && lines.size() >= qsizetype(maxLines)) {
            lines.resize(maxLines);
            break;
        }
    }
    return lines;
}

QString GXEmojiLabel::substringFromSource(const QString& text, double room, const QFont& font) {
    const int length = headLength(text, room, font);
    return length > 0 ? text.left(length) : QString();
}

namespace {

int headLength(QStringView rest, double room, const QFont& font) {
    if (rest.isEmpty()) return 0;
    const double xWidth = widthOf(QStringLiteral("x"), font);
    if (room < xWidth) return 0;
    // The head of a paragraph's rest is searched in the part of it that a head can reach: up to a
    // prefix wider than the room, beyond the first n characters and the guessed cut. The search
    // there comes to the cut it would come to in the whole rest, and measures a line's worth.
    const QString text = rest.left(reach(rest, room, std::floor(room / xWidth), font)).toString();
    const int last = int(text.size()) - 1;
    int n = std::min(int(std::floor(room / xWidth)), last);
    while (n > 0 && !isCharacterBoundary(text, n)) --n;
    // A prefix is never narrower than a shorter one, so walking the prefixes one by one comes to
    // the same cut as a search over the places where a cut keeps characters whole.
    const std::vector<int> cuts = characterCuts(text);
    // Each measurement shapes the whole prefix; the search starts from where the characters' own
    // widths put the cut, and widens its steps from there, so it measures a few prefixes near the
    // answer instead of halving the whole range.
    const auto guess = guessCut(text, cuts, room, font);
    // A guessed cut within the first n characters that is already wider than the room settles
    // that the n characters are too (without measuring them): the cut is before the guess.
    if (guess != cuts.end() && *guess <= n && widthOf(text.left(*guess), font) > room) {
        const auto fits = [&](int k) { return widthOf(text.left(k), font) < room; };
        const auto found = lastFitting(cuts.begin(), guess, guess - (guess != cuts.begin()), fits);
        if (found != cuts.begin()) return *(found - 1);
        return int(firstCharacterLength(text));
    }
    const double w = widthOf(text.left(n), font);
    if (w == room) return n;
    if (w < room) {
        // The longest prefix from n characters on that is not wider than the room.
        const auto low = std::lower_bound(cuts.begin(), cuts.end(), n + 1);
        const auto fits = [&](int k) { return widthOf(text.left(k), font) <= room; };
        const auto found = lastFitting(low, cuts.end(), guess, fits);
        const int fit = found == low ? n : *(found - 1);
        return fit;
    }
    // The longest prefix shorter than n characters that is narrower than the room, else the
    // first character.
    const auto high = std::lower_bound(cuts.begin(), cuts.end(), n);
    const auto fits = [&](int k) { return widthOf(text.left(k), font) < room; };
    const auto found = lastFitting(cuts.begin(), high, guess, fits);
    if (found != cuts.begin()) return *(found - 1);
    return int(firstCharacterLength(text));
}

}  // namespace

double GXEmojiLabel::heightOfLines(const QList<GXEmojiLine>& lines, unsigned n, double lineSpace) {
    const qsizetype count = (n == 0 || n >= lines.size()) ? lines.size() : qsizetype(n);
    double height = 0;
    for (qsizetype i = 0; i < count; ++i) {
        height += lines[i].lineHeight();
        if (i > 0 && !lines[i].hasEmoji() && !lines[i - 1].hasEmoji()) height += lineSpace;
    }
    return height;
}

double GXEmojiLabel::heightWithString(const QString& text, const QFont& font, double width, unsigned lines,
                                      double lineSpace) {
    return heightOfLines(componentsFromString(text, font, width, {}, false, lines), lines, lineSpace);
}

QSizeF GXEmojiLabel::sizeWithString(const QString& text, const QFont& font, double width, unsigned lines,
                                    double lineSpace) {
    const QList<GXEmojiLine> laid = componentsFromString(text, font, width);
    const double height = heightOfLines(laid, lines, lineSpace);
    if (laid.isEmpty()) return {0, height};
    if (laid.size() == 1) return {laid.first().lineWidth(), height};
    return {width, height};
}

void GXEmojiLabel::setText(const QString& text) {
    _text = text;
    if (superview()) {
        redraw();
    } else {
        _dirty = true;
    }
}

void GXEmojiLabel::setArrOjbects(const QList<Mention>& objects) {
    _objects = objects;
    redraw();
}

// The other settings only store; the next drawing uses them.
void GXEmojiLabel::setFont(const QFont& font) {
    _font = font;
    invalidate();
}
void GXEmojiLabel::setTextColor(const QColor& color) {
    _textColor = color;
    update();
}
void GXEmojiLabel::setConstrainWidth(double width) {
    _constrainWidth = width;
    invalidate();
}
void GXEmojiLabel::setLineSpace(double space) {
    _lineSpace = space;
    invalidate();
}
void GXEmojiLabel::setAtColor(const QColor& color) {
    _atColor = color;
    invalidate();
}
void GXEmojiLabel::setIsATClickable(bool clickable) {
    _isATClickable = clickable;
    invalidate();
}
void GXEmojiLabel::setShowATUnderLine(bool show) {
    _showATUnderLine = show;
    invalidate();
}
void GXEmojiLabel::setDetectLink(bool detect) {
    _detectLink = detect;
    invalidate();
}
void GXEmojiLabel::setTextAlignment(int alignment) {
    _textAlignment = alignment;
    invalidate();
}

void GXEmojiLabel::invalidate() {
    _dirty = true;
    setNeedsLayout();
    update();
}

void GXEmojiLabel::layoutSubviews() {
    if (_dirty) redraw();
}

void GXEmojiLabel::generateComponets() {
    _components = componentsFromString(_text, _font, _constrainWidth, _objects, _detectLink);
}

double GXEmojiLabel::heightForLine(unsigned n) {
    if (!_text.isEmpty() && _components.isEmpty()) generateComponets();
    return heightOfLines(_components, n, _lineSpace);
}

QList<GXEmojiLabel::DrawOp> GXEmojiLabel::drawOps() {
    generateComponets();
    QList<DrawOp> ops;
    const double frameWidth = frame().width();
    const double boundsHeight = frame().height();
    const double ellipsisWidth = widthOf(kEllipsis, _font);
    const double ellipsisHeight = pf::Font::lineHeight(_font);
    auto lineStart = [&](const GXEmojiLine& line) {
        if (_textAlignment == 1) return (frameWidth - line.lineWidth()) / 2;
        if (_textAlignment == 2) return frameWidth - line.lineWidth();
        return 0.0;
    };
    auto spaceBetween = [&](const GXEmojiLine& a, const GXEmojiLine& b) {
        return (!a.hasEmoji() && !b.hasEmoji()) ? _lineSpace : 0.0;
    };
    auto text = [&](const QString& s, double x, double y, const QFont& font) {
        ops.append({DrawOp::Text, QRectF(x, y, widthOf(s, font), pf::Font::lineHeight(font)), s, font, {}});
    };

    double top = 0;
    for (qsizetype i = 0; i < _components.size(); ++i) {
        const GXEmojiLine& line = _components[i];
        if (i > 0) top += spaceBetween(_components[i - 1], line);
        const double bottom = top + line.lineHeight();
        if (i > 0 && bottom > boundsHeight) break;
        bool truncated = false;
        bool ellipsisNext = false;
        QPointF ellipsisAt;
        if (i + 1 < _components.size()) {
            const GXEmojiLine& next = _components[i + 1];
            const double nextTop = bottom + spaceBetween(line, next);
            if (nextTop + next.lineHeight() > boundsHeight) {
                if (boundsHeight - bottom < kTruncateRoom) {
                    truncated = true;
                } else {
                    ellipsisNext = true;
                    ellipsisAt =
                        QPointF(lineStart(next), std::min(nextTop, frame().height() - ellipsisHeight));
                }
            }
        }
        double x = lineStart(line);
        for (qsizetype k = 0; k < line.arrItems.size(); ++k) {
            const GXEmojiItem& piece = line.arrItems[k];
            const double pieceLine = pf::Font::lineHeight(piece.font);
            const double offset = (line.lineHeight() - pieceLine) / 2;
            const double w = piece.width();
            if (truncated && k == line.arrItems.size() - 1) {
                const double xClamped = std::min(x, frameWidth - ellipsisWidth);
                if (piece.isEmoji) {
                    text(kEllipsis, xClamped, top, _font);
                } else if (w < ellipsisWidth) {
                    text(kEllipsis, xClamped, top + offset, piece.font);
                } else if (piece.content.size() == firstCharacterLength(piece.content)) {
                    text(kEllipsis, x, top + offset, piece.font);
                } else {
                    // The shortest tail wider than "..." gives way to it.
                    QString shown;
                    for (qsizetype tail = 1; tail <= piece.content.size(); ++tail) {
                        const qsizetype cut = piece.content.size() - tail;
                        if (!isCharacterBoundary(piece.content, int(cut))) continue;
                        if (widthOf(piece.content.mid(cut), piece.font) > ellipsisWidth) {
                            shown = piece.content.left(cut) + kEllipsis;
                            break;
                        }
                    }
                    if (shown.isEmpty()) shown = kEllipsis;
                    if (piece.isLink && shown != kEllipsis) {
                        ops.append({DrawOp::LinkButton, QRectF(x, top + offset, w, pieceLine), shown,
                                    piece.font, QVariant(piece.url)});
                    } else {
                        text(shown, x, top + offset, piece.font);
                    }
                }
                break;
            }
            if (piece.isEmoji) {
                const double side = emojiSizeForFont(_font);
                ops.append({DrawOp::Emoji, QRectF(x, top, side, side), piece.content, _font, {}});
            } else if (piece.isAT) {
                ops.append({DrawOp::MentionButton, QRectF(x, top + offset + 1, w, pieceLine), piece.content,
                            _font, piece.object});
            } else if (piece.isLink) {
                ops.append({DrawOp::LinkButton, QRectF(x, top + offset + 1, w, pieceLine), piece.content,
                            piece.font, QVariant(piece.url)});
            } else {
                text(piece.content, x, top + offset, piece.font);
            }
            x += w;
        }
        if (ellipsisNext) text(kEllipsis, ellipsisAt.x(), ellipsisAt.y(), _font);
        if (truncated || ellipsisNext) break;
        top = bottom;
    }
    return ops;
}

QList<GXEmojiButton*> GXEmojiLabel::mentionButtons() const {
    QList<GXEmojiButton*> buttons;
    for (const auto& b : _atButtons) {
        if (b) buttons.append(b);
    }
    return buttons;
}

QList<GXEmojiButton*> GXEmojiLabel::linkButtons() const {
    QList<GXEmojiButton*> buttons;
    for (const auto& b : _linkButtons) {
        if (b) buttons.append(b);
    }
    return buttons;
}

void GXEmojiLabel::atButtonClicked(GXEmojiButton* button) {
    if (_delegate) _delegate->emojiLabelDidClickButton(this, button);
}

void GXEmojiLabel::linkButtonClicked(GXEmojiButton* button) {
    if (_delegate) _delegate->emojiLabelDidClickLink(this, button->object().toString());
}

void GXEmojiLabel::setFrame(const QRectF& frame) {
    if (frame.size() != this->frame().size()) _dirty = true;
    pf::View::setFrame(frame);
}

void GXEmojiLabel::didMoveToSuperview() {
    if (superview()) redraw();
}

void GXEmojiLabel::redraw() {
    _dirty = false;
    _ops = drawOps();
    rebuildButtons(_ops);
    update();
}

void GXEmojiLabel::rebuildButtons(const QList<DrawOp>& ops) {
    for (const auto& list : {_atButtons, _linkButtons}) {
        for (const auto& b : list) {
            if (!b) continue;
            b->removeFromSuperview();
            // A button may be the one whose tap runs this; it goes once that tap is over.
            b->deleteLater();
        }
    }
    _atButtons.clear();
    _linkButtons.clear();
    for (const DrawOp& op : ops) {
        if (op.kind != DrawOp::MentionButton && op.kind != DrawOp::LinkButton) continue;
        auto* button = new GXEmojiButton(op.rect);
        button->titleLabel()->setFont(op.font);
        button->setTitle(op.text);
        button->setTitleColor(_atColor);
        button->setObject(op.object);
        if (op.kind == DrawOp::MentionButton) {
            button->setNeedUnderLine(_showATUnderLine && _isATClickable);
            button->setUserInteractionEnabled(_isATClickable);
            if (_isATClickable) {
                button->addAction(pf::Control::TouchUpInside,
                                  [this, button](pf::Control*) { atButtonClicked(button); });
            }
            _atButtons.append(button);
        } else {
            button->addAction(pf::Control::TouchUpInside,
                              [this, button](pf::Control*) { linkButtonClicked(button); });
            _linkButtons.append(button);
        }
        addSubview(button);
    }
}

void GXEmojiLabel::paintEvent(QPaintEvent* event) {
    pf::View::paintEvent(event);
    // Drawn before its layout ran (a picture of a view never shown): the text without buttons.
    const QList<DrawOp> ops = _dirty ? drawOps() : _ops;
    pf::ViewPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(_textColor.isValid() ? _textColor : QColor(Qt::black));
    // Only the pieces near the part to paint (a long text's label is far taller than the window).
    const double margin = pf::Font::lineHeight(_font);
    const QRectF dirty =
        QRectF(event->rect()).translated(-drawingOffset()).adjusted(-margin, -margin, margin, margin);
    for (const DrawOp& op : ops) {
        if (!op.rect.adjusted(0, 0, 2, 0).intersects(dirty)) continue;
        if (op.kind == DrawOp::Text) {
            painter.setFont(op.font);
            painter.drawText(op.rect.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             op.text);
        } else if (op.kind == DrawOp::Emoji) {
            const pf::Image image = pf::Image::named(QStringLiteral("expression_%1").arg(op.text));
            if (!image.isNull()) image.draw(painter, op.rect);
        }
    }
}

bool GXEmojiLabel::pointInside(const QPointF& point) const {
    for (const auto& list : {_atButtons, _linkButtons}) {
        for (const auto& button : list) {
            if (button && !button->isHidden() && button->isUserInteractionEnabled() &&
                button->frame().contains(point))
                return true;
        }
    }
    return false;
}

#include "moc_GXEmojiLabel.cpp"
