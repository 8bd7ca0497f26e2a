#pragma once

#include "services/ChatStoreAccess.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

class GXChatterRecord;

// The local chat store: conversations ("Chatter"), messages ("ChatMsg") and the latest message of
// each conversation ("LatterstMsg") in one SQLite file.
//
// A file that cannot be opened or is not a chat store (damaged, another format) is deleted and
// made again empty: the history is lost rather than the application stopping. When even the new
// file cannot be made the store says so in the log and keeps working in memory for this run.
//
// Conversation partners are handed out as records that stay in step with the store: changes to a
// record are written by save(), as are new records once they carry a user code.
class GXChatStore final : public ChatStoreAccess {
public:
    static constexpr char kFileName[] = "moraq.sqlite";

    // Opens (or creates) the store at path.
    explicit GXChatStore(const QString& path);
    ~GXChatStore() override;
    GXChatStore(const GXChatStore&) = delete;
    GXChatStore& operator=(const GXChatStore&) = delete;

    QString path() const { return _path; }
    // False when the store fell back to memory.
    bool isPersistent() const { return _persistent; }
    // Whether the file had to be made again at opening.
    bool wasRecreated() const { return _recreated; }
    QSqlDatabase database() const;

    // Changes made through the store that have not been saved yet.
    bool hasChanges() const;
    void markChanged() { _changes = true; }
    // Writes pending changes; true when nothing was pending or they were written.
    bool save() override;

    // ChatStoreAccess
    std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> fetchChatters(const QString& code) override;
    std::shared_ptr<ChatPartnerRecord> insertChatter() override;
    int countUnreadCircleMessages(const QString& circleId) override;

private:
    bool openAt(const QString& databaseName);
    bool createSchema();
    // The live record of a partner already handed out, if any.
    std::shared_ptr<GXChatterRecord> liveRecord(const QString& code);
    bool writeRecord(const GXChatterRecord& record);

    QString _path;
    QString _connection;
    bool _persistent = false;
    bool _recreated = false;
    bool _changes = false;
    // Records handed out; a record nobody holds any more is dropped at the next save.
    std::vector<std::weak_ptr<GXChatterRecord>> _records;
};
