#pragma once

#include "chat/Chatter.h"
#include "chat/HeaderClicking.h"
#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

class GXChatInbox;
class GXChatStore;
struct ChatMsg;

// Root of the "消息" tab: the friends' feed and "与我相关" rows, then the user's conversations,
// the unread ones first (most unread at the top), then by their latest message. Its tab shows a
// dot, never a number, while anything is unread. It also opens the conversation a push names and
// acts on the launch payload.
class FriendViewController final : public GXController,
                                   public pf::TableViewDataSource,
                                   public pf::TableViewDelegate,
                                   public HeaderClicking {
    Q_OBJECT
public:
    explicit FriendViewController(QObject* parent = nullptr);
    ~FriendViewController() override;

    // The chat store (not owned).
    GXChatStore* manageContext() const { return _manageContext; }
    void setManageContext(GXChatStore* store) { _manageContext = store; }
    // Where incoming messages are kept (not owned); the list follows its changes.
    void setInbox(GXChatInbox* inbox);

    // Orders conversations: unread count descending, then latest message time descending.
    static void rearrange(QList<std::shared_ptr<Chatter>>& list, GXChatStore* store);
    // The tab badge: " " (a dot) when anything is unread or new, else empty.
    static QString badgeFor(int unreadTotal, bool newFriendFeed, bool newPostNotice);

    // Builds the list again from the store, ordered.
    void getSectionData();
    const QList<std::shared_ptr<Chatter>>& currentChat() const { return _currentChat; }
    // Recomputes the dot (the open conversation's unread messages left out) and reloads.
    void refreshBadge();
    // Reselecting the tab: the chat-friend sync and the friends' feed.
    void refresh();
    // The application became active: the same sync.
    void appDidBecomeActive();
    // Work that follows a login (the shell's refreshTable became true): the friends' feed now, the
    // launch payload after 1 s, the login points after 2 s. On every change, also a logout, the
    // shell is asked to reload the current user.
    void refreshTableChanged(bool loggedIn);
    void getFriendLatestFeed();
    void getGradeStatistic();
    // Stops its delayed work and requests before the tabs are rebuilt.
    void clear();
    // Opens (or creates) the conversation with the user; ignored for an empty code or the open one.
    void processNotification(const QString& userCode);
    // Acts on the shell's launch payload by its "type", then drops it.
    void showNotificationDetail();
    // Deletes the conversation at the row of section 1 after the server agreed.
    void deleteConversation(int row);
    // Selecting a row (section 0: the feeds; 1: a conversation).
    void selectRow(int section, int row);
    QString currentChaterId() const;
    void setCurrentChaterId(const QString& code);
    // A logout: deletes every conversation of the list from the chat store and saves it; cancels
    // the list's running work.
    void clearDatabase();
    void clearRequests();
    // The latest friend-feed teaser; an empty map drops it.
    void setDynamic(const QVariantMap& dynamic) { _dynamic = dynamic; }

    int unreadCount() const;
    bool hasNewFeed() const { return _hasNewFriendFeed; }
    void setHasNewFeed(bool news) { _hasNewFriendFeed = news; }
    int reloadCount() const { return _reloadCount; }
    // Conversations opened from notices, oldest first.
    QStringList openedConversations() const { return _opened; }
    QString lastPointState() const { return _lastPointState; }
    // Answers (or failures) of the login points request so far.
    int gradeReplies() const { return _gradeReplies; }
    pf::TableView* table() const { return _table; }

    // pf::TableViewDataSource
    int numberOfSections(pf::TableView*) override { return 2; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    bool canEditRow(pf::TableView*, const pf::IndexPath& indexPath) override {
        return indexPath.section == 1;
    }
    void commitEditingStyle(pf::TableView* tableView, EditingStyle style,
                            const pf::IndexPath& indexPath) override;
    // pf::TableViewDelegate
    double heightForRow(pf::TableView*, const pf::IndexPath&) override;
    // Above the conversations, while the last read of the list failed, the list says so.
    double heightForHeader(pf::TableView*, int section) override;
    pf::View* viewForHeader(pf::TableView*, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    // HeaderClicking
    void onHeaderClicked(const QString& userCode) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void openChat(const std::shared_ptr<Chatter>& chatter);
    // The chat-friend sync with its progress indicator; a network failure shows once. A quiet one
    // (the tab shown again) shows neither: the rows it brings in step say enough.
    void downloadChatFriends(bool quiet = false);
    // A greeting the user sent from a user's page ("hellosent").
    void helloSent(const QVariantMap& info);
    // The owner of this tab's requests; clearRequests() replaces it, which cancels them.
    const QObject* requests() const { return _requests.get(); }
    void moveSummary(const std::shared_ptr<Chatter>& chatter, const ChatMsg& last);
    QString currentUser() const;

    GXChatStore* _manageContext = nullptr;
    GXChatInbox* _inbox = nullptr;
    QList<std::shared_ptr<Chatter>> _currentChat;
    bool _listUnread = false;  // the last read of the list failed (the list says so)
    QString _currentChaterId;
    QVariantMap _dynamic;
    bool _hasNewFriendFeed = false;
    int _reloadCount = 0;
    QStringList _opened;
    QString _lastPointState;
    int _gradeReplies = 0;
    QPointer<pf::TableView> _table;
    std::unique_ptr<QObject> _requests = std::make_unique<QObject>();
    bool _syncProgress = false;
    bool _quietSync = false;  // the running sync tells no failure
    bool _appeared = false;   // shown once already (the first showing follows the load's sync)
    bool _deleting = false;
};
