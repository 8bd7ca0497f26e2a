// The reply envelope of the community service and the getters every model parser reads it with.
#include "FuzzInput.h"

#include "platform/NSStringExtend.h"
#include "services/WQJSON.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

// Asked of each map whether it holds them or not, so the getters also run on missing keys. The
// loop over the map's own keys then covers names the input made up.
const char* const kKeys[] = {"state", "status", "msg", "data",  "path", "key",  "token", "codeUser",
                             "name",  "list",   "id",  "count", "url",  "time", ""};

// Every getter on every map reachable from the payload, to a bounded depth.
void readAll(const QVariant& value, int depth) {
    // Bounds the recursion on deeply nested input. The payload is depth 0, so levels 0 to 8 are
    // read and a value at depth 9 is skipped.
    if (depth > 8) return;
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (const char* key : kKeys) {
            (void)WQValueForKey(map, QString::fromLatin1(key));
            (void)WQStringForKey(map, QString::fromLatin1(key));
        }
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            (void)WQValueForKey(map, it.key());
            (void)WQStringForKey(map, it.key());
            readAll(it.value(), depth + 1);
        }
    } else if (value.typeId() == QMetaType::QVariantList) {
        // A list uses up a level too: a map inside a top-level list is read at depth 1.
        for (const QVariant& element : value.toList()) readAll(element, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto envelope = WQJSON::wqjsonFromData(fuzz::bytes(data, size));
    if (!envelope) return 0;
    (void)envelope->isSuccessful();
    // Null and empty differ for a QString: an empty message passes, and only a null one fails the
    // check.
    fuzz::check(!envelope->message().isNull(), "an envelope's message is never null");
    (void)NSStringExtend::countWithTheString(envelope->message());
    (void)envelope->description();
    (void)envelope->logDescription();
    readAll(envelope->data(), 0);
    return 0;
}
