#pragma once

#include <QString>

#include <memory>
#include <optional>

class QObject;

namespace pf {

// A place on the earth in degrees.
struct Coordinate {
    double latitude = 0.0;
    double longitude = 0.0;
    bool isValid() const {
        return latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
    }
    // The value that marks "no coordinate".
    static Coordinate invalid() { return Coordinate{-180.0, -180.0}; }
    bool operator==(const Coordinate&) const = default;
};

class LocationManager;

// What a location manager tells its user. Optional methods do nothing.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateToLocation(LocationManager* manager, const Coordinate& newLocation,
                                     const Coordinate& oldLocation) {}
    virtual void didFailWithError(LocationManager* manager, const QString& error) {}
};

// The device's position, for the screens that want it while they are shown.
//
// A started manager asks the desktop's position service (PositionSource) for the current fix and
// hands its answer to the delegate from the main loop: the fix, or a failure when no service is
// installed, the service has no fix or it does not answer within kFixDeadlineMs on pf::Clock. A
// simulated fix (a setting of a test) answers in its place. Tests can also hand a fix or a failure
// to every manager that is updating at once.
class PositionSource;

class LocationManager final {
public:
    // How long a started manager waits for the desktop's fix before it fails.
    static constexpr int kFixDeadlineMs = 10000;

    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    // Not owned.
    void setDelegate(LocationManagerDelegate* delegate) { _delegate = delegate; }
    LocationManagerDelegate* delegate() const { return _delegate; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return _updating; }
    // The latest fix, Coordinate::invalid() before the first.
    Coordinate location() const { return _location; }

    // Whether the user lets applications ask for the position (a setting of the device; on by
    // default). Screens ask before they start a manager.
    static bool locationServicesEnabled();
    static void setLocationServicesEnabled(bool enabled);
    // The fix a started manager receives in place of the desktop's; none: the desktop's service.
    static void setSimulatedFix(std::optional<Coordinate> fix);
    static std::optional<Coordinate> simulatedFix();

    // Test control, main thread: every updating manager hears the fix or the failure now.
    static void deliverFixForTesting(const Coordinate& fix);
    static void deliverFailureForTesting(const QString& error);
    static int updatingCount();
    // How many times managers were started since the last reset.
    static int startCount();
    // Clears the simulated fix and the start count, and enables the location services again.
    static void resetForTesting();

private:
    void deliverFix(const Coordinate& fix);
    void deliverFailure(const QString& error);

    LocationManagerDelegate* _delegate = nullptr;
    bool _updating = false;
    Coordinate _location = Coordinate::invalid();
    std::unique_ptr<QObject> _context;        // drops pending deliveries with the manager
    std::unique_ptr<PositionSource> _source;  // the desktop's, while a request runs
    int _request = 0;                         // the running request's number
};

}  // namespace pf
