#pragma once

#include <QString>

namespace pf {
class NavigationController;
}
class ChatStoreAccess;

// Starting a one-to-one chat from a person, the same way everywhere: the person's conversation
// partner of the current user is looked up in the chat store (the last one when several), or one
// is stored from the person; then the chat screen opens by name. When a chat screen is already on
// the stack, the stack becomes the messages list followed by the new chat; else it is pushed.
class GXPeopleChat final {
public:
    struct Person {
        QString code;
        QString name;
        QString iconUrl;
        QString gender;
    };
    // Whether the partner was found (false: stored now, or no store).
    struct Partner {
        bool found = false;
        bool stored = false;
    };

    // Finds or stores the partner of person for currentUser. Nothing without a store or a code.
    static Partner chatterFor(ChatStoreAccess* store, const Person& person, const QString& currentUser);
    // chatterFor() with the application's store and current user, then the chat screen.
    static void openChat(pf::NavigationController* nav, const Person& person);
    // Registers "startChatWithPerson" ("codeUser", "nameUser", "codeSex", "photoUser").
    static void registerAction();
};
