#pragma once

#include "platform/View.h"

#include <QStringList>

class ExpressionInputView;

// Told of the emoji the user picked (its code text, "[微笑]") and of the delete key.
class ExpressionInputViewDelegate {
public:
    virtual ~ExpressionInputViewDelegate() = default;
    virtual void expressionSelected(const QString& code) = 0;
    virtual void expressionDeleted() {}
};

// The emoji keyboard: a grid of the emoji table's codes, 7 a row, with a delete key; it takes the
// system keyboard's place under a text field.
class ExpressionInputView final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kHeight = 216;
    static constexpr int kColumns = 7;

    explicit ExpressionInputView(ExpressionInputViewDelegate* delegate = nullptr);

    // The emoji codes in the emoji table's order (a short built-in list when no table is shipped).
    static QStringList codes();
    void setDelegate(ExpressionInputViewDelegate* delegate) { _delegate = delegate; }
    // A tap on the key at index (the last key deletes).
    void tapKey(int index);
    int keyCount() const;

    void layoutSubviews() override;

private:
    ExpressionInputViewDelegate* _delegate;
    QStringList _codes;
};
