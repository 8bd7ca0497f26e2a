/*
 * Builds ready-styled labels, buttons and picture views for feed cells and puts remote pictures
 * into them. showPicture() sends cached and downloaded pictures through the same crop before they
 * reach the view. A BottomBar creates its views once inside a given bar; setTexts() has to run
 * before layout(), which measures the texts to place the views.
 */
#include "feeditems/FeedCellParts.h"

#include "emoji/GXEmojiLabel.h"
#include "feeditems/FeedImages.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <cmath>
#include <memory>

namespace FeedCellParts {

QColor hex(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }

pf::Label* label(double size, const char* colour) {
    auto* label = new pf::Label();
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(hex(colour));
    return label;
}

GXEmojiLabel* emojiLabel(double size, const char* colour, double lineSpace) {
    auto* label = new GXEmojiLabel();
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(hex(colour));
    label->setLineSpace(lineSpace);
    label->setAtColor(QColor(106, 158, 139));
    label->setBackgroundColor(QColor());
    return label;
}

pf::Button* nameButton() {
    auto* button = new pf::Button();
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_light_normal")).stretchable(5, 5));
    button->titleLabel()->setFont(pf::Font::systemFont(12));
    button->setTitleColor(hex("41abbb"));
    button->setUserInteractionEnabled(false);
    return button;
}

pf::Button* nameTag(bool light) {
    auto* button = new pf::Button();
    button->titleLabel()->setFont(pf::Font::systemFont(12));
    button->setTitleColor(hex("545b5e"));
    button->setTitleEdgeInsets(pf::EdgeInsets(2, 0, 0, 0));
    if (light) {
        const pf::Image background =
            pf::Image::named(QStringLiteral("com_bt_light_normal")).stretchable(12, 11);
        button->setBackgroundImage(background);
        button->setBackgroundImage(background, pf::Control::Highlighted);
    }
    button->setUserInteractionEnabled(false);
    return button;
}

pf::ImageView* pictureView() {
    auto* view = new pf::ImageView();
    view->setContentMode(pf::ContentMode::AspectFit);
    view->setClipsToBounds(true);
    return view;
}

// Compares the picture's own width-to-height ratio with the wanted one and trims the side that is
// too long, half at each end. A ratio of 0 or less, or an empty picture, returns the image uncut.
QImage cropToRatio(const QImage& image, double ratio) {
    if (ratio <= 0 || image.isNull() || image.width() == 0 || image.height() == 0) return image;
    const double current = double(image.width()) / image.height();
    if (qFuzzyCompare(current, ratio)) return image;
    if (current > ratio) {
        // Too wide: 400 x 200 at ratio 1 keeps the height and takes 200 columns from x = 100.
        const int w = int(image.height() * ratio);
        return image.copy((image.width() - w) / 2, 0, w, image.height());
    }
    // Too tall: 200 x 400 at ratio 2 keeps the width and takes 100 rows from y = 150.
    const int h = int(image.width() / ratio);
    return image.copy(0, (image.height() - h) / 2, image.width(), h);
}

bool showPicture(pf::ImageView* view, const QUrl& url, double ratio, std::function<void()> arrived,
                 std::function<void()> ended) {
    // No address clears the view and drops a running download, so a reused view does not keep its
    // old picture. Neither callback runs.
    if (url.isEmpty()) {
        FeedImages::forget(view);
        view->setImage(pf::Image());
        return false;
    }
    // Set once load() returned: a call after that is a finished download, not the cache.
    auto downloading = std::make_shared<bool>(false);
    // The flag is shared because the lambda can outlive this call. The lambda may hold the plain
    // view pointer, since FeedImages checks that the view still exists before calling it.
    const bool cached = FeedImages::load(
        view, url, GXFileManager::Folder::FileCache,
        [view, ratio, downloading, arrived](const QImage& image) {
            view->setImage(pf::Image(cropToRatio(image, ratio)));
            if (*downloading && arrived) arrived();
        },
        std::move(ended));
    *downloading = true;
    // Only on a miss: after a hit the picture is already in the view and the placeholder would
    // replace it.
    if (!cached) view->setImage(pf::Image::named(QStringLiteral("com_addpicture_big")));
    return cached;
}

double nameButtonWidth(const QString& title) {
    return title.isEmpty() ? 18 : pf::Font::widthOfText(title, pf::Font::systemFont(12)) + 18;
}

BottomBar::BottomBar(pf::View* bar)
    : ivcircle(new pf::ImageView()),
      labCircle(label(11, "9c9c9c")),
      ivComment(new pf::ImageView()),
      labCommentNumber(label(11, "9c9c9c")) {
    ivcircle->setImage(pf::Image::named(QStringLiteral("dynamic_ic_dorm")));
    ivComment->setImage(pf::Image::named(QStringLiteral("choiceness_ic_comment")));
    labCommentNumber->setTextAlignment(pf::TextAlignment::Right);
    // The casts give the braced list one element type, without which the loop would not compile.
    for (pf::View* view : {static_cast<pf::View*>(ivcircle), static_cast<pf::View*>(labCircle),
                           static_cast<pf::View*>(ivComment), static_cast<pf::View*>(labCommentNumber)}) {
        bar->addSubview(view);
    }
}

void BottomBar::setTexts(const QString& circleName, int commentNum) {
    labCircle->setText(circleName);
    labCommentNumber->setText(QString::number(commentNum));
}

void BottomBar::layout(double width) const {
    // With a name the mark is 12 wide and the label starts at 16; without one the label starts at
    // 4.
    const double mark = labCircle->text().isEmpty() ? 0 : 12;
    ivcircle->setFrame(QRectF(0, 0, mark, mark));
    labCircle->setFrame(QRectF(ivcircle->frame().right() + 4, 0, 130, 12));
    // Rounded up so that the frame is not narrower than the measured digits.
    const double countWidth =
        std::ceil(pf::Font::widthOfText(labCommentNumber->text(), labCommentNumber->font()));
    labCommentNumber->setFrame(QRectF(width - countWidth, 0, countWidth, 12));
    // In a bar 300 wide, a count 14 wide starts at 286 and its mark at 269.
    ivComment->setFrame(QRectF(labCommentNumber->frame().x() - 5 - 12, 0, 12, 12));
}

}  // namespace FeedCellParts
