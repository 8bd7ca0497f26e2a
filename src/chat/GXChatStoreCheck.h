#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

// The chat store's whole-file check (SQLite's quick check), read on the background pool through a
// read-only connection of its own, so the main thread never waits for it whatever the file's size.
//
// The store's own connection holds the file locked (exclusive locking mode), so the check's
// connection opens it without locks and reads it as it was when the check began. The store keeps
// that view true for as long as the check runs: it empties its log before the check starts and
// writes nothing into the file itself (no checkpoint) until the check has ended; its new commits
// only go on into the log, which the check does not read past where it began.
//
// The check's connection is closed only once the store's own connection to the file has closed
// (release()): the locks on a file belong to the process, and closing any descriptor of the file
// would drop the store's.
class GXChatStoreCheck final {
public:
    // What the check found: nothing, damage (with SQLite's words), or no answer (the file could not
    // be read now, or the check was stopped), which says nothing about the file.
    struct Result {
        enum class Kind { Whole, Damaged, NoAnswer };
        Kind kind = Kind::NoAnswer;
        QString found;
    };

    // Starts the check of the file at path. done runs on the main thread through the platform's
    // dispatcher, unless owner went first or release() came before it.
    static std::shared_ptr<GXChatStoreCheck> start(const QString& path, const QObject* owner,
                                                   std::function<void(const Result&)> done);

    // Whether the check may still read the file: its result has not reached the main thread yet.
    bool running() const;
    // The store's own connection to the file has closed: a check still reading is stopped (and
    // waited for, a few pages at most), its result is dropped, and its connection closes.
    void release();

    ~GXChatStoreCheck();
    GXChatStoreCheck(const GXChatStoreCheck&) = delete;
    GXChatStoreCheck& operator=(const GXChatStoreCheck&) = delete;

    struct State;

private:
    explicit GXChatStoreCheck(std::shared_ptr<State> state);
    std::shared_ptr<State> _state;
};
