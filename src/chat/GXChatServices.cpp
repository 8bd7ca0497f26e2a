#include "chat/GXChatServices.h"

#include "platform/UserDefaults.h"

GXChatServices& GXChatServices::shared() {
    static GXChatServices services;
    return services;
}

QString GXChatServices::currentUser() {
    return pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("username"));
}
