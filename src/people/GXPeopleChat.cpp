/*
 * Starts a chat with a person: it makes sure the local store has a partner record for the current
 * user, creates the chat screen and puts it on the navigation stack. The same path is offered by
 * name through the screen registry, so callers need only pass a map of values.
 */
#include "people/GXPeopleChat.h"

#include "platform/NavigationController.h"
#include "router/GXScreenRegistry.h"
#include "services/ApplicationContext.h"
#include "services/ChatPartnerRecord.h"
#include "services/ChatStoreAccess.h"
#include "services/GXSessionState.h"

// The first flag of the result means a record was already there, the second that one was created.
// Both stay false without a store, without a code, or when the fetch or the insert fails.
GXPeopleChat::Partner GXPeopleChat::chatterFor(ChatStoreAccess* store, const Person& person,
                                               const QString& currentUser) {
    if (!store || person.code.isEmpty()) return {};
    // The store binds the code as a parameter; rows of other users on this device are skipped.
    if (const auto found = store->fetchChatters(person.code)) {
        for (auto it = found->crbegin(); it != found->crend(); ++it)
            if ((*it)->receiverId() == currentUser) return {true, false};
    } else {
        // A failed fetch differs from an empty result: inserting now could duplicate a record that
        // merely could not be read.
        return {};
    }
    auto chatter = store->insertChatter();
    if (!chatter) return {};
    chatter->setGender(person.gender);
    chatter->setIconUrl(person.iconUrl);
    chatter->setName(person.name);
    chatter->setFId(person.code);
    // This is the field the search above compares, so the next call for the same user finds this
    // record.
    chatter->setReceiverId(currentUser);
    store->save();
    return {false, true};
}

void GXPeopleChat::openChat(pf::NavigationController* nav, const Person& person) {
    if (!nav || person.code.isEmpty()) return;
    QList<pf::ViewController*> stack = nav->viewControllers();
    bool chatOnStack = false;
    for (pf::ViewController* screen : stack)
        chatOnStack =
            chatOnStack || screen->objectName() == QLatin1String("ChatingViewController") ||
            QLatin1String(screen->metaObject()->className()) == QLatin1String("ChatingViewController");
    // Runs before the screen is created, because the screen is told whether the partner is new.
    const Partner partner =
        chatterFor(ApplicationContext::current().chatStore(), person, GXSessionState::userCode());
    pf::ViewController* chat = GXScreenRegistry::createScreen(
        QStringLiteral("ChatingViewController"), {{"userCode", person.code}, {"newPartner", partner.stored}});
    if (!chat) return;
    if (chatOnStack && !stack.isEmpty())
        nav->setViewControllers({stack.first(), chat}, true);
    else
        nav->pushViewController(chat, true);
}

void GXPeopleChat::registerAction() {
    GXScreenRegistry::registerAction(
        QStringLiteral("startChatWithPerson"), [](pf::ViewController* from, const QVariantMap& values) {
            if (!from) return;
            // Keys absent from the map become empty strings; an empty code makes openChat() return
            // without doing anything.
            openChat(from->navigationController(),
                     {values.value("codeUser").toString(), values.value("nameUser").toString(),
                      values.value("photoUser").toString(), values.value("codeSex").toString()});
        });
}
