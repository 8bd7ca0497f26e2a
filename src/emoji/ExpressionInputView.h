#pragma once

#include "platform/ScrollViewDelegate.h"
#include "platform/View.h"

#include <QList>
#include <QString>

class ExpressionInputView;
class GXPageControl;

namespace pf {
class Button;
class ScrollView;
}  // namespace pf

// Told of the emoji the user picked (its code text, "[微笑]").
class ExpressionInputViewDelegate {
public:
    virtual ~ExpressionInputViewDelegate() = default;
    virtual void expressionSelected(const QString& code) = 0;
    virtual void expressionDeleted() {}
};

// The emoji keyboard: the emoji list of the "KeybordExpression" resource as picture buttons, 24 to
// a page in 3 rows of 8, with page dots below and the tab of the one emoji set. It takes the
// system keyboard's place under a composer's text.
class ExpressionInputView final : public pf::View, public pf::ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 216;
    static constexpr int kPerPage = 24;
    static constexpr int kColumns = 8;

    struct Entry {
        QString code;
        QString image;
    };

    explicit ExpressionInputView(ExpressionInputViewDelegate* delegate = nullptr);
    ~ExpressionInputView() override;

    // The resource's list as it is shipped (empty when the resource is missing or unreadable).
    static QList<Entry> readExpressions();
    static QStringList codes();
    void setDelegate(ExpressionInputViewDelegate* delegate) { _delegate = delegate; }
    const QList<Entry>& expArray() const { return _expArray; }
    // The emoji button of entry i (its tag is i).
    pf::Button* emojiButton(int index) const { return _buttons.value(index); }
    int keyCount() const { return int(_expArray.size()); }
    // A tap on the emoji of entry index.
    void tapKey(int index);
    pf::ScrollView* scroll() const { return _scroll; }
    GXPageControl* pageControl() const { return _pageControl; }
    pf::Button* btnDefault() const { return _btnDefault; }
    void pageChanged();

    void scrollViewDidScroll(pf::ScrollView* scrollView) override;

private:
    ExpressionInputViewDelegate* _delegate;
    QList<Entry> _expArray;
    QList<pf::Button*> _buttons;
    pf::ScrollView* _scroll;
    GXPageControl* _pageControl;
    pf::Button* _btnDefault;
};
