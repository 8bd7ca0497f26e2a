/*
 * Wraps a QPlainTextEdit and puts a first-responder and delegate protocol around it. Input passes
 * through eventFilter, which lets a click or Tab begin editing and swallows keys until then. The
 * editor applies an edit first; its textChanged signal then leads to contentsChanged, which asks
 * the delegate and puts the old text back on refusal. _lastText keeps the last accepted text as
 * the baseline for that comparison, and _programmatic silences the view's own writes.
 */
#include "platform/TextView.h"

#include "platform/Keyboard.h"
#include "platform/NotificationCenter.h"
#include "platform/TextFocus.h"
#include "platform/TextViewDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace pf {

TextView::TextView(const QRectF& frame, QWidget* parent)
    : View(frame, parent), _edit(new QPlainTextEdit(this)) {
    _edit->setFrameShape(QFrame::NoFrame);
    _edit->setFont(Font::systemFont(12));
    _edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Keys and focus go to the editor but mouse events to its viewport, so both are watched.
    _edit->installEventFilter(this);
    _edit->viewport()->installEventFilter(this);
    setBackgroundColor(Qt::white);
    applyPalette();
    connect(_edit, &QPlainTextEdit::textChanged, this, [this] { contentsChanged(); });
    _edit->show();
    layoutSubviews();
}

TextView::~TextView() {
    // Destroyed in mid-edit, the view still reports the end to the keyboard, but the delegate gets
    // no did-end call.
    if (_editing) Keyboard::shared().responderEnded(this);
    _delegate = nullptr;
}

QString TextView::text() const {
    // While the delegate decides on a change it sees the text before it.
    return _deciding ? _lastText : _edit->toPlainText();
}

void TextView::setText(const QString& text) {
    // setPlainText emits textChanged before it returns; the flag makes contentsChanged ignore it.
    _programmatic = true;
    _edit->setPlainText(text);
    _programmatic = false;
    _lastText = text;
}

QFont TextView::font() const { return _edit->font(); }

void TextView::setFont(const QFont& font) { _edit->setFont(font); }

void TextView::setTextColor(const QColor& color) {
    _textColor = color;
    applyPalette();
}

void TextView::applyPalette() {
    QPalette pal = _edit->palette();
    // A transparent base lets this view's own background colour show through the editor.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, _textColor);
    _edit->setPalette(pal);
}

void TextView::setEditable(bool editable) {
    _editable = editable;
    _edit->setReadOnly(!editable);
    // Ends editing without asking the delegate, which could otherwise refuse.
    if (!editable && _editing) finishEditing();
}

TextRange TextView::selectedRange() const {
    const QTextCursor c = _edit->textCursor();
    return TextRange{c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void TextView::setSelectedRange(TextRange range) {
    QTextCursor c = _edit->textCursor();
    // The first call drops the anchor, the second moves only the cursor: {2, 3} anchors at 2 and
    // selects up to 5.
    c.setPosition(range.location);
    c.setPosition(range.location + range.length, QTextCursor::KeepAnchor);
    _edit->setTextCursor(c);
}

double TextView::contentHeight() const {
    const QTextDocument* doc = _edit->document();
    const QFontMetricsF fm(_edit->font());
    // Plain text documents count lines; multiply by the line height and add the margins.
    int lines = 0;
    // A wrapped paragraph counts each laid-out line, and one with no layout yet counts as one:
    // paragraphs of 1, 3 and 0 lines give 5.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines += b.layout() ? qMax(1, b.layout()->lineCount()) : 1;
    return lines * fm.lineSpacing() + 2 * doc->documentMargin();
}

void TextView::layoutSubviews() {
    _edit->setGeometry(QRect(0, 0, qRound(frame().width()), qRound(frame().height())));
}

bool TextView::becomeFirstResponder() {
    if (_editing) return true;
    if (!_editable) return false;
    // The delegate or the hand-over may delete this view, so self is tested before any member is
    // touched again.
    QPointer<TextView> self(this);
    if (_delegate && !_delegate->textViewShouldBeginEditing(this)) return false;
    if (!self || !Keyboard::shared().handOverTo(this) || !self) return false;
    // Set before setFocus, so that the FocusIn it causes doesn't make eventFilter begin editing a
    // second time.
    _editing = true;
    _lastText = text();
    Keyboard::shared().responderBegan(this);
    _edit->setFocus(Qt::OtherFocusReason);
    if (_delegate) _delegate->textViewDidBeginEditing(this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!_editing) return true;
    if (_delegate && !_delegate->textViewShouldEndEditing(this)) return false;
    finishEditing();
    return true;
}

void TextView::forceResignFirstResponder() {
    if (_editing) finishEditing();
}

void TextView::finishEditing() {
    // Cleared first, so a resign call made from within the steps below returns at once.
    _editing = false;
    Keyboard::shared().responderEnded(this);
    if (_edit->hasFocus()) _edit->clearFocus();
    if (_delegate) _delegate->textViewDidEndEditing(this);
}

void TextView::contentsChanged() {
    if (_programmatic) return;
    const QString now = text();
    // Also stops nested signals while the delegate decides, since text() then returns _lastText.
    if (now == _lastText) return;
    QString replacement;
    // From "cat" to "cart" the range is {2, 0} and the replacement "r".
    const TextRange range = TextRange::replaced(_lastText, now, &replacement);
    QPointer<TextView> self(this);
    _deciding = true;
    const bool accepted = !_delegate || _delegate->textViewShouldChangeText(this, range, replacement);
    if (!self) return;
    _deciding = false;
    if (!accepted) {
        _programmatic = true;
        _edit->setPlainText(_lastText);
        QTextCursor c = _edit->textCursor();
        // setPlainText sends the cursor to the start; this puts it at the end of the refused
        // range, so {1, 3} in "hello" gives 4.
        c.setPosition(qMin(int(_lastText.size()), range.location + range.length));
        _edit->setTextCursor(c);
        _programmatic = false;
        return;
    }
    if (!self) return;
    // Updated before anyone is told, so an edit made by a listener is compared with the accepted
    // text.
    _lastText = now;
    if (_delegate) _delegate->textViewDidChange(this);
    if (!self) return;
    emit textDidChange();
    if (self) NotificationCenter::defaultCenter().postNotificationName(kTextDidChangeNotification, this);
}

bool TextView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _edit || watched == _edit->viewport()) {
        if (event->type() == QEvent::FocusIn && !_editing && _editable) {
            // As with a text field: only a click (or Tab) into it begins editing.
            if (!focusTakesKeyboard(static_cast<QFocusEvent*>(event)) || !becomeFirstResponder())
                _edit->clearFocus();
        } else if ((event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) && !_editing) {
            return true;
        }
    }
    return View::eventFilter(watched, event);
}

void TextView::typeForTesting(const QString& text) {
    if (!_editing && !becomeFirstResponder()) return;
    // Raises textChanged as real typing does, so the delegate is asked; setText would bypass it.
    _edit->insertPlainText(text);
}

bool TextView::hasMarkedText() const {
    // Composed text sits in the layout of the cursor's block, not in the document, so text()
    // leaves it out.
    const QTextBlock block = _edit->textCursor().block();
    return block.isValid() && block.layout() && !block.layout()->preeditAreaText().isEmpty();
}

void TextView::composeForTesting(const QString& preedit) {
    // Editing must have begun, or eventFilter would swallow the event sent below.
    if (!_editing && !becomeFirstResponder()) return;
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(_edit, &event);
}

void TextView::commitForTesting(const QString& text) {
    if (!_editing && !becomeFirstResponder()) return;
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(_edit, &event);
}

void TextView::backspaceForTesting() {
    if (!_editing) return;
    // Deletes the selection if there is one; at the start of the text nothing changes.
    _edit->textCursor().deletePreviousChar();
}

}  // namespace pf

#include "moc_TextView.cpp"
