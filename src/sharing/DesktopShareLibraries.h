#pragma once

#include "sharing/ShareLibraries.h"

#include <QObject>

// The platform libraries of the run command on the desktop, where no platform application exists:
// an authorisation asks on a consent sheet over the window ("允许" hands out the demo user's token
// for the platform, "取消" cancels); QQ and WeChat count as installed and answer every message as
// shared; sign-outs are confirmed; profiles name the signed-in user.
class DesktopShareLibraries final {
public:
    static ShareLibraries libraries(ShareLibraryReceiver* receiver, QObject* context);
    // The token the sheet hands out for a platform ("sina", "renren", "qq") and user.
    static QString demoToken(const QString& platform, const QString& user);
};
