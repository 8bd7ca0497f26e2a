#pragma once

#include "platform/Font.h"
#include "platform/TextRange.h"
#include "platform/View.h"

class QPlainTextEdit;

namespace pf {

class TextViewDelegate;

// A multi-line text entry (scrolling on its own). Like the text field it takes the keyboard while
// editing, offers each user change to the delegate first and announces accepted changes through
// textViewDidChange, the textDidChange signal and the named notification below. Programmatic setText()
// announces nothing.
class TextView : public View {
    Q_OBJECT
public:
    // Posted to the default notification centre with the view as object.
    static constexpr const char* kTextDidChangeNotification = "UITextViewTextDidChangeNotification";

    explicit TextView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~TextView() override;

    // Not owned; clear it before it goes away.
    TextViewDelegate* delegate() const { return _delegate; }
    void setDelegate(TextViewDelegate* delegate) { _delegate = delegate; }

    QString text() const;
    void setText(const QString& text);
    QFont font() const;
    void setFont(const QFont& font);
    QColor textColor() const { return _textColor; }
    void setTextColor(const QColor& color);
    bool isEditable() const { return _editable; }
    void setEditable(bool editable);
    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);
    // Height the whole text needs at the current width.
    double contentHeight() const;

    bool isEditing() const { return _editing; }
    bool canBecomeFirstResponder() const override { return _editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;

    // Typing at the cursor and Backspace as the user does them, for tests.
    void typeForTesting(const QString& text);
    // Text an input method is still composing (not yet part of the text).
    bool hasMarkedText() const;
    // What an input method does: composes preedit (empty: ends it), or commits text in its place.
    void composeForTesting(const QString& preedit);
    void commitForTesting(const QString& text);
    void backspaceForTesting();

    void layoutSubviews() override;

signals:
    void textDidChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void contentsChanged();
    void finishEditing();
    void applyPalette();

    QPlainTextEdit* _edit;
    TextViewDelegate* _delegate = nullptr;
    QString _lastText;
    bool _deciding = false;
    QColor _textColor = Qt::black;
    bool _editable = true;
    bool _editing = false;
    bool _programmatic = false;
};

}  // namespace pf
