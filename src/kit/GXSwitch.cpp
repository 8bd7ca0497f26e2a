/*
 * A two-state switch whose state lives in _on; the indicator's place and the selected title are
 * both derived from it. A press only highlights the indicator. The release clears the highlight,
 * flips the state through an animated setOn() and then runs the stored action, while a call of
 * setOn() from code moves the switch without running it.
 */
#include "kit/GXSwitch.h"

#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QMouseEvent>

using namespace kit;

GXSwitch::GXSwitch() : GXSwitch(QRectF(0, 0, kSwitchWidth, kSwitchHeight)) {}

// Only the origin of the frame is used, here as in setFrame(), so the halves keep their size
// whatever the caller passes.
GXSwitch::GXSwitch(const QRectF& frame, QWidget* parent)
    : pf::View(QRectF(frame.topLeft(), QSizeF(kSwitchWidth, kSwitchHeight)), parent) {
    _background = new pf::ImageView();
    _background->setImage(pf::Image::named(QStringLiteral("users_bt_switch_bg")));
    addSubview(_background);
    _indicator = new pf::ImageView();
    _indicator->setImage(pf::Image::named(QStringLiteral("users_bt_switch_normal")));
    _indicator->setHighlightedImage(pf::Image::named(QStringLiteral("users_bt_switch_pressed")));
    addSubview(_indicator);
    const QColor grey = UIColorHex::hexChangeFloat(kSwitchTitleColor);
    auto makeTitle = [&](const QString& title) {
        auto* b = new pf::Button();
        // The titles take no touches themselves, so a press on either half is left to the switch's
        // own mouse handlers.
        b->setUserInteractionEnabled(false);
        b->titleLabel()->setFont(pf::Font::systemFont(kSwitchFontSize));
        b->setTitleEdgeInsets(pf::EdgeInsets(1, 2, 0, 0));
        for (auto state : {pf::Control::Normal, pf::Control::Highlighted, pf::Control::Selected}) {
            b->setTitle(title, state);
        }
        b->setTitleColor(grey);
        b->setTitleColor(Qt::white, pf::Control::Highlighted);
        b->setTitleColor(Qt::white, pf::Control::Selected);
        addSubview(b);
        return b;
    };
    _off = makeTitle(QStringLiteral("OFF"));
    _onButton = makeTitle(QStringLiteral("ON"));
    _off->setSelected(true);
    _onButton->setSelected(false);
    layoutSubviews();
}

void GXSwitch::setFrame(const QRectF& frame) {
    pf::View::setFrame(QRectF(frame.topLeft(), QSizeF(kSwitchWidth, kSwitchHeight)));
}

void GXSwitch::layoutSubviews() {
    const double w = frame().width(), h = frame().height();
    _background->setFrame(QRectF(1, 1, w - 2, h - 2));
    _indicator->setFrame(QRectF(_on ? w / 2 : 0, 0, w / 2, h));
    _off->setFrame(QRectF(0, 0, w / 2, h));
    _onButton->setFrame(QRectF(w / 2, 0, w / 2, h));
}

void GXSwitch::setOn(bool on, bool animated) {
    // Must come before the move: layoutSubviews() reads _on to choose the indicator's half, and
    // with the old value it would stay where it was.
    _on = on;
    auto move = [this] { layoutSubviews(); };
    if (animated) {
        pf::View::animate(kSwitchAnimation, move);
    } else {
        move();
    }
    _off->setSelected(!on);
    _onButton->setSelected(on);
}

void GXSwitch::addTarget(QObject* target, std::function<void()> action) {
    _target = target;
    // _target turns null when its object is destroyed, so this flag is what tells a target that
    // has gone (no action) from one that was never given (action runs).
    _hasTarget = target != nullptr;
    _action = std::move(action);
}

void GXSwitch::touchBegan() { _indicator->setHighlighted(true); }

void GXSwitch::touchEnded() {
    _indicator->setHighlighted(false);
    // Toggled before the action runs, so an action that asks isOn() gets the new state.
    setOn(!_on, true);
    if (_action && (!_hasTarget || _target)) _action();
}

void GXSwitch::touchCancelled() { _indicator->setHighlighted(false); }

void GXSwitch::mousePressEvent(QMouseEvent* event) {
    touchBegan();
    event->accept();
}

void GXSwitch::mouseReleaseEvent(QMouseEvent* event) {
    touchEnded();
    event->accept();
}

#include "moc_GXSwitch.cpp"
