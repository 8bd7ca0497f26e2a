#pragma once

#include "platform/LocationManager.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pf {

// Where a location manager's fix comes from on the desktop: the desktop's position service.
//
// One request at a time for the current fix, answered once (a fix, or no fix and the error) from
// the main loop. A source that goes first never answers.
class PositionSource {
public:
    using Answer = std::function<void(std::optional<Coordinate> fix, const QString& error)>;
    using Factory = std::function<std::unique_ptr<PositionSource>()>;

    virtual ~PositionSource() = default;
    virtual void requestFix(int timeoutMs, Answer answer) = 0;

    // The desktop's position service (Qt Positioning's default source, which asks GeoClue over the
    // system bus where it runs) when the position module is there (the build had Qt Positioning)
    // and a source is installed; nullptr otherwise, and always in test mode unless a test put in a
    // factory of its own. Qt Positioning is the module's (campus_position), loaded on the first
    // call: a process that asks for no fix never maps it.
    static std::unique_ptr<PositionSource> desktop();
    // Tests: the sources desktop() hands out from now on (empty: the desktop's again).
    static void setFactoryForTesting(Factory factory);
};

}  // namespace pf

// The position module's entry point (campus_position_source): a new source the caller owns, or
// nullptr.
using CampusPositionSource = pf::PositionSource* (*)();
