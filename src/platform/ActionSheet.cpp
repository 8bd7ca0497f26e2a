/*
 * Builds a modal list of buttons over a whole window and reports the choice to a delegate. The
 * constructor fixes the button order, and with it the indexes used everywhere else; showInView
 * finds a window, sizes the sheet to it and calls build. A press tells the delegate first and then
 * starts the dismissal, which ends with didDismissWithButtonIndex and deletion. The delegate is a
 * plain pointer, so its owner has to delete the sheet before it goes, as RandomOnlineController
 * does.
 */
#include "platform/ActionSheet.h"

#include "platform/ActionSheetDelegate.h"
#include "platform/Application.h"
#include "platform/Window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace pf {

namespace {
constexpr double kSheetButtonHeight = 44;
constexpr double kSheetMargin = 8;
constexpr double kSlideDuration = 0.3;
}  // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                         const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                         const QStringList& otherButtonTitles)
    : _title(title), _delegate(delegate) {
    if (!destructiveButtonTitle.isEmpty()) {
        _buttons.append(destructiveButtonTitle);
        // A destructive button moves the others up by one: the first of otherButtonTitles then has
        // index 1 instead of 0.
        _destructiveIndex = 0;
    }
    _buttons.append(otherButtonTitles);
    if (!cancelButtonTitle.isEmpty()) {
        _buttons.append(cancelButtonTitle);
        _cancelIndex = int(_buttons.size()) - 1;
    }
}

void ActionSheet::build() {
    setBackgroundColor(QColor(0, 0, 0, 100));
    const double w = bounds().width() - 2 * kSheetMargin;
    auto* panel = new View(QRectF(), this);
    double y = 0;
    if (!_title.isEmpty()) {
        auto* label = new QLabel(_title, panel);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        // At least as high as a button; a title that wraps gets its text height plus 16.
        const int h = qMax(int(kSheetButtonHeight), label->heightForWidth(int(w)) + 16);
        label->setGeometry(0, 0, int(w), h);
        y += h;
    }
    for (int i = 0; i < _buttons.size(); ++i) {
        // Sets the cancel button apart from the rest. Without a title, three choices and cancel
        // add up to 3 * 44 + 8 + 44 = 184.
        if (i == _cancelIndex) y += kSheetMargin;
        auto* b = new QPushButton(_buttons.at(i), panel);
        if (i == _destructiveIndex) b->setStyleSheet(QStringLiteral("color: #ff3b30;"));
        QFont f = b->font();
        f.setPixelSize(18);
        f.setBold(i == _cancelIndex);
        b->setFont(f);
        b->setGeometry(0, int(y), int(w), int(kSheetButtonHeight));
        connect(b, &QPushButton::clicked, this, [this, i] { tapButtonForTesting(i); });
        y += kSheetButtonHeight;
    }
    // The panel's height is known once everything is stacked, so its frame is set last,
    // kSheetMargin above the bottom edge.
    panel->setFrame(QRectF(kSheetMargin, bounds().height() - y - kSheetMargin, w, y));
}

void ActionSheet::showInView(View* view) {
    if (_shown) return;
    auto* window = view ? qobject_cast<Window*>(view->window()) : nullptr;
    if (!window && Application::shared() && !Application::shared()->windows().isEmpty())
        window = Application::shared()->windows().first();
    if (!window) return;
    // Has to precede build, which takes its measurements from bounds().
    setFrame(window->bounds());
    build();
    window->addSubview(this);
    _shown = true;
    View::animate(kSlideDuration, [] {});
}

void ActionSheet::tapButtonForTesting(int index) {
    if (!_shown || index < 0 || index >= _buttons.size()) return;
    if (_delegate) _delegate->clickedButtonAtIndex(this, index);
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
    if (!_shown) return;
    // Cleared before the animation, so a second press or dismissal during it is ignored.
    _shown = false;
    // The sheet may be deleted while the animation runs; the guarded pointer then turns the
    // completion into a no-op.
    QPointer<ActionSheet> self(this);
    auto done = [self, index](bool) {
        if (!self) return;
        self->removeFromSuperview();
        if (self->_delegate) self->_delegate->didDismissWithButtonIndex(self, index);
        // Deferred, because without animation this runs inside the caller's use of the sheet,
        // possibly from a button's own signal.
        self->deleteLater();
    };
    if (animated)
        View::animate(
            kSlideDuration, [] {}, done);
    else
        done(true);
}

}  // namespace pf

#include "moc_ActionSheet.cpp"
