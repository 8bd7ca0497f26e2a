#include "platform/LocationManager.h"

#include "platform/Dispatcher.h"

#include <QObject>

#include <algorithm>
#include <vector>

namespace pf {

namespace {

struct Registry {
    std::vector<LocationManager*> updating;
    std::optional<Coordinate> simulatedFix;
    int starts = 0;
    bool enabled = true;
};

Registry& registry() {
    static Registry* r = new Registry();  // lives for the whole process
    return *r;
}

const QString kNoPosition = QStringLiteral("the position is not available");

}  // namespace

LocationManager::LocationManager() : _context(std::make_unique<QObject>()) {}

LocationManager::~LocationManager() { stopUpdatingLocation(); }

void LocationManager::startUpdatingLocation() {
    ++registry().starts;
    if (!_updating) {
        _updating = true;
        registry().updating.push_back(this);
    }
    const std::optional<Coordinate> fix = registry().simulatedFix;
    Dispatcher::main(
        [this, fix] {
            if (!_updating) return;
            if (fix)
                deliverFix(*fix);
            else
                deliverFailure(kNoPosition);
        },
        _context.get());
}

void LocationManager::stopUpdatingLocation() {
    if (!_updating) return;
    _updating = false;
    std::erase(registry().updating, this);
}

void LocationManager::deliverFix(const Coordinate& fix) {
    const Coordinate old = _location;
    _location = fix;
    if (_delegate) _delegate->didUpdateToLocation(this, fix, old);
}

void LocationManager::deliverFailure(const QString& error) {
    if (_delegate) _delegate->didFailWithError(this, error);
}

void LocationManager::setSimulatedFix(std::optional<Coordinate> fix) { registry().simulatedFix = fix; }

std::optional<Coordinate> LocationManager::simulatedFix() { return registry().simulatedFix; }

namespace {
// Calls tell on every updating manager. A delegate may stop (or destroy) managers while it is told:
// only those still updating are told next.
template <typename Tell>
void tellUpdating(Tell tell) {
    const std::vector<LocationManager*> targets = registry().updating;
    for (LocationManager* m : targets)
        if (std::find(registry().updating.begin(), registry().updating.end(), m) != registry().updating.end())
            tell(m);
}
}  // namespace

void LocationManager::deliverFixForTesting(const Coordinate& fix) {
    tellUpdating([&](LocationManager* m) { m->deliverFix(fix); });
}

void LocationManager::deliverFailureForTesting(const QString& error) {
    tellUpdating([&](LocationManager* m) { m->deliverFailure(error); });
}

int LocationManager::updatingCount() { return static_cast<int>(registry().updating.size()); }

int LocationManager::startCount() { return registry().starts; }

bool LocationManager::locationServicesEnabled() { return registry().enabled; }

void LocationManager::setLocationServicesEnabled(bool enabled) { registry().enabled = enabled; }

void LocationManager::resetForTesting() {
    registry().simulatedFix.reset();
    registry().starts = 0;
    registry().enabled = true;
}

}  // namespace pf
