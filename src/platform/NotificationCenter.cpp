/*
 * Keeps one list of registrations and calls those that match a posted notification. The
 * addObserver overloads end in add(), which numbers the entry and appends it, so list order is
 * registration order. A post copies the matches under the lock, then calls them one by one with
 * the lock released, first checking that each token is still listed. Removal just erases entries;
 * that check is how it reaches a delivery already under way.
 */
#include "platform/NotificationCenter.h"

#include <QObject>

#include <algorithm>

namespace pf {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = new NotificationCenter();  // lives for the whole process
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const void* observer, const QString& name,
                                                          Callback callback) {
    return addObserver(observer, name, nullptr, std::move(callback));
}

NotificationCenter::Token NotificationCenter::addObserver(const void* observer, const QString& name,
                                                          const void* object, Callback callback) {
    return add(Entry{0, observer, name, object, false, {}, std::make_shared<Callback>(std::move(callback))});
}

NotificationCenter::Token NotificationCenter::addObserver(QObject* context, const QString& name,
                                                          Callback callback) {
    return addObserver(context, name, nullptr, std::move(callback));
}

NotificationCenter::Token NotificationCenter::addObserver(QObject* context, const QString& name,
                                                          const void* object, Callback callback) {
    const Token token = add(Entry{0, context, name, object, true, QPointer<QObject>(context),
                                  std::make_shared<Callback>(std::move(callback))});
    if (context) {
        // Erases by token, so other registrations with the same context are left to their own
        // connections.
        QObject::connect(context, &QObject::destroyed, [this, token] { removeObserverToken(token); });
    }
    return token;
}

NotificationCenter::Token NotificationCenter::add(Entry entry) {
    std::lock_guard lock(_mutex);
    // Tokens count up from 1 and are not reused after a removal, so an old token cannot match a
    // later entry.
    entry.token = _nextToken++;
    _entries.push_back(std::move(entry));
    return _entries.back().token;
}

void NotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(_mutex);
    std::erase_if(_entries, [&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const QString& name, const void* object) {
    std::lock_guard lock(_mutex);
    std::erase_if(_entries, [&](const Entry& e) {
        // An empty name or null object acts as a wildcard here. With an object given, an entry
        // registered for every object stays, since its null filter differs.
        return e.observer == observer && (name.isEmpty() || e.name == name) &&
               (!object || e.object == object);
    });
}

void NotificationCenter::removeObserverToken(Token token) {
    std::lock_guard lock(_mutex);
    std::erase_if(_entries, [&](const Entry& e) { return e.token == token; });
}

// Takes no lock itself: postNotification() calls it with _mutex held.
bool NotificationCenter::isRegistered(Token token) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::postNotification(const Notification& notification) {
    // The matching registrations as they stand now; each is checked again right before its call.
    std::vector<std::pair<Token, std::shared_ptr<Callback>>> targets;
    {
        std::lock_guard lock(_mutex);
        for (const Entry& e : _entries) {
            if (!e.name.isEmpty() && e.name != notification.name) continue;
            if (e.object && e.object != notification.object) continue;
            // A null QPointer alone proves nothing, as entries registered without a QObject have
            // one too; guarded singles out those whose context is gone.
            if (e.guarded && !e.context) continue;
            targets.emplace_back(e.token, e.callback);
        }
    }
    for (const auto& [token, callback] : targets) {
        {
            std::lock_guard lock(_mutex);
            if (!isRegistered(token)) continue;
        }
        // Runs outside the lock's scope, and the shared_ptr in targets keeps the function alive
        // even if it removes its own registration. With tokens 1, 2 and 3, if 1 removes 2 and adds
        // 4, this post goes on to 3 only.
        if (*callback) (*callback)(notification);
    }
}

void NotificationCenter::postNotificationName(const QString& name, const void* object,
                                              const QVariantMap& userInfo) {
    postNotification(Notification{name, object, userInfo});
}

int NotificationCenter::observerCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_entries.size());
}

void NotificationCenter::removeAllObservers() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace pf
