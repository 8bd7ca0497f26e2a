/*
 * Builds the pieces of an emoji text and measures them for layout. Text widths go through one
 * cache held for the last font used, so repeated measuring in a single font is cheap, while
 * alternating between fonts rebuilds the metrics and drops the widths at each change.
 */
#include "posts/GXEmojiItem.h"

#include "platform/Font.h"
#include "posts/GXEmojiLabel.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <optional>

GXEmojiItem::GXEmojiItem() : font(pf::Font::systemFont(14)) {}

GXEmojiItem GXEmojiItem::itemWithContent(const QString& content, const QFont& font, bool isEmoji,
                                         bool isLink) {
    GXEmojiItem item;
    item.content = content;
    item.font = font;
    item.isEmoji = isEmoji;
    item.isLink = isLink;
    return item;
}

double GXEmojiItem::width() const {
    // An emoji's width depends on the font alone, so its content is not looked at.
    if (isEmoji) return GXEmojiLabel::emojiSizeForFont(font);
    if (content.isEmpty()) return 0;
    return textWidth(content, font);
}

namespace {

// The metrics of the last font measured, and the widths measured in it: layouts measure many
// pieces in one font, and the same pieces again as they place them.
struct Measures {
    QFont font;
    std::optional<QFontMetricsF> metrics;
    QHash<QString, double> widths;
};

Measures& measuresOf(const QFont& font) {
    // One instance serves all calls; asking for another font replaces the contents behind a
    // reference obtained earlier.
    static Measures last;
    if (!last.metrics || !(font == last.font)) {
        last.font = font;
        last.metrics.emplace(font);
        last.widths.clear();
    }
    return last;
}

constexpr qsizetype kRememberedWidths = 256;

}  // namespace

double GXEmojiItem::lineHeight(const QFont& font) { return measuresOf(font).metrics->lineSpacing(); }

double GXEmojiItem::textWidth(const QString& text, const QFont& font) {
    Measures& measures = measuresOf(font);
    if (const auto known = measures.widths.constFind(text); known != measures.widths.constEnd())
        return known.value();
    // Rounded up so a piece gets no less room than its text advances: 41.2 becomes 42.
    const double width = std::ceil(measures.metrics->horizontalAdvance(text));
    // The 257th distinct text empties the table first, which bounds its size without tracking use.
    if (measures.widths.size() >= kRememberedWidths) measures.widths.clear();
    measures.widths.insert(text, width);
    return width;
}
