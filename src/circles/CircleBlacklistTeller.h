#pragma once

#include <QString>

// Tells the screens beneath the member management and the member lists that a manager put a
// member on the circle's blacklist or took someone off it (GXCircleMemberBlacklisted). A
// blacklisting is told at once; taken off, the circle's member count is asked of the service
// first, as it alone knows whether the person is counted again, and told with the change.
class CircleBlacklistTeller final {
public:
    static void tell(const QString& circleId, const QString& userCode, bool blacklisted);
};
