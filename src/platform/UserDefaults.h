#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>

namespace pf {

class DurableWriter;

// The application's user defaults: typed values by key, kept in a file of the private data folder.
//
// Values are texts, numbers (integer or double), bools, lists, maps and bytes. The typed getters
// answer as the phone's defaults do: a missing key or a value of another kind gives the empty
// value (empty text, 0, false, empty list). Readers see the values in memory; the file follows by
// itself, written by a thread of its own (DurableWriter) once a burst of changes has settled, so
// neither a change nor synchronize() waits for the disk; flush() writes now and waits. The file
// is replaced whole (DurableFile, with a last good copy): a write the disk does not take leaves
// the file as it was and the changes pending for the next write; a damaged file is moved aside
// and its last good copy read. Quitting the application writes what is pending.
//
// Secure keys: values under the names given to setSecureKeys() live in the keychain instead of the
// file, behind the same getters and setters; the plain file never holds them. A plain value of such
// a name (a home of before) moves to the keychain, which notes that it moved, and the file is
// rewritten without it at once, right after the keychain's file; a plain value never overwrites
// the keychain's word (a value it holds, or its removal of one that moved). Every write of the file
// waits for the keychain's pending write, as long as that takes.
//
// Held writes (the launch): between holdWrites() and releaseWrites() nothing is written to disk.
// Every change still takes effect at once for readers; synchronize() and the automatic save leave
// it for the release, and plain values of secure names stay readable where they are until the
// release moves them (the keychain first, then the file without them). The file stays the
// complete state of before the hold, so an end before the release loses only what the hold kept;
// quitting the application releases.
class UserDefaults final {
public:
    static UserDefaults& standardUserDefaults();
    // Writes pending changes and drops the standard instance; the next access reads the file
    // again, as after a restart of the application.
    static void resetStandardForTesting();

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The stored value, an invalid QVariant when the key is missing.
    QVariant objectForKey(const QString& key) const;
    // Text as is; a number as its decimal text; anything else the null text.
    QString stringForKey(const QString& key) const;
    // A number (a bool is 0 or 1) or the leading integer of a text; else 0.
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    // A bool; a number other than 0; a text starting (after blanks, sign and zeros) with Y, y, T,
    // t or a digit 1-9; else false.
    bool boolForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QStringList stringArrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    // Every stored value, the secure ones included.
    QVariantMap dictionaryRepresentation() const;

    // A null or invalid value removes the key.
    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void setDouble(double value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Hands the plain values to the file's writer (which writes them shortly, off the calling
    // thread); false when the last write failed. While writes are held it writes nothing and
    // leaves the changes to releaseWrites().
    bool synchronize();
    // synchronize(), then waits up to timeoutMs for the file; false when the write failed or
    // did not end in time.
    bool flush(int timeoutMs = 5000);
    // Writes of the file that reached the disk since the start.
    int fileWrites() const;
    // Writes every change now, the keychain's file and then the plain file, off the calling
    // thread, without waiting: done(true) runs on the main thread once both hold them, done(false)
    // once a write failed or timeoutMs of real time passed first. Dropped with its context. For a
    // change the next start must find whatever happens after the screen shows it (who is logged
    // in); while writes are held only the keychain is written.
    // The deadline is a disk's that takes seconds for each sync (the keychain's file is four);
    // the window answers meanwhile.
    void storeNow(const QObject* context, std::function<void(bool ok)> done, int timeoutMs = kStoreNowMs);
    static constexpr int kStoreNowMs = 30000;
    // The value the next start would read for key from the files as the disk holds them now (a
    // store that failed leaves what was there before it): the keychain's for a secure name, else
    // the plain file's value that would move there; the plain file's for any other.
    QVariant storedValue(const QString& key) const;

    // The secure values changed between beginChanges() and endChanges() reach the keychain's file
    // together, in one write (a login's name with its secrets); readers see each change at once.
    void beginChanges();
    void endChanges();

    void holdWrites();
    // Ends the hold: moves plain values of secure names to the keychain, then hands the file to its
    // writer when anything changed (written after the keychain's own file); false when the last
    // write failed.
    bool releaseWrites();
    bool writesHeld() const;

    // Names whose values are kept in the keychain. Values of these names already in the plain
    // file move to the keychain (while writes are held: at the release).
    void setSecureKeys(const QStringList& keys);
    QStringList secureKeys() const;
    bool isSecureKey(const QString& key) const;

    // Path of the plain file.
    QString filePath() const { return _path; }

private:
    UserDefaults();
    void load();
    void changed();
    void writeFile();
    QVariant secureValue(const QString& key) const;
    bool setSecureValue(const QString& key, const QVariant& value);
    // Moves plain values of secure names to the keychain (drops those the keychain holds word
    // of); true when the file must be rewritten.
    bool moveSecureValues();
    // Hands the file to its writer to be written at once (after the keychain's file).
    void writeNow();

    mutable std::recursive_mutex _mutex;
    QString _path;
    // Plain values, and values of secure names not moved to the keychain yet (held writes).
    QVariantMap _values;
    QSet<QString> _secureKeys;
    bool _dirty = false;
    bool _saveScheduled = false;
    bool _held = false;
    // Secure values moved out of the file: its next write keeps no copy of the version that held
    // them.
    bool _forgetPrevious = false;
    // Guards the scheduled save against a dropped instance.
    std::unique_ptr<QObject> _context;
    // Goes first: its last flush runs while the rest is still there.
    std::unique_ptr<DurableWriter> _writer;
};

}  // namespace pf
