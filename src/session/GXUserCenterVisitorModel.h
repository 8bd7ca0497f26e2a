#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

// One recent visitor of the current user's page.
class GXUserCenterVisitorModel final {
public:
    QString mdlVisitorId;
    QVariant mdlVisitorIconUrl;
    QVariant urlAuthIcon;
    int gender = 0;
    // Not in the reply: the avatar once known, shown instead of a download.
    QImage mdlVisitorIconData;
    QVariant mdlFlagCertify;
};
