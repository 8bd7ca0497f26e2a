#pragma once

#include "home/ReadStore.h"

// The announcements the user has opened ("readannounce", per user, dropped after a build change:
// "readannounceversion") and, per announcement application, the timestamp of the newest page its
// list received ("announce_tt_<appid>", shared by all users).
class AnnounceManager final {
public:
    static AnnounceManager& sharedManager();
    static void resetSharedForTesting();

    static qint64 currenUserID() { return ReadStore::currentUserID(); }
    static QStringList readAnnouncesOfUser(qint64 user) { return sharedManager()._store.readOfUser(user); }
    static bool isAnnounceRead(const QString& id) { return isAnnounceRead(id, currenUserID()); }
    static bool isAnnounceRead(const QString& id, qint64 user) {
        return sharedManager()._store.isRead(id, user);
    }
    static void saveNewReadAnnounce(const QString& id) { saveNewReadAnnounce(id, currenUserID()); }
    static void saveNewReadAnnounce(const QString& id, qint64 user) {
        sharedManager()._store.markRead(id, user);
    }
    static void clearReadAnnouncesOfUser(qint64 user) { sharedManager()._store.clearUser(user); }

    static QString keyForAppid(qint64 appid);
    static qint64 timestampForAppid(qint64 appid);
    static void saveTimestamp(qint64 timestamp, qint64 appid);

    const ReadStore& store() const { return _store; }

private:
    AnnounceManager();
    // Drops the read announcements when another build stored them.
    void migrateOldData();
    ReadStore _store;
};
