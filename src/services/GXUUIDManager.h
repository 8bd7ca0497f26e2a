#pragma once

#include <QString>

// The device identifier sent to the servers as "imei": a UUID kept in the keychain item
// "shareduuid", so it outlives reinstallation.
class GXUUIDManager final {
public:
    static constexpr char kKeychainItem[] = "shareduuid";

    // The stored identifier; a new one is made and stored when the item is missing or empty.
    static QString sharedUUID();
    // A new random UUID: 36 characters, upper-case hexadecimal in groups 8-4-4-4-12.
    static QString generateUUID();
};
