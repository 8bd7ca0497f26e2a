#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace pf {
class TextField;
class TextFieldDelegate;
}  // namespace pf

// Text-field factories: each form is the previous one plus the named setting.
class UITextFieldExtend final {
public:
    // Clear background, no automatic capitalisation, no autocorrection (the text is always
    // centred vertically in our fields).
    static pf::TextField* textField();
    static pf::TextField* textFieldWithFrame(const QRectF& frame);
    static pf::TextField* textFieldWithFrame(const QRectF& frame, const QFont& font);
    static pf::TextField* textFieldWithFrame(const QRectF& frame, const QFont& font,
                                             const QString& placeholder);
    static pf::TextField* textFieldWithFrame(const QRectF& frame, const QFont& font,
                                             const QString& placeholder, pf::TextFieldDelegate* delegate);
};
