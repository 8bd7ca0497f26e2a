/*
 * Pops up a column of buttons above a given rectangle and reports the one chosen. Buttons are
 * created once in the constructor; showFromRect stores the rectangle, covers the key window, lays
 * the column out again and fades it in. A button click notifies the delegate and then hides the
 * menu, and hiding ends with the menu deleting itself, so an owner must not use its pointer
 * afterwards.
 */
#include "circles/GXPopMenuView.h"

#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Window.h"

#include <QPointer>

#include <algorithm>

namespace {
constexpr double kPopWidth = 82, kPopRow = 30, kPopLastRow = 35, kPopMaxX = 238, kPopFade = 0.3,
                 kPopHiddenAlpha = 0.1;
}

GXPopMenuView::GXPopMenuView(const QStringList& items, GXPopMenuDelegate* delegate)
    : _arrItems(items), _delegate(delegate) {
    _container = new pf::View();
    addSubview(_container);
    for (int i = 0; i < items.size(); ++i) {
        // The first test wins, so a single item uses the "up" image; two items use "up" and
        // "down", and "middle" appears from three on.
        const char* place = i == 0 ? "up" : i == items.size() - 1 ? "down" : "middle";
        auto* button = new pf::Button();
        button->setTitle(items.at(i));
        button->setTitleColor(Qt::black);
        button->titleLabel()->setFont(pf::Font::systemFont(14));
        button->setBackgroundImage(
            pf::Image::named(QStringLiteral("circle_bt_manage_%1_normal").arg(QLatin1String(place))));
        button->setBackgroundImage(
            pf::Image::named(QStringLiteral("circle_bt_manage_%1_select").arg(QLatin1String(place))),
            pf::Control::Highlighted);
        // The action holds a guarded pointer, so it does nothing once the menu has been destroyed.
        QPointer<GXPopMenuView> self(this);
        button->addAction(pf::Control::TouchUpInside, [self, button](pf::Control*) {
            if (self) self->buttonClicked(button);
        });
        _container->addSubview(button);
        _arrButtons.append(button);
    }
    layoutColumn();
}

// The column is centred on the rectangle and its bottom edge sits on the rectangle's top. Three
// items are 2 * 30 + 35 = 95 high; for the default rectangle x is 160 - 41 = 119 and y is 400 - 95
// = 305. A rectangle centred at 300 would give x 259, which is capped at 238, so the right edge
// stays at 320.
void GXPopMenuView::layoutColumn() {
    const int n = int(_arrButtons.size());
    const double height = n > 0 ? (n - 1) * kPopRow + kPopLastRow : 0;
    const double x = std::min(_rect.center().x() - kPopWidth / 2, kPopMaxX);
    _container->setFrame(QRectF(x, _rect.top() - height, kPopWidth, height));
    for (int i = 0; i < n; ++i)
        _arrButtons[i]->setFrame(QRectF(0, kPopRow * i, kPopWidth, i == n - 1 ? kPopLastRow : kPopRow));
}

void GXPopMenuView::showFromRect(const QRectF& rect) {
    _rect = rect;
    pf::Window* window = pf::Application::shared() ? pf::Application::shared()->keyWindow() : nullptr;
    // With no key window the menu is not attached to anything, though its column is still laid
    // out.
    if (window) {
        setFrame(window->bounds());
        window->addSubview(this);
    }
    layoutColumn();
    setAlpha(0);
    QPointer<GXPopMenuView> self(this);
    pf::Animation::animate(kPopFade, [self] {
        if (self) self->setAlpha(1);
    });
}

void GXPopMenuView::hide() {
    QPointer<GXPopMenuView> self(this);
    pf::Animation::animate(
        kPopFade,
        [self] {
            if (self) self->setAlpha(kPopHiddenAlpha);
        },
        [self](bool) {
            // The menu may be destroyed during the fade, so the pointer is tested again.
            // deleteLater postpones the deletion to the event loop instead of destroying the menu
            // inside its own callback.
            if (!self) return;
            self->removeFromSuperview();
            self->deleteLater();
        });
}

void GXPopMenuView::buttonClicked(pf::Button* button) {
    // The index is found by title, which relies on the titles being distinct.
    const int index = int(_arrItems.indexOf(button->title()));
    // The delegate is told before the fade starts, while the menu it receives is still in place.
    if (_delegate) _delegate->popMenuViewDidSelectButtonAtIndex(this, index);
    hide();
}

void GXPopMenuView::mousePressEvent(QMouseEvent*) { hide(); }

#include "moc_GXPopMenuView.cpp"
