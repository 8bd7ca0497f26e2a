/*
 * Holds the read ids of each user in memory and writes them through to one user-defaults entry.
 * load() replaces the memory copy with the stored one, lookups use memory alone, and a change
 * reaches the defaults at once. Run load() before the first change, because saving from an
 * unloaded store would overwrite the marks already stored.
 */
#include "home/ReadStore.h"

#include "platform/UserDefaults.h"

#include <QVariantMap>

ReadStore::ReadStore(QString key) : _key(std::move(key)) {}

qint64 ReadStore::currentUserID() {
    return pf::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("username")).toLongLong();
}

void ReadStore::load() {
    _dictionary.clear();
    const QVariant stored = pf::UserDefaults::standardUserDefaults().objectForKey(_key);
    if (stored.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = stored.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            _dictionary.insert(it.key(), it.value().toStringList());
    } else if (stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList) {
        // A bare list names no user, so it is filed under the current id ("0" without a "username"
        // entry); the dictionary form is written only by the next save.
        _dictionary.insert(QString::number(currentUserID()), stored.toStringList());
    }
}

QStringList ReadStore::readOfUser(qint64 user, bool* found) const {
    const auto it = _dictionary.constFind(QString::number(user));
    // Lets the caller tell a user with an empty list from a user with no entry.
    if (found) *found = it != _dictionary.constEnd();
    return it != _dictionary.constEnd() ? *it : QStringList();
}

bool ReadStore::isRead(const QString& id, qint64 user) const {
    return !id.isEmpty() && readOfUser(user).contains(id);
}

void ReadStore::markRead(const QString& id, qint64 user) {
    if (id.isEmpty() || isRead(id, user)) return;
    _dictionary[QString::number(user)].append(id);
    save();
}

void ReadStore::clearUser(qint64 user) {
    _dictionary.remove(QString::number(user));
    save();
}

void ReadStore::clear() {
    _dictionary.clear();
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(_key);
    defaults.synchronize();
}

void ReadStore::save() const {
    QVariantMap map;
    for (auto it = _dictionary.begin(); it != _dictionary.end(); ++it) map.insert(it.key(), it.value());
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(map, _key);
    defaults.synchronize();
}
