#pragma once

#include "emoji/GXEmojiItem.h"

#include <QFont>
#include <QList>

// One laid-out line of an emoji label.
class GXEmojiLine final {
public:
    explicit GXEmojiLine(const QFont& font = {}) : font(font) {}

    QList<GXEmojiItem> arrItems;
    QFont font;

    bool hasEmoji() const;
    // 0 without items; the emoji size of the font when an emoji is on the line; else the font's
    // line height.
    double lineHeight() const;
    double lineWidth() const;
};
