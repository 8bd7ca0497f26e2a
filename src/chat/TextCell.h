#pragma once

#include "chat/GXChatCell.h"

class TextCellDelegate;

// A text bubble. Its warning mark sends the text again, to the same conversation, once per tap.
class TextCell final : public GXChatCell {
    Q_OBJECT
public:
    explicit TextCell(const QString& reuseIdentifier = QStringLiteral("WordCell"));

    static double heightForMsg(const ChatMsg& message);
    void setDelegate(TextCellDelegate* delegate) { _delegate = delegate; }
    pf::Label* labContent() const { return _labContent; }

    void refresh() override;
    void layoutSubviews() override;
    void btnClicked() override;

private:
    TextCellDelegate* _delegate = nullptr;
    pf::Label* _labContent = nullptr;
};
