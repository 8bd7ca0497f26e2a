#include "chat/ChatScreens.h"

#include "chat/ChatingViewController.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatStore.h"
#include "chat/GXCircleChatroomController.h"
#include "chat/GXEditRoomNoticeController.h"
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
    // The circle page opens the room and the introduction page the notice editor, with their values
    // set as properties.
    GXScreenRegistry::registerScreen(QStringLiteral("GXCircleChatroomController"),
                                     [](const QVariantMap& values) -> pf::ViewController* {
                                         auto* screen = new GXCircleChatroomController();
                                         GXScreenRegistry::applyValues(screen, values);
                                         return screen;
                                     });
    GXScreenRegistry::registerScreen(QStringLiteral("GXEditRoomNoticeController"),
                                     [](const QVariantMap& values) -> pf::ViewController* {
                                         auto* screen = new GXEditRoomNoticeController();
                                         GXScreenRegistry::applyValues(screen, values);
                                         return screen;
                                     });
}
