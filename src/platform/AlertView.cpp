/*
 * Shows a centered card with texts and buttons over a window and reports the choice to a delegate.
 * Buttons are collected by the constructor and addButtonWithTitle, and turned into widgets by
 * build when show is called. A press informs the delegate and then dismisses, which fades the
 * alert out, removes it, reports again and deletes it. Each alert is also listed in liveAlerts
 * from construction to destruction, so that a dying delegate can be cleared from it.
 */
#include "platform/AlertView.h"

#include "platform/AlertViewDelegate.h"
#include "platform/Application.h"
#include "platform/Window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace pf {

namespace {
constexpr double kCardWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kFadeDuration = 0.2;

// The alerts that exist, so that a delegate going first is forgotten by every one of them.
std::vector<AlertView*>& liveAlerts() {
    static std::vector<AlertView*> alerts;
    return alerts;
}
}  // namespace

// Runs when the derived delegate is already gone, so forgetDelegate compares the address and calls
// nothing on it.
AlertViewDelegate::~AlertViewDelegate() { AlertView::forgetDelegate(this); }

void AlertView::forgetDelegate(AlertViewDelegate* delegate) {
    for (AlertView* alert : liveAlerts())
        if (alert->_delegate == delegate) alert->_delegate = nullptr;
}

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : _title(title), _message(message), _delegate(delegate) {
    if (!cancelButtonTitle.isEmpty()) {
        _buttons.append(cancelButtonTitle);
        // Cancel comes first here, so the other buttons start at index 1 when it exists and at 0
        // when it does not.
        _cancelIndex = 0;
    }
    _buttons.append(otherButtonTitles);
    liveAlerts().push_back(this);
}

AlertView::~AlertView() { std::erase(liveAlerts(), this); }

// Returns the index later reported for this button. It must be called before show, since build
// creates the widgets once from the titles present then.
int AlertView::addButtonWithTitle(const QString& title) {
    _buttons.append(title);
    return int(_buttons.size()) - 1;
}

void AlertView::build() {
    setBackgroundColor(QColor(0, 0, 0, 100));
    auto* card = new View(QRectF(), this);
    card->setBackgroundColor(QColor(248, 248, 248));
    card->setCornerRadius(8);
    double y = 16;
    // Adds a text below what is already on the card and moves y past it. An empty text takes no
    // space, so an alert without a title starts with its message.
    auto addLabel = [&](const QString& text, bool bold) {
        if (text.isEmpty()) return;
        auto* label = new QLabel(text, card);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPixelSize(bold ? 17 : 14);
        f.setBold(bold);
        label->setFont(f);
        const int h = label->heightForWidth(int(kCardWidth - 32));
        label->setGeometry(16, int(y), int(kCardWidth - 32), h);
        y += h + 6;
    };
    addLabel(_title, true);
    addLabel(_message, false);
    y += 10;
    // Two buttons share a row; more are stacked.
    const bool row = _buttons.size() == 2;
    for (int i = 0; i < _buttons.size(); ++i) {
        auto* b = new QPushButton(_buttons.at(i), card);
        b->setFlat(true);
        QFont f = b->font();
        f.setPixelSize(17);
        f.setBold(i == _cancelIndex);
        b->setFont(f);
        // Two buttons get 135 points each, side by side; three take 3 * 44 = 132 points of height.
        if (row)
            b->setGeometry(int(i * kCardWidth / 2), int(y), int(kCardWidth / 2), int(kButtonHeight));
        else
            b->setGeometry(0, int(y + i * kButtonHeight), int(kCardWidth), int(kButtonHeight));
        connect(b, &QPushButton::clicked, this, [this, i] { tapButtonForTesting(i); });
    }
    y += row ? kButtonHeight : kButtonHeight * _buttons.size();
    const QRectF b = bounds();
    // Comes last because y holds the full card height only now; the card is then centered in the
    // window.
    card->setFrame(QRectF((b.width() - kCardWidth) / 2, (b.height() - y) / 2, kCardWidth, y));
}

void AlertView::show(Window* window) {
    if (_shown) return;
    if (!window && Application::shared() && !Application::shared()->windows().isEmpty())
        window = Application::shared()->windows().first();
    if (!window) return;
    setFrame(window->bounds());
    build();
    window->addSubview(this);
    _shown = true;
    // Starts transparent so that the animation has something to fade in from.
    setAlpha(0);
    View::animate(kFadeDuration, [this] { setAlpha(1); });
}

void AlertView::tapButtonForTesting(int index) {
    if (!_shown || index < 0 || index >= _buttons.size()) return;
    // The delegate hears of the press while the alert is still shown; didDismissWithButtonIndex
    // follows after the fade.
    if (_delegate) _delegate->clickedButtonAtIndex(this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
    if (!_shown) return;
    // Cleared first, so further presses during the fade are ignored.
    _shown = false;
    QPointer<AlertView> self(this);
    auto done = [self, index](bool) {
        if (!self) return;
        self->removeFromSuperview();
        // _delegate is read when the fade ends, not when it starts: a delegate destroyed in
        // between has been set to null and is skipped.
        if (self->_delegate) self->_delegate->didDismissWithButtonIndex(self, index);
        self->deleteLater();
    };
    if (animated)
        View::animate(
            kFadeDuration, [this] { setAlpha(0); }, done);
    else
        done(true);
}

}  // namespace pf

#include "moc_AlertView.cpp"
