#include "platform/Keyboard.h"

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/View.h"

namespace pf {

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

QRectF Keyboard::frame() const { return info(_visible).endFrame; }

Keyboard::Info Keyboard::info(bool showing) const {
    const QSizeF screen = Screen::mainScreen().bounds().size();
    const QRectF shown(0, screen.height() - kHeight, screen.width(), kHeight);
    const QRectF hidden(0, screen.height(), screen.width(), kHeight);
    Info i;
    i.beginFrame = showing ? hidden : shown;
    i.endFrame = showing ? shown : hidden;
    return i;
}

Keyboard::ObserverId Keyboard::addObserver(Observer observer, const QObject* context) {
    const ObserverId id = _nextId++;
    _observers.push_back({id, std::move(observer), context, context != nullptr});
    return id;
}

void Keyboard::removeObserver(ObserverId id) {
    std::erase_if(_observers, [id](const Entry& e) { return e.id == id; });
}

void Keyboard::post(Event event, const Info& info) {
    std::erase_if(_observers, [](const Entry& e) { return e.hasContext && !e.context; });
    const std::vector<Entry> copy = _observers;
    for (const Entry& e : copy) {
        if (e.hasContext && !e.context) continue;
        if (e.fn) e.fn(event, info);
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
    _visible = true;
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
    if (_firstResponder != view) return;
    _firstResponder = nullptr;
    if (!_handingOver) hide();
}

bool Keyboard::handOverTo(View* next) {
    View* current = _firstResponder.data();
    if (!current || current == next) return true;
    _handingOver = true;
    const bool resigned = current->resignFirstResponder();
    _handingOver = false;
    return resigned;
}

void Keyboard::reset() {
    Clock::shared().cancelTarget(this);
    _visible = false;
    _firstResponder = nullptr;
}

}  // namespace pf
