/*
 * Draws a row with an icon and a title over a button that serves as its background, and fills a
 * list of such rows from what a post carries. configureForPost gives each audio, video or file it
 * finds the next free row and hides the rows left over. The icon shown depends on whether the row
 * is enabled, and the layout starts the title after the icon.
 */
#include "feeditems/AttachButton.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/GXPost.h"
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
    // The button goes in first so that the icon and the title lie on top of it.
    addSubview(_button);
    addSubview(_imageView);
    addSubview(_labTitle);
}

// Shows the image at once, whatever the enabled state; a later call of setUserInteractionEnabled
// chooses again between the normal and the disabled one.
void AttachButton::setImgNormal(const pf::Image& image) {
    _imgNormal = image;
    _imageView->setImage(image);
}

void AttachButton::setUserInteractionEnabled(bool enabled) {
    pf::View::setUserInteractionEnabled(enabled);
    _button->setEnabled(enabled);
    // A row without a disabled image keeps its normal one instead of going blank.
    _imageView->setImage(enabled || _imgDisabled.isNull() ? _imgNormal : _imgDisabled);
}

// Returns the number of rows in use, which are filled from the front without gaps. With three rows
// and a post that has a video and a file, the video takes row 0, the file row 1, row 2 is hidden
// and the result is 2. Once the rows run out, further entries are dropped.
int AttachButton::configureForPost(const GXPost& post, const QList<AttachButton*>& rows) {
    int count = 0;
    // The rows only tell what the post carries; a tap on them selects the list's row.
    auto add = [&](const char* icon, const QString& title) {
        if (count >= rows.size()) return;
        AttachButton* row = rows[count++];
        const pf::Image image = pf::Image::named(QString::fromLatin1(icon));
        row->setImgNormal(image);
        row->setImgHighlighted(image);
        row->setUserInteractionEnabled(false);
        row->labTitle()->setText(title);
        row->setHidden(false);
    };
    if (!post.urlAudio.isEmpty()) add("com_bt_horn_1", post.audioDuration);
    if (!post.videourl.isEmpty()) add("com_bt_video_2", post.videoName);
    if (!post.attachName.isEmpty()) add("com_bt_pin_1", post.attachName);
    for (qsizetype i = count; i < rows.size(); ++i) rows[i]->setHidden(true);
    return count;
}

void AttachButton::layoutSubviews() {
    const QRectF b = bounds();
    _button->setFrame(b);
    const pf::Image icon = _imageView->image();
    QRectF iconFrame;
    if (!icon.isNull()) {
        // The icon is centred in a column 30 wide, and its width and height are capped separately.
        // In a row 200 by 40, an icon of 20 by 24 lands at (5, 8); the title then starts at 30 and
        // is 167 wide, ending 3 before the edge. Without an icon the title starts at 5.
        const double w = std::min(icon.size().width(), 30.0);
        const double h = std::min(icon.size().height(), b.height());
        iconFrame = QRectF((30 - w) / 2, (b.height() - h) / 2, w, h);
    }
    _imageView->setFrame(iconFrame);
    const double x = icon.isNull() ? 5 : iconFrame.right() + 5;
    _labTitle->setFrame(QRectF(x, 0, b.width() - 3 - x, b.height()));
}

#include "moc_AttachButton.cpp"
