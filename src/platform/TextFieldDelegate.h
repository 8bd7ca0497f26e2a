#pragma once

#include "platform/TextRange.h"

#include <QString>

namespace pf {

class TextField;

// What a text field asks and tells while it is edited. Every operation is optional; an
// unanswered question answers yes.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField* textField) { return true; }
    virtual void textFieldDidBeginEditing(TextField* textField) {}
    virtual bool textFieldShouldEndEditing(TextField* textField) { return true; }
    virtual void textFieldDidEndEditing(TextField* textField) {}
    // The user replaces range with replacement (typing, deleting, pasting); no keeps the text.
    virtual bool textFieldShouldChangeCharacters(TextField* textField, TextRange range,
                                                 const QString& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField* textField) { return true; }
    virtual bool textFieldShouldReturn(TextField* textField) { return true; }
};

}  // namespace pf
