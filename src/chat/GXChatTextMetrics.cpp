#include "chat/GXChatTextMetrics.h"

#include "emoji/GXEmojiLabel.h"

// The chat rows measure their texts as the emoji label lays them out, emoji pictures included.
QSizeF GXChatTextMetrics::sizeWithString(const QString& text, const QFont& font, double width, int lines,
                                         double lineSpace) {
    return GXEmojiLabel::sizeWithString(text, font, width, static_cast<unsigned>(std::max(0, lines)),
                                        lineSpace);
}

double GXChatTextMetrics::heightWithString(const QString& text, const QFont& font, double width, int lines,
                                           double lineSpace) {
    return GXEmojiLabel::heightWithString(text, font, width, static_cast<unsigned>(std::max(0, lines)),
                                          lineSpace);
}
