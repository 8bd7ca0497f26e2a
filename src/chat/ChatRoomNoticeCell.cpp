/*
 * Shows a room notice that can be folded away, with a button at its lower edge that runs the
 * caller's action. The row height is worked out by a static method before a cell is needed, while
 * layoutSubviews measures the same text again to place it. Both must be given the same visible
 * state, as the cell does not set its own row height.
 */
#include "chat/ChatRoomNoticeCell.h"

#include "chat/ChatRoomMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

ChatRoomNoticeCell::ChatRoomNoticeCell(const QString& reuseIdentifier)
    : GXCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    _ivbg =
        new pf::ImageView(pf::Image::named(QStringLiteral("circle_announcement_bg")).resizable({4, 4, 4, 4}));
    _labContent = new pf::Label();
    _labContent->setBackgroundColor(Qt::transparent);
    _labContent->setFont(pf::Font::systemFont(chatroom::kNoticeFontSize));
    _labContent->setTextColor(UIColorHex::hexChangeFloat(chatroom::kNoticeTextColor));
    _labContent->setNumberOfLines(0);
    _btnClose = new pf::Button();
    _btnClose->setImage(pf::Image::named(QStringLiteral("circle_bt_announcement_close_normal")));
    _btnClose->setImage(pf::Image::named(QStringLiteral("circle_bt_announcement_close_pressed")),
                        pf::Control::Highlighted);
    _btnClose->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        // The member is read at the time of the tap, so the action from the latest loadContent
        // runs; an empty one is skipped.
        if (_action) _action();
    });
    contentView()->addSubview(_ivbg);
    contentView()->addSubview(_labContent);
    contentView()->addSubview(_btnClose);
}

// Sets the time part off with a blank line. Measuring and showing both go through here, otherwise
// the row height would miss the added lines.
QString ChatRoomNoticeCell::shownText(const QString& content) {
    QString text = content;
    return text.replace(QStringLiteral("时间:"), QStringLiteral("\n\n时间:"));
}

double ChatRoomNoticeCell::heightForContent(const QString& content, bool visible) {
    if (!visible) return chatroom::kNoticeFolded;
    // Null content gets a fixed 52, the same as the margins alone, while an empty string is
    // measured.
    if (content.isNull()) return chatroom::kNoticeMissingText;
    const QSizeF size =
        pf::Font::sizeOfText(shownText(content), pf::Font::systemFont(chatroom::kNoticeFontSize),
                             QSizeF(chatroom::kNoticeTextWidth, chatroom::kNoticeMeasureHeight));
    // The margins are 10 + 10 + 32 = 52, so a text 36 high gives a row of 88.
    return size.height() + chatroom::kNoticeMargins;
}

void ChatRoomNoticeCell::loadContent(const QString& content, std::function<void()> action) {
    _labContent->setText(shownText(content));
    _action = std::move(action);
    setNeedsLayout();
}

void ChatRoomNoticeCell::setIsVisible(bool visible) {
    _isVisible = visible;
    setNeedsLayout();
}

void ChatRoomNoticeCell::layoutSubviews() {
    GXCell::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    double textHeight = 0;
    if (_isVisible) {
        textHeight = pf::Font::sizeOfText(_labContent->text(), _labContent->font(),
                                          QSizeF(chatroom::kNoticeTextWidth, chatroom::kNoticeMeasureHeight))
                         .height();
    }
    // On a width of 320 the label is 280 wide, the width the text was measured at.
    _labContent->setFrame(QRectF(chatroom::kNoticeTextX, chatroom::kNoticeTextY, w - 40, textHeight));
    _labContent->setHidden(!_isVisible);
    _btnClose->setFrame(QRectF((w - chatroom::kNoticeCloseW) / 2, h - chatroom::kNoticeCloseH,
                               chatroom::kNoticeCloseW, chatroom::kNoticeCloseH));
    // The background stops 16 points above the bottom, so the 32 high button straddles its edge:
    // in a row of 88 it ends at 72 and the button runs from 56 to 88. A folded row of 16 leaves it
    // no height, and max keeps a lower row from making it negative.
    _ivbg->setFrame(QRectF(0, 0, w, std::max(0.0, h - chatroom::kNoticeFolded)));
}

#include "moc_ChatRoomNoticeCell.cpp"
