#pragma once

#include "chat/Chatter.h"
#include "chat/GXChatService.h"
#include "users/GXUserChatFriend.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GXChatStore;

// The one writer of incoming private, system and feedback messages into the chat store, of the
// greetings the user sent and of the chat-friend sync's merge. The messages tab shows what it
// keeps; it has no screen of its own, so messages are kept whether the tab exists or not.
//
// The current user is the stored "username"; currentChaterId() names the conversation on screen.
class GXChatInbox final : public QObject {
    Q_OBJECT
public:
    explicit GXChatInbox(GXChatStore* store, QObject* parent = nullptr);
    ~GXChatInbox() override;

    GXChatStore* store() const { return _store; }
    // The current user: the stored "username" unless one is set (a second inbox in a process).
    QString currentUser() const;
    void setCurrentUser(const QString& code) { _user = code; }
    QString currentChaterId() const { return _currentChaterId; }
    void setCurrentChaterId(const QString& code) { _currentChaterId = code; }

    // Stores one message handed over by the receive router ("chatMsg" userInfo). True when it is
    // kept (also when it had been kept before: a redelivery is stored once, and storedBefore, when
    // given, says so).
    bool chatMsgComing(const QVariantMap& info, bool* storedBefore = nullptr);
    // Whether a private message of sender's, with its body read (none: not a JSON object), is one
    // the conversation draws: a student's says one of the kinds of the table of them (GXChatKinds);
    // one of the campus's accounts draws a card of the system user's, or a kind's required fields.
    // The router hands over only those: what is not drawn is neither stored nor counted unread.
    static bool draws(const QString& sender, const std::optional<QVariantMap>& body);
    // Records a greeting the user sent ("hellosent" userInfo: code, greetContent).
    void helloSent(const QVariantMap& info);
    // A conversation a chat screen created: listed, its unread count back to 0.
    void addChatterRow(const std::shared_ptr<Chatter>& chatter);

    // Calls done with the partner's name: at once when its conversation has one; for a partner new
    // to the store, once the look-up of its profile answered (empty when it failed or gave no name);
    // at once with an empty name otherwise. Nothing is called once context (when given) is gone,
    // nor after cancelRequests() or the inbox's end.
    void partnerName(const QString& code, const QObject* context, std::function<void(const QString&)> done);

    std::shared_ptr<Chatter> fetchSystemUser();
    std::shared_ptr<Chatter> fetchFeedbackUser();
    // The current user's conversations with the partner, oldest first; and the last of them.
    QList<std::shared_ptr<Chatter>> containUserCurrentChatting(const QString& code);
    std::shared_ptr<Chatter> getSpecificUser(const QString& code);
    // The same, none when the store could not look (its file unread, or not on it): the partner may
    // have a conversation there, so a failed look-up makes none.
    std::optional<std::shared_ptr<Chatter>> lookUpPartner(const QString& code);
    // The conversation a screen opens with the partner: its row (found true); where it has none, a
    // new one the store holds for its next save; where the store could not look, a new one the
    // store does not hold, so that only a message written into it makes it a row (the partner's
    // row, where it has one: see GXChatStore::saveChatter()). Null without a store.
    std::shared_ptr<Chatter> conversationToOpen(const QString& code, bool* found);
    // The current user's conversations, latest activity first.
    QList<std::shared_ptr<Chatter>> conversationList();
    int unreadTotal();

    // The chat-friend sync: one at a time; merged by handleFriends().
    void downloadChatFriends();
    bool isUpdatingFriends() const { return _isUpdatingFriends; }
    // Cancels the running sync and the partner look-ups it keeps (logout); nothing of them runs.
    void cancelRequests();
    // Applies the entries in list order: "1" deletes the conversation with its messages and
    // media, "0" updates or creates it, anything else is ignored. False when an entry could not be
    // applied (the store could not look its partner up, or refused the write): the sync's time is
    // not moved on, so the next sync brings the entries again.
    bool handleFriends(const QList<GXUserChatFriend>& entries);

signals:
    // The list, its order or its unread counts changed (for incoming messages: once per turn of
    // the event loop, however many arrived).
    void conversationsChanged();
    // A message of the conversation on screen ("TransferMsg" is posted on the next turn too).
    void transferMsg(qint64 messageRowId);
    // The sync ended, however it ended (its reply, a refusal or a failure).
    void syncFinished();
    // The sync failed on the network.
    void syncFailed();

private:
    std::shared_ptr<Chatter> fetchFixedUser(const char* code, const QString& title,
                                            std::shared_ptr<Chatter>& slot);
    void fetchProfile(const QString& code, bool keep);
    void applyProfile(const GXChatService::UserInfo& profile, bool full);
    // conversationsChanged() once for everything stored until the loop turns.
    void announceChanges();

    GXChatStore* _store;
    QString _currentChaterId;
    QString _user;
    std::shared_ptr<Chatter> _systemUser;
    std::shared_ptr<Chatter> _feedbackUser;
    bool _isUpdatingFriends = false;
    // Owner of the requests that cancelRequests() ends (the sync and the kept look-ups).
    std::unique_ptr<QObject> _requests = std::make_unique<QObject>();
    bool _changesAnnounced = false;
    // Who waits for the name of a partner whose profile is being looked up, by partner code (an
    // entry for every look-up running).
    struct NameWaiter {
        QPointer<const QObject> context;
        bool guarded = false;
        std::function<void(const QString&)> done;
    };
    QHash<QString, QList<NameWaiter>> _nameWaiters;
    void nameKnown(const QString& code, const QString& name);
};
