#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

class QObject;

namespace pf {

// Network reachability: whether the network is reachable and by which medium.
//
// On the desktop the status comes from Qt's network information when a backend exists (a
// cellular medium is reported as cellular, anything else that is not disconnected as Wi-Fi);
// without a backend, and in test mode, the network is taken as reachable by Wi-Fi until a test
// sets another status. While the notifier runs, every change of status posts
// kChangedNotification on the default notification centre with the shared instance as object.
class Reachability final {
public:
    enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };
    static constexpr char kChangedNotification[] = "kNetworkReachabilityChangedNotification";

    static Reachability& shared();
    // Stops the notifier, clears the recorded queries and sets the status back to Wi-Fi.
    static void resetForTesting();

    // Safe from any thread.
    NetworkStatus currentReachabilityStatus() const { return _status.load(); }
    bool isReachable() const { return currentReachabilityStatus() != NetworkStatus::NotReachable; }
    // Synchronous status for a host name (every host shares the device's status); recorded.
    NetworkStatus statusForHostName(const QString& hostName);
    QStringList queriedHosts() const;

    // Main thread. The notifier follows the system's network backend (GLib and D-Bus modules,
    // loaded on first use): at once, or with SystemBackend::Later from loadSystemBackend() on, so a
    // launch can show its first frame before loading it. Until then the network counts as
    // reachable by Wi-Fi, as without a backend.
    enum class SystemBackend { Now, Later };
    bool startNotifier(SystemBackend backend = SystemBackend::Now);
    // Follows the system's backend while the notifier runs (not in test mode; once).
    void loadSystemBackend();
    void stopNotifier();
    bool isNotifierRunning() const { return _notifierRunning; }

    // Test control: sets the status as a change of the network would.
    void setStatusForTesting(NetworkStatus status);

private:
    Reachability();
    ~Reachability();
    void updateStatus(NetworkStatus status);
    void followSystem();

    std::atomic<NetworkStatus> _status{NetworkStatus::ReachableViaWiFi};
    bool _notifierRunning = false;
    bool _followingSystem = false;
    std::unique_ptr<QObject> _context;
    mutable std::mutex _mutex;
    QStringList _queriedHosts;
};

}  // namespace pf
