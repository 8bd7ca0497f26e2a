#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <vector>

class QObject;

namespace pf {

class View;

// The on-screen keyboard, at the bottom of the main screen (as high as Screen says). It shows when a text
// field or text view becomes first responder and hides when the last one resigns, announcing each move
// before (will) and after (did) its 0.25 s slide on pf::Clock.
//
// On the desktop the keys are the computer's and nothing is drawn over the window: the keyboard's frame
// has no height, so a screen that makes room for the keyboard's height moves nothing. A platform that
// draws keys on the screen (a phone's 216 points, or a test standing in for one) sets its height, and
// the frames and notifications carry it.
class Keyboard final {
public:
    static constexpr double kDesktopHeight = 0;
    // A phone's keyboard, for a platform or a test that draws one.
    static constexpr double kOnScreenHeight = 216;
    static constexpr double kDuration = 0.25;

    enum class Event { WillShow, DidShow, WillHide, DidHide };
    // Also posted to the default notification centre (object nullptr) with the user information
    // keys below: frames as QRectF, the duration in seconds.
    static constexpr const char* kWillShowNotification = "UIKeyboardWillShowNotification";
    static constexpr const char* kDidShowNotification = "UIKeyboardDidShowNotification";
    static constexpr const char* kWillHideNotification = "UIKeyboardWillHideNotification";
    static constexpr const char* kDidHideNotification = "UIKeyboardDidHideNotification";
    static constexpr const char* kFrameBeginKey = "UIKeyboardFrameBeginUserInfoKey";
    static constexpr const char* kFrameEndKey = "UIKeyboardFrameEndUserInfoKey";
    static constexpr const char* kDurationKey = "UIKeyboardAnimationDurationUserInfoKey";
    struct Info {
        QRectF beginFrame;  // screen coordinates
        QRectF endFrame;
        double duration = kDuration;
    };
    using Observer = std::function<void(Event, const Info&)>;
    using ObserverId = int;

    static Keyboard& shared();

    bool isVisible() const { return _visible; }
    // Where the keyboard is (or slides to), in screen coordinates.
    QRectF frame() const;
    // How high the keyboard stands on the screen when it shows (0 on the desktop).
    double height() const { return _height; }
    // The next show or hide carries the new height; a slide under way keeps the one it started with.
    void setHeight(double height);

    // The observer belongs to its owner: it goes when the owner starts being destroyed, before
    // anything the owner holds goes (a field that has the keyboard and hides it as it goes included),
    // so no event ever reaches an owner on its way out. Views and view controllers say so at the
    // start of their destruction; any other owner when it is destroyed. Without an owner the
    // observer lives until removed.
    ObserverId addObserver(Observer observer, const QObject* owner = nullptr);
    void removeObserver(ObserverId id);
    // Drops every observer of an owner that is being destroyed (called by View and ViewController).
    void forgetOwner(const QObject* owner);
    // How many observers are registered (tests).
    int observerCount() const { return int(_observers.size()); }

    void show();
    void hide();

    // The text input that has the keyboard, if any.
    View* firstResponder() const { return _firstResponder.data(); }
    // Used by text inputs: a new first responder (the previous one has resigned already).
    void responderBegan(View* view);
    // The responder resigned; the keyboard hides unless another is taking over.
    void responderEnded(View* view);
    // Asks the current first responder to resign for next; false when it refuses. The keyboard
    // stays up meanwhile.
    bool handOverTo(View* next);

    // Back to hidden with no responder and no pending slide (between tests).
    void reset();

private:
    Keyboard() = default;
    void post(Event event, const Info& info);
    Info info(bool showing) const;

    struct Entry {
        ObserverId id;
        Observer fn;
        QPointer<const QObject> context;
        bool hasContext;
        QMetaObject::Connection watch;
    };
    std::vector<Entry> _observers;
    ObserverId _nextId = 1;
    bool _visible = false;
    double _height = kDesktopHeight;
    QPointer<View> _firstResponder;
    bool _handingOver = false;
};

}  // namespace pf
