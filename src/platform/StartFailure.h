#pragma once

#include "platform/AlertViewDelegate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace pf {

class AlertView;
class Window;

// What keeps the program from starting (an installation without its resources or modules), said
// where the student looks: an alert over the empty window with the reason and one button that ends
// the program, which closing the window ends as well. The reason goes to the standard error too.
//
// With no display (the offscreen platform) nobody sees a window: the program ends at once, unless a
// picture of the window was asked for (CAMPUS_SCREENSHOT, after CAMPUS_SCREENSHOT_DELAY_MS), which
// is written first.
class StartFailure final : public QObject, private AlertViewDelegate {
public:
    // The exit code of a program that could not start.
    static constexpr int kExitCode = 2;
    // The alert's title and button.
    static const QString& title();
    static const QString& endButtonTitle();

    explicit StartFailure(const QString& reason);
    ~StartFailure() override;

    // The window with the alert over it, shown.
    void show();
    Window* window() const { return _window.get(); }
    AlertView* alert() const { return _alert.data(); }
    // The alert's message: the reason, after a line that says the installation is incomplete.
    QString message() const;

    // The whole of it for applicationMain: says why, shows the window until it is ended (or writes
    // its picture), and answers the exit code.
    static int report(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clickedButtonAtIndex(AlertView* alert, int index) override;

    QString _reason;
    std::unique_ptr<Window> _window;
    QPointer<AlertView> _alert;
};

}  // namespace pf
