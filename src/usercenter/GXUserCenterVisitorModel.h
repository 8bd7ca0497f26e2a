#pragma once

#include <QString>
#include <QVariant>

// One recent visitor of the current user's page.
class GXUserCenterVisitorModel final {
public:
    QString mdlVisitorId;
    QVariant mdlVisitorIconUrl;
    QVariant urlAuthIcon;
    int gender = 0;
};
