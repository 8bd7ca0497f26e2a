#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QDBusConnection;

namespace pf {

// A notification the application shows outside its window: a title and a text, and the thread it
// belongs to (a conversation; empty: none). On the desktop a newer notification of a thread
// replaces the older one, and a click on it reports its thread.
struct LocalNotification {
    QString alertTitle;
    QString alertBody;
    QString thread;
    bool operator==(const LocalNotification&) const = default;
};

class LocalNotificationSignals;

// Where the application's local notifications go. On the desktop: the session's notification
// service ("org.freedesktop.Notifications" on the session bus) with the application's name and
// icon, while no window of the application has the focus (in front, the window's own banner and
// sound tell). Every notification is recorded, with the route it took; in test mode nothing
// leaves the process unless a test hands in a bus of its own.
class LocalNotificationCenter final {
public:
    enum class Route {
        Recorded,        // no notification service: kept here only
        InFront,         // the application has the focus: kept here only
        DesktopService,  // handed to the session's notification service
    };
    struct Presented {
        LocalNotification notification;
        Route route = Route::Recorded;
        bool operator==(const Presented&) const = default;
    };

    static constexpr char kService[] = "org.freedesktop.Notifications";
    static constexpr char kPath[] = "/org/freedesktop/Notifications";

    static LocalNotificationCenter& shared();
    // Forgets the record, the test bus and the focus override.
    static void resetForTesting();

    // The name the desktop shows with the notifications, the icon (a file path or an icon theme
    // name) and the desktop entry id (without ".desktop").
    void setApplication(const QString& name, const QString& icon, const QString& desktopEntry);
    QString applicationIcon() const { return _icon; }

    // Shows the notification now; returns the route it took.
    Route presentLocalNotificationNow(const LocalNotification& notification);

    // What a click on a notification of a thread does (the desktop service's default action).
    void setActivationHandler(std::function<void(const QString& thread)> handler) {
        _onActivated = std::move(handler);
    }
    // A click on the notification of this thread: the handler runs (nothing for an empty thread).
    void activate(const QString& thread);
    // The id the desktop service gave the thread's last notification once it answered (0: none
    // shown, or closed since).
    uint shownId(const QString& thread) const { return _shownIds.value(thread, 0); }

    // The most recent notifications (at most a thousand), oldest first.
    QList<Presented> presented() const { return _presented; }

    // Tests: the bus the notification service is looked for on (also in test mode); nullopt goes
    // back to the session bus.
    void setBusForTesting(const std::optional<QDBusConnection>& bus);
    // Tests: whether the application counts as in front (nullopt: the windows' focus says).
    void setInFrontForTesting(std::optional<bool> inFront) { _inFrontOverride = inFront; }

private:
    friend class LocalNotificationSignals;

    LocalNotificationCenter();
    ~LocalNotificationCenter();
    bool inFront() const;
    // Listens to the service's clicks and closings on this bus (once per bus).
    void listenOn(QDBusConnection& bus);
    void connectSignals(QDBusConnection& bus, bool on);
    void forget(uint id);

    QList<Presented> _presented;
    QString _name;
    QString _icon;
    QString _desktopEntry;
    std::unique_ptr<QDBusConnection> _testBus;
    std::optional<bool> _inFrontOverride;
    std::function<void(const QString&)> _onActivated;
    std::unique_ptr<LocalNotificationSignals> _signals;
    QString _listeningOn;            // the bus connection's name
    QHash<QString, uint> _shownIds;  // thread -> the id the service gave its notification
};

}  // namespace pf
