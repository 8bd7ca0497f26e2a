/*
 * Creates text fields with a growing list of settings. Each longer form calls the one before it
 * and adds a single setter, so a change in the plain form reaches them all.
 */
#include "kit/UITextFieldExtend.h"

#include "platform/TextField.h"

pf::TextField* UITextFieldExtend::textField() {
    // Starts with an empty frame; users of this plain form have to set one themselves.
    auto* field = new pf::TextField(QRectF());
    field->setBackgroundColor(QColor());
    field->setAutocapitalization(false);
    field->setAutocorrection(false);
    return field;
}

pf::TextField* UITextFieldExtend::textFieldWithFrame(const QRectF& frame) {
    auto* field = textField();
    field->setFrame(frame);
    return field;
}

pf::TextField* UITextFieldExtend::textFieldWithFrame(const QRectF& frame, const QFont& font) {
    auto* field = textFieldWithFrame(frame);
    field->setFont(font);
    return field;
}

pf::TextField* UITextFieldExtend::textFieldWithFrame(const QRectF& frame, const QFont& font,
                                                     const QString& placeholder) {
    auto* field = textFieldWithFrame(frame, font);
    field->setPlaceholder(placeholder);
    return field;
}

pf::TextField* UITextFieldExtend::textFieldWithFrame(const QRectF& frame, const QFont& font,
                                                     const QString& placeholder,
                                                     pf::TextFieldDelegate* delegate) {
    auto* field = textFieldWithFrame(frame, font, placeholder);
    // Set last, so the field has its frame, font and placeholder before the delegate is attached.
    field->setDelegate(delegate);
    return field;
}
