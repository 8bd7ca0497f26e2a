/*
 * Opens a one-to-one chat, making sure first that the store holds a partner for the person.
 * openChat calls chatterForPerson only for that effect and drops its result; the chat screen is
 * handed nothing but the user code.
 */
#include "people/FindPersonChat.h"

#include "platform/NavigationController.h"
#include "router/GXScreenRegistry.h"
#include "services/ApplicationContext.h"
#include "services/ChatPartnerRecord.h"
#include "services/ChatStoreAccess.h"
#include "usercenter/GXUserCenterPersonModel.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFindPerson)

namespace FindPersonChat {

Partner chatterForPerson(ChatStoreAccess* store, const GXUserCenterPersonModel& person) {
    if (!store || person.mdlCodeUser.isEmpty()) return {};
    // The store's look-up binds the code as a parameter; the store belongs to the signed-in user.
    const auto found = store->fetchChatters(person.mdlCodeUser);
    qCDebug(lcFindPerson) << "search,new user :" << person.mdlCodeUser
                          << ",result:" << (found ? found->size() : 0);
    // A failed look-up is kept apart from an empty one: inserting after a failure could add a
    // second partner for the same code.
    if (!found) return {};
    if (!found->isEmpty()) return {found->last(), false};
    auto chatter = store->insertChatter();
    if (!chatter) return {};
    chatter->setFId(person.mdlCodeUser);
    chatter->setName(person.mdlNameUser);
    chatter->setIconUrl(person.mdlUserPhotoUrl);
    store->save();
    return {chatter, true};
}

void openChat(pf::NavigationController* nav, const GXUserCenterPersonModel& person) {
    if (!nav || person.mdlCodeUser.isEmpty()) return;
    const QList<pf::ViewController*> stack = nav->viewControllers();
    bool chatOnStack = false;
    // A chat screen is recognised by its object name or its class name, so this code does not
    // depend on the class itself.
    for (pf::ViewController* screen : stack)
        chatOnStack =
            chatOnStack || screen->objectName() == QLatin1String("ChatingViewController") ||
            QLatin1String(screen->metaObject()->className()) == QLatin1String("ChatingViewController");
    // The partner is saved before the screen is created, so it is in the store by the time the
    // screen could look for it; it also stays there if no screen can be made.
    chatterForPerson(ApplicationContext::current().chatStore(), person);
    pf::ViewController* chat = GXScreenRegistry::createScreen(
        QStringLiteral("ChatingViewController"), {{QStringLiteral("userCode"), person.mdlCodeUser}});
    if (!chat) return;
    if (!chatOnStack || stack.isEmpty()) {
        nav->pushViewController(chat, true);
        return;
    }
    // From a chat: the messages list and the new chat only.
    nav->setViewControllers({stack.first(), chat}, true);
}

}  // namespace FindPersonChat
