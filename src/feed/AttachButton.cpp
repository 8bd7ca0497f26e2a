/*
 * Draws an attachment of a post as a button with an icon and a title laid over it.
 * buttonsForPost() creates one for each filled field, in the order audio, video, file, and adds it
 * to the parent. It sets no frames: that is left to the caller, and layoutSubviews() places the
 * parts from the size given.
 */
#include "feed/AttachButton.h"

#include "feed/FeedCellParts.h"
#include "feed/GXPost.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

AttachButton::AttachButton(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _button(new pf::Button()),
      _imageView(FeedCellParts::pictureView()),
      _labTitle(FeedCellParts::label(14, "545b5e")) {
    _button->setBackgroundImage(
        pf::Image::namedWithoutCache(QStringLiteral("com_bt_invitation_normal")).stretchable(10, 10));
    _button->setBackgroundImage(
        pf::Image::namedWithoutCache(QStringLiteral("com_bt_invitation_select")).stretchable(10, 10),
        pf::Control::Highlighted);
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setLineBreakMode(pf::LineBreakMode::TruncateTail);
    addSubview(_button);
    addSubview(_imageView);
    addSubview(_labTitle);
}

void AttachButton::setImgNormal(const pf::Image& image) {
    _imgNormal = image;
    _imageView->setImage(image);
}

void AttachButton::setUserInteractionEnabled(bool enabled) {
    pf::View::setUserInteractionEnabled(enabled);
    // The normal icon stays when no disabled one has been set, so disabling never leaves the icon
    // blank on that account.
    _imageView->setImage(enabled || _imgDisabled.isNull() ? _imgNormal : _imgDisabled);
}

QList<AttachButton*> AttachButton::buttonsForPost(const GXPost& post, pf::View* parent) {
    QList<AttachButton*> buttons;
    auto add = [&](const char* icon, const QString& title) {
        auto* button = new AttachButton();
        button->setImgNormal(pf::Image::namedWithoutCache(QString::fromLatin1(icon)));
        button->labTitle()->setText(title);
        parent->addSubview(button);
        buttons.append(button);
    };
    if (!post.urlAudio.isEmpty()) add("com_bt_horn_2_3", post.audioDuration);
    if (!post.videourl.isEmpty()) add("com_bt_play_2", post.videoName);
    if (!post.attachName.isEmpty()) add("com_ic_attachment", post.attachName);
    return buttons;
}

void AttachButton::layoutSubviews() {
    const QRectF b = bounds();
    _button->setFrame(b);
    _imageView->setFrame(QRectF(8, (b.height() - 18) / 2, 18, 18));
    // The icon covers 8 to 26 and the title starts at 30. Subtracting 36 leaves a margin of 6 on
    // the right: at a width of 200 the title is 164 wide and ends at 194.
    _labTitle->setFrame(QRectF(30, 0, b.width() - 36, b.height()));
}
