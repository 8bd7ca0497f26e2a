#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The read marks of one kind of item, per user, in one user-defaults entry: user id text -> the
// ids (decimal text) the user has opened. The news and announcement stores share it.
class ReadStore final {
public:
    explicit ReadStore(QString key);

    // The signed 64-bit value of the user-defaults entry "username"; 0 without one.
    static qint64 currentUserID();

    // Loads the entry: a dictionary is taken entry by entry; a bare list of ids belongs to the
    // user current at this moment; anything else is ignored.
    void load();
    QStringList readOfUser(qint64 user, bool* found = nullptr) const;
    bool isRead(const QString& id, qint64 user) const;
    // Appends id (once) and saves; an empty id is never stored.
    void markRead(const QString& id, qint64 user);
    void clearUser(qint64 user);
    void clear();
    void save() const;

    const QHash<QString, QStringList>& dictionary() const { return _dictionary; }

private:
    QString _key;
    QHash<QString, QStringList> _dictionary;
};
