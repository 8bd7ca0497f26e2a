#include "emoji/GXEmojiItem.h"

#include "emoji/GXEmojiLabel.h"
#include "platform/Font.h"

#include <QFontMetricsF>
#include <QHash>

#include <array>
#include <cmath>
#include <optional>

GXEmojiItem::GXEmojiItem() : font(pf::Font::systemFont(14)) {}

GXEmojiItem::GXEmojiItem(const QFont& font) : font(font) {}

GXEmojiItem GXEmojiItem::itemWithContent(const QString& content, const QFont& font, bool isEmoji,
                                         bool isLink) {
    GXEmojiItem item(font);
    item.content = content;
    item.isEmoji = isEmoji;
    item.isLink = isLink;
    return item;
}

double GXEmojiItem::width() const {
    if (isEmoji) return GXEmojiLabel::emojiSizeForFont(font);
    if (content.isEmpty()) return 0;
    return textWidth(content, font);
}

namespace {

// The metrics of the fonts measured last, and the widths measured in each: layouts measure many
// pieces in one font, and the same pieces again as they place them. A row often lays out texts in
// two or three fonts in turn (a title, then its content), so a few fonts are kept.
struct Measures {
    QFont font;
    std::optional<QFontMetricsF> metrics;
    QHash<QString, double> widths;
    QHash<char16_t, double> advances;
};

constexpr int kRememberedFonts = 4;

Measures& measuresOf(const QFont& font) {
    static std::array<Measures, kRememberedFonts> kept;
    static int next = 0;
    for (Measures& measures : kept) {
        if (measures.metrics && measures.font == font) return measures;
    }
    Measures& measures = kept[next];
    next = (next + 1) % kRememberedFonts;
    measures.font = font;
    measures.metrics.emplace(font);
    measures.widths.clear();
    measures.advances.clear();
    return measures;
}

constexpr qsizetype kRememberedWidths = 256;

quint64 measuredUnits = 0;

}  // namespace

double GXEmojiItem::lineHeight(const QFont& font) { return measuresOf(font).metrics->lineSpacing(); }

double GXEmojiItem::textWidth(const QString& text, const QFont& font) {
    Measures& measures = measuresOf(font);
    if (const auto known = measures.widths.constFind(text); known != measures.widths.constEnd())
        return known.value();
    measuredUnits += quint64(text.size());
    const double width = std::ceil(measures.metrics->horizontalAdvance(text));
    if (measures.widths.size() >= kRememberedWidths) measures.widths.clear();
    measures.widths.insert(text, width);
    return width;
}

double GXEmojiItem::characterAdvance(QChar unit, const QFont& font) {
    Measures& measures = measuresOf(font);
    if (const auto known = measures.advances.constFind(unit.unicode()); known != measures.advances.constEnd())
        return known.value();
    ++measuredUnits;
    const double advance = measures.metrics->horizontalAdvance(unit);
    if (measures.advances.size() >= kRememberedWidths * 16) measures.advances.clear();
    measures.advances.insert(unit.unicode(), advance);
    return advance;
}

quint64 GXEmojiItem::unitsMeasured() { return measuredUnits; }
