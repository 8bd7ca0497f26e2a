#pragma once

#include "platform/View.h"

#include <QStringList>

namespace pf {

class AlertViewDelegate;
class Window;

// The system's simple alert: a title, a message and buttons in a card over the dimmed window.
// The cancel button (when given) has index 0, the others follow in order. The alert goes on the
// application's first window and deletes itself after it is dismissed.
class AlertView final : public View {
    Q_OBJECT
public:
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    QString title() const { return _title; }
    QString message() const { return _message; }
    int numberOfButtons() const { return int(_buttons.size()); }
    QString buttonTitleAtIndex(int index) const { return _buttons.value(index); }
    int cancelButtonIndex() const { return _cancelIndex; }
    int addButtonWithTitle(const QString& title);
    AlertViewDelegate* delegate() const { return _delegate; }
    void setDelegate(AlertViewDelegate* delegate) { _delegate = delegate; }
    bool isVisible() const { return _shown; }

    // Shows on the first window (or the given one).
    void show(Window* window = nullptr);
    void dismissWithClickedButtonIndex(int index, bool animated);
    // Taps a button as the user would.
    void tapButtonForTesting(int index);

private:
    friend class AlertViewDelegate;
    static void forgetDelegate(AlertViewDelegate* delegate);

    void build();

    QString _title;
    QString _message;
    QStringList _buttons;
    int _cancelIndex = -1;
    AlertViewDelegate* _delegate = nullptr;
    bool _shown = false;
};

}  // namespace pf
