#include "posts/GXEmojiItem.h"

#include "platform/Font.h"
#include "posts/GXEmojiLabel.h"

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
    return pf::Font::widthOfText(content, font);
}
