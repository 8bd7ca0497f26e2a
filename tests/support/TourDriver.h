#pragma once

#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QAbstractButton;

namespace pf {
class NavigationController;
class WebView;
class View;
class ViewController;
}  // namespace pf

namespace testing_support {

class ManualClock;

// Walks the running application as a student does: finds a control by its text or its class among
// what the window shows (visible, on top at its centre, inside the window), taps it with real mouse
// presses, types into the field being edited, scrolls and swipes, goes back with the bar's back
// button and dismisses the launch notices. Every step then settles: the application's clock moves
// on (animations, delays) and the replies of the loopback peers arrive (quiet() says when none is
// outstanding). The toasts the window shows are collected on the way.
class TourDriver final : public QObject {
    Q_OBJECT
public:
    // quiet: whether every request the peers received was answered (the driver also waits until
    // the count of requests stops moving). inFlight: the application's own work under way (its
    // requests, running or waiting, and its background tasks): a request the application has made
    // may reach the peers late on a busy machine, so the driver waits for that work to end too, or
    // to stand still for a second (a request left unanswered on purpose).
    TourDriver(ManualClock& clock, std::function<int()> requestCount, std::function<bool()> quiet,
               std::function<int()> inFlight = {});
    ~TourDriver() override;

    // The application's key window (the splash's, then the main one).
    pf::Window* window() const;

    // What a view shows as text: a label's text, a button's title, a field's text or placeholder.
    static QString textOf(const pf::View* view);
    // Whether a student sees the view: shown, not transparent, inside the window and on top at its
    // centre (no other screen or overlay covers it).
    bool isVisible(const pf::View* view) const;

    // The texts the window shows, top to bottom (for the rows of a screen and for messages).
    QStringList texts() const;
    // The visible view showing exactly this text (contains: the first text holding it); nullptr
    // when none does.
    pf::View* find(const QString& text, bool contains = false) const;
    // The visible views of a class (by Qt class name, subclasses included), top to bottom.
    QList<pf::View*> findAll(const char* className) const;
    pf::View* findClass(const char* className) const;
    template <class T>
    T* find() const {
        return qobject_cast<T*>(findClass(T::staticMetaObject.className()));
    }

    // The screen on top: the presented one over the tabs, the selected tab, a stack's top.
    pf::ViewController* screen() const;
    QString screenClass() const;

    // Taps the centre of the view (real press and release), then settles.
    void tap(pf::View* view);
    // Taps a point of the window (real press and release on the widget there), then settles.
    void tapAt(const QPointF& at);
    // Presses the centre of the view, holds it for ms of the application's clock (settling
    // meanwhile), releases it where it was pressed, then settles.
    void longPress(pf::View* view, int ms = 800);
    // Finds the text (scrolling the lists to it when needed) and taps it; false when it is
    // nowhere to be found.
    bool tap(const QString& text, bool contains = false);
    // Taps the link whose text is linkText on the page a web view shows (real press and release on
    // the page where the link is drawn), then settles; false when the page shows no such link.
    bool tapLink(pf::WebView* web, const QString& linkText);
    // Types into the view that is editing (a text field or text view), replacing what it holds.
    bool type(const QString& text);
    // A finger drawn across the window from one point to another (window points).
    void swipe(const QPointF& from, const QPointF& to);
    // Scrolls the visible lists until the text shows: down to their end (their next pages loaded),
    // then back up to their top; false when it never shows.
    bool scrollTo(const QString& text, bool contains = false);
    // Scrolls the visible lists down to their end, their next pages loaded.
    void scrollToEnd();
    // Scrolls the visible lists back to their top.
    void scrollToTop();
    // The back button of the bar on top; false when there is none.
    bool back();
    // Taps the buttons of the launch notices ("知道了", "稍后再说") while one shows; beforeEach
    // looks at each notice before its button is tapped.
    int dismissNotices(const std::function<void()>& beforeEach = {});

    // Moves the clock on by ms in steps, letting the peers answer in between.
    void settle(int ms = 600);
    // Settles until done() holds, for at most ms of the application's clock, and then through a
    // screen's push or pop still playing (within the same ms); returns done().
    bool waitFor(const std::function<bool()>& done, int ms = 8000);
    bool waitForText(const QString& text, bool contains = false, int ms = 8000);
    // Settles until a web view shows the page at url with text in it.
    bool waitForWebPage(const QUrl& url, const QString& text, int ms = 8000);

    // The labels the window shows sized to their text (their frame is the size they measure) that
    // do not draw all of it (cut with "…" or short of lines), one line each: the screen, what the
    // label holds and what it draws.
    QStringList cutLabels() const;
    // The cut labels of every screen a tap left (each tap looks before it acts) and of the screen
    // shown now, each once.
    QStringList cutLabelsSeen();

    // What the checks of every screen saw: how much they looked at and, one line each (the screen,
    // the text or picture and what is wrong with it), what they found.
    struct Looks {
        int looks = 0;        // times the window was looked at (before each tap, at the tour's end)
        QStringList screens;  // the screens looked at, each once
        int labels = 0;       // labels with text looked at, over every look
        int pictures = 0;     // pictures with an address looked at, over every look
        // Text drawn over other text, or over the picture of its own button.
        QStringList overlaps;
        // Text the window cuts without "…": lines left out, or drawn past what its views show.
        QStringList unellipsized;
        // Text below the contrast floor with what lies under it: a WCAG 2 contrast ratio of 1.4:1.
        QStringList faint;
        // Pictures with an address that still show their placeholder (or nothing) when no download
        // is running.
        QStringList loading;
        // The window at each look that found something new, for the picture of a failed tour.
        QList<QImage> faulty;
    };
    // Looks at what the window shows now with the checks above, adding what is new to looks().
    void look();
    const Looks& looks() const { return _looks; }

    // Every toast title seen since the driver started.
    QStringList toasts() const { return _toasts; }
    // The texts of the screen for a failure message.
    QString describe() const;
    // A picture of the window.
    bool saveScreenshot(const QString& path) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scrolls the visible lists down until found() holds or every list is at its end (asked for its
    // next page); what found() says then.
    bool scrollDown(const std::function<bool()>& found);
    // A visible push button that is not a pf::View (the system alert's), on top at its centre.
    QAbstractButton* findPlainButton(const QString& text) const;
    void waitQuiet();
    // Whether a navigation stack on the way to the top screen is pushing or popping.
    // The shown screen, from the window's root down; `onNav` sees each navigation controller passed.
    pf::ViewController* walkToScreen(const std::function<void(pf::NavigationController*)>& onNav) const;
    bool transitioning() const;
    QPointF centreInWindow(const pf::View* view) const;
    QList<pf::View*> visibleViews() const;

    ManualClock& _clock;
    std::function<int()> _requestCount;
    std::function<bool()> _quiet;
    std::function<int()> _inFlight;
    QStringList _toasts;
    QStringList _cutLabels;
    Looks _looks;
    QPointer<pf::View> _lastTapped;
};

}  // namespace testing_support
