#pragma once

#include "platform/LocationManager.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QObject;

namespace pf {

// A described place: the parts of its address.
struct Placemark {
    QString name;
    QString thoroughfare;
    QString subLocality;
    QString locality;  // the city
    QString administrativeArea;
    QString country;
    // The parts under the address-dictionary keys "Name", "Thoroughfare", "SubLocality", "City",
    // "State" and "Country" (empty parts left out).
    QVariantMap addressDictionary() const;
    bool operator==(const Placemark&) const = default;
};

// Reverse geocoding: the places at a coordinate.
//
// The desktop has no geocoding service: the answer is the one set with
// setReverseGeocodeAnswer(), by default no place and an error. It arrives from the main loop.
class Geocoder final {
public:
    // The places found (the first is the best) or, on failure, none and the error text.
    using Completion = std::function<void(const QList<Placemark>& placemarks, const QString& error)>;

    Geocoder();
    ~Geocoder();
    Geocoder(const Geocoder&) = delete;
    Geocoder& operator=(const Geocoder&) = delete;

    // With a context the answer is dropped when the context is gone first.
    void reverseGeocodeLocation(const Coordinate& location, Completion completion,
                                const QObject* context = nullptr);
    // Drops the answers still to come.
    void cancelGeocode();

    static void setReverseGeocodeAnswer(const QList<Placemark>& placemarks, const QString& error = {});
    // Locations asked about since the last reset, oldest first.
    static QList<Coordinate> requests();
    static void resetForTesting();

private:
    std::unique_ptr<QObject> _context;
};

}  // namespace pf
