/*
 * Answers a started manager with one position or one failure, delivered through Dispatcher::main.
 * A start takes the simulated fix if one is set; otherwise it asks a PositionSource and sets a
 * deadline, and the first of the two answers clears _source, so the other finds nothing to do.
 * Stopping drops the request. The process-wide registry holds the updating managers, which the
 * test calls walk.
 */
#include "platform/LocationManager.h"

#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/PositionSource.h"

#include <QObject>

#include <algorithm>
#include <vector>

namespace pf {

namespace {

// The managers are listed by raw pointer; each takes itself out in stopUpdatingLocation, which the
// destructor also calls.
struct Registry {
    std::vector<LocationManager*> updating;
    std::optional<Coordinate> simulatedFix;
    int starts = 0;
    bool enabled = true;
};

// Never destroyed, so a manager that goes away during program exit can still unregister.
Registry& registry() {
    static Registry* r = new Registry();  // lives for the whole process
    return *r;
}

const QString kNoPosition = QStringLiteral("the position is not available");
const QString kNoAnswer = QStringLiteral("the position service did not answer in time");

}  // namespace

LocationManager::LocationManager() : _context(std::make_unique<QObject>()) {}

LocationManager::~LocationManager() { stopUpdatingLocation(); }

void LocationManager::startUpdatingLocation() {
    ++registry().starts;
    // Listed once however often it is started, or tellUpdating would tell it twice.
    if (!_updating) {
        _updating = true;
        registry().updating.push_back(this);
    }
    if (const std::optional<Coordinate> fix = registry().simulatedFix) {
        // The fix is copied now, so a later setSimulatedFix does not change this answer. _updating
        // is checked on delivery because the manager may have been stopped by then.
        Dispatcher::main(
            [this, fix] {
                if (_updating) deliverFix(*fix);
            },
            _context.get());
        return;
    }
    if (_source) return;  // the running request answers this start too
    _source = PositionSource::desktop();
    if (!_source) {
        Dispatcher::main(
            [this] {
                if (_updating) deliverFailure(kNoPosition);
            },
            _context.get());
        return;
    }
    // One answer: the service's or the deadline's, whichever comes first, from the main loop.
    QObject* const context = _context.get();
    // Tells requests apart: after start (1), stop and start (2), a late answer to 1 finds a
    // _source again, but 1 != 2 and it is dropped.
    const int request = ++_request;
    const auto answer = [this, context, request](std::optional<Coordinate> fix, const QString& error) {
        Dispatcher::main(
            [this, fix, error, request] {
                // Stopped, the other answer came first, or an answer of an earlier request.
                if (!_source || request != _request) return;
                Clock::shared().cancelTarget(_context.get());
                // Cleared before the delegate is told, so a start from within the callback makes a
                // new request.
                _source.reset();
                if (!_updating) return;
                if (fix)
                    deliverFix(*fix);
                else
                    deliverFailure(error.isEmpty() ? kNoPosition : error);
            },
            context);
    };
    // Set before the request, so the deadline is there to be cancelled when an answer comes.
    Clock::shared().schedule(
        kFixDeadlineMs, [answer] { answer(std::nullopt, kNoAnswer); }, context);
    _source->requestFix(kFixDeadlineMs, answer);
}

void LocationManager::stopUpdatingLocation() {
    if (_source) {
        Clock::shared().cancelTarget(_context.get());
        _source.reset();
    }
    if (!_updating) return;
    _updating = false;
    std::erase(registry().updating, this);
}

// Stores the fix first, so location() is already the new one inside the callback. The manager
// stays updating afterwards.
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
    // Walks a copy, since a stop erases from the registry's list. If A's delegate stops B, B is
    // skipped and C is still told.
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

// The list of updating managers stays, as it must match their _updating flags.
void LocationManager::resetForTesting() {
    registry().simulatedFix.reset();
    registry().starts = 0;
    registry().enabled = true;
}

}  // namespace pf
