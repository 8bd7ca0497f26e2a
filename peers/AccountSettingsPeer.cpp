/*
 * Answers the account, binding and notice-flag requests from a table of users held in memory. Each
 * handler is wrapped by signedIn in install(), which finds the caller, takes the lock, and hands
 * over that user's entry, made on first use with its flags on. The handlers and the peer share one
 * State, so what a test sets through the public methods is what the next request sees, and the
 * other way round. Passwords are compared and changed in the entry until usePasswordStore()
 * supplies callbacks, which then decide instead.
 */
#include "peers/AccountSettingsPeer.h"

#include "users/Nickname.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <mutex>
#include <optional>

namespace peers {

using Reply = HttpTestServer::Reply;

namespace {

// These two lists decide which flags exist: entry() fills them in, the info handlers answer them,
// and the save handlers ignore a field that is not listed.
const QStringList kPermissionKeys{"flagAttention", "flagFan", "flagStranger"};
const QStringList kReminderKeys{"flagComment",        "flagAt",      "flagForward",   "flagCircleFeed",
                                "flagCircleAnnounce", "flagNewPost", "flagNewVisitor"};

// The form wins over the query. The test is for null, not for empty, so a field that was sent
// empty is taken as empty instead of being looked up in the query.
QString settingsField(const HttpTestServer::Request& request, const char* name) {
    const QString key = QString::fromLatin1(name);
    const QString form = request.formField(key);
    return form.isNull() ? request.queryItem(key) : form;
}

// Tells a field that was sent, even empty, from one left out. The save handlers rely on it to
// change only what the request names.
bool hasField(const HttpTestServer::Request& request, const QString& name) {
    for (const auto& field : request.formFields)
        if (field.first == name) return true;
    return false;
}

}  // namespace

// The helpers here take no lock; whoever calls them holds the mutex. It is not recursive, so code
// running under it must not call the peer's public methods.
struct AccountSettingsPeer::State {
    struct Entry {
        User user;
        QHash<QString, QString> flags;
        QSet<QString> bound;
    };
    mutable std::mutex mutex;
    QHash<QString, Entry> users;
    // Once set, the password in the user's entry is no longer read or written.
    std::optional<PasswordStore> passwords;

    bool hasPassword(const Entry& e) const {
        return passwords ? passwords->has(e.user.code) : !e.user.password.isEmpty();
    }
    bool passwordMatches(const Entry& e, const QString& given) const {
        return passwords ? passwords->matches(e.user.code, given) : given == e.user.password;
    }
    // False means the store refused and nothing was changed. Without a store the change goes into
    // the entry and succeeds.
    bool changePassword(Entry& e, const QString& password, const QByteArray& session) {
        if (passwords) return passwords->change(e.user.code, password, session);
        e.user.password = password;
        return true;
    }

    // Finds or creates the user's entry. Only missing flags get "1", so a stored "0" survives
    // later calls. The reference points into the hash and must not be used after another entry is
    // added or the lock is released.
    Entry& entry(const QString& code) {
        Entry& e = users[code];
        if (e.user.code.isEmpty()) e.user.code = code;
        for (const QString& key : kPermissionKeys + kReminderKeys)
            if (!e.flags.contains(key)) e.flags.insert(key, QStringLiteral("1"));
        return e;
    }
};

AccountSettingsPeer::AccountSettingsPeer() : _state(std::make_shared<State>()) {}
AccountSettingsPeer::~AccountSettingsPeer() = default;

void AccountSettingsPeer::usePasswordStore(PasswordStore store) {
    std::lock_guard lock(_state->mutex);
    _state->passwords = std::move(store);
}

void AccountSettingsPeer::addUser(const User& user) {
    std::lock_guard lock(_state->mutex);
    // Replaces the account data only; flags and bound platforms the user already has stay.
    _state->entry(user.code).user = user;
}

AccountSettingsPeer::User AccountSettingsPeer::user(const QString& code) const {
    std::lock_guard lock(_state->mutex);
    // Reads with value(), which creates no entry: an unknown code gives a default User, and flag()
    // gives an empty text for it, not the "1" that entry() would store.
    return _state->users.value(code).user;
}

QString AccountSettingsPeer::flag(const QString& code, const QString& key) const {
    std::lock_guard lock(_state->mutex);
    return _state->users.value(code).flags.value(key);
}

bool AccountSettingsPeer::bound(const QString& code, const QString& source) const {
    std::lock_guard lock(_state->mutex);
    return _state->users.value(code).bound.contains(source);
}

void AccountSettingsPeer::install(HttpTestServer& server, Caller caller) {
    // The handlers hold the state by shared pointer, so it outlives the peer if the server still
    // has them.
    auto state = _state;
    // Runs an action for the signed-in caller; anybody else is told to sign in.
    auto signedIn = [state, caller](std::function<Reply(State::Entry&, const HttpTestServer::Request&)> act) {
        return [state, caller, act](const HttpTestServer::Request& request) -> Reply {
            // The caller is worked out before the lock is taken, so that callback may itself use
            // this peer's methods.
            const QString me = caller(request);
            if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
            std::lock_guard lock(state->mutex);
            return act(state->entry(me), request);
        };
    };

    server.handle("*", kAccountInfo, signedIn([state](State::Entry& e, const HttpTestServer::Request&) {
                      return Reply::ok(QJsonObject{{"nameUser", e.user.name},
                                                   {"codeUser", e.user.code},
                                                   {"mail", e.user.mail},
                                                   {"sinaBound", e.bound.contains("01") ? 1 : 0},
                                                   {"renrenBound", e.bound.contains("03") ? 1 : 0},
                                                   {"qqBound", e.bound.contains("07") ? 1 : 0},
                                                   {"hasPassword", state->hasPassword(e) ? "1" : "0"}});
                  }));
    server.handle(
        "POST", kSaveAccountInfo, signedIn([state](State::Entry& e, const HttpTestServer::Request& request) {
            // A request with a new password is a password change and nothing else: each path in
            // this branch returns, so a nickname or e-mail sent along is not stored.
            if (hasField(request, "passwordNew")) {
                // The old password is asked for only when there is one, so a user without a
                // password can set their first.
                if (state->hasPassword(e) && !state->passwordMatches(e, settingsField(request, "password")))
                    return Reply::envelope(0, 1, QStringLiteral("原密码错误"));
                // A change that cannot be kept is refused: the old password stays the one.
                if (!state->changePassword(e, settingsField(request, "passwordNew"),
                                           request.cookie("idSession")))
                    return Reply::envelope(0, 1, QStringLiteral("修改失败，请稍后再试"));
                return Reply::envelope(1, 1, QStringLiteral("修改成功"));
            }
            // A nickname keeps the rule the settings page checks, with its words.
            if (hasField(request, "nameUser")) {
                const QString name = settingsField(request, "nameUser");
                // A refused nickname returns before anything is written, so an e-mail in the same
                // request is not stored either.
                if (const QString refusal = Nickname::refusal(name, Nickname::Road::Settings);
                    !refusal.isEmpty())
                    return Reply::envelope(0, 1, refusal);
                e.user.name = name;
            }
            // An e-mail field sent empty clears the stored address; one left out keeps it.
            if (hasField(request, "mail")) e.user.mail = settingsField(request, "mail");
            return Reply::envelope(1, 1, QStringLiteral("修改成功"));
        }));
    server.handle("POST", kAddBound, signedIn([](State::Entry& e, const HttpTestServer::Request& request) {
                      const QString source = settingsField(request, "source");
                      if (settingsField(request, "accessToken").isEmpty())
                          return Reply::envelope(0, 1, QStringLiteral("授权无效"));
                      // Kept in a set, so binding the same platform twice leaves one entry. Any
                      // source is accepted, but the account info reports only "01", "03" and "07".
                      e.bound.insert(source);
                      return Reply::envelope(1, 1, QStringLiteral("绑定成功"));
                  }));
    server.handle("POST", kRemoveBound, signedIn([](State::Entry& e, const HttpTestServer::Request& request) {
                      // Removing a platform that is not bound changes nothing and gets the same
                      // success answer.
                      e.bound.remove(settingsField(request, "source"));
                      return Reply::envelope(1, 1, QStringLiteral("解除绑定成功"));
                  }));
    // Who may write: flags answered as numbers.
    server.handle("*", kNoticeSetInfo, signedIn([](State::Entry& e, const HttpTestServer::Request&) {
                      QJsonObject data;
                      // Stored text becomes a number here; text that is not a number comes out as
                      // 0.
                      for (const QString& key : kPermissionKeys) data.insert(key, e.flags.value(key).toInt());
                      return Reply::ok(data);
                  }));
    server.handle("POST", kSaveNoticeSet,
                  signedIn([](State::Entry& e, const HttpTestServer::Request& request) {
                      // Partial saves are fine: a flag left out of the form keeps its value. The
                      // text is stored as sent, without a check.
                      for (const QString& key : kPermissionKeys)
                          if (hasField(request, key)) e.flags.insert(key, request.formField(key));
                      return Reply::ok();
                  }));
    // Reminders: flags answered as text.
    server.handle("*", kNotifyrecInfo, signedIn([](State::Entry& e, const HttpTestServer::Request&) {
                      QJsonObject data;
                      for (const QString& key : kReminderKeys) data.insert(key, e.flags.value(key));
                      return Reply::ok(data);
                  }));
    server.handle("POST", kSaveNotifyrecSet,
                  signedIn([](State::Entry& e, const HttpTestServer::Request& request) {
                      for (const QString& key : kReminderKeys)
                          if (hasField(request, key)) e.flags.insert(key, request.formField(key));
                      return Reply::ok();
                  }));
}

}  // namespace peers
