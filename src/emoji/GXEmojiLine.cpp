/*
 * Measures one line of label items by walking the list on each call: the width is the sum of the
 * item widths, and one emoji anywhere decides the height.
 */
#include "emoji/GXEmojiLine.h"

#include "emoji/GXEmojiLabel.h"
#include "platform/Font.h"

bool GXEmojiLine::hasEmoji() const {
    for (const GXEmojiItem& item : arrItems) {
        if (item.isEmoji) return true;
    }
    return false;
}

double GXEmojiLine::lineHeight() const {
    if (arrItems.isEmpty()) return 0;
    return hasEmoji() ? GXEmojiLabel::emojiSizeForFont(font) : GXEmojiItem::lineHeight(font);
}

double GXEmojiLine::lineWidth() const {
    double width = 0;
    for (const GXEmojiItem& item : arrItems) width += item.width();
    return width;
}
