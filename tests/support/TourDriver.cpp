#include "support/TourDriver.h"

#include "emoji/GXEmojiLabel.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TabBarController.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/ViewController.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"
#include "support/TestSupport.h"
#include "support/TourDrawnAt.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace testing_support {

namespace {

// One step of the application's clock while settling: short enough for the taps and fades of the
// screens, long enough that a second of the application's time takes few real waits.
constexpr int kStepMs = 100;

// The rectangle of the view's frame that its ancestors let show, in window points (a widget also
// holds the subviews that overhang its view).
QRectF clippedRect(const pf::View* view, const QWidget* window) {
    QRectF rect(QPointF(view->mapTo(window, QPoint(0, 0))) + view->drawingOffset(), view->frame().size());
    for (const QWidget* up = view->parentWidget(); up && up != window; up = up->parentWidget()) {
        rect &= QRectF(QPointF(up->mapTo(window, QPoint(0, 0))), QSizeF(up->size()));
    }
    return rect & QRectF(window->rect());
}

// A finger's press and release on a widget (Qt passes them up to the parent that takes them).
void press(QWidget* target, const QPoint& at) {
    QMouseEvent event(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      {});
    QCoreApplication::sendEvent(target, &event);
}
void release(QWidget* target, const QPoint& at) {
    QMouseEvent event(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      {});
    QCoreApplication::sendEvent(target, &event);
}

// The window's direct child a widget lies in.
const QWidget* layerOf(const QWidget* widget, const QWidget* window) {
    while (widget && widget->parentWidget() != window) widget = widget->parentWidget();
    return widget;
}

}  // namespace

const QWidget* drawnAt(const QWidget* parent, const QPoint& point) {
    const QObjectList& children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<const QWidget*>(*it);
        if (!child || child->isWindow() || !child->isVisible() || !child->geometry().contains(point))
            continue;
        if (!child->mask().isEmpty() && !child->mask().contains(point - child->pos())) continue;
        return drawnAt(child, point - child->pos());
    }
    return parent;
}

TourDriver::TourDriver(ManualClock& clock, std::function<int()> requestCount, std::function<bool()> quiet,
                       std::function<int()> inFlight)
    : _clock(clock),
      _requestCount(std::move(requestCount)),
      _quiet(std::move(quiet)),
      _inFlight(std::move(inFlight)) {
    // Toasts go into whichever window is first: watched on the whole application.
    QCoreApplication::instance()->installEventFilter(this);
}

TourDriver::~TourDriver() { QCoreApplication::instance()->removeEventFilter(this); }

pf::Window* TourDriver::window() const {
    pf::Application* app = pf::Application::shared();
    return app ? app->keyWindow() : nullptr;
}

bool TourDriver::eventFilter(QObject* watched, QEvent* event) {
    if (qobject_cast<pf::Window*>(watched) && event->type() == QEvent::ChildAdded) {
        if (auto* tip = qobject_cast<GXTipView*>(static_cast<QChildEvent*>(event)->child())) {
            _toasts << tip->title();
        }
    }
    return QObject::eventFilter(watched, event);
}

QString TourDriver::textOf(const pf::View* view) {
    if (auto* label = qobject_cast<const pf::Label*>(view)) return label->text();
    if (auto* button = qobject_cast<const pf::Button*>(view)) return button->currentTitle();
    if (auto* field = qobject_cast<const pf::TextField*>(view)) {
        return field->text().isEmpty() ? field->placeholder() : field->text();
    }
    if (auto* textView = qobject_cast<const pf::TextView*>(view)) return textView->text();
    // The posts' text with its emoji codes ("[微笑]") and links, as the server sent it.
    if (auto* emoji = qobject_cast<const GXEmojiLabel*>(view)) return emoji->text();
    return {};
}

bool TourDriver::isVisible(const pf::View* view) const {
    pf::Window* const win = window();
    if (!win || !view || !view->isVisible() || view->isHidden()) return false;
    if (view != win && !win->isAncestorOf(view)) return false;
    if (view->effectiveAlpha() < 0.02) return false;
    const QRectF rect = clippedRect(view, win);
    if (rect.width() < 1 || rect.height() < 1) return false;
    // What is drawn there belongs to the same layer of the window (the screens, or one overlay):
    // a transparent button over its own label covers nothing, a dialog or a toast over a screen does.
    const QWidget* hit = drawnAt(win, rect.center().toPoint());
    return hit != win && layerOf(hit, win) == layerOf(view, win);
}

QPointF TourDriver::centreInWindow(const pf::View* view) const {
    return clippedRect(view, window()).center();
}

QList<pf::View*> TourDriver::visibleViews() const {
    pf::Window* const win = window();
    QList<pf::View*> views;
    if (!win) return views;
    for (pf::View* view : win->findChildren<pf::View*>()) {
        if (isVisible(view)) views << view;
    }
    std::stable_sort(views.begin(), views.end(), [win](pf::View* a, pf::View* b) {
        const QPointF pa = a->mapTo(win, QPoint(0, 0));
        const QPointF pb = b->mapTo(win, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return views;
}

QStringList TourDriver::texts() const {
    QStringList all;
    for (pf::View* view : visibleViews()) {
        const QString text = textOf(view).trimmed();
        if (!text.isEmpty()) all << text;
    }
    return all;
}

pf::View* TourDriver::find(const QString& text, bool contains) const {
    for (pf::View* view : visibleViews()) {
        const QString shown = textOf(view);
        if (contains ? shown.contains(text) : shown.trimmed() == text) return view;
    }
    return nullptr;
}

QList<pf::View*> TourDriver::findAll(const char* className) const {
    QList<pf::View*> found;
    for (pf::View* view : visibleViews()) {
        if (view->inherits(className)) found << view;
    }
    return found;
}

pf::View* TourDriver::findClass(const char* className) const {
    const QList<pf::View*> found = findAll(className);
    return found.isEmpty() ? nullptr : found.first();
}

pf::ViewController* TourDriver::screen() const { return walkToScreen(nullptr); }

pf::ViewController* TourDriver::walkToScreen(
    const std::function<void(pf::NavigationController*)>& onNav) const {
    pf::Window* const win = window();
    if (!win) return nullptr;
    pf::ViewController* top = win->rootViewController();
    while (top) {
        if (top->presentedViewController()) {
            top = top->presentedViewController();
        } else if (auto* tabs = qobject_cast<pf::TabBarController*>(top);
                   tabs && tabs->selectedViewController()) {
            top = tabs->selectedViewController();
        } else if (auto* nav = qobject_cast<pf::NavigationController*>(top);
                   nav && nav->topViewController()) {
            if (onNav) onNav(nav);
            top = nav->topViewController();
        } else {
            break;
        }
    }
    return top;
}

QString TourDriver::screenClass() const {
    pf::ViewController* top = screen();
    return top ? QString::fromLatin1(top->metaObject()->className()) : QString();
}

QStringList TourDriver::cutLabels() const {
    QStringList cut;
    for (pf::View* view : visibleViews()) {
        auto* label = qobject_cast<pf::Label*>(view);
        if (!label || label->text().isEmpty()) continue;
        const QSizeF size = label->frame().size();
        const QSizeF measured = label->sizeThatFits(size);
        const bool sizedToFit =
            qAbs(measured.width() - size.width()) < 0.01 && qAbs(measured.height() - size.height()) < 0.01;
        if (!sizedToFit) continue;
        const QString drawn = label->drawn().text;
        if (drawn == label->text()) continue;
        cut << QStringLiteral("%1: \"%2\" (%3 × %4) draws \"%5\"")
                   .arg(screenClass(), label->text())
                   .arg(size.width())
                   .arg(size.height())
                   .arg(drawn);
    }
    return cut;
}

QStringList TourDriver::cutLabelsSeen() {
    for (const QString& line : cutLabels())
        if (!_cutLabels.contains(line)) _cutLabels << line;
    return _cutLabels;
}

void TourDriver::tap(pf::View* view) {
    if (!view) return;
    // A student waits for what still covers the control for a moment: a progress indicator, a tip,
    // a screen or a menu an earlier tap is still bringing in. The tap then lands where the control
    // is drawn, whatever covers it.
    const QPointer<pf::View> target(view);
    if (!isVisible(view) || transitioning()) waitFor([&] { return target && isVisible(target); }, 3000);
    pf::Window* const win = window();
    if (!target || !win || !win->windowHandle()) return;
    // What the screen shows before the tap changes it.
    cutLabelsSeen();
    look();
    _lastTapped = view;
    tapAt(centreInWindow(view));
}

void TourDriver::tapAt(const QPointF& point) {
    pf::Window* const win = window();
    if (!win || !win->windowHandle()) return;
    const QPoint at = point.toPoint();
    // The widget Qt hands the press to (the top one there that takes the mouse); the release goes
    // to the same one, as a finger's does.
    QWidget* target = win->childAt(at);
    if (!target) target = win;
    const QPoint local = target->mapFrom(win, at);
    press(target, local);
    release(target, local);
    settle();
}

void TourDriver::longPress(pf::View* view, int ms) {
    pf::Window* const win = window();
    if (!view || !win || !win->windowHandle()) return;
    cutLabelsSeen();
    look();
    _lastTapped = view;
    const QPoint at = centreInWindow(view).toPoint();
    QWidget* target = win->childAt(at);
    if (!target) target = win;
    const QPoint local = target->mapFrom(win, at);
    const QPointer<QWidget> held(target);
    press(target, local);
    settle(ms);
    // The finger lifts from the widget it pressed, whatever came over it meanwhile.
    if (held) release(held, local);
    settle();
}

QAbstractButton* TourDriver::findPlainButton(const QString& text) const {
    pf::Window* const win = window();
    if (!win) return nullptr;
    for (QAbstractButton* button : win->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().trimmed() != text) continue;
        const QPoint centre = button->mapTo(win, button->rect().center());
        if (drawnAt(win, centre) == button) return button;
    }
    return nullptr;
}

bool TourDriver::tap(const QString& text, bool contains) {
    // A student waits for what covers the screen for a moment (a progress indicator, a tip).
    waitFor([&] { return find(text, contains) != nullptr || findPlainButton(text); }, 3000);
    pf::View* view = find(text, contains);
    if (!view) {
        // The system alert's buttons are plain push buttons over the dimmed window.
        if (QAbstractButton* button = findPlainButton(text)) {
            const QPoint local = button->rect().center();
            press(button, local);
            release(button, local);
            settle();
            return true;
        }
    }
    if (!view && scrollTo(text, contains)) view = find(text, contains);
    if (!view) return false;
    tap(view);
    return true;
}

bool TourDriver::tapLink(pf::WebView* web, const QString& linkText) {
    pf::Window* const win = window();
    auto* browser = web ? web->findChild<QTextBrowser*>() : nullptr;
    if (!win || !browser || !browser->isVisible()) return false;
    QTextCursor found = browser->document()->find(linkText);
    // The text as a link, not the same words elsewhere on the page.
    while (!found.isNull()) {
        QTextCursor inside(found);
        inside.setPosition(found.selectionStart() + 1);
        if (inside.charFormat().isAnchor()) break;
        found = browser->document()->find(linkText, found);
    }
    if (found.isNull()) return false;
    QTextCursor middle(found);
    middle.setPosition((found.selectionStart() + found.selectionEnd() + 1) / 2);
    // A link below the fold is scrolled into sight first, as a student would.
    browser->setTextCursor(middle);
    browser->ensureCursorVisible();
    const QPoint onPage = browser->cursorRect(middle).center() + QPoint(0, 1);
    const QPoint at = browser->viewport()->mapTo(win, onPage);
    // The finger lands where the link is drawn: the widget there takes the press and the release.
    QWidget* target = win->childAt(at);
    if (!target) return false;
    const QPoint local = target->mapFrom(win, at);
    press(target, local);
    release(target, local);
    settle();
    return true;
}

bool TourDriver::type(const QString& text) {
    pf::Window* const win = window();
    if (!win) return false;
    const QList<pf::View*> views = visibleViews();
    const auto isEntry = [](pf::View* view) {
        return qobject_cast<pf::TextField*>(view) || qobject_cast<pf::TextView*>(view);
    };
    // The field a student tapped last takes the keys (the offscreen window is never active, so it
    // is given the keyboard here when the tap could not); else the one editing.
    pf::View* entry = nullptr;
    if (_lastTapped) {
        for (pf::View* view : views) {
            if (isEntry(view) &&
                (view == _lastTapped || view->isAncestorOf(_lastTapped) || _lastTapped->isAncestorOf(view))) {
                entry = view;
                break;
            }
        }
    }
    for (pf::View* view : views) {
        if (entry) break;
        auto* field = qobject_cast<pf::TextField*>(view);
        auto* textView = qobject_cast<pf::TextView*>(view);
        if ((field && field->isEditing()) || (textView && textView->isFirstResponder())) entry = view;
    }
    if (!entry) return false;
    if (!entry->isFirstResponder()) entry->becomeFirstResponder();
    if (auto* field = qobject_cast<pf::TextField*>(entry)) {
        field->clearForTesting();
        field->typeForTesting(text);
    } else if (auto* textView = qobject_cast<pf::TextView*>(entry)) {
        textView->setText(QString());
        textView->typeForTesting(text);
    }
    settle(200);
    return true;
}

void TourDriver::swipe(const QPointF& from, const QPointF& to) {
    pf::Window* const win = window();
    if (!win || !win->windowHandle()) return;
    QWidget* target = win->childAt(from.toPoint());
    if (!target) target = win;
    const auto local = [&](const QPointF& at) { return target->mapFrom(win, at.toPoint()); };
    press(target, local(from));
    for (int i = 1; i <= 8; ++i) {
        const QPoint at = local(from + (to - from) * (i / 8.0));
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
    }
    release(target, local(to));
    settle();
}

bool TourDriver::scrollDown(const std::function<bool()>& found) {
    // A toast over the middle of the screen hides the lists under it for a moment (their centre is
    // not theirs): a student reads it and lets it go before looking through them.
    if (!found()) waitFor([&] { return findClass("GXTipView") == nullptr; }, 5000);
    for (int round = 0; round < 30; ++round) {
        if (found()) return true;
        bool moved = false;
        for (pf::View* view : visibleViews()) {
            auto* scroll = qobject_cast<pf::ScrollView*>(view);
            if (!scroll || scroll->bounds().height() < 120) continue;
            const double bottom = std::max(0.0, scroll->contentSize().height() - scroll->bounds().height());
            const QPointF offset = scroll->contentOffset();
            if (offset.y() >= bottom - 0.5) continue;
            scroll->setContentOffset(
                QPointF(offset.x(), std::min(bottom, offset.y() + scroll->bounds().height() * 0.6)));
            moved = true;
            break;
        }
        if (!moved) {
            // At the end of every list: a finger drawn up past the end asks a paged list for its
            // next page; the text may be on it.
            pf::ScrollView* list = nullptr;
            for (pf::View* view : visibleViews()) {
                auto* scroll = qobject_cast<pf::ScrollView*>(view);
                if (scroll && scroll->bounds().height() >= 120 &&
                    (!list || scroll->bounds().height() > list->bounds().height()))
                    list = scroll;
            }
            if (!list) return found();
            const double before = list->contentSize().height();
            const QRectF area = clippedRect(list, window());
            swipe(QPointF(area.center().x(), area.bottom() - 20),
                  QPointF(area.center().x(), area.top() + area.height() * 0.3));
            waitFor([&] { return list->contentSize().height() > before + 0.5; }, 2000);
            if (list->contentSize().height() <= before + 0.5) break;
        }
        settle(300);
    }
    return found();
}

void TourDriver::scrollToEnd() {
    scrollDown([] { return false; });
}

bool TourDriver::scrollTo(const QString& text, bool contains) {
    if (scrollDown([&] { return find(text, contains) != nullptr; })) return true;
    // Not below: the lists are looked through back up to their top, as a student does for a row
    // above where a list was left (a new comment at the head of a list kept scrolled down).
    for (int round = 0; round < 30; ++round) {
        if (find(text, contains)) return true;
        bool moved = false;
        for (pf::View* view : visibleViews()) {
            auto* scroll = qobject_cast<pf::ScrollView*>(view);
            if (!scroll || scroll->bounds().height() < 120) continue;
            const QPointF offset = scroll->contentOffset();
            if (offset.y() <= 0.5) continue;
            scroll->setContentOffset(
                QPointF(offset.x(), std::max(0.0, offset.y() - scroll->bounds().height() * 0.6)));
            moved = true;
            break;
        }
        if (!moved) break;
        settle(300);
    }
    return find(text, contains) != nullptr;
}

void TourDriver::scrollToTop() {
    for (pf::View* view : visibleViews()) {
        auto* scroll = qobject_cast<pf::ScrollView*>(view);
        if (scroll && scroll->bounds().height() >= 120) scroll->setContentOffset(QPointF(0, 0));
    }
    settle(300);
}

bool TourDriver::back() {
    // A screen just pushed may still be sliding in, its bar not shown yet: wait for the button.
    pf::View* button = nullptr;
    waitFor(
        [&] {
            for (pf::View* view : findAll("GXNavigationBar")) {
                auto* bar = static_cast<GXNavigationBar*>(view);
                if (bar->leftView() && isVisible(bar->leftView())) {
                    button = bar->leftView();
                    return true;
                }
            }
            return false;
        },
        1500);
    if (!button) return false;
    tap(button);
    settle(800);
    return true;
}

int TourDriver::dismissNotices(const std::function<void()>& beforeEach) {
    int dismissed = 0;
    for (int round = 0; round < 8; ++round) {
        pf::View* button = find(QStringLiteral("知道了"));
        if (!button) button = find(QStringLiteral("稍后再说"));
        if (!button) break;
        if (beforeEach) beforeEach();
        tap(button);
        settle(800);
        ++dismissed;
    }
    return dismissed;
}

void TourDriver::waitQuiet() {
    // The replies of the loopback peers: wait until every request is answered and no new one came
    // for a moment (the application sends its next request from the reply of the last one), and
    // until the application's own work has ended: on a loaded machine a request it made may take
    // a while to reach the peers, and a reply a while to be read. Work that stands still for a
    // second is taken as waiting on purpose (a server that never answers).
    constexpr qint64 kStillWorkMs = 1000;
    QElapsedTimer timer;
    timer.start();
    int last = _requestCount ? _requestCount() : 0;
    int lastWork = _inFlight ? _inFlight() : 0;
    QElapsedTimer still;
    still.start();
    QElapsedTimer workStill;
    workStill.start();
    while (timer.elapsed() < 5000) {
        spinUntil([] { return false; }, 5);
        const int work = _inFlight ? _inFlight() : 0;
        if (work != lastWork) {
            lastWork = work;
            workStill.restart();
        }
        const int now = _requestCount ? _requestCount() : 0;
        if (now != last) {
            last = now;
            still.restart();
            continue;
        }
        const bool workDone = work == 0 || workStill.elapsed() >= kStillWorkMs;
        if ((!_quiet || _quiet()) && still.elapsed() >= 30 && workDone) break;
    }
    // What the event loop does between two events: posted work, then the views let go.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TourDriver::settle(int ms) {
    waitQuiet();
    for (int done = 0; done < ms; done += kStepMs) {
        _clock.advance(std::min(kStepMs, ms - done));
        waitQuiet();
    }
}

bool TourDriver::waitFor(const std::function<bool()>& done, int ms) {
    waitQuiet();
    int spent = 0;
    for (; !done() && spent < ms; spent += kStepMs) {
        _clock.advance(kStepMs);
        waitQuiet();
    }
    // A screen that is still sliding in is on top of its stack but not there yet for a student:
    // its controls move and take no taps. A reply that came late on a busy machine starts the
    // slide on the very step the wait ends: it plays to its end first.
    for (; done() && transitioning() && spent < ms; spent += kStepMs) {
        _clock.advance(kStepMs);
        waitQuiet();
    }
    return done();
}

bool TourDriver::transitioning() const {
    bool sliding = false;
    walkToScreen([&sliding](pf::NavigationController* nav) { sliding = sliding || nav->isTransitioning(); });
    return sliding;
}

bool TourDriver::waitForText(const QString& text, bool contains, int ms) {
    return waitFor([&] { return find(text, contains) != nullptr; }, ms);
}

bool TourDriver::waitForWebPage(const QUrl& url, const QString& text, int ms) {
    return waitFor(
        [&] {
            for (pf::View* view : findAll("pf::WebView")) {
                auto* web = qobject_cast<pf::WebView*>(view);
                if (web && web->url() == url && web->plainText().contains(text)) return true;
            }
            return false;
        },
        ms);
}

QString TourDriver::describe() const {
    QStringList shown = texts();
    // What an alert over the window says (its labels and buttons are plain widgets).
    if (pf::Window* const win = window()) {
        for (const QWidget* widget : win->findChildren<QWidget*>()) {
            if (!widget->isVisible() || qobject_cast<const pf::View*>(widget)) continue;
            if (const auto* label = qobject_cast<const QLabel*>(widget)) shown << label->text();
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) shown << button->text();
        }
    }
    shown.removeAll(QString());
    return QStringLiteral("screen %1 shows: %2").arg(screenClass(), shown.join(QStringLiteral(" | ")));
}

bool TourDriver::saveScreenshot(const QString& path) const {
    pf::Window* const win = window();
    return win && pf::WindowCapture::save(win, path);
}

}  // namespace testing_support

#include "moc_TourDriver.cpp"
