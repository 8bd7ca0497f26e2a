/*
 * Builds the bar at the top of a screen, along with ready-made bars and buttons for it. The
 * constructor creates the background, title label and title container; the setters swap views in
 * and out through replace() and ask for a layout. layoutSubviews() then places the side views
 * first, because the space left for the title is measured from their new frames. The bar type
 * decides how the left view is placed, and the image type also changes the background.
 */
#include "kit/GXNavigationBar.h"

#include "kit/ScreenMetrics.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "kit/UILabelExtend.h"
#include "platform/Button.h"
#include "platform/Dispatcher.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

using namespace ScreenMetrics;

namespace {

// Used for the fixed button pictures and the image bar's background; buttonWithType() loads its
// pictures through pf::Image::named instead.
pf::Image barImage(const char* name) {
    return UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(name));
}

// A bar button with background images for the normal and the pressed state.
pf::Button* barButton(const QRectF& frame, const char* normal, const char* pressed,
                      GXNavigationBar::Action action) {
    auto* button = new pf::Button(frame);
    // A null name leaves that state without a background, as the factories with a text title want.
    if (normal) button->setBackgroundImage(barImage(normal), pf::Control::Normal);
    if (pressed) button->setBackgroundImage(barImage(pressed), pf::Control::Highlighted);
    // An empty action is not registered, so such a button can be given its action later.
    if (action) button->addAction(pf::Control::TouchUpInside, std::move(action));
    return button;
}

// In a bar slot the origin of a button's frame is replaced by layoutSubviews(); outside the image
// bar's left slot, its size is kept.
const QRectF kSquare(0, 0, 44, 44);
// The x of 264 matters just when the button is placed by hand, since the right slot computes its
// own position from the size.
const QRectF kRightCorner(264, 0, 46, 44);

}  // namespace

// The background is added ahead of the title views, and slot views come later still, so it is the
// first of the bar's subviews.
GXNavigationBar::GXNavigationBar(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::transparent);
    _imgView = new pf::ImageView(QRectF(QPointF(), frame.size()));
    _imgView->setBackgroundColor(UIColorHex::hexChangeFloat(kNavBarDefaultBackground));
    addSubview(_imgView);

    _titleLabel = new pf::Label();
    _titleLabel->setTextAlignment(pf::TextAlignment::Center);
    _titleLabel->setFont(pf::Font::boldSystemFont(kNavBarTitleFontSize));
    _titleLabel->setTextColor(Qt::white);
    _titleLabel->setBackgroundColor(Qt::transparent);
    addSubview(_titleLabel);

    // Holds a custom title view. The text label is its sibling, not its child, so the two are
    // framed separately in layoutSubviews().
    _titleContainer = new pf::View();
    _titleContainer->setBackgroundColor(Qt::transparent);
    addSubview(_titleContainer);
    setNeedsLayout();
}

// ---- bars

GXNavigationBar* GXNavigationBar::navBarWithType(int type) {
    // Starts with the constructor's default frame of 320 by 44; the caller may set another, and
    // layoutSubviews() works from the current bounds.
    auto* bar = new GXNavigationBar();
    bar->setBarType(type);
    return bar;
}

GXNavigationBar* GXNavigationBar::commonNavBar() { return navBarWithType(Common); }

GXNavigationBar* GXNavigationBar::navBarWithTitle(const QString& title, Action backAction) {
    GXNavigationBar* bar = commonNavBar();
    // The action moves into the button, and the bar takes the button as its left view; with an
    // empty action no button is made.
    if (backAction) bar->setLeftView(backButtonTarget(std::move(backAction)));
    bar->setTitle(title);
    bar->setBarType(Common);
    return bar;
}

GXNavigationBar* GXNavigationBar::silverNavBarWithTitle(const QString& title, Action backAction) {
    GXNavigationBar* bar = navBarWithType(Common);
    if (backAction) bar->setLeftView(silverBackButtonTarget(std::move(backAction)));
    bar->setTitle(title);
    return bar;
}

// Starts as a common bar and switches to the image type at the end. In that type the left view
// gets a fixed frame at layout, so the red button's own frame doesn't decide its place here.
GXNavigationBar* GXNavigationBar::navBarWithTitleRedBack(const QString& title, Action backAction) {
    GXNavigationBar* bar = commonNavBar();
    if (backAction) bar->setLeftView(redBackButtonTarget(std::move(backAction)));
    bar->setTitle(title);
    bar->setBarType(Picture);
    return bar;
}

// ---- buttons

pf::Button* GXNavigationBar::backButtonTarget(Action action) {
    return barButton(kSquare, "com_bt_ttb_back_normal", "com_bt_ttb_back_pressed", std::move(action));
}

pf::Button* GXNavigationBar::blackBackButtonTarget(Action action) {
    return barButton(kSquare, "com_ic_back_ttb_normal", "com_ic_back_ttb_pressed", std::move(action));
}

// Both states use the same picture, so a press does not change the background.
pf::Button* GXNavigationBar::silverBackButtonTarget(Action action) {
    return barButton(kSquare, "com_bt_ttb_back_normal", "com_bt_ttb_back_normal", std::move(action));
}

pf::Button* GXNavigationBar::redBackButtonTarget(Action action) {
    // Smaller than the square buttons, with an offset of its own for use outside a bar slot.
    return barButton(QRectF(0, 6.5, 29, 25), "com_bt_back_normal.png", "com_bt_back_pressed.png",
                     std::move(action));
}

pf::Button* GXNavigationBar::refreshButtonTarget(Action action) {
    return barButton(kSquare, "com_ic_refresh_ttb_normal", "com_ic_refresh_ttb_select", std::move(action));
}

pf::Button* GXNavigationBar::postButtonTarget(Action action) {
    return barButton(kSquare, "com_bt_ttb_shortcuton_normal", "com_bt_ttb_shortcuton_pressed",
                     std::move(action));
}

pf::Button* GXNavigationBar::closePostButtonTarget(Action action) {
    return barButton(kSquare, "com_bt_ttb_shortcutoff_normal", "com_bt_ttb_shortcutoff_pressed",
                     std::move(action));
}

pf::Button* GXNavigationBar::commitButtonTarget(Action action) {
    return barButton(kSquare, "com_bt_ttb_release_normal", "com_bt_ttb_release_pressed", std::move(action));
}

pf::Button* GXNavigationBar::backToRootButtonTarget(Action action) {
    return barButton(kSquare, "com_bt_ttb_home_normal.png", "com_bt_ttb_home_pressed.png", std::move(action));
}

// As with the silver back button, the pressed picture equals the normal one.
pf::Button* GXNavigationBar::silverBackToRootButtonTarget(Action action) {
    return barButton(kSquare, "com_ic_home_ttb_normal", "com_ic_home_ttb_normal", std::move(action));
}

pf::Button* GXNavigationBar::skipButtonTarget(Action action) {
    return barButton(QRectF(0, 0, 46, 44), "com_bt_ttb_skip_normal", "com_bt_ttb_skip_pressed",
                     std::move(action));
}

pf::Button* GXNavigationBar::silverSkipButtonTarget(Action action) {
    // No pictures: this button shows a white text title over whatever lies behind it.
    pf::Button* button = barButton(QRectF(0, 0, 46, 44), nullptr, nullptr, std::move(action));
    button->setTitle(QStringLiteral("跳过"));
    button->setTitleColor(Qt::white);
    return button;
}

pf::Button* GXNavigationBar::registerButtonTarget(Action action) {
    return barButton(QRectF(0, 0, 47, 44), "com_ic_registered_ttb_normal", "com_ic_registered_ttb_pressed",
                     std::move(action));
}

pf::Button* GXNavigationBar::blackSudoButtonTarget(Action action) {
    return barButton(kSquare, "com_bt_ttb_sudoku_normal", "com_bt_ttb_sudoku_pressed", std::move(action));
}

pf::Button* GXNavigationBar::searchButtonTarget(Action action) {
    return barButton(kSquare, "com_ic_search_ttb_normal", "com_ic_search_ttb_select", std::move(action));
}

// Comes without a title; the caller sets one, for which the frame is 84 wide.
pf::Button* GXNavigationBar::setBGButtonTarget(Action action) {
    pf::Button* button = barButton(QRectF(0, 0, 84, 44), nullptr, nullptr, std::move(action));
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(pf::Font::systemFont(kSetBGButtonFontSize));
    return button;
}

pf::Button* GXNavigationBar::filterButtonTarget(Action action) {
    pf::Button* button = barButton(kRightCorner, nullptr, nullptr, std::move(action));
    button->setTitle(QStringLiteral("筛选"));
    return button;
}

pf::Button* GXNavigationBar::shortCutButtonTarget(Action action) {
    pf::Button* button = barButton(kRightCorner, nullptr, nullptr, std::move(action));
    // Set as images rather than backgrounds, so they accompany the title instead of filling the
    // frame.
    button->setImage(barImage("com_ic_skip_ttb_sx"), pf::Control::Normal);
    button->setImage(barImage("com_ic_skip_ttb_sx_on"), pf::Control::Highlighted);
    button->setTitle(QStringLiteral("快捷"));
    return button;
}

pf::Button* GXNavigationBar::settingButton(Action action) {
    // At 35 high, it sits at y = (44 - 35) / 2 = 4.5 when put into a slot of a bar 44 high.
    return barButton(QRectF(264, 0, 35, 35), "com_bt_ttb_setting_normal", "com_bt_ttb_setting_pressed",
                     std::move(action));
}

// The type picks the part of the picture names that tells the styles apart: type 3 gives "b2",
// hence "com_bt_b2_normal" and "com_bt_b2_pressed". The numbers don't follow the order of the
// names, so a new type needs its own case.
pf::Button* GXNavigationBar::buttonWithType(int type) {
    const char* style = "a1";
    switch (type) {
        case 1:
            style = "b1";
            break;
        case 2:
            style = "a2";
            break;
        case 3:
            style = "b2";
            break;
        case 4:
            style = "a3";
            break;
        default:
            break;
    }
    auto* button = new pf::Button();
    button->setBackgroundColor(Qt::transparent);
    button->titleLabel()->setFont(pf::Font::systemFont(kBarButtonFontSize));
    button->setTitleColor(Qt::white, pf::Control::Normal);
    button->setTitleColor(Qt::white, pf::Control::Highlighted);
    // The margins that keep their size when the picture is stretched, so corners aren't distorted;
    // the caller can then choose the button's frame freely.
    const pf::EdgeInsets caps(11, 10, 11, 10);
    const QString base = QStringLiteral("com_bt_%1_").arg(QLatin1String(style));
    button->setBackgroundImage(pf::Image::named(base + "normal").resizable(caps), pf::Control::Normal);
    button->setBackgroundImage(pf::Image::named(base + "pressed").resizable(caps), pf::Control::Highlighted);
    return button;
}

// ---- changing the bar

void GXNavigationBar::replace(QPointer<pf::View>& slot, pf::View* view, pf::View* parent) {
    // Setting the same view again must do nothing, or the code below would take it out and
    // schedule its deletion.
    if (view == slot) return;
    // The slot is a QPointer, so a view already deleted elsewhere reads as null and needs no
    // removal.
    if (pf::View* old = slot) {
        old->removeFromSuperview();
        QPointer<pf::View> gone(old);
        // Deletion waits because the old view may be the very button whose action is swapping the
        // slot; deleting it at once would destroy it while its handler runs. By the time this runs
        // the view may have been deleted, which the QPointer shows, or given a new parent, in
        // which case it is kept.
        pf::Dispatcher::main([gone] {
            if (gone && !gone->parent()) delete gone.data();
        });
    }
    slot = view;
    if (view) parent->addSubview(view);
}

void GXNavigationBar::setTitle(const QString& title) {
    _title = title;
    // While a title view is in place, the text is stored and handed to the label, but the label
    // stays hidden.
    if (!_titleView) _titleLabel->setHidden(false);
    _titleLabel->setText(title);
    setNeedsLayout();
}

void GXNavigationBar::setTitleView(pf::View* view) {
    // The title view goes into the container, so its position is relative to the container and not
    // to the bar.
    replace(_titleView, view, _titleContainer);
    _titleLabel->setHidden(true);
    setNeedsLayout();
}

void GXNavigationBar::setLeftView(pf::View* view) {
    replace(_leftView, view, this);
    setNeedsLayout();
}

void GXNavigationBar::setRighView(pf::View* view) {
    replace(_righView, view, this);
    setNeedsLayout();
}

// Picture is the type that changes the look; other values are just stored. The left view takes on
// the new type's placement at the next layoutSubviews().
void GXNavigationBar::setBarType(int type) {
    _barType = type;
    if (type != Picture) return;
    // An invalid colour replaces the default background so that it doesn't show along with the
    // picture.
    _imgView->setBackgroundColor(QColor());
    _imgView->setImage(barImage("com_ttb_navigate.png"));
    setClipsToBounds(false);
    _imgView->setClipsToBounds(false);
    // AspectFill keeps the picture's proportions and may make it larger than the bar; with
    // clipping off on both views, the excess stays visible.
    _imgView->setContentMode(pf::ContentMode::AspectFill);
}

// Side views keep their own sizes, except the left one on an image bar, and are centred
// vertically. The title gets what lies between them.
void GXNavigationBar::layoutSubviews() {
    const double W = bounds().width(), H = bounds().height();
    _imgView->setFrame(QRectF(QPointF(), frame().size()));

    if (_leftView) {
        if (_barType == Picture) {
            _leftView->setFrame(
                QRectF(kImageBarLeftX, kImageBarLeftY, kImageBarLeftWidth, kImageBarLeftHeight));
        } else {
            const QSizeF s = _leftView->frame().size();
            _leftView->setFrame(QRectF(kNavBarSlotMargin, (H - s.height()) / 2, s.width(), s.height()));
        }
    }
    if (_righView) {
        const QSizeF s = _righView->frame().size();
        _righView->setFrame(
            QRectF(W - s.width() - kNavBarSlotMargin, (H - s.height()) / 2, s.width(), s.height()));
    }

    // The title starts at the minimum, or further right when the left view and its gap reach
    // beyond it.
    double left = kNavBarTitleMinimumLeft;
    if (_leftView && _leftView->frame().right() + kNavBarTitleGap > left)
        left = _leftView->frame().right() + kNavBarTitleGap;
    // A right view ends the title area one gap before its left edge; without one, a fixed reserve
    // is kept free.
    const double width =
        _righView ? _righView->frame().left() - left - kNavBarTitleGap : W - left - kNavBarTitleRightReserve;
    _titleContainer->setFrame(QRectF(left, 0, width, H));

    QRectF labelFrame(left, 0, width, H);
    // With a right view, the label is narrowed to its text and centred on the whole bar, unless it
    // would reach that view. On a bar 320 wide with the right view at 264, a text 100 wide ends at
    // 210 and starts at 110. A text 220 wide would end at 270, so it is moved to end just before
    // the right view.
    if (_righView) {
        UILabelExtend::widthToFitWithFrame(_titleLabel, &labelFrame);
        const double w = labelFrame.width(), rightMin = _righView->frame().left();
        labelFrame.moveLeft(W / 2 + w / 2 < rightMin ? W / 2 - w / 2
                                                     : rightMin - w - kNavBarTitleBeforeRightButton);
    }
    _titleLabel->setFrame(labelFrame);

    // Moves the centre and leaves the view's size alone, so a title view must come with its size
    // set.
    if (_titleView) _titleView->setCenter(QPointF(kNavBarTitleViewCenterX, H / 2 - kNavBarTitleViewRaise));
}

#include "moc_GXNavigationBar.cpp"
