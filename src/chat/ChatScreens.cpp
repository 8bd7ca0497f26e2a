/*
 * Gives the link router a builder for each of three screens, which turns a map of values into a
 * new controller. The chat builder does the most: it settles the partner's code, finds or makes
 * the conversation, marks how the chat was reached, and then names the partner as the inbox's
 * current one. The room and notice builders only copy the values onto their controllers.
 */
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
            // "userCode" wins; "chaterId" is read only when the first is missing or empty.
            QString code = values.value(QStringLiteral("userCode")).toString();
            if (code.isEmpty()) code = values.value(QStringLiteral("chaterId")).toString();
            if (code.isEmpty()) {
                // The goods page may ask without a partner: nothing to open.
                GXTipView::showWithTitle(QString::fromUtf8(ChatingViewController::kNoPartnerText));
                return nullptr;
            }
            GXChatServices& services = GXChatServices::shared();
            auto* screen = new ChatingViewController();
            bool found = false;
            std::shared_ptr<Chatter> chatter;
            if (services.inbox) {
                chatter = services.inbox->conversationToOpen(code, &found);
            } else if (services.store) {
                // Without an inbox nothing can be looked up, so `found` stays false and the chat
                // counts as opened from outside the list.
                chatter = services.store->newChatter();
                chatter->f_id = code;
                chatter->f_receiverId = GXChatServices::currentUser();
            }
            // "newPartner" overrides `found`: a partner stored a moment ago is found, yet must
            // take the second branch, or back() would not add its row to the list.
            if (found && !values.value(QStringLiteral("newPartner")).toBool()) {
                screen->setInChattingSection(true);
            } else if (chatter) {
                // A conversation that is not listed yet (the opener may just have stored the partner).
                screen->setFromOtherData(true);
            }
            screen->setUser(chatter);
            // The controller clears this code again in back() and in its destructor.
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
