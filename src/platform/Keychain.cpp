/*
 * Keeps secrets by service and account in memory and hands the whole set to a store after each
 * change. Reads use the memory; setData() and remove() prepare a changed copy, which commit()
 * passes to the store, or only keeps in memory while a batch is open. The constructor picks the
 * store: the Secret Service if it is built in, wanted and answers, otherwise a private file. Both
 * finish their writes after save() has returned, so flush() and flushThen() exist to wait for
 * them. One mutex guards the items and the batch state, another the shared instance.
 */
#include "platform/Keychain.h"

#include "platform/DataFolder.h"
#include "platform/DurableFile.h"
#include "platform/DurableWriter.h"
#include "platform/TestMode.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QLoggingCategory>

#include <condition_variable>
#include <vector>

#ifdef CAMPUS_HAVE_QTKEYCHAIN
#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSemaphore>
#include <QThread>

#include <chrono>
#include <condition_variable>
#endif

namespace pf {

Q_LOGGING_CATEGORY(lcKeychain, "campus.platform.keychain")

namespace {

constexpr quint32 kKeychainMagic = 0x434b4331;  // "CKC1"
constexpr char kKeychainFileName[] = "keychain.bin";

// The stream version is fixed so that the layout does not follow the Qt version in use.
// decodeItems() must keep the same version and the same order, magic first.
QByteArray encodeItems(const Keychain::Items& items) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kKeychainMagic << items;
    return bytes;
}

// Reads into a local set, so the caller's items change only on success. Empty input fails too, as
// the magic then stays 0.
bool decodeItems(const QByteArray& bytes, Keychain::Items* items) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    Keychain::Items read;
    in >> magic >> read;
    if (magic != kKeychainMagic || in.status() != QDataStream::Ok) return false;
    *items = std::move(read);
    return true;
}

// Guards the shared pointer, the count of flushes and the preferred backend.
std::mutex g_sharedMutex;
Keychain* g_sharedKeychain = nullptr;
// Flushes of the shared instance under way on other threads (see flushShared).
int g_sharedFlushes = 0;
// Wakes resetSharedForTesting(), which may delete the instance only when no flush still uses it.
std::condition_variable g_sharedFlushEnded;
Keychain::Backend g_preferred = Keychain::Backend::Automatic;

// Owner-only from the first byte, and kept with a last good copy: losing it loses the stored login.
// A copy of it that does not read is not kept aside: it holds secrets.
DurableFile::Options keychainFileOptions() {
    DurableFile::Options options{QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                                 DurableFile::LastGood::Kept};
    options.holdsSecrets = true;
    return options;
}

// The changes of a login (the password, its token, the chat key, the session) come together: they
// are written as one, once they have had time to come (a launch's login on a slow network).
constexpr int kKeychainWriteDelayMs = 10000;

}  // namespace

// Where the items live. load() runs once; save() gets the whole set after every change (removed:
// an item went, whose secret no copy keeps).
class Keychain::Store {
public:
    virtual ~Store() = default;
    virtual bool load(Items* items) = 0;
    virtual bool save(const Items& items, bool removed) = 0;
    // Fits a store that has finished by the time save() returns; one that writes in the background
    // must override it.
    virtual bool flush(int timeoutMs) { return true; }
    // done(ok) once what was saved so far reached the store (on any thread).
    virtual void flushThen(std::function<void(bool)> done) { done(flush(3000)); }
    virtual QString filePath() const { return {}; }
    virtual int fileWrites() const { return 0; }
    // What the store holds now when it differs from memory (a file whose last writes the disk
    // did not take); nullopt: memory's.
    virtual std::optional<Items> stored() const { return std::nullopt; }
};

namespace {

// Keeps all items in one file of the data folder. The path and the writer come from load(), or
// from the first save() that finds a path if there was none before. Without a writer nothing can
// be waiting, so flushing succeeds at once.
class FileStore final : public Keychain::Store {
public:
    bool load(Keychain::Items* items) override {
        _path = DataFolder::filePath(QString::fromLatin1(kKeychainFileName));
        if (_path.isEmpty()) return false;
        Keychain::Items read;
        const auto reads = [&read](const QByteArray& bytes) { return decodeItems(bytes, &read); };
        // A last good copy read in place of a damaged file is put back by the writer's thread.
        const DurableFile::Read file =
            DurableFile::read(_path, reads, keychainFileOptions(), DurableFile::PutBack::ByCaller);
        // Made only after the read, because the writer is then told what was found: the bytes of a
        // good file count as written already, those of a last good copy are to be put back.
        makeWriter();
        if (file.source == DurableFile::Source::File) _writer->setWritten(file.bytes);
        if (file.source == DurableFile::Source::LastGood) _writer->restore(file.bytes);
        if (file.source == DurableFile::Source::Damaged)
            qCWarning(lcKeychain) << "the keychain file is damaged and has no good copy; starting empty";
        if (file.source == DurableFile::Source::LastGood)
            qCWarning(lcKeychain) << "the keychain file is damaged; read its last good copy";
        *items = file.source == DurableFile::Source::File || file.source == DurableFile::Source::LastGood
                     ? std::move(read)
                     : Keychain::Items();
        // A damaged or absent file is still a usable store, just an empty one; only a missing path
        // makes load() fail.
        return true;
    }

    // Handed to the file's writer: a write the disk does not take is logged and tried again.
    bool save(const Keychain::Items& items, bool removed) override {
        if (_path.isEmpty()) _path = DataFolder::filePath(QString::fromLatin1(kKeychainFileName));
        if (_path.isEmpty()) return false;
        makeWriter();
        _writer->write(encodeItems(items), removed);
        // True means handed over, not yet on the disk: the writer waits so that the changes that
        // follow can join the same write.
        return true;
    }

    bool flush(int timeoutMs) override { return !_writer || _writer->flush(timeoutMs); }
    void flushThen(std::function<void(bool)> done) override {
        if (_writer)
            _writer->flushThen(std::move(done));
        else
            done(true);
    }
    QString filePath() const override { return _path; }
    int fileWrites() const override { return _writer ? _writer->writes() : 0; }
    std::optional<Keychain::Items> stored() const override {
        Keychain::Items items;
        // No file written nor read: the store holds nothing.
        const std::optional<QByteArray> bytes = _writer ? _writer->written() : std::nullopt;
        // Bytes that do not decode count as an empty store. A value is returned in every case, so
        // storedData() does not fall back to memory with this store.
        if (bytes && !decodeItems(*bytes, &items)) items.clear();
        return items;
    }

private:
    // Does nothing once a writer exists, so a later save() keeps the one that may still hold an
    // unfinished write.
    void makeWriter() {
        if (_writer || _path.isEmpty()) return;
        _writer = std::make_unique<DurableWriter>(_path, keychainFileOptions(),
                                                  DurableWriter::Timing{kKeychainWriteDelayMs});
        _writer->setReport([](const QString& error) {
            qCWarning(lcKeychain).noquote() << "cannot write the keychain file:" << error;
        });
    }

    QString _path;
    std::unique_ptr<DurableWriter> _writer;
};

#ifdef CAMPUS_HAVE_QTKEYCHAIN

// Also true for a service that is not running yet but that the session bus can start on demand.
bool secretServiceRuns() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    if (bus.interface()->isServiceRegistered(name).value()) return true;
    return bus.interface()->activatableServiceNames().value().contains(name);
}

// All items travel as one secret of the application, so the store can be read once at start and
// written whole. Jobs run on a thread of their own, which keeps the main loop free of nested loops.
class SecretServiceStore final : public Keychain::Store {
public:
    SecretServiceStore() {
        _service = QCoreApplication::applicationName();
        // Created without a parent, since a QObject that has one cannot be moved to another
        // thread. Calls invoked on it run in the event loop of _thread.
        _worker = new QObject;
        _worker->moveToThread(&_thread);
        QObject::connect(&_thread, &QThread::finished, _worker, &QObject::deleteLater);
        _thread.start();
    }

    ~SecretServiceStore() override {
        // Waiting writes need the thread's event loop to finish, so they are given their time
        // before quit() ends that loop.
        flush(3000);
        _thread.quit();
        _thread.wait(3000);
    }

    bool load(Keychain::Items* items) override {
        // Shared with the job, because load() may give up after its timeout while the job still
        // runs and later stores its answer here.
        struct Result {
            QSemaphore done;
            bool ok = false;
            QByteArray bytes;
        };
        auto result = std::make_shared<Result>();
        const QString service = _service;
        QMetaObject::invokeMethod(_worker, [result, service] {
            auto* job = new QKeychain::ReadPasswordJob(service);
            job->setKey(QStringLiteral("items"));
            job->setAutoDelete(true);
            QObject::connect(job, &QKeychain::Job::finished, job, [result, job] {
                // A missing entry means that the service works and holds nothing yet. It counts as
                // success with no bytes, so the first start does not fall back to the file.
                result->ok = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
                if (job->error() == QKeychain::NoError) result->bytes = job->binaryData();
                result->done.release();
            });
            job->start();
        });
        // Blocks the caller until the job releases the semaphore, for 10 seconds at most.
        if (!result->done.tryAcquire(1, 10000)) {
            qCWarning(lcKeychain) << "the Secret Service did not answer";
            return false;
        }
        if (!result->ok) return false;
        // Without the check for empty bytes a first start would be logged as damaged items.
        if (!result->bytes.isEmpty() && !decodeItems(result->bytes, items)) {
            qCWarning(lcKeychain) << "the stored keychain items are damaged; starting empty";
            items->clear();
        }
        return true;
    }

    bool save(const Keychain::Items& items, bool) override {
        // Encoded here and not in the job, so each job carries the items as they were at its own
        // save().
        const QByteArray bytes = encodeItems(items);
        const QString service = _service;
        {
            std::lock_guard lock(_pendingMutex);
            // Counted before the job is queued, so a flush() right after save() already finds it
            // pending.
            ++_pending;
        }
        QMetaObject::invokeMethod(_worker, [this, bytes, service] {
            auto* job = new QKeychain::WritePasswordJob(service);
            job->setKey(QStringLiteral("items"));
            job->setBinaryData(bytes);
            job->setAutoDelete(true);
            QObject::connect(job, &QKeychain::Job::finished, job, [this, job] {
                if (job->error() != QKeychain::NoError)
                    qCWarning(lcKeychain) << "Secret Service write failed:" << job->errorString();
                std::vector<std::function<void(bool)>> told;
                bool ok = true;
                {
                    std::lock_guard lock(_pendingMutex);
                    // A failure is remembered until no write is left. With three writes under way
                    // and the second failing, the count goes 2, 1, 0 and the waiters get false,
                    // although the third went through.
                    _failed = _failed || job->error() != QKeychain::NoError;
                    --_pending;
                    _pendingChanged.notify_all();
                    if (_pending == 0) {
                        told = std::exchange(_waiters, {});
                        // Reading the flag also resets it, so the next round of writes starts
                        // without the old failure.
                        ok = !std::exchange(_failed, false);
                    }
                }
                // Called after the lock is released, so a callback can call save() or flushThen()
                // without locking the same mutex twice.
                for (const auto& done : told) done(ok);
            });
            job->start();
        });
        return true;
    }

    // The result tells whether the pending writes ended in time; a negative timeout waits without
    // a limit.
    bool flush(int timeoutMs) override {
        std::unique_lock lock(_pendingMutex);
        // D-Bus calls end by their own deadline.
        if (timeoutMs < 0) {
            _pendingChanged.wait(lock, [this] { return _pending == 0; });
            return true;
        }
        return _pendingChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                        [this] { return _pending == 0; });
    }

    void flushThen(std::function<void(bool)> done) override {
        // The check and the push share one lock. Otherwise the last job could finish between them,
        // and the callback would wait for a later write.
        std::unique_lock lock(_pendingMutex);
        if (_pending == 0) {
            // Released first, as done may come back into this store. It runs on the caller's
            // thread here, but on the worker's thread when it had to wait.
            lock.unlock();
            done(true);
            return;
        }
        _waiters.push_back(std::move(done));
    }

private:
    QString _service;
    QThread _thread;
    QObject* _worker = nullptr;
    // Guards _pending, _failed and _waiters, which the callers and the worker thread share.
    std::mutex _pendingMutex;
    std::condition_variable _pendingChanged;
    int _pending = 0;
    bool _failed = false;
    std::vector<std::function<void(bool)>> _waiters;
};

#endif  // CAMPUS_HAVE_QTKEYCHAIN

}  // namespace

Keychain& Keychain::shared() {
    std::lock_guard lock(g_sharedMutex);
    // Built under the lock, so threads that come at the same time get the same instance. It then
    // lives until resetSharedForTesting() deletes it.
    if (!g_sharedKeychain) g_sharedKeychain = new Keychain(g_preferred);
    return *g_sharedKeychain;
}

void Keychain::setPreferredBackend(Backend backend) {
    std::lock_guard lock(g_sharedMutex);
    // Read when shared() creates its instance; one that exists already keeps its backend.
    g_preferred = backend;
}

Keychain::Backend Keychain::preferredBackend() {
    std::lock_guard lock(g_sharedMutex);
    return g_preferred;
}

bool Keychain::flushShared(int timeoutMs) {
    std::unique_lock lock(g_sharedMutex);
    Keychain* keychain = g_sharedKeychain;
    // Does not go through shared(), which would create and load a keychain just to flush it.
    if (!keychain) return true;
    // The count keeps the instance alive while the lock is released, so a long flush does not hold
    // up other threads in shared().
    ++g_sharedFlushes;
    lock.unlock();
    const bool flushed = keychain->flush(timeoutMs);
    lock.lock();
    --g_sharedFlushes;
    g_sharedFlushEnded.notify_all();
    return flushed;
}

void Keychain::resetSharedForTesting() {
    std::unique_lock lock(g_sharedMutex);
    g_sharedFlushEnded.wait(lock, [] { return g_sharedFlushes == 0; });
    delete g_sharedKeychain;
    g_sharedKeychain = nullptr;
}

Keychain::Keychain(Backend backend) {
#ifdef CAMPUS_HAVE_QTKEYCHAIN
    // Automatic stays with the file in test mode and asks the bus first; an explicit choice skips
    // both checks and goes straight to load().
    const bool wantSecretService =
        backend == Backend::SecretService ||
        (backend == Backend::Automatic && !TestMode::isOn() && secretServiceRuns());
    if (wantSecretService) {
        auto store = std::make_unique<SecretServiceStore>();
        if (store->load(&_items)) {
            // Kept only after a successful load; otherwise the store is dropped and the file takes
            // over.
            _store = std::move(store);
            _backend = Backend::SecretService;
            return;
        }
        qCWarning(lcKeychain) << "the Secret Service is unavailable; using the private file";
        _items.clear();
    }
#else
    if (backend == Backend::SecretService)
        qCWarning(lcKeychain) << "built without Secret Service support; using the private file";
#endif
    // The file store stays even when its load fails, so _store is set whichever way the
    // constructor ends, and the other methods use it without a check.
    _store = std::make_unique<FileStore>();
    _backend = Backend::File;
    if (!_store->load(&_items)) _items.clear();
}

Keychain::~Keychain() {
    // A batch left open still reaches the store.
    if (_batchChanged && _store) _store->save(_items, _batchRemoved);
}

QString Keychain::filePath() const { return _store->filePath(); }

bool Keychain::contains(const QString& service, const QString& account) const {
    std::lock_guard lock(_mutex);
    // value() gives an empty set for an unknown service and, unlike operator[], does not add it.
    return _items.value(service).contains(account);
}

// A missing item and one stored empty both give empty bytes; contains() tells them apart.
QByteArray Keychain::data(const QString& service, const QString& account) const {
    std::lock_guard lock(_mutex);
    return _items.value(service).value(account);
}

QString Keychain::string(const QString& service, const QString& account) const {
    return QString::fromUtf8(data(service, account));
}

QStringList Keychain::accounts(const QString& service) const {
    std::lock_guard lock(_mutex);
    return _items.value(service).keys();
}

// Looks at what the store holds, not at memory: with the file, a change that is not written yet
// gives the old value, or nullopt for a new item.
std::optional<QByteArray> Keychain::storedData(const QString& service, const QString& account) const {
    std::lock_guard lock(_mutex);
    const std::optional<Items> stored = _store->stored();
    const Items& items = stored ? *stored : _items;
    const auto it = items.constFind(service);
    if (it == items.constEnd() || !it->contains(account)) return std::nullopt;
    return it->value(account);
}

bool Keychain::setData(const QString& service, const QString& account, const QByteArray& data) {
    std::lock_guard lock(_mutex);
    auto it = _items.constFind(service);
    // An unchanged value needs no write. contains() is asked as well, because a missing account
    // also reads as empty, and storing empty data for the first time is a change.
    if (it != _items.constEnd() && it->contains(account) && it->value(account) == data) return true;
    // The change goes into a copy, so a save the store refuses leaves _items as they were.
    Items changed = _items;
    changed[service].insert(account, data);
    return commit(changed, false);
}

bool Keychain::setString(const QString& service, const QString& account, const QString& text) {
    return setData(service, account, text.toUtf8());
}

bool Keychain::remove(const QString& service, const QString& account) {
    std::lock_guard lock(_mutex);
    // Removing what is not there is a success and causes no write.
    if (!_items.value(service).contains(account)) return true;
    Items changed = _items;
    changed[service].remove(account);
    // A service without accounts goes as well, so no empty entry remains in the stored set.
    if (changed[service].isEmpty()) changed.remove(service);
    return commit(changed, true);
}

// Expects the caller to hold _mutex, as setData() and remove() do.
bool Keychain::commit(const Items& changed, bool removed) {
    if (_batches > 0) {
        // Kept in memory only: the store gets the whole batch at its end.
        _items = changed;
        _batchChanged = true;
        // One removal marks the whole batch, even if later changes only add items, since the
        // single save at the end has to report it.
        _batchRemoved = _batchRemoved || removed;
        return true;
    }
    // Memory follows only when the store has accepted the set.
    if (!_store->save(changed, removed)) return false;
    _items = changed;
    return true;
}

void Keychain::beginChanges() {
    std::lock_guard lock(_mutex);
    // Batches nest: two calls here need two of endChanges(), and only the last of those saves.
    ++_batches;
}

void Keychain::endChanges() {
    std::lock_guard lock(_mutex);
    // The order of the tests matters: at 0 nothing is subtracted, so a surplus call has no effect;
    // 2 becomes 1 and returns; 1 becomes 0 and goes on if something changed.
    if (_batches == 0 || --_batches > 0 || !_batchChanged) return;
    const bool removed = std::exchange(_batchRemoved, false);
    // Both flags are cleared before the save, so the destructor does not write a batch that has
    // ended a second time.
    _batchChanged = false;
    if (!_store->save(_items, removed))
        qCWarning(lcKeychain) << "the changes of a batch could not be handed to the store";
}

// Covers what the store has been given; changes of a batch still open are not part of it. _mutex
// is not held, so other threads can read items during the wait.
bool Keychain::flush(int timeoutMs) { return _store->flush(timeoutMs); }

void Keychain::flushThen(std::function<void(bool)> done) {
    if (done) _store->flushThen(std::move(done));
}

int Keychain::fileWrites() const { return _store->fileWrites(); }

}  // namespace pf
