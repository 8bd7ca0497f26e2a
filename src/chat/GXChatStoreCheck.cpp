#include "chat/GXChatStoreCheck.h"

#include "platform/Dispatcher.h"

#include <QLoggingCategory>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcChatStore)

namespace {
namespace checking {

// How long release() waits for a stopped check to leave SQLite (it stops within a page or two).
constexpr std::chrono::seconds kStopDeadline{2};
// The check's own page cache: it reads each page about once.
constexpr char kCacheSize[] = "PRAGMA cache_size = -1024";

}  // namespace checking
}  // namespace

struct GXChatStoreCheck::State {
    explicit State(QString file) : path(std::move(file)) {}
    const QString path;
    std::mutex mutex;
    std::condition_variable left;
    sqlite3* db = nullptr;
    bool released = false;    // the store's connection closed: no result, the connection may close
    bool inSqlite = false;    // the background task is inside SQLite with db
    bool handedOver = false;  // its result reached the main thread
    Result result;
};

namespace {
namespace checking {

using State = GXChatStoreCheck::State;
using Kind = GXChatStoreCheck::Result::Kind;

GXChatStoreCheck::Result runCheck(sqlite3* db) {
    GXChatStoreCheck::Result result;
    // Read as the store left it: nothing written, no shared-memory index made (the log is read into
    // memory), nothing written into the file when the connection closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (const char* setting : {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA query_only = 1", kCacheSize}) {
        if (sqlite3_exec(db, setting, nullptr, nullptr, nullptr) != SQLITE_OK) {
            result.found = QString::fromUtf8(sqlite3_errmsg(db));
            return result;
        }
    }
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    QString answer;
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK && code != SQLITE_DONE) code = sqlite3_extended_errcode(db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        result.kind = Kind::Damaged;
        result.found = message;
    } else if (code == SQLITE_OK && answer == QLatin1String("ok")) {
        result.kind = Kind::Whole;
    } else if (code == SQLITE_OK) {
        result.kind = Kind::Damaged;
        result.found = answer;
    } else {
        // Stopped, or the file could not be read now: looked at again at the next opening.
        result.found = message;
    }
    sqlite3_db_release_memory(db);
    return result;
}

void checkInBackground(State& state) {
    {
        std::lock_guard lock(state.mutex);
        if (state.released) {
            return;
        }
        state.inSqlite = true;
    }
    // The store's connection holds the file's locks for as long as it is open; this connection,
    // read-only, takes none.
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(state.path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, "unix-none");
    {
        std::lock_guard lock(state.mutex);
        state.db = db;
        if (state.released || opened != SQLITE_OK) {
            // Nobody holds the file's locks any more (released), or the opening kept no descriptor.
            if (opened != SQLITE_OK)
                state.result.found = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
            sqlite3_close_v2(db);
            state.db = nullptr;
            state.inSqlite = false;
            state.left.notify_all();
            return;
        }
    }
    const GXChatStoreCheck::Result result = runCheck(db);
    std::lock_guard lock(state.mutex);
    state.result = result;
    state.inSqlite = false;
    // Released while it read, and release() gave up waiting: the store's connection is closed, so
    // this one may close too.
    if (state.released && state.db) {
        sqlite3_close_v2(state.db);
        state.db = nullptr;
    }
    state.left.notify_all();
}

}  // namespace checking
}  // namespace

GXChatStoreCheck::GXChatStoreCheck(std::shared_ptr<State> state) : _state(std::move(state)) {}

GXChatStoreCheck::~GXChatStoreCheck() { release(); }

std::shared_ptr<GXChatStoreCheck> GXChatStoreCheck::start(const QString& path, const QObject* owner,
                                                          std::function<void(const Result&)> done) {
    auto state = std::make_shared<State>(path);
    pf::Dispatcher::background([state] { checking::checkInBackground(*state); },
                               [state, done = std::move(done)] {
                                   Result result;
                                   {
                                       std::lock_guard lock(state->mutex);
                                       if (state->released) return;
                                       state->handedOver = true;
                                       result = state->result;
                                   }
                                   done(result);
                               },
                               owner);
    return std::shared_ptr<GXChatStoreCheck>(new GXChatStoreCheck(state));
}

bool GXChatStoreCheck::running() const {
    std::lock_guard lock(_state->mutex);
    return !_state->released && !_state->handedOver;
}

void GXChatStoreCheck::release() {
    std::unique_lock lock(_state->mutex);
    if (_state->released) return;
    _state->released = true;
    if (_state->inSqlite && _state->db) sqlite3_interrupt(_state->db);
    if (!_state->left.wait_for(lock, checking::kStopDeadline, [this] { return !_state->inSqlite; })) {
        qCWarning(lcChatStore)
            << "the whole-file check did not stop in time; its connection closes when it ends";
        return;
    }
    if (_state->db) {
        sqlite3_close_v2(_state->db);
        _state->db = nullptr;
    }
}
