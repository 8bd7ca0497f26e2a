#pragma once

#include "platform/TextRange.h"

#include <QString>

namespace pf {

class TextView;

// What a text view asks and tells while it is edited. Every operation is optional; an unanswered
// question answers yes.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView* textView) { return true; }
    virtual void textViewDidBeginEditing(TextView* textView) {}
    virtual bool textViewShouldEndEditing(TextView* textView) { return true; }
    virtual void textViewDidEndEditing(TextView* textView) {}
    // The user replaces range with replacement; no keeps the text.
    virtual bool textViewShouldChangeText(TextView* textView, TextRange range, const QString& replacement) {
        return true;
    }
    virtual void textViewDidChange(TextView* textView) {}
};

}  // namespace pf
