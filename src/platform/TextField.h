#pragma once

#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/TextRange.h"

#include <QFont>

class QLineEdit;

namespace pf {

class TextFieldDelegate;

// A one-line text entry.
//
// Editing begins with becomeFirstResponder() (or a click) and brings up the keyboard; every change
// by the user is first offered to the delegate, then announced by editing-changed actions and the
// textDidChange signal and the named notification below. Programmatic setText() announces nothing.
class TextField : public Control {
    Q_OBJECT
public:
    enum class BorderStyle { None, Line, Bezel, RoundedRect };
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };
    enum class KeyboardType {
        Default,
        ASCIICapable,
        NumbersAndPunctuation,
        URL,
        NumberPad,
        PhonePad,
        EmailAddress,
        DecimalPad
    };
    enum class ReturnKeyType { Default, Go, Next, Search, Send, Done, Join };

    // Posted to the default notification centre with the field as object.
    static constexpr const char* kTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
    static constexpr const char* kTextDidBeginEditingNotification =
        "UITextFieldTextDidBeginEditingNotification";
    static constexpr const char* kTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

    explicit TextField(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~TextField() override;

    // Not owned; clear it before it goes away.
    TextFieldDelegate* delegate() const { return _delegate; }
    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    QFont font() const;
    void setFont(const QFont& font);
    QColor textColor() const { return _textColor; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(TextAlignment alignment);
    bool isSecureTextEntry() const { return _secure; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const { return _keyboardType; }
    void setKeyboardType(KeyboardType type);
    ReturnKeyType returnKeyType() const { return _returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { _returnKeyType = type; }
    ViewMode clearButtonMode() const { return _clearMode; }
    void setClearButtonMode(ViewMode mode);
    BorderStyle borderStyle() const { return _borderStyle; }
    void setBorderStyle(BorderStyle style);
    bool autocorrection() const { return _autocorrection; }
    void setAutocorrection(bool on) { _autocorrection = on; }
    bool autocapitalization() const { return _autocapitalization; }
    void setAutocapitalization(bool on) { _autocapitalization = on; }
    // A view at the left inside the field (owned), shown as the mode says.
    View* leftView() const { return _leftView; }
    void setLeftView(View* view);
    ViewMode leftViewMode() const { return _leftViewMode; }
    void setLeftViewMode(ViewMode mode);
    View* rightView() const { return _rightView; }
    void setRightView(View* view);
    ViewMode rightViewMode() const { return _rightViewMode; }
    void setRightViewMode(ViewMode mode);

    // A disabled field takes no touch and no focus (the touch goes to what lies beneath).
    void setEnabled(bool enabled) override;
    bool isEditing() const { return _editing; }
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;

    // What the user does, for tests: typing (inserted at the cursor, through the delegate),
    // Backspace, the clear button and the return key.
    void typeForTesting(const QString& text);
    void backspaceForTesting();
    void clearForTesting();
    void returnForTesting();

    void layoutSubviews() override;

signals:
    void textDidChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void userEdited(const QString& newText);
    void finishEditing();
    void returnPressed();
    void applyPalette();
    void applyAccessoryVisibility();
    void announceChange();

    QLineEdit* _edit;
    TextFieldDelegate* _delegate = nullptr;
    QString _lastText;
    bool _deciding = false;
    QColor _textColor = Qt::black;
    TextAlignment _alignment = TextAlignment::Left;
    bool _secure = false;
    KeyboardType _keyboardType = KeyboardType::Default;
    ReturnKeyType _returnKeyType = ReturnKeyType::Default;
    ViewMode _clearMode = ViewMode::Never;
    BorderStyle _borderStyle = BorderStyle::None;
    bool _autocorrection = true;
    bool _autocapitalization = true;
    View* _leftView = nullptr;
    ViewMode _leftViewMode = ViewMode::Never;
    View* _rightView = nullptr;
    ViewMode _rightViewMode = ViewMode::Never;
    bool _editing = false;
    bool _reverting = false;
};

}  // namespace pf
