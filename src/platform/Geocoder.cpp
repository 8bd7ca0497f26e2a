/*
 * Answers reverse geocoding from one preset answer that all instances share. A request records its
 * coordinate, copies the answer as it stands at that moment and posts the completion to the main
 * dispatcher, tied to the instance's _context. A later change of the preset therefore doesn't
 * alter answers already on their way.
 */
#include "platform/Geocoder.h"

#include "platform/Dispatcher.h"
#include "platform/StandInRecord.h"

#include <QObject>
#include <QPointer>

namespace pf {

namespace {

struct Answer {
    QList<Placemark> placemarks;
    QString error = QStringLiteral("reverse geocoding is not available");
    QList<Coordinate> requests;
};

Answer& answer() {
    static Answer* a = new Answer();  // lives for the whole process
    return *a;
}

}  // namespace

QVariantMap Placemark::addressDictionary() const {
    QVariantMap dictionary;
    auto put = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) dictionary.insert(QString::fromLatin1(key), value);
    };
    put("Name", name);
    put("Thoroughfare", thoroughfare);
    put("SubLocality", subLocality);
    put("City", locality);
    put("State", administrativeArea);
    put("Country", country);
    return dictionary;
}

Geocoder::Geocoder() : _context(std::make_unique<QObject>()) {}

Geocoder::~Geocoder() = default;

void Geocoder::reverseGeocodeLocation(const Coordinate& location, Completion completion,
                                      const QObject* context) {
    Answer& a = answer();
    recordStandInEntry(a.requests, location);
    // A non-empty error wins: places set together with it are not delivered.
    const QList<Placemark> placemarks = a.error.isEmpty() ? a.placemarks : QList<Placemark>();
    const QString error = a.error;
    // A QPointer is null both for no context and for a destroyed one. The flag tells them apart,
    // so a call without a context still gets its answer.
    const bool guarded = context != nullptr;
    QPointer<const QObject> guard(context);
    Dispatcher::main(
        [completion = std::move(completion), placemarks, error, guarded, guard] {
            if (guarded && !guard) return;
            if (completion) completion(placemarks, error);
        },
        _context.get());
}

// Destroying the old context drops what was posted under it; the new one lets later requests go
// through.
void Geocoder::cancelGeocode() { _context = std::make_unique<QObject>(); }

void Geocoder::setReverseGeocodeAnswer(const QList<Placemark>& placemarks, const QString& error) {
    answer().placemarks = placemarks;
    answer().error = error;
}

QList<Coordinate> Geocoder::requests() { return answer().requests; }

void Geocoder::resetForTesting() { answer() = Answer(); }

}  // namespace pf
