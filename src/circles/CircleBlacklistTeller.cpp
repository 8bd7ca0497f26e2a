#include "circles/CircleBlacklistTeller.h"

#include "circlemodels/GXCircleMemberBlacklisted.h"
#include "circles/CirclesService.h"
#include "kit/GXChangeNotice.h"
#include "services/ServiceFailure.h"

#include <QCoreApplication>

void CircleBlacklistTeller::tell(const QString& circleId, const QString& userCode, bool blacklisted) {
    if (blacklisted) {
        GXChangeNotice<GXCircleMemberBlacklisted>::post({circleId, userCode, true});
        return;
    }
    // The count is read for the screens beneath, which the manager may go back to before it
    // comes: the read belongs to the application, not to the screen that asked it.
    CirclesService::memberCount(QCoreApplication::instance(), circleId,
                                [circleId, userCode](int members, const ServiceFailure& failure) {
                                    GXChangeNotice<GXCircleMemberBlacklisted>::post(
                                        {circleId, userCode, false, failure ? -1 : members});
                                });
}
