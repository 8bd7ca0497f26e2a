#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <memory>

class QFile;

namespace pf {

// A file the program replaces whole: a reader finds the old contents or the new, never a part of
// either, and a write the disk did not take leaves the old file where it was.
//
// The bytes go to a temporary file beside the destination, which is flushed, synced to the disk and
// checked for its size before it is renamed over the destination; the folder is synced after that.
// A cache (pictures, downloads: lost, they are fetched again) is not synced. Every failed
// replacement is logged with the destination and the reason. Replacing blocks: the student's own
// files are written by a DurableWriter's thread, never the window's.
//
// A file whose loss costs the student something (the stored login, the offline feed) keeps a last
// good copy ("<name>.last") beside it: the previous file, kept by a second name (a hard link) as
// the new one is renamed in, so the copy costs no second write. The first file written is its
// own copy. A file of secrets keeps no earlier version: its copy is written of the new contents
// after the file (a small file, whose old secret must not stay behind). A reader that finds the
// file damaged keeps it aside ("<name>.damaged"; a file of secrets is not kept aside, and one kept
// aside before goes at its next write), reads the copy and puts it back in place. A missing file is
// missing: its copy is not read (a first start, or a wiped one).
// Whether a file keeps a last good copy (see DurableFile).
enum class DurableLastGood { None, Kept };

struct DurableFileOptions {
    static constexpr QFileDevice::Permissions kReadable{QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::ReadOther};
    QFileDevice::Permissions permissions = kReadable;
    DurableLastGood lastGood = DurableLastGood::None;
    // False for a cache, which may be lost and fetched again: neither the file nor its folder is
    // synced.
    bool synced = true;
    // The file holds secrets: its last good copy holds its current contents (never a replaced
    // version), one that does not read is not kept aside, and a copy kept aside before goes at the
    // next write.
    bool holdsSecrets = false;
    // This replacement does not keep the previous file as the last good copy (a secret it held is
    // gone): the copy goes.
    bool forgetPrevious = false;
};

class DurableFile final {
public:
    // The steps of a replacement, each of which a test can make fail.
    enum class Step { Open, Write, Flush, Sync, Rename };
    using LastGood = DurableLastGood;
    using Options = DurableFileOptions;

    // One replacement written in parts (a download): open, write, then commit. A writer cancelled,
    // failed or destroyed before its commit leaves the destination as it was and removes its
    // temporary file. Keeps no last good copy.
    class Writer final {
    public:
        explicit Writer(QString path, QFileDevice::Permissions permissions = Options::kReadable);
        Writer(QString path, const Options& options);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        bool open();
        // False once a part failed; the writer then takes nothing more and its commit fails.
        bool write(QByteArrayView bytes);
        // Flush, sync, size check, rename over the destination, folder sync.
        bool commit();
        void cancel();
        // Why the last step failed, naming the destination.
        QString errorString() const { return _error; }

    private:
        bool fail(const QString& reason);
        bool injected(Step step);
        // Before the new file is renamed in: the previous one becomes the last good copy.
        void keepPrevious();

        QString _path;
        Options _options;
        std::unique_ptr<QFile> _file;
        QString _temporary;
        qint64 _written = 0;
        QString _error;
        bool _failed = false;
    };

    // Replaces the file at path with bytes; false (the old file left in place, the reason logged
    // and in *error) when any step fails.
    static bool replace(const QString& path, QByteArrayView bytes, const Options& options = {},
                        QString* error = nullptr);

    enum class Source {
        Missing,   // no file
        File,      // the file itself
        LastGood,  // the file did not read: it was kept aside and its last good copy read
        Damaged,   // the file did not read and there was no good copy: it was kept aside
    };
    struct Read {
        Source source = Source::Missing;
        QByteArray bytes;
    };
    // Who puts a last good copy that was read back in place: read() itself (a synced write on the
    // caller's thread), or the caller (a DurableWriter's restore(), off the window's thread).
    enum class PutBack { Here, ByCaller };
    // The file's bytes when `reads` accepts them (the format's own check), else as above.
    static Read read(const QString& path, const std::function<bool(const QByteArray&)>& reads,
                     const Options& options = {}, PutBack putBack = PutBack::Here);

    static QString lastGoodPath(const QString& path);
    static QString damagedPath(const QString& path);

    // A temporary file that a cut replacement left (the caller matched its name): removed unless a
    // writer still holds it (locked while it is written). Only a regular file goes: whatever else
    // carries such a name (a pipe, a device, a socket, a link) is left, and opened without a wait.
    enum class Leftover { Removed, Held, NotAFile, NotRemoved };
    static Leftover removeLeftover(const QString& path);

    // Tests: a fault that answers true fails that step of every replacement of that path (until it
    // is replaced by an empty one).
    using Fault = std::function<bool(Step step, const QString& path)>;
    static void setFaultForTesting(Fault fault);
};

}  // namespace pf
