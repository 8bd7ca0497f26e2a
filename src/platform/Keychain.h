#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pf {

// Secret items by service and account name, kept out of every plain settings file.
//
// Callers see a synchronous store: every item is held in memory once the store was read, and each
// change is written through, off the calling thread. Two backends:
// - File: a private file (mode 0600, replaced whole through DurableFile with a last good copy) in
//   the private data folder (0700), written by a thread of its own (DurableWriter) once the
//   changes of a burst (a login's) have settled; a write the disk does not take is logged and
//   tried again, and flush() says whether the file holds the items. An item removed leaves no
//   copy of the file that held it, and a damaged file is not kept aside.
// - SecretService: the desktop's Secret Service, used only when one runs on the session bus. It
//   is read once, on first use, and written through asynchronously in the background, in order.
// Automatic chooses the Secret Service when one runs, else the file; in test mode always the file.
class Keychain final {
public:
    enum class Backend { Automatic, File, SecretService };

    static Keychain& shared();
    // The backend of the shared instance made next (set it before the first use).
    static void setPreferredBackend(Backend backend);
    static Backend preferredBackend();
    // Flushes the shared instance when there is one (from any thread; it stays while it flushes),
    // by default as long as its write takes (a negative timeout): a file written after the
    // keychain's waits for the disk to take or refuse the keychain's first.
    static bool flushShared(int timeoutMs = -1);
    // Drops the shared instance; the next access reads the store again, as after a restart.
    static void resetSharedForTesting();

    ~Keychain();
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    // The backend in use (never Automatic).
    Backend backend() const { return _backend; }
    // Path of the private file (empty with the Secret Service).
    QString filePath() const;

    bool contains(const QString& service, const QString& account) const;
    // The stored bytes, empty when the item is missing.
    QByteArray data(const QString& service, const QString& account) const;
    QString string(const QString& service, const QString& account) const;
    QStringList accounts(const QString& service) const;
    // The item as the store holds it now, not as memory does: with the file, what its last write
    // that the disk took (or the start) left in it (nullopt: no such item there). With the
    // Secret Service, memory's.
    std::optional<QByteArray> storedData(const QString& service, const QString& account) const;

    // Each returns false, leaving the previous item in place, when the change cannot be stored
    // (with the file: no data folder; what the disk does not take is flush()'s to say).
    bool setData(const QString& service, const QString& account, const QByteArray& data);
    bool setString(const QString& service, const QString& account, const QString& text);
    bool remove(const QString& service, const QString& account);

    // The changes made from beginChanges() to its endChanges() reach the store as one write, never
    // a part of them (a login's name and its secrets); readers see each at once. Pairs nest.
    void beginChanges();
    void endChanges();

    // Waits (up to timeoutMs; a negative one: as long as the write takes) until background writes
    // reached the store; true when none is left and the last one was taken.
    bool flush(int timeoutMs = 3000);
    // Writes what waits at once, without waiting: done(ok) runs once the store holds every change
    // made so far (true) or a write of them failed; on another thread, or at once when nothing
    // waits.
    void flushThen(std::function<void(bool ok)> done);
    // Writes of the file that reached the disk since the store was read.
    int fileWrites() const;

    class Store;
    using Items = QMap<QString, QMap<QString, QByteArray>>;

private:
    explicit Keychain(Backend backend);
    bool commit(const Items& changed, bool removed);

    Backend _backend = Backend::File;
    std::unique_ptr<Store> _store;
    mutable std::mutex _mutex;
    Items _items;
    // Changes kept from the store until the outermost endChanges(), and whether one removed an item.
    int _batches = 0;
    bool _batchChanged = false;
    bool _batchRemoved = false;
};

}  // namespace pf
