/*
 * Turns what reaches the chat from outside its screens (incoming messages, greetings sent from a
 * user's page, the server's friend list) into conversation rows, messages and summaries in the
 * store, then tells the screens by signals. An incoming message is written in one store
 * transaction; the profile request, the hand-over to the open conversation and the change signal
 * follow only when that succeeds. Partner look-ups keep a failed look-up apart from a partner with
 * no row, so that a store that cannot look creates no second conversation. Profile answers fill in
 * the partner's row and then serve those waiting for the name. Requests tied to _requests end when
 * cancelRequests replaces that object.
 */
#include "chat/GXChatInbox.h"

#include <cmath>
#include <limits>

#include "chat/GXChatBody.h"
#include "chat/GXChatKinds.h"
#include "chat/GXChatService.h"
#include "chat/GXChatStore.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/GXFileManager.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcChatInbox, "campus.chat.inbox")

GXChatInbox::GXChatInbox(GXChatStore* store, QObject* parent) : QObject(parent), _store(store) {
    // A greeting said from a user's page is the messages list's at once, whether or not the list
    // was ever shown (the page belongs to another feature and only posts it).
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("hellosent"),
        [this](const pf::Notification& note) { helloSent(note.userInfo); });
}

// Its requests are tied to it and end with it.
GXChatInbox::~GXChatInbox() = default;

// A user set on the inbox goes before the saved "username", which is read again at each call while
// none is set.
QString GXChatInbox::currentUser() const {
    if (!_user.isEmpty()) return _user;
    return pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("username"));
}

QList<std::shared_ptr<Chatter>> GXChatInbox::containUserCurrentChatting(const QString& code) {
    return _store ? _store->conversations(code, currentUser()) : QList<std::shared_ptr<Chatter>>();
}

// Null is taken by the callers here as nothing to work on. Code that would create a row on null
// uses lookUpPartner instead, which reports a failed look-up separately.
std::shared_ptr<Chatter> GXChatInbox::getSpecificUser(const QString& code) {
    return _store ? _store->conversation(code, currentUser()) : nullptr;
}

// Three answers: an empty optional when the look-up failed, an optional holding null when the
// partner has no conversation, and one holding the row. Testing the optional alone does not show
// that a row exists.
std::optional<std::shared_ptr<Chatter>> GXChatInbox::lookUpPartner(const QString& code) {
    if (!_store) return std::shared_ptr<Chatter>();
    return _store->lookUpConversation(code, currentUser());
}

// Sets found to true only for a stored row. Otherwise the caller gets a new conversation that is
// filled in but not saved here, so opening a chat and leaving it does not by itself add a row.
std::shared_ptr<Chatter> GXChatInbox::conversationToOpen(const QString& code, bool* found) {
    *found = false;
    if (!_store) return nullptr;
    const auto stored = lookUpPartner(code);
    if (stored && *stored) {
        *found = true;
        return *stored;
    }
    auto chatter = stored ? _store->newChatter() : std::make_shared<Chatter>();
    chatter->f_id = code;
    chatter->f_receiverId = currentUser();
    chatter->dirty = true;
    return chatter;
}

QList<std::shared_ptr<Chatter>> GXChatInbox::conversationList() {
    return _store ? _store->conversationList(currentUser()) : QList<std::shared_ptr<Chatter>>();
}

int GXChatInbox::unreadTotal() { return _store ? _store->unreadTotal(currentUser()) : 0; }

// The slot is a reference to the member that remembers the row, so a row found or made here is
// handed out again by later calls without a look-up. The title is used only when the row is
// created; an existing row keeps its name.
std::shared_ptr<Chatter> GXChatInbox::fetchFixedUser(const char* code, const QString& title,
                                                     std::shared_ptr<Chatter>& slot) {
    // A remembered row that was deleted since is looked up again.
    if (slot && slot->rowId != 0) return slot;
    const auto found = lookUpPartner(QString::fromLatin1(code));
    if (!found) return nullptr;  // not known: made once the store can look
    slot = *found;
    if (!slot) {
        slot = _store->newChatter();
        slot->f_id = QString::fromLatin1(code);
        slot->f_receiverId = currentUser();
        slot->f_name = title;
        slot->f_msgTime = pf::Clock::shared().wallTime();
        _store->saveChatter(*slot);
    }
    return slot;
}

std::shared_ptr<Chatter> GXChatInbox::fetchSystemUser() {
    return fetchFixedUser(Chatter::kSystemUser, QStringLiteral("系统消息"), _systemUser);
}

std::shared_ptr<Chatter> GXChatInbox::fetchFeedbackUser() {
    return fetchFixedUser(Chatter::kFeedbackUser, QStringLiteral("意见反馈"), _feedbackUser);
}

// A missing body draws nothing, and a sender who is no campus account is judged by the person's
// kinds alone. For the system user only the lower bound of the card type is tested: type 3 is
// accepted at once, while type 0 goes on to the last test like any other campus account's message.
bool GXChatInbox::draws(const QString& sender, const std::optional<QVariantMap>& body) {
    if (!body) return false;
    const GXChatKinds& kinds = GXChatKinds::shared();
    if (!kinds.isCampusAccount(sender)) return kinds.reads(*body, GXChatKinds::To::Person);
    // The system user's cards (those the router keeps: a type from 1 to 12).
    const QVariant extension = body->value(QStringLiteral("extension"));
    if (sender == QLatin1String(Chatter::kSystemUser) && extension.typeId() == QMetaType::QVariantMap &&
        GXChatBody::integer(extension.toMap(), QStringLiteral("type")) >= 1)
        return true;
    return kinds.drawsAsAPersonsKind(*body);
}

// True means the message is kept, whether by this call or an earlier one; storedBefore tells the
// two apart. False means it was not stored, and then no signal is sent and no profile requested.
bool GXChatInbox::chatMsgComing(const QVariantMap& info, bool* storedBefore) {
    if (storedBefore) *storedBefore = false;
    if (!_store) return false;
    const QVariant object = info.value(QStringLiteral("msgObject"));
    // An object already parsed is preferred to the text in msgBody. Text that does not parse gives
    // an empty map, not a refusal.
    const QVariantMap body =
        object.typeId() == QMetaType::QVariantMap
            ? object.toMap()
            : GXChatBody::parse(info.value(QStringLiteral("msgBody")).toString()).value_or(QVariantMap());
    const QString senderId = info.value(QStringLiteral("senderId")).toString();
    const QString receiverId = info.value(QStringLiteral("receiverId")).toString();
    const qint64 recvTime = info.value(QStringLiteral("recvtime")).toLongLong();
    const qint64 msgTime = GXChatBody::timestampMs(body, recvTime);
    // A message without a stanza id is recognised by its sender, kind, text and time only when the
    // time is the sender's own: the time it was received differs each time it comes.
    constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();
    // The lowest qint64 is handed in as the fallback; getting it back shows that the body has no
    // time of its own.
    const bool byContent = GXChatBody::timestampMs(body, kNoTime) != kNoTime;
    bool ok = true;
    bool duplicate = false;
    std::shared_ptr<Chatter> chatter;
    ChatMsg message;
    bool created = false;
    // The partner's row, the message, the unread count and the summary succeed or fail together.
    // The lambda fills chatter, message, duplicate and created by reference, because the steps
    // after the transaction read them.
    ok = _store->transaction([&] {
        if (senderId == QLatin1String(Chatter::kSystemUser)) {
            chatter = fetchSystemUser();
        } else if (senderId == QLatin1String(Chatter::kFeedbackUser)) {
            chatter = fetchFeedbackUser();
        } else {
            // A look-up that failed makes no conversation: the message waits on the server.
            const auto found = lookUpPartner(senderId);
            if (!found) return false;
            chatter = *found;
            if (!chatter) {
                chatter = _store->newChatter();
                chatter->f_id = senderId;
                chatter->f_receiverId = receiverId.isEmpty() ? currentUser() : receiverId;
                chatter->f_msgTime = msgTime;
                if (!_store->saveChatter(*chatter)) return false;
                // Set only for an ordinary partner's new row. The two fixed users never set it, so
                // no profile is requested that could replace their titles.
                created = true;
            }
        }
        // fetchFixedUser may return null and does not check its save, so a conversation without a
        // row id is stopped here, before a message is tied to it.
        if (!chatter || chatter->rowId == 0) return false;
        message.chatter = chatter->rowId;
        message.m_msgType = GXChatBody::text(body, QStringLiteral("type"));
        message.m_msgTime = msgTime;
        message.m_msgContent = GXChatBody::text(body, QStringLiteral("message"));
        message.m_recvTime = recvTime;
        message.m_senderId = chatter->f_id;
        message.m_audioDuration = GXChatBody::text(body, QStringLiteral("audioTime"));
        message.isHello = info.value(QStringLiteral("extensionType")).toString() == QLatin1String("2");
        message.m_needUpload = ChatMsg::kSent;
        message.planeData = info.value(QStringLiteral("planeData")).toByteArray();
        message.m_stanzaId = info.value(QStringLiteral("stanzaId")).toString();
        const QVariant extension = body.value(QStringLiteral("extension"));
        // Without an extension object the card fields keep their defaults.
        if (extension.typeId() == QMetaType::QVariantMap) {
            const QVariantMap ext = extension.toMap();
            message.smType = GXChatBody::integer(ext, QStringLiteral("type"));
            message.smParseType = GXChatBody::integer(ext, QStringLiteral("parseType"));
            message.smTitle = GXChatBody::text(ext, QStringLiteral("title"));
            message.smContent = GXChatBody::text(ext, QStringLiteral("content"));
            message.smImageurl = GXChatBody::text(ext, QStringLiteral("image"));
            message.smFans = GXChatBody::integer(ext, QStringLiteral("fans"));
            message.smMembers = GXChatBody::integer(ext, QStringLiteral("members"));
            {
                // A price keeps its cents; a count or anything unreadable stays as the number it is.
                bool ok = false;
                const double posts = GXChatBody::text(ext, QStringLiteral("posts")).toDouble(&ok);
                // The text "12.50" gives 12.5. "abc" leaves ok false, and "inf" or "nan" parse but
                // are not finite, so these give 0. This ok is local to the block and does not
                // touch the transaction's result.
                message.smPosts = ok && std::isfinite(posts) ? posts : 0;
            }
            message.smURL = GXChatBody::text(ext, QStringLiteral("url"));
        }
        if (!_store->insertMessage(message, &duplicate, byContent)) return false;
        // Returning true ends the transaction as a success, so a message delivered twice raises
        // the unread count once and is not reported as a failure.
        if (duplicate) return true;  // kept before: nothing else changes
        chatter->f_msgTime = msgTime;
        // The partner whose conversation is open gets no unread mark; for another one a count of 2
        // becomes 3.
        if (senderId != _currentChaterId) ++chatter->f_unreadCount;
        LatterstMsg summary;
        summary.m_msgType = message.m_msgType;
        summary.m_msgTime = msgTime;
        summary.m_msgContent = message.m_msgContent;
        summary.m_senderId = chatter->f_id;
        summary.m_recvTime = recvTime;
        return _store->replaceLatestMessage(*chatter, summary) && _store->saveActivity(*chatter);
    });
    if (!ok) {
        // The store set the conversation back as its file has it.
        qCWarning(lcChatInbox) << "an incoming message could not be stored";
        return false;
    }
    if (storedBefore) *storedBefore = duplicate;
    if (duplicate) return true;
    if (created && !senderId.isEmpty()) fetchProfile(senderId, true);
    if (senderId == _currentChaterId) {
        const qint64 row = message.rowId;
        QPointer<GXChatInbox> self(this);
        // Copied because the closure runs after this call has returned and its locals are gone.
        const ChatMsg stored = message;
        auto transfer = [self, row, stored](bool committed) {
            if (!self || !committed) return;
            emit self->transferMsg(row);
            pf::NotificationCenter::defaultCenter().postNotificationName(
                QStringLiteral("TransferMsg"), nullptr,
                {{QStringLiteral("msg"), QVariant::fromValue(stored)}});
        };
        // Inside a batch the screen hears of it once it is committed: a refused batch's ids are
        // nobody's.
        if (_store->inBatch()) {
            _store->afterBatch(std::move(transfer));
        } else {
            // Queued, so that the receivers run on a later turn of the loop and not inside this
            // call; with this as the context, the call is dropped if the inbox is destroyed first.
            QMetaObject::invokeMethod(
                this, [transfer] { transfer(true); }, Qt::QueuedConnection);
        }
    }
    announceChanges();
    return true;
}

void GXChatInbox::announceChanges() {
    // A burst of messages is announced once: when its batch ends, or else on the next turn of the
    // loop.
    if (_changesAnnounced) return;
    _changesAnnounced = true;
    QPointer<GXChatInbox> self(this);
    auto announce = [self] {
        if (!self) return;
        // Lowered before the signal, so that a change made by a receiver of the signal schedules
        // an announcement of its own.
        self->_changesAnnounced = false;
        emit self->conversationsChanged();
    };
    if (_store && _store->inBatch()) {
        // The batch's outcome is ignored: after a refused batch the flag must come down too, or no
        // later change would be announced.
        _store->afterBatch([announce](bool) { announce(); });
        return;
    }
    QMetaObject::invokeMethod(this, std::move(announce), Qt::QueuedConnection);
}

// Records a greeting as the current user's own text message; nothing is sent from here. One clock
// reading serves the conversation, the message and the summary, so their times agree.
void GXChatInbox::helloSent(const QVariantMap& info) {
    if (!_store) return;
    const QString code = info.value(QStringLiteral("code")).toString();
    const QString content = info.value(QStringLiteral("greetContent")).toString();
    const qint64 now = pf::Clock::shared().wallTime();
    const auto found = lookUpPartner(code);
    if (!found) {
        qCWarning(lcChatInbox) << "a greeting could not be recorded: the store could not look its partner up";
        return;
    }
    auto chatter = *found;
    bool created = false;
    if (!chatter) {
        chatter = _store->newChatter();
        chatter->f_id = code;
        chatter->f_receiverId = currentUser();
        created = true;
    }
    chatter->f_msgTime = now;
    // Saved before the message is built, because the message refers to the conversation by its row
    // id.
    _store->saveChatter(*chatter);
    ChatMsg message;
    message.chatter = chatter->rowId;
    message.m_msgType = QStringLiteral("1");
    message.m_msgTime = now;
    message.m_msgContent = content;
    message.m_recvTime = now;
    message.m_senderId = currentUser();
    message.isHello = true;
    _store->insertMessage(message);
    LatterstMsg summary;
    summary.m_msgType = QStringLiteral("1");
    summary.m_msgTime = now;
    summary.m_msgContent = content;
    summary.m_senderId = currentUser();
    summary.m_recvTime = now;
    _store->replaceLatestMessage(*chatter, summary);
    if (created && !code.isEmpty()) fetchProfile(code, false);
    emit conversationsChanged();
}

// Changes only the object in memory and signals the list; nothing is written to the store here.
void GXChatInbox::addChatterRow(const std::shared_ptr<Chatter>& chatter) {
    if (!chatter) return;
    chatter->f_unreadCount = 0;
    chatter->dirty = true;
    emit conversationsChanged();
}

// With keep set, the request is tied to _requests, has a timeout and also updates the
// certification. Without it, the request is tied to the inbox itself, so cancelRequests does not
// end it, and the certification is left alone.
void GXChatInbox::fetchProfile(const QString& code, bool keep) {
    // Makes sure the code has an entry, keeping waiters already there. The entry itself, even with
    // an empty list, is what tells partnerName that a look-up is running.
    _nameWaiters.insert(code, _nameWaiters.value(code));
    GXChatService::partnerProfile(
        keep ? _requests.get() : static_cast<QObject*>(this), code,
        keep ? std::optional<double>(GXFileManager::timeoutSeconds()) : std::nullopt,
        [this, keep, code](const GXChatService::UserInfo& profile, const ServiceFailure& failure) {
            // The row is updated before the waiters are called, so they find the name stored. A
            // failure still answers them, with an empty name.
            if (!failure) applyProfile(profile, keep);
            nameKnown(code, failure ? QString() : profile.nameUser);
        });
}

// The callback may run before this returns: with the stored name, or with an empty one when no
// look-up is running. Otherwise it waits for the profile, and is dropped uncalled if
// cancelRequests comes first.
void GXChatInbox::partnerName(const QString& code, const QObject* context,
                              std::function<void(const QString&)> done) {
    if (!done) return;
    const auto chatter = getSpecificUser(code);
    if (chatter && !chatter->f_name.isEmpty()) {
        done(chatter->f_name);
        return;
    }
    const auto waiting = _nameWaiters.find(code);
    if (waiting == _nameWaiters.end()) {
        done(QString());
        return;
    }
    // A null pointer alone could mean that no context was given or that it has since been
    // destroyed; the flag beside it tells which.
    waiting->append({QPointer<const QObject>(context), context != nullptr, std::move(done)});
}

void GXChatInbox::nameKnown(const QString& code, const QString& name) {
    // Taken out of the map before the callbacks run, so a callback that asks for a name again
    // cannot change the list being walked.
    const QList<NameWaiter> waiters = _nameWaiters.take(code);
    QPointer<GXChatInbox> self(this);
    for (const NameWaiter& waiter : waiters) {
        // A callback may destroy the inbox; the remaining waiters are then not called.
        if (!self) return;
        if (!waiter.guarded || waiter.context) waiter.done(name);
    }
}

void GXChatInbox::applyProfile(const GXChatService::UserInfo& profile, bool full) {
    // Looked up again when the answer comes, since the conversation may have gone while the
    // request ran. A profile creates no row.
    auto chatter = getSpecificUser(profile.codeUser);
    if (!chatter) return;
    chatter->f_gender = profile.codeSex;
    if (chatter->f_gender.isEmpty()) chatter->f_gender = QStringLiteral("0");
    chatter->f_iconUrl = profile.iconUser;
    chatter->f_name = profile.nameUser;
    if (full) {
        chatter->f_certification = profile.certified;
        chatter->f_certifyURL = profile.userCertifyUrl;
    }
    _store->saveChatter(*chatter);
    emit conversationsChanged();
}

// One sync runs at a time, and a call during it does nothing. The stored stamp is sent with the
// request and replaced only by the one in a successful answer.
void GXChatInbox::downloadChatFriends() {
    if (_isUpdatingFriends) return;
    const QString stamp =
        pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("chatfriendtimestamp"));
    _isUpdatingFriends = true;
    GXChatService::chatFriends(
        _requests.get(), stamp, GXFileManager::timeoutSeconds(),
        [this](const GXChatService::ChatFriends& friends, const ServiceFailure& failure) {
            _isUpdatingFriends = false;
            // Sent for a failed answer as well and before the entries are applied: it marks the
            // end of the request, not the arrival of the data.
            emit syncFinished();
            // The request's own failure (no answer, or an HTTP error) is a network failure; a
            // refusal in the envelope is not.
            if (failure.isTransport()) {
                emit syncFailed();
                return;
            }
            // A refusal ends quietly: no syncFailed, and the old stamp stays for the next sync.
            if (failure) return;
            // The time moves on once every entry was applied: a store that could not look its
            // partners up gets them again at the next sync.
            if (!friends.entries.isEmpty() && !handleFriends(friends.entries)) return;
            if (friends.updateTime) {
                pf::UserDefaults::standardUserDefaults().setObject(*friends.updateTime,
                                                                   QStringLiteral("chatfriendtimestamp"));
            }
        });
}

void GXChatInbox::cancelRequests() {
    // Destroying the old object ends the requests tied to it; the new one is there at once for
    // those that follow.
    _requests = std::make_unique<QObject>();
    // The look-ups end unanswered, and so do those who wait for their names.
    _nameWaiters.clear();
    // The ended sync's callback will not run to lower this flag, and while it is up
    // downloadChatFriends returns at once.
    _isUpdatingFriends = false;
}

// Entries are applied one by one, and a failure does not stop the rest. It makes the result false,
// so the stamp stays and entries already applied may come again; they then overwrite the same
// fields.
bool GXChatInbox::handleFriends(const QList<GXUserChatFriend>& entries) {
    if (!_store) return false;
    const QString owner = currentUser();
    const qint64 now = pf::Clock::shared().wallTime();
    bool applied = true;
    for (const GXUserChatFriend& entry : entries) {
        // An entry with another flag is passed over without counting as a failure, so it does not
        // hold the stamp back.
        if (entry.flagDel() != QLatin1String("1") && entry.flagDel() != QLatin1String("0")) continue;
        const auto found = lookUpPartner(entry.code());
        if (!found) {
            applied = false;
            continue;
        }
        if (entry.flagDel() == QLatin1String("1")) {
            // Deleting a partner who has no row counts as applied.
            if (auto chatter = *found) {
                if (!_store->deleteConversation(*chatter)) applied = false;
                // Forgets the remembered fixed user, so that the next fetch looks it up or makes
                // it anew.
                if (chatter == _systemUser) _systemUser.reset();
                if (chatter == _feedbackUser) _feedbackUser.reset();
            }
            continue;
        }
        const qint64 time = entry.lastMsgTime().toLongLong();
        auto chatter = *found;
        const bool existing = chatter != nullptr;
        if (!existing) {
            chatter = _store->newChatter();
            chatter->f_id = entry.code();
            chatter->f_unreadCount = 0;
        }
        chatter->f_gender = QString::number(entry.sex());
        chatter->f_iconUrl = entry.urlHead().toString();
        chatter->f_name = entry.name();
        chatter->f_receiverId = owner;
        chatter->f_certification = !entry.urlAuthIcon().isEmpty();
        chatter->f_certifyURL = entry.urlAuthIcon();
        // An existing conversation takes the entry's time even when there is no last message. A
        // new one takes it only with a message, and otherwise keeps what newChatter gave it.
        if (existing) {
            chatter->f_msgTime = time;
        } else if (!entry.lastMsg().isEmpty()) {
            chatter->f_msgTime = time;
        }
        const bool saved = _store->transaction([&] {
            if (!_store->saveChatter(*chatter)) return false;
            // An existing conversation gets the server's summary only if there is a last message
            // and the user has not cleared it, so that cleared text does not return to the list. A
            // new one gets a summary even without text, and then no times are set in it.
            const bool restore =
                existing ? (!entry.lastMsg().isEmpty() && chatter->f_hasClearHistory != QLatin1String("1"))
                         : true;
            if (!restore) return true;
            LatterstMsg summary;
            summary.m_msgType = entry.lastMsgType();
            summary.m_msgContent = entry.lastMsg();
            summary.m_senderId = entry.flagRS() == QLatin1String("2") ? chatter->f_id : owner;
            if (!entry.lastMsg().isEmpty()) {
                summary.m_msgTime = time;
                // The receive time is the moment of this sync, while the message time is the
                // server's.
                summary.m_recvTime = now;
            }
            return _store->replaceLatestMessage(*chatter, summary);
        });
        if (!saved) applied = false;
    }
    // One signal for the whole list, sent even when some entries failed, since others may have
    // changed.
    emit conversationsChanged();
    return applied;
}

#include "moc_GXChatInbox.cpp"
