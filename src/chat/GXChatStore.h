#pragma once

#include <QSqlDatabase>
#include <QString>

// The local chat store: conversations ("Chatter"), messages ("ChatMsg") and the latest message of
// each conversation ("LatterstMsg") in one SQLite file.
//
// A file that cannot be opened or is not a chat store (damaged, another format) is deleted and
// made again empty: the history is lost rather than the application stopping. When even the new
// file cannot be made the store says so in the log and keeps working in memory for this run.
class GXChatStore final {
public:
    static constexpr char kFileName[] = "moraq.sqlite";

    // Opens (or creates) the store at path.
    explicit GXChatStore(const QString& path);
    ~GXChatStore();
    GXChatStore(const GXChatStore&) = delete;
    GXChatStore& operator=(const GXChatStore&) = delete;

    QString path() const { return _path; }
    // False when the store fell back to memory.
    bool isPersistent() const { return _persistent; }
    // Whether the file had to be made again at opening.
    bool wasRecreated() const { return _recreated; }
    QSqlDatabase database() const;

    // Changes made through the store that have not been saved yet.
    bool hasChanges() const { return _changes; }
    void markChanged() { _changes = true; }
    // Writes pending changes; true when nothing was pending or they were written.
    bool save();

private:
    bool openAt(const QString& databaseName);
    bool createSchema();

    QString _path;
    QString _connection;
    bool _persistent = false;
    bool _recreated = false;
    bool _changes = false;
};
