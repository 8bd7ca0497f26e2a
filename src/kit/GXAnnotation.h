#pragma once

#include <cmath>

// A place on the earth in degrees.
struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;

    // Latitude within ±90 and longitude within ±180 degrees.
    bool isValid() const {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
               std::abs(longitude) <= 180;
    }
    friend bool operator==(const LocationCoordinate2D&, const LocationCoordinate2D&) = default;
};

// A pin's place on a map (no title or subtitle).
class GXAnnotation final {
public:
    explicit GXAnnotation(const LocationCoordinate2D& coordinate = {}) : _coordinate(coordinate) {}
    LocationCoordinate2D coordinate() const { return _coordinate; }
    void setCoordinate(const LocationCoordinate2D& coordinate) { _coordinate = coordinate; }

private:
    LocationCoordinate2D _coordinate;
};
