#pragma once

#include "chat/GXChatCell.h"
#include "emoji/GXEmojiDelegate.h"

class GXEmojiLabel;
class TextCellDelegate;

// A text bubble. Its warning mark sends the text again, to the same conversation, once per tap.
class TextCell final : public GXChatCell, public GXEmojiDelegate {
    Q_OBJECT
public:
    explicit TextCell(const QString& reuseIdentifier = QStringLiteral("WordCell"));

    static double heightForMsg(const ChatMsg& message);
    void setDelegate(TextCellDelegate* delegate) { _delegate = delegate; }
    GXEmojiLabel* labContent() const { return _labContent; }

    void refresh() override;
    void layoutSubviews() override;
    void btnClicked() override;
    // GXEmojiDelegate: a tapped link goes to the screen.
    void emojiLabelDidClickLink(GXEmojiLabel* label, const QString& link) override;

private:
    TextCellDelegate* _delegate = nullptr;
    GXEmojiLabel* _labContent = nullptr;
};
