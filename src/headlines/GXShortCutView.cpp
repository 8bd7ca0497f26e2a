/*
 * Shows the post/vote menu as one shared view laid over a window or another view, fading it in and
 * out. show() takes the blurred picture first, while the menu is not yet added, then calls
 * showInView() and animates. hide() fades the menu and ends in didStop(), which runs the block and
 * removes the view; _hiding marks the time in between.
 */
#include "headlines/GXShortCutView.h"

#include "headlines/ShortCutButton.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageEffects.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "platform/Window.h"

#include <QMouseEvent>
#include <QPointer>
#include <QRegion>

namespace {

constexpr double kChoiceSize = 92;
constexpr double kChoiceInset = 47;
constexpr double kChoiceStep = 138;
constexpr double kOpenAlpha = 0.3;

// Kept apart from the view, so that the delegate can be set before a menu exists and reaches one
// made later.
ShortCutdelegate*& defaultDelegate() {
    static ShortCutdelegate* delegate = nullptr;
    return delegate;
}

// The QPointer turns null when the view is deleted, for instance along with its parent, and
// sharedShortCut() then makes a new menu.
QPointer<GXShortCutView>& sharedSlot() {
    static QPointer<GXShortCutView> shared;
    return shared;
}

void setUpChoice(ShortCutButton* choice, const QString& title, const char* icon, const char* colour) {
    choice->labTitle()->setText(title);
    choice->imgView()->setImage(pf::Image::named(icon));
    choice->button()->setBackgroundColor(UIColorHex::hexChangeFloat(colour));
}

}  // namespace

GXShortCutView& GXShortCutView::sharedShortCut() {
    QPointer<GXShortCutView>& shared = sharedSlot();
    if (!shared) {
        shared = new GXShortCutView();
        shared->setDelegate(defaultDelegate());
    }
    return *shared;
}

GXShortCutView* GXShortCutView::existingShortCut() { return sharedSlot().data(); }

void GXShortCutView::setDefaultDelegate(ShortCutdelegate* delegate) {
    defaultDelegate() = delegate;
    // A menu made earlier follows (the delegate changes only when the application is made again).
    if (GXShortCutView* shared = existingShortCut()) shared->setDelegate(delegate);
}

GXShortCutView::GXShortCutView()
    : pf::View(QRectF()),
      _ivBackground(new pf::ImageView()),
      _viewMask(new pf::View()),
      _btnPost(new ShortCutButton()),
      _btnVote(new ShortCutButton()) {
    setBackgroundColor(Qt::transparent);
    _viewMask->setBackgroundColor(Qt::transparent);
    _viewMask->setUserInteractionEnabled(false);
    addSubview(_ivBackground);
    addSubview(_viewMask);
    addSubview(_btnPost);
    addSubview(_btnVote);
    setUpChoice(_btnPost, QStringLiteral("发帖"), "com_shortcut_bt_posting", "3c85dc");
    setUpChoice(_btnVote, QStringLiteral("发投票"), "com_shortcut_bt_vote", "9ec83e");
    _btnPost->addTarget([this](pf::Control*) { clickPost(); });
    _btnVote->addTarget([this](pf::Control*) { clickVote(); });
}

void GXShortCutView::show() {
    pf::Application* app = pf::Application::shared();
    const QList<pf::Window*> windows = app ? app->windows() : QList<pf::Window*>();
    if (windows.isEmpty()) return;
    pf::Window* window = windows.first();
    // The window below the bars, blurred and washed white.
    const QImage picture = pf::Render::toImage(window, pf::Render::kScale, true);
    const double scale = picture.devicePixelRatio();
    // QImage::copy() counts in pixels, so the bar height is multiplied by the scale: at scale 2
    // the top 128 pixel rows are cut off for 64 points.
    const QRect below(0, int(kBarHeight * scale), picture.width(),
                      picture.height() - int(kBarHeight * scale));
    if (below.height() > 0) {
        QImage cut = picture.copy(below);
        cut.setDevicePixelRatio(scale);
        _ivBackground->setImage(UIImageEffects::applyBlurWithRadius(
            pf::Image(cut, scale), 28, QColor::fromRgbF(1, 1, 1, 0.5 * 0.8), 4, nullptr));
    }
    showInView(window);
    // Has to follow showInView(), which sets the alpha to 1; the fade then runs from 0.3 up to 1.
    setAlpha(kOpenAlpha);
    QPointer<GXShortCutView> self(this);
    pf::View::animate(kHideDuration, [self] {
        if (self) self->setAlpha(1);
    });
}

void GXShortCutView::showInView(pf::View* view) {
    if (!view) return;
    _hiding = false;
    setAlpha(1);
    setFrame(view->bounds());
    view->addSubview(this);
    layoutSubviews();
}

void GXShortCutView::hide() {
    // A second call during the fade is ignored, so one hiding does not run the block twice.
    if (!superview() || _hiding) return;
    _hiding = true;
    QPointer<GXShortCutView> self(this);
    pf::View::animate(
        kHideDuration,
        [self] {
            if (self) self->setAlpha(kOpenAlpha);
        },
        [self](bool) {
            // showInView() clears _hiding, so a menu opened again during the fade is not removed
            // when that fade ends.
            if (self && self->_hiding) self->didStop();
        });
}

void GXShortCutView::didStop() {
    _hiding = false;
    if (_block) {
        // The block may set a new one; run a copy.
        const std::function<void()> block = _block;
        block();
    }
    removeFromSuperview();
}

void GXShortCutView::clickPost() {
    // Hiding starts before the delegate is told, so isShowing() is already false when the delegate
    // is called.
    hide();
    if (_delegate) _delegate->shortCutViewDidClickPost(this);
}

void GXShortCutView::clickVote() {
    hide();
    if (_delegate) _delegate->shortCutViewDidClickVote(this);
}

void GXShortCutView::layoutSubviews() {
    const QRectF b = bounds();
    // A view lower than the bar gives the picture height 0 instead of a negative one: 40 - 64
    // becomes 0, not -24.
    _ivBackground->setFrame(QRectF(b.x(), b.y() + kBarHeight, b.width(), qMax(0.0, b.height() - kBarHeight)));
    const double top = _ivBackground->frame().top() + kChoiceInset;
    _btnPost->setFrame(QRectF(kChoiceInset, top, kChoiceSize, kChoiceSize));
    // With bounds starting at 0, the buttons stand at (47, 111) and (185, 111); the step of 138
    // leaves 46 between two buttons 92 wide.
    _btnVote->setFrame(_btnPost->frame().translated(kChoiceStep, 0));
    // Nothing above the picture belongs to the menu: touches there reach the bar underneath.
    const QRect below = _ivBackground->frame().toAlignedRect();
    if (!below.isEmpty()) setMask(QRegion(below));
}

// Accepting the press keeps Qt from passing it on to the parent view.
void GXShortCutView::mousePressEvent(QMouseEvent* event) {
    // A touch outside the two choices closes the menu.
    event->accept();
    hide();
}

#include "moc_GXShortCutView.cpp"
