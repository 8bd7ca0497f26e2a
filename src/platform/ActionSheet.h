#pragma once

#include "platform/View.h"

#include <QStringList>

namespace pf {

class ActionSheetDelegate;

// The system's action list, rising from the bottom of the window: title, an optional destructive
// button (index 0 when given), the other buttons, then the cancel button (last). Deletes itself
// after it is dismissed.
class ActionSheet final : public View {
    Q_OBJECT
public:
    ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles = {});

    QString title() const { return _title; }
    int numberOfButtons() const { return int(_buttons.size()); }
    QString buttonTitleAtIndex(int index) const { return _buttons.value(index); }
    int cancelButtonIndex() const { return _cancelIndex; }
    int destructiveButtonIndex() const { return _destructiveIndex; }
    ActionSheetDelegate* delegate() const { return _delegate; }
    bool isVisible() const { return _shown; }

    // Shows on the window of the given view (the first window without one).
    void showInView(View* view);
    void dismissWithClickedButtonIndex(int index, bool animated);
    void tapButtonForTesting(int index);

private:
    void build();

    QString _title;
    QStringList _buttons;
    int _cancelIndex = -1;
    int _destructiveIndex = -1;
    ActionSheetDelegate* _delegate = nullptr;
    bool _shown = false;
};

}  // namespace pf
