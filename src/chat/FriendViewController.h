#pragma once

#include "kit/GXController.h"

#include <QVariantMap>

class GXChatInbox;
class GXChatStore;

// Root of the "消息" tab: conversations, the friend feed and the push payload to show. Its lists
// come later; so far it keeps its badge and opens the screens of a push payload.
class FriendViewController final : public GXController {
    Q_OBJECT
public:
    explicit FriendViewController(QObject* parent = nullptr);
    ~FriendViewController() override;

    // The chat store (not owned).
    GXChatStore* manageContext() const { return _manageContext; }
    void setManageContext(GXChatStore* store) { _manageContext = store; }
    // Where incoming messages are kept (not owned); the badge follows its unread count.
    void setInbox(GXChatInbox* inbox);

    // The dot when chat messages are unread, the friend feed has news or the shell has a new post
    // notice; else none.
    void refreshBadge();
    // Downloads the chat-friend list and refreshes the friend feed.
    void refresh();
    // Stops its delayed work before the tabs are rebuilt.
    void clear();
    // Opens (or creates) the conversation with the user; ignored for an empty code.
    void processNotification(const QString& userCode);
    // Shows the shell's launch payload by its "type", then drops it.
    void showNotificationDetail();

    int unreadCount() const { return _unreadCount; }
    void setUnreadCount(int count) { _unreadCount = count; }
    bool hasNewFeed() const { return _hasNewFeed; }
    void setHasNewFeed(bool news) { _hasNewFeed = news; }
    int reloadCount() const { return _reloadCount; }
    // Conversations opened from notices, oldest first.
    QStringList openedConversations() const { return _opened; }

protected:
    void viewDidLoad() override;

private:
    GXChatStore* _manageContext = nullptr;
    GXChatInbox* _inbox = nullptr;
    int _unreadCount = 0;
    bool _hasNewFeed = false;
    int _reloadCount = 0;
    QStringList _opened;
};
