#pragma once

#include "home/ReadStore.h"

// The news the user has opened ("readnews", per user) and the timestamp of the newest news page
// the list received ("newsTimeStamp", shared by all users), which the home page's badge counts
// from.
class NewsManager final {
public:
    static NewsManager& sharedManager();
    // Forgets the loaded store; the next use loads it again (a fresh start in tests).
    static void resetSharedForTesting();

    static qint64 currenUserID() { return ReadStore::currentUserID(); }
    static QStringList readNewsOfUser(qint64 user) { return sharedManager()._store.readOfUser(user); }
    static bool isNewsRead(const QString& id) { return isNewsRead(id, currenUserID()); }
    static bool isNewsRead(const QString& id, qint64 user) { return sharedManager()._store.isRead(id, user); }
    static void saveNewReadNews(const QString& id) { saveNewReadNews(id, currenUserID()); }
    static void saveNewReadNews(const QString& id, qint64 user) { sharedManager()._store.markRead(id, user); }
    static void clearReadNewsOfUser(qint64 user) { sharedManager()._store.clearUser(user); }

    static qint64 timestamp();
    static void saveTimestamp(qint64 timestamp);

    const ReadStore& store() const { return _store; }

private:
    NewsManager();
    ReadStore _store;
};
