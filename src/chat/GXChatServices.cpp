#include "chat/GXChatServices.h"

#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"

GXChatServices& GXChatServices::shared() { return ApplicationContext::current().part<GXChatServices>(); }

QString GXChatServices::currentUser() {
    return pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("username"));
}
