/*
 * Wraps a QLineEdit in a control with first responder, delegate and keyboard rules. Typing reaches
 * userEdited(), which asks the delegate and then either keeps the text as the new _lastText and
 * calls announceChange(), or puts the old text back. Editing starts in becomeFirstResponder() and
 * ends in finishEditing(); in between _editing is true, which lets keys through and decides which
 * side views show. Callbacks may delete the field, hence the QPointer checks after them.
 */
#include "platform/TextField.h"

#include "platform/Keyboard.h"
#include "platform/NotificationCenter.h"
#include "platform/TextFieldDelegate.h"
#include "platform/TextFocus.h"
#include "platform/ViewPainter.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace pf {

namespace {
constexpr double kBorderPadding = 7;
}  // namespace

TextField::TextField(const QRectF& frame, QWidget* parent)
    : Control(frame, parent), _edit(new QLineEdit(this)) {
    _edit->setFrame(false);
    _edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    _edit->setFont(Font::systemFont(17));
    _edit->installEventFilter(this);
    applyPalette();
    // textEdited, unlike textChanged, stays silent when the program calls setText().
    connect(_edit, &QLineEdit::textEdited, this, [this](const QString& t) { userEdited(t); });
    connect(_edit, &QLineEdit::returnPressed, this, [this] { returnPressed(); });
    _edit->show();
    layoutSubviews();
}

TextField::~TextField() {
    // The keyboard must not go on holding a field that is being destroyed.
    if (_editing) Keyboard::shared().responderEnded(this);
    _delegate = nullptr;
}

QString TextField::text() const {
    // While the delegate decides on a change it sees the text before it.
    return _deciding ? _lastText : _edit->text();
}

// Neither asks the delegate nor announces a change. _lastText moves along because userEdited()
// compares the next edit with it, and _reverting makes userEdited() ignore anything the editor
// reports meanwhile.
void TextField::setText(const QString& text) {
    _lastText = text;
    _reverting = true;
    _edit->setText(text);
    _reverting = false;
    applyAccessoryVisibility();
}

QString TextField::placeholder() const { return _edit->placeholderText(); }

void TextField::setPlaceholder(const QString& placeholder) { _edit->setPlaceholderText(placeholder); }

QFont TextField::font() const { return _edit->font(); }

void TextField::setFont(const QFont& font) { _edit->setFont(font); }

void TextField::setTextColor(const QColor& color) {
    _textColor = color;
    applyPalette();
}

void TextField::applyPalette() {
    QPalette pal = _edit->palette();
    // Transparent, so that what paintEvent() draws shows behind the text.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, _textColor);
    pal.setColor(QPalette::PlaceholderText, QColor(0xc7, 0xc7, 0xcd));
    _edit->setPalette(pal);
}

void TextField::setTextAlignment(TextAlignment alignment) {
    _alignment = alignment;
    const Qt::Alignment h = alignment == TextAlignment::Center  ? Qt::AlignHCenter
                            : alignment == TextAlignment::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    _edit->setAlignment(h | Qt::AlignVCenter);
}

void TextField::setSecureTextEntry(bool secure) {
    _secure = secure;
    _edit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setKeyboardType(KeyboardType type) {
    _keyboardType = type;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (type) {
        case KeyboardType::NumberPad:
        case KeyboardType::DecimalPad:
            hints = Qt::ImhDigitsOnly;
            break;
        case KeyboardType::PhonePad:
            hints = Qt::ImhDialableCharactersOnly;
            break;
        case KeyboardType::EmailAddress:
            hints = Qt::ImhEmailCharactersOnly;
            break;
        case KeyboardType::URL:
            hints = Qt::ImhUrlCharactersOnly;
            break;
        default:
            break;
    }
    _edit->setInputMethodHints(hints);
}

void TextField::setClearButtonMode(ViewMode mode) {
    _clearMode = mode;
    applyAccessoryVisibility();
}

void TextField::setBorderStyle(BorderStyle style) {
    _borderStyle = style;
    layoutSubviews();
    update();
}

// The field owns the view: the previous one is detached and deleted later, and null just removes
// it.
void TextField::setLeftView(View* view) {
    if (view == _leftView) return;
    if (_leftView) _leftView->removeFromSuperview(), _leftView->deleteLater();
    _leftView = view;
    if (view) addSubview(view);
    applyAccessoryVisibility();
}

void TextField::setLeftViewMode(ViewMode mode) {
    _leftViewMode = mode;
    applyAccessoryVisibility();
}

void TextField::setRightView(View* view) {
    if (view == _rightView) return;
    if (_rightView) _rightView->removeFromSuperview(), _rightView->deleteLater();
    _rightView = view;
    if (view) addSubview(view);
    applyAccessoryVisibility();
}

void TextField::setRightViewMode(ViewMode mode) {
    _rightViewMode = mode;
    applyAccessoryVisibility();
}

// Has to run after each change of _editing, of a mode, or between empty and filled text, since all
// three decide what shows. It ends with a layout because a hidden side view gives its room back to
// the editor.
void TextField::applyAccessoryVisibility() {
    auto shown = [this](ViewMode mode) {
        switch (mode) {
            case ViewMode::Never:
                return false;
            case ViewMode::Always:
                return true;
            case ViewMode::WhileEditing:
                return _editing;
            case ViewMode::UnlessEditing:
                return !_editing;
        }
        return false;
    };
    if (_leftView) _leftView->setHidden(!shown(_leftViewMode));
    if (_rightView) _rightView->setHidden(!shown(_rightViewMode));
    _edit->setClearButtonEnabled(shown(_clearMode) && !_edit->text().isEmpty());
    layoutSubviews();
}

// Side views keep their size and sit at the edges; the editor gets the rest. A bordered field 200
// wide with a left view of 30 has its editor from 30 to 193, as the view's width replaces the
// padding of 7 rather than adding to it. Views wider than the field leave the editor a width of 0.
void TextField::layoutSubviews() {
    const double pad = _borderStyle == BorderStyle::None ? 0 : kBorderPadding;
    double left = pad, right = frame().width() - pad;
    if (_leftView && !_leftView->isHidden()) {
        const QSizeF s = _leftView->frame().size();
        _leftView->setFrame(QRectF(0, (frame().height() - s.height()) / 2, s.width(), s.height()));
        left = qMax(left, s.width());
    }
    if (_rightView && !_rightView->isHidden()) {
        const QSizeF s = _rightView->frame().size();
        _rightView->setFrame(
            QRectF(frame().width() - s.width(), (frame().height() - s.height()) / 2, s.width(), s.height()));
        right = qMin(right, frame().width() - s.width());
    }
    _edit->setGeometry(QRect(qRound(left), 0, qMax(0, qRound(right - left)), qRound(frame().height())));
}

void TextField::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    if (_borderStyle == BorderStyle::None) return;
    ViewPainter p(this);
    p.setOpacity(effectiveAlpha());
    p.setRenderHint(QPainter::Antialiasing, _borderStyle == BorderStyle::RoundedRect);
    // Half a point inwards, so that the 1 point pen stays inside the field.
    const QRectF r = p.rect().adjusted(0.5, 0.5, -0.5, -0.5);
    switch (_borderStyle) {
        case BorderStyle::RoundedRect:
            p.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1));
            p.setBrush(Qt::white);
            p.drawRoundedRect(r, 5, 5);
            break;
        case BorderStyle::Line:
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(r);
            break;
        case BorderStyle::Bezel:
            p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
            p.setBrush(Qt::white);
            p.drawRect(r);
            break;
        case BorderStyle::None:
            break;
    }
}

void TextField::setEnabled(bool enabled) {
    // Disabled first, so that a callback run while editing ends cannot begin it again:
    // becomeFirstResponder() refuses a disabled field.
    Control::setEnabled(enabled);
    // A disabled field takes no focus: one being edited ends its editing.
    if (!enabled && _editing) forceResignFirstResponder();
}

// Asks the delegate first and then the keyboard, and either can refuse with nothing changed in
// this field. Once editing has begun the order is delegate, actions, notification, and the answer
// is true even if one of them ends the editing again.
bool TextField::becomeFirstResponder() {
    if (_editing) return true;
    if (!isEnabled()) return false;
    QPointer<TextField> self(this);
    if (_delegate && !_delegate->textFieldShouldBeginEditing(this)) return false;
    if (!self || !Keyboard::shared().handOverTo(this)) return false;
    if (!self) return false;
    // Set before setFocus(), whose focus event passes through eventFilter() and would otherwise
    // begin editing a second time.
    _editing = true;
    _lastText = _edit->text();
    Keyboard::shared().responderBegan(this);
    _edit->setFocus(Qt::OtherFocusReason);
    applyAccessoryVisibility();
    if (_delegate) _delegate->textFieldDidBeginEditing(this);
    if (self) sendActions(EditingDidBegin);
    if (self)
        NotificationCenter::defaultCenter().postNotificationName(kTextDidBeginEditingNotification, this);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!_editing) return true;
    if (_delegate && !_delegate->textFieldShouldEndEditing(this)) return false;
    finishEditing();
    return true;
}

// Unlike resignFirstResponder(), does not ask the delegate, so it cannot be refused.
void TextField::forceResignFirstResponder() {
    if (_editing) finishEditing();
}

void TextField::finishEditing() {
    QPointer<TextField> self(this);
    // Cleared before any callback, so that a callback asking to resign again finds nothing to do.
    _editing = false;
    Keyboard::shared().responderEnded(this);
    if (_edit->hasFocus()) _edit->clearFocus();
    applyAccessoryVisibility();
    if (_delegate) _delegate->textFieldDidEndEditing(this);
    if (self) sendActions(EditingDidEnd);
    if (self) NotificationCenter::defaultCenter().postNotificationName(kTextDidEndEditingNotification, this);
}

// Runs after the editor has changed, so refusing means undoing. A delegate may call setText() and
// then refuse: setText() has moved _lastText, so the text put back is the delegate's own.
void TextField::userEdited(const QString& newText) {
    if (_reverting) return;
    QString replacement;
    const TextRange range = TextRange::replaced(_lastText, newText, &replacement);
    _deciding = true;
    QPointer<TextField> self(this);
    const bool accepted = !_delegate || _delegate->textFieldShouldChangeCharacters(this, range, replacement);
    // The delegate deleted the field, so no member may be touched, not even _deciding.
    if (!self) return;
    _deciding = false;
    if (!accepted) {
        _reverting = true;
        _edit->setText(_lastText);
        // The range counts in the old text, so the cursor lands behind the part that was to be
        // replaced: location 2 and length 1 give position 3.
        _edit->setCursorPosition(range.location + range.length);
        _reverting = false;
        return;
    }
    _lastText = newText;
    applyAccessoryVisibility();
    announceChange();
}

void TextField::announceChange() {
    QPointer<TextField> self(this);
    sendActions(EditingChanged);
    if (!self) return;
    emit textDidChange();
    if (self) NotificationCenter::defaultCenter().postNotificationName(kTextDidChangeNotification, this);
}

// Does not end the editing itself; that is left to the delegate or to a target of
// EditingDidEndOnExit.
void TextField::returnPressed() {
    if (!_editing) return;
    QPointer<TextField> self(this);
    const bool answer = !_delegate || _delegate->textFieldShouldReturn(this);
    if (self && answer) sendActions(EditingDidEndOnExit);
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _edit) {
        if (event->type() == QEvent::FocusIn && !_editing) {
            // A click into the field: it becomes first responder only if allowed; focus the
            // system hands out by itself does not begin editing.
            if (!focusTakesKeyboard(static_cast<QFocusEvent*>(event)) || !becomeFirstResponder()) {
                _edit->clearFocus();
                // The editor never hears of the focus it was refused: it would blink its cursor
                // without it (a disabled field, a field that did not begin editing).
                return true;
            }
        } else if (event->type() == QEvent::KeyPress && !_editing) {
            return true;  // no typing without the keyboard
        }
    }
    return Control::eventFilter(watched, event);
}

// The whole string goes in as one edit, so the delegate is asked once for all of it and not per
// character.
void TextField::typeForTesting(const QString& text) {
    if (!_editing && !becomeFirstResponder()) return;
    _edit->insert(text);
}

void TextField::backspaceForTesting() {
    if (!_editing) return;
    _edit->backspace();
}

// Asks textFieldShouldClear() and not the question for typed changes, even when the field is
// empty. _reverting keeps userEdited() out, so _lastText is emptied and the change announced here.
void TextField::clearForTesting() {
    if (_delegate && !_delegate->textFieldShouldClear(this)) return;
    if (_edit->text().isEmpty()) return;
    _lastText.clear();
    _reverting = true;
    _edit->clear();
    _reverting = false;
    applyAccessoryVisibility();
    announceChange();
}

void TextField::returnForTesting() { returnPressed(); }

}  // namespace pf

#include "moc_TextField.cpp"
