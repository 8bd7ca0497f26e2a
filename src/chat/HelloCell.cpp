/*
 * Lays out a greeting row in two lines, the names with the time above and the greeting's text
 * below. The constructor builds the views once, with the two fixed phrases already set. setUser()
 * then fills in what depends on the message and asks for a layout, in which layoutSubviews()
 * measures the current texts and places them from left to right. heightForMsg() works without a
 * cell and adds up the same insets that layoutSubviews() uses, so a change to one of them needs
 * the same change in the other.
 */
#include "chat/HelloCell.h"

#include "chat/ChatMetrics.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatTextMetrics.h"
#include "emoji/GXEmojiLabel.h"
#include "kit/NSDateExtend.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"

namespace {

pf::Label* helloLabel(pf::View* parent, const QFont& font, const QColor& color, const QString& text = {}) {
    auto* label = new pf::Label();
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    label->setText(text);
    parent->addSubview(label);
    return label;
}

}  // namespace

HelloCell::HelloCell(const QString& reuseIdentifier) : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _vcnt = new pf::View();
    _vcnt->setCornerRadius(5);
    _vcnt->setClipsToBounds(true);
    _vcnt->setBackgroundColor(QColor::fromRgbF(0.4, 0.4, 0.4, 0.4));
    contentView()->addSubview(_vcnt);
    const QColor fixed = UIColorHex::hexChangeFloat(chat::kGreetingFixedColor);
    _labName1 = helloLabel(_vcnt, fontName(), Qt::white);
    _labDesc1 = helloLabel(_vcnt, fontName(), fixed, QStringLiteral("跟"));
    _labName2 = helloLabel(_vcnt, fontName(), Qt::white);
    _labDesc2 = helloLabel(_vcnt, fontName(), fixed, QStringLiteral("打了个招呼"));
    _labDate = helloLabel(_vcnt, fontName(), UIColorHex::hexChangeFloat(chat::kGreetingDateColor));
    _labContent = new GXEmojiLabel();
    _labContent->setFont(fontContent());
    _labContent->setTextColor(UIColorHex::hexChangeFloat(chat::kCardSummaryColor));
    _labContent->setBackgroundColor(Qt::transparent);
    _labContent->setConstrainWidth(270);
    _labContent->setClipsToBounds(true);
    _vcnt->addSubview(_labContent);
}

QFont HelloCell::fontName() { return pf::Font::systemFont(14); }
QFont HelloCell::fontContent() { return pf::Font::systemFont(14); }

// From the top: 8 above the name line, the line itself, 8 between the lines, the text, 8 below it
// inside the box, and the 10 that layoutSubviews() leaves free under the box.
double HelloCell::heightForMsg(const ChatMsg& message) {
    return pf::Font::lineHeight(fontName()) + 8 + 8 +
           GXChatTextMetrics::heightWithString(message.m_msgContent, fontContent(), 270, 1, 0) + 8 + 10;
}

void HelloCell::setUser(const std::shared_ptr<Chatter>& user, const ChatMsg& message) {
    _user = user;
    _msg = message;
    const QString partner = _user ? _user->f_name : QString();
    // The test for an empty sender matters when no user is known: two empty codes would otherwise
    // compare equal and turn the greeting into an own one.
    const bool mine = !_msg.m_senderId.isEmpty() && _msg.m_senderId == GXChatServices::currentUser();
    _labName1->setText(mine ? QStringLiteral("我") : partner);
    _labName2->setText(mine ? partner : QStringLiteral("我"));
    // The message time is in milliseconds and the formatter is given seconds; a time of 0 leaves
    // the label empty.
    _labDate->setText(_msg.m_msgTime ? NSDateExtend::relativeTimeString(_msg.m_msgTime / 1000.0) : QString());
    _labContent->setText(_msg.m_msgContent);
    setNeedsLayout();
}

void HelloCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // _labContent is the last view the constructor makes, so while it is null the others may not
    // exist yet either.
    if (!_labContent) return;
    const QRectF b = bounds();
    _vcnt->setFrame(QRectF(16, 0, b.width() - 32, b.height() - 10));
    const double line = pf::Font::lineHeight(fontName());
    double x = 10;
    // Puts a label gap points after the previous one and moves x to its right edge. With a first
    // name 30 wide, that name covers 10 to 40 and the next label starts at 48.
    const auto place = [&](pf::Label* label, double gap) {
        x += gap;
        const double w = pf::Font::widthOfText(label->text(), label->font());
        label->setFrame(QRectF(x, 8, w, line));
        x += w;
    };
    place(_labName1, 0);
    place(_labDesc1, 8);
    place(_labName2, 2);
    place(_labDesc2, 2);
    place(_labDate, 16);
    // The 52 is 16 outside and 10 inside the box on both sides: a row 320 wide has a box of 288
    // and 268 for the text.
    const QSizeF size =
        GXChatTextMetrics::sizeWithString(_labContent->text(), fontContent(), b.width() - 52, 1, 0);
    _labContent->setFrame(QRectF(10, 8 + line + 8, size.width(), size.height()));
}

#include "moc_HelloCell.cpp"
