#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
class Label;
class TextView;
}  // namespace pf

// Hears the text confirmed on a ZuzOraAlertInputView.
class ZuzOraAlertInputViewDelegate {
public:
    virtual ~ZuzOraAlertInputViewDelegate() = default;
    virtual void didClickOK(const QString& text) {}
};

// The free-text sheet: a dimmed cover with a panel holding a title, a close cross, a text area with
// its placeholder and "确认". The caller adds it to a view of its own; "确认", the cross or a tap
// on the cover closes it.
class ZuzOraAlertInputView final : public pf::View {
    Q_OBJECT
public:
    explicit ZuzOraAlertInputView(const QString& title, QWidget* parent = nullptr);
    ~ZuzOraAlertInputView() override;

    QString title() const;
    void setTitle(const QString& title);
    pf::ImageView* bgView() const { return _bgView; }
    pf::Label* titleLabel() const { return _titleLabel; }
    pf::Label* placeholderLabel() const { return _placeholderLabel; }
    pf::TextView* textView() const { return _textView; }
    pf::Button* closeButton() const { return _closeButton; }
    pf::Button* okButton() const { return _okButton; }
    // Not owned.
    void setDelegate(ZuzOraAlertInputViewDelegate* delegate) { _delegate = delegate; }

    void okButtonClick();
    // Removes the sheet from its view with a fade.
    void closeButtonClick();

protected:
    // The text area takes the keyboard as soon as the sheet is shown.
    void didMoveToSuperview() override;

private:
    void textChanged();

    pf::ImageView* _bgView = nullptr;
    pf::Label* _titleLabel = nullptr;
    pf::Label* _placeholderLabel = nullptr;
    pf::TextView* _textView = nullptr;
    pf::Button* _closeButton = nullptr;
    pf::Button* _okButton = nullptr;
    ZuzOraAlertInputViewDelegate* _delegate = nullptr;
};
