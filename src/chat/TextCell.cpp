/*
 * Shows a text message in a bubble and lets a failed one be sent again. The row height and the
 * layout measure the text separately but with the same font, width and line space, so they agree.
 * The message's upload state drives the status mark in refresh, and btnClicked moves that state
 * from failed back to sending.
 */
#include "chat/TextCell.h"

#include "chat/ChatMetrics.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatTextMetrics.h"
#include "chat/HeaderClicking.h"
#include "emoji/GXEmojiLabel.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"

TextCell::TextCell(const QString& reuseIdentifier) : GXChatCell(reuseIdentifier) {
    _labContent = new GXEmojiLabel();
    _labContent->setTextColor(Qt::black);
    _labContent->setFont(pf::Font::systemFont(chat::kTextFontSize));
    _labContent->setBackgroundColor(Qt::transparent);
    _labContent->setLineSpace(chat::kTextLineSpace);
    _labContent->setConstrainWidth(chat::kTextWidth);
    _labContent->setDetectLink(true);
    _labContent->setAtColor(UIColorHex::hexChangeFloat(chat::kMentionColor));
    _labContent->setDelegate(this);
    _ctnContent->addSubview(_labContent);
}

double TextCell::heightForMsg(const ChatMsg& message) {
    const double h =
        GXChatTextMetrics::heightWithString(message.m_msgContent, pf::Font::systemFont(chat::kTextFontSize),
                                            chat::kTextWidth, 0, chat::kTextLineSpace);
    // The 3 and the 22 reappear in layoutSubviews as the gap under the name pill and the 11 above
    // and below the text; change them together.
    return pf::Font::lineHeight(pf::Font::systemFont(chat::kCapsuleFontSize)) + 11 + 3 + h + 22 + 15;
}

void TextCell::refresh() {
    GXChatCell::refresh();
    _labContent->setText(_msg.m_msgContent);
    switch (_msg.m_needUpload) {
        case ChatMsg::kSent:
            setCellStatus(Done);
            break;
        case ChatMsg::kSendFailed:
            setCellStatus(Failed);
            break;
        case ChatMsg::kTextSending:
            setCellStatus(Sending);
            break;
        // Other upload states leave the cell status as it was.
        default:
            break;
    }
    setNeedsLayout();
}

void TextCell::layoutSubviews() {
    GXChatCell::layoutSubviews();
    // Layout can arrive before the constructor has made the label.
    if (!_labContent) return;
    const QSizeF s = GXChatTextMetrics::sizeWithString(_labContent->text(), _labContent->font(),
                                                       chat::kTextWidth, 0, chat::kTextLineSpace);
    _labContent->setFrame(QRectF(_ismine ? 11 : 15, 11, s.width(), s.height()));
    // 26 is 11 + 15, the wider margin lying on the head's side: text 100 wide gives a bubble of
    // 126, starting at 11 in one's own and at 15 in a peer's.
    const double width = s.width() + 26;
    const QRectF frame = _ivHead->frame().adjusted(-4, -4, 4, 4);
    _ctnContent->setFrame(QRectF(_ismine ? frame.left() - 5 - width : frame.right() + 5,
                                 _ctnTimeName->frame().bottom() + 3, width, s.height() + 22));
    placeMarks((_ctnContent->frame().height() - chat::kMarkWidth) / 2);
}

void TextCell::emojiLabelDidClickLink(GXEmojiLabel*, const QString& link) {
    if (_delegate) _delegate->didClickLink(link);
}

void TextCell::btnClicked() {
    if (_msg.m_needUpload == ChatMsg::kSent) {
        setCellStatus(Done);
        return;
    }
    // Only a failed message goes on, so a tap during sending does nothing.
    if (_msg.m_needUpload != ChatMsg::kSendFailed) return;
    // The message goes again under its own id to its own conversation: a peer that had it keeps one.
    if (GXChatOutbox* outbox = GXChatServices::shared().outbox) {
        // Set before the resend, so that a second tap stops at the check above. Without an outbox
        // the message stays failed and can be tapped again.
        _msg.m_needUpload = ChatMsg::kTextSending;
        setCellStatus(Sending);
        // The body carries the screen's last known location, as a first send does.
        outbox->resend(_msg.rowId, latitude(), longitude());
    }
}

#include "moc_TextCell.cpp"
