#pragma once

#include <QString>

class GXEmojiButton;
class GXEmojiLabel;

// Taps on the mentions and links of an emoji label; both optional.
class GXEmojiDelegate {
public:
    virtual ~GXEmojiDelegate() = default;
    // The receiver reads the tapped button's object (the mentioned user).
    virtual void emojiLabelDidClickButton(GXEmojiLabel* label, GXEmojiButton* button) {}
    virtual void emojiLabelDidClickLink(GXEmojiLabel* label, const QString& link) {}
};
