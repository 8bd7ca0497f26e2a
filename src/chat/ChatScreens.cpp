#include "chat/ChatScreens.h"

#include "chat/ChatingViewController.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatStore.h"
#include "kit/GXTipView.h"
#include "router/GXScreenRegistry.h"

void registerChatScreens() {
    GXScreenRegistry::registerScreen(
        QStringLiteral("ChatingViewController"), [](const QVariantMap& values) -> pf::ViewController* {
            QString code = values.value(QStringLiteral("userCode")).toString();
            if (code.isEmpty()) code = values.value(QStringLiteral("chaterId")).toString();
            if (code.isEmpty()) {
                // The goods page may ask without a partner: nothing to open.
                GXTipView::showWithTitle(QString::fromUtf8(ChatingViewController::kNoPartnerText));
                return nullptr;
            }
            GXChatServices& services = GXChatServices::shared();
            auto* screen = new ChatingViewController();
            auto chatter = services.inbox ? services.inbox->getSpecificUser(code) : nullptr;
            if (chatter && values.value(QStringLiteral("newPartner")).toBool()) {
                // The opener has just stored the partner: a conversation that is not listed yet.
                screen->setFromOtherData(true);
            } else if (chatter) {
                screen->setInChattingSection(true);
            } else if (services.store) {
                chatter = services.store->newChatter();
                chatter->f_id = code;
                chatter->f_receiverId = GXChatServices::currentUser();
                screen->setFromOtherData(true);
            }
            screen->setUser(chatter);
            if (services.inbox) services.inbox->setCurrentChaterId(code);
            return screen;
        });
}
