// The keyed archive's decoder (model caches and the archive form of the generated classes): any
// bytes either decode to an archive that reads and writes back, or to nothing.
#include "FuzzInput.h"

#include "interfaces/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto archive = KeyedArchive::fromByteArray(fuzz::bytes(data, size));
    if (!archive) return 0;
    for (const std::string& key : archive->keys()) {
        (void)archive->decodeBool(key);
        (void)archive->decodeInt32(key);
        (void)archive->decodeInt64(key);
        (void)archive->decodeDouble(key);
        (void)archive->decodeString(key);
        (void)archive->decodeObject(key).kind();
    }
    // What was decoded writes back to bytes that decode to the same keys.
    const auto again = KeyedArchive::fromByteArray(archive->toByteArray());
    fuzz::check(again.has_value(), "a decoded archive encodes to a decodable one");
    fuzz::check(again->keys() == archive->keys(), "an archive keeps its keys through a round trip");
    return 0;
}
