/*
 * Tracks whether the keyboard is up and which view holds it, and announces each move to observers
 * and the notification centre. Text inputs report through responderBegan() and responderEnded(),
 * which lead to show() and hide(). Each of these posts its will event at once and leaves the did
 * event to the clock, under this object as target so that a later move can cancel it.
 */
#include "platform/Keyboard.h"

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/View.h"

#include <algorithm>

namespace pf {

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

QRectF Keyboard::frame() const { return info(_visible).endFrame; }

void Keyboard::setHeight(double height) { _height = std::max(0.0, height); }

Keyboard::Info Keyboard::info(bool showing) const {
    const QSizeF screen = Screen::mainScreen().bounds().size();
    // On a screen 480 high with a keyboard of 216, the shown frame starts at 264 and the hidden
    // one at 480, just below the edge; only the top differs.
    const QRectF shown(0, screen.height() - _height, screen.width(), _height);
    const QRectF hidden(0, screen.height(), screen.width(), _height);
    Info i;
    i.beginFrame = showing ? hidden : shown;
    i.endFrame = showing ? shown : hidden;
    return i;
}

Keyboard::ObserverId Keyboard::addObserver(Observer observer, const QObject* context) {
    const ObserverId id = _nextId++;
    QMetaObject::Connection watch;
    if (context) {
        watch = QObject::connect(context, &QObject::destroyed, context, [this, id] { removeObserver(id); });
    }
    _observers.push_back({id, std::move(observer), context, context != nullptr, watch});
    return id;
}

void Keyboard::removeObserver(ObserverId id) {
    std::erase_if(_observers, [id](const Entry& e) {
        if (e.id != id) return false;
        QObject::disconnect(e.watch);
        return true;
    });
}

void Keyboard::forgetOwner(const QObject* owner) {
    if (!owner) return;
    std::erase_if(_observers, [owner](const Entry& e) {
        if (!e.hasContext || e.context != owner) return false;
        QObject::disconnect(e.watch);
        return true;
    });
}

void Keyboard::post(Event event, const Info& info) {
    // A null context alone would also match observers added without an owner, which must stay;
    // hasContext tells them apart.
    std::erase_if(_observers, [](const Entry& e) { return e.hasContext && !e.context; });
    // An observer may end another one's owner: each is looked up again before it runs.
    std::vector<ObserverId> ids;
    ids.reserve(_observers.size());
    for (const Entry& e : _observers) ids.push_back(e.id);
    for (const ObserverId id : ids) {
        const auto it =
            std::find_if(_observers.begin(), _observers.end(), [id](const Entry& e) { return e.id == id; });
        if (it == _observers.end() || (it->hasContext && !it->context) || !it->fn) continue;
        // Runs a copy, since the observer may remove itself or add others, which would destroy or
        // move the stored function during its own call.
        const Observer fn = it->fn;
        fn(event, info);
    }
    const char* name = event == Event::WillShow   ? kWillShowNotification
                       : event == Event::DidShow  ? kDidShowNotification
                       : event == Event::WillHide ? kWillHideNotification
                                                  : kDidHideNotification;
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(name), nullptr,
        {{QString::fromLatin1(kFrameBeginKey), info.beginFrame},
         {QString::fromLatin1(kFrameEndKey), info.endFrame},
         {QString::fromLatin1(kDurationKey), info.duration}});
}

void Keyboard::show() {
    if (_visible) return;
    // Set before posting, so an observer that asks for frame() gets the new place and one that
    // calls show() again returns at once.
    _visible = true;
    // Drops the did event of a slide cut short: hide() and then show() within 250 ms post
    // WillHide, WillShow and DidShow, but no DidHide.
    Clock::shared().cancelTarget(this);
    const Info i = info(true);
    post(Event::WillShow, i);
    Clock::shared().schedule(
        qint64(kDuration * 1000), [this, i] { post(Event::DidShow, i); }, this);
}

void Keyboard::hide() {
    if (!_visible) return;
    _visible = false;
    Clock::shared().cancelTarget(this);
    const Info i = info(false);
    post(Event::WillHide, i);
    Clock::shared().schedule(
        qint64(kDuration * 1000), [this, i] { post(Event::DidHide, i); }, this);
}

void Keyboard::responderBegan(View* view) {
    _firstResponder = view;
    show();
}

void Keyboard::responderEnded(View* view) {
    // A view that no longer holds the keyboard must not take it from the one that does.
    if (_firstResponder != view) return;
    _firstResponder = nullptr;
    if (!_handingOver) hide();
}

bool Keyboard::handOverTo(View* next) {
    View* current = _firstResponder.data();
    if (!current || current == next) return true;
    // While this is set, responderEnded() clears the responder without hiding, so moving between
    // two fields posts no hide and show.
    _handingOver = true;
    const bool resigned = current->resignFirstResponder();
    _handingOver = false;
    return resigned;
}

void Keyboard::reset() {
    // Without this a did event from before the reset could still arrive after it.
    Clock::shared().cancelTarget(this);
    _visible = false;
    _firstResponder = nullptr;
}

}  // namespace pf
