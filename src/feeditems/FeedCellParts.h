#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>

namespace pf {
class Button;
class ImageView;
class Label;
class View;
}  // namespace pf
class GXEmojiLabel;

// The pieces the feed cells are made of, with their fonts and colours in one place.
namespace FeedCellParts {

QColor hex(const char* text);
// A label of the system font of a size in a colour, clear background, one line.
pf::Label* label(double size, const char* colour);
// An emoji text label of the system font of a size, with a line space, mentions not tappable.
GXEmojiLabel* emojiLabel(double size, const char* colour, double lineSpace);
// A name button: light background, 12-pt title in "41abbb", no taps.
pf::Button* nameButton();
// A picture view that keeps its picture's aspect within its frame.
pf::ImageView* pictureView();
// The centre of a picture cut to a width-to-height ratio.
QImage cropToRatio(const QImage& image, double ratio);
// Shows the picture of a web address in an image view: the file cache, else the placeholder
// while a download runs; cropped to the ratio when one is given. Returns whether the picture was
// at hand. `arrived` runs after a download brought the picture the view still asks for (once it
// is shown).
// `ended` runs when that download ends either way.
bool showPicture(pf::ImageView* view, const QUrl& url, double ratio = 0, std::function<void()> arrived = {},
                 std::function<void()> ended = {});
// The tag of an object's name: 12-pt title in "545b5e" 2 points below the top, no taps; drawn on the
// light background (stretched with caps 12 / 11, pressed or not) when `light`, else bare.
pf::Button* nameTag(bool light);
// The width of a name button's title plus 18 (18 without a title).
double nameButtonWidth(const QString& title);

// The bottom bar of the post and vote rows, in the cell's `vcnt`: the circle mark and name on the
// left, the comment count at the right end with its mark 5 points before it.
struct BottomBar {
    pf::ImageView* ivcircle = nullptr;
    pf::Label* labCircle = nullptr;
    pf::ImageView* ivComment = nullptr;
    pf::Label* labCommentNumber = nullptr;

    // Makes the four views inside the bar view.
    explicit BottomBar(pf::View* bar);
    void setTexts(const QString& circleName, int commentNum);
    // Places the views in a bar of this width, 12 high: the circle mark has no size without a
    // circle name, the count is as wide as its text.
    void layout(double width) const;
};

}  // namespace FeedCellParts
