#pragma once

#include "services/PendingCall.h"
#include "services/ServiceFailure.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// The community requests of the kit and the link router: the report of an object, the check that
// the user bound the campus identity, and the hit count of a poster link. `done(result, failure)`
// runs once on the main thread. A report, the binding check and a hit have no owner: what they do
// (a tip, the progress indicator, the stored identity number) must not depend on a screen staying.
class KitService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;

    // Reports object objectId of kind item for reason type; the answer is the reply's "data" as text
    // ("1": taken, "2": already being handled).
    static void accuse(qint32 type, qint32 item, const QString& objectId, Done<QString> done);

    struct Binding {
        bool bound = false;            // "dova" is 1
        std::optional<QString> idsNo;  // "dovaInfo.idsNo", when the reply has one
    };
    // Whether the signed-in user bound the campus identity.
    static void checkBinding(Done<Binding> done);

    // Counts a tap on a poster link; nobody waits for it.
    static void hitPoster(const QString& source, const QString& objectId);
};
