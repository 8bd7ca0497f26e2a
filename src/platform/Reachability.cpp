/*
 * Keeps one network status, fed by Qt's network information or by a test, and posts a notification
 * when it changes while the notifier runs. Following the system connects Qt's change signals to
 * updateStatus(), where the posting happens. Stopping the notifier silences the posts but leaves
 * those connections, so the status keeps following the system. The status is atomic; the mutex
 * guards just the list of queried hosts.
 */
#include "platform/Reachability.h"

#include "platform/NotificationCenter.h"
#include "platform/StandInRecord.h"
#include "platform/TestMode.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

namespace pf {

Q_LOGGING_CATEGORY(lcReachability, "campus.platform.reachability")

namespace {

Reachability::NetworkStatus statusOf(const QNetworkInformation& info) {
    switch (info.reachability()) {
        case QNetworkInformation::Reachability::Disconnected:
            return Reachability::NetworkStatus::NotReachable;
        // Unknown counts as reachable, so a backend that can't tell doesn't put the application
        // offline.
        case QNetworkInformation::Reachability::Unknown:
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Site:
        case QNetworkInformation::Reachability::Online:
            break;
    }
    return info.transportMedium() == QNetworkInformation::TransportMedium::Cellular
               ? Reachability::NetworkStatus::ReachableViaWWAN
               : Reachability::NetworkStatus::ReachableViaWiFi;
}

}  // namespace

Reachability& Reachability::shared() {
    static Reachability* reachability = new Reachability();  // lives for the whole process
    return *reachability;
}

void Reachability::resetForTesting() {
    Reachability& r = shared();
    r.stopNotifier();
    // Destroying the old context object also drops the connections made on it, so following the
    // system again doesn't refresh twice per signal.
    r._context = std::make_unique<QObject>();
    r._followingSystem = false;
    r._status = NetworkStatus::ReachableViaWiFi;
    std::lock_guard lock(r._mutex);
    r._queriedHosts.clear();
}

Reachability::Reachability() : _context(std::make_unique<QObject>()) {}

Reachability::~Reachability() = default;

Reachability::NetworkStatus Reachability::statusForHostName(const QString& hostName) {
    {
        std::lock_guard lock(_mutex);
        recordStandInEntry(_queriedHosts, hostName);
    }
    return currentReachabilityStatus();
}

QStringList Reachability::queriedHosts() const {
    std::lock_guard lock(_mutex);
    return _queriedHosts;
}

bool Reachability::startNotifier(SystemBackend backend) {
    // A repeated call returns before it looks at backend: after a start with Later,
    // loadSystemBackend() is what connects to the system.
    if (_notifierRunning) return true;
    _notifierRunning = true;
    if (backend == SystemBackend::Now) loadSystemBackend();
    return true;
}

void Reachability::loadSystemBackend() {
    if (_notifierRunning && !TestMode::isOn()) followSystem();
}

void Reachability::stopNotifier() { _notifierRunning = false; }

void Reachability::setStatusForTesting(NetworkStatus status) { updateStatus(status); }

void Reachability::followSystem() {
    if (_followingSystem) return;
    // A backend that also tells the transport (cellular or not) first, else one that tells only
    // reachability (then every reachable network counts as Wi-Fi).
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability |
                                                    QNetworkInformation::Feature::TransportMedium) &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        // _followingSystem is still false here, so a later call tries to load a backend again.
        qCInfo(lcReachability) << "no network information backend; taking the network as Wi-Fi";
        return;
    }
    QNetworkInformation* info = QNetworkInformation::instance();
    _followingSystem = true;
    // Stored directly rather than through updateStatus(), so the first reading posts no
    // notification; observers that need it read the status themselves.
    _status = statusOf(*info);
    auto refresh = [this, info] { updateStatus(statusOf(*info)); };
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, _context.get(), refresh);
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, _context.get(), refresh);
}

void Reachability::updateStatus(NetworkStatus status) {
    // The exchange yields the old status in one step. When both signals fire for one change, the
    // second finds the status already stored and posts nothing.
    const NetworkStatus old = _status.exchange(status);
    if (old == status || !_notifierRunning) return;
    qCInfo(lcReachability) << "network status" << static_cast<int>(status);
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kChangedNotification), this);
}

}  // namespace pf
