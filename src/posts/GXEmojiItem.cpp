#include "posts/GXEmojiItem.h"

#include "platform/Font.h"
#include "posts/GXEmojiLabel.h"

#include <QFontMetricsF>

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
    if (isEmoji) return GXEmojiLabel::emojiSizeForFont(font);
    if (content.isEmpty()) return 0;
    return textWidth(content, font);
}

namespace {

// The metrics of the last font measured: layouts measure many pieces in one font.
const QFontMetricsF& metricsOf(const QFont& font) {
    static QFont lastFont;
    static std::optional<QFontMetricsF> metrics;
    if (!metrics || !(font == lastFont)) {
        lastFont = font;
        metrics.emplace(font);
    }
    return *metrics;
}

}  // namespace

double GXEmojiItem::lineHeight(const QFont& font) { return metricsOf(font).lineSpacing(); }

double GXEmojiItem::textWidth(const QString& text, const QFont& font) {
    return std::ceil(metricsOf(font).horizontalAdvance(text));
}
