#include "platform/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

Q_LOGGING_CATEGORY(lcFiles, "campus.platform.files")

namespace {

std::mutex g_faultMutex;
DurableFile::Fault g_fault;

const char* stepName(DurableFile::Step step) {
    switch (step) {
        case DurableFile::Step::Open:
            return "open";
        case DurableFile::Step::Write:
            return "write";
        case DurableFile::Step::Flush:
            return "flush";
        case DurableFile::Step::Sync:
            return "sync";
        case DurableFile::Step::Rename:
            return "rename";
    }
    return "?";
}

bool faulted(DurableFile::Step step, const QString& path) {
    // Asked outside the lock: a fault that takes its time (a slow disk) holds up no other file.
    DurableFile::Fault fault;
    {
        std::lock_guard lock(g_faultMutex);
        fault = g_fault;
    }
    return fault && fault(step, path);
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The folder's entry of a renamed file reaches the disk only with the folder itself.
void syncFolder(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        qCWarning(lcFiles) << "cannot sync the folder of" << path << ":" << systemError();
    if (fd >= 0) ::close(fd);
}

}  // namespace

DurableFile::Writer::Writer(QString path, QFileDevice::Permissions permissions)
    : _path(std::move(path)), _options{permissions} {}

DurableFile::Writer::Writer(QString path, const Options& options)
    : _path(std::move(path)), _options(options) {}

DurableFile::Writer::~Writer() { cancel(); }

bool DurableFile::Writer::fail(const QString& reason) {
    _error = QStringLiteral("%1: %2").arg(_path, reason);
    qCWarning(lcFiles).noquote() << "not written, the old file stays:" << _error;
    _failed = true;
    cancel();
    return false;
}

bool DurableFile::Writer::injected(Step step) {
    return fail(QStringLiteral("%1 failed (a test's fault)").arg(QLatin1String(stepName(step))));
}

bool DurableFile::Writer::open() {
    cancel();
    _failed = false;
    _error.clear();
    _written = 0;
    if (_path.isEmpty()) return fail(QStringLiteral("no path"));
    if (faulted(Step::Open, _path)) return injected(Step::Open);
    // Beside the destination, so the rename stays within one file system.
    for (int attempt = 0; attempt < 8 && !_file; ++attempt) {
        auto file = std::make_unique<QFile>(
            QStringLiteral("%1.tmp-%2")
                .arg(_path)
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        // Unbuffered: each write reaches the system at once, and a failed one says why.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            // Locked while it is written, so that the sweep of what cut writes left (another
            // process's start, say) passes it by; a name swept before the lock was taken is left
            // for another.
            struct stat opened {
            }, named{};
            const QByteArray name = QFile::encodeName(file->fileName());
            if (::flock(file->handle(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file->handle(), &opened) != 0 ||
                ::stat(name.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
                opened.st_dev != named.st_dev)
                continue;
            _file = std::move(file);
        } else if (file->exists()) {
            continue;
        } else {
            return fail(QStringLiteral("cannot create a temporary file: %1").arg(file->errorString()));
        }
    }
    if (!_file) return fail(QStringLiteral("no free temporary name"));
    _temporary = _file->fileName();
    // Set before any byte is written: a secret never sits in a file more open than its own.
    if (!_file->setPermissions(_options.permissions))
        return fail(QStringLiteral("cannot set permissions: %1").arg(_file->errorString()));
    return true;
}

bool DurableFile::Writer::write(QByteArrayView bytes) {
    if (_failed || !_file) return false;
    if (faulted(Step::Write, _path)) return injected(Step::Write);
    const qint64 written = _file->write(bytes.data(), bytes.size());
    if (written != bytes.size()) {
        // A write the disk took in part sets no error: the rest asked for again fails with the
        // system's reason (a full disk's "No space left on device").
        if (written >= 0 && _file->error() == QFileDevice::NoError)
            _file->write(bytes.data() + written, bytes.size() - written);
        return fail(
            QStringLiteral("write failed: %1")
                .arg(_file->error() != QFileDevice::NoError
                         ? _file->errorString()
                         : QStringLiteral("the disk took %1 of %2 bytes").arg(written).arg(bytes.size())));
    }
    _written += bytes.size();
    return true;
}

bool DurableFile::Writer::commit() {
    if (_failed || !_file) {
        if (_error.isEmpty()) _error = QStringLiteral("%1: not open").arg(_path);
        return false;
    }
    if (faulted(Step::Flush, _path)) return injected(Step::Flush);
    if (!_file->flush()) return fail(QStringLiteral("flush failed: %1").arg(_file->errorString()));
    const int fd = _file->handle();
    if (faulted(Step::Sync, _path)) return injected(Step::Sync);
    if (_options.synced && ::fsync(fd) != 0)
        return fail(QStringLiteral("sync failed: %1").arg(systemError()));
    // What the disk holds, not what was handed to it.
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return fail(QStringLiteral("cannot check the size: %1").arg(systemError()));
    if (status.st_size != _written)
        return fail(QStringLiteral("the disk kept %1 of %2 bytes").arg(status.st_size).arg(_written));
    _file->close();
    if (_file->error() != QFileDevice::NoError)
        return fail(QStringLiteral("close failed: %1").arg(_file->errorString()));
    if (faulted(Step::Rename, _path)) return injected(Step::Rename);
    const bool first = !QFileInfo::exists(_path);
    // A file of secrets keeps no earlier version: its copy goes before the new file comes, and
    // replace() writes it again of the new contents.
    if (_options.lastGood == LastGood::Kept && _options.holdsSecrets)
        ::unlink(QFile::encodeName(lastGoodPath(_path)).constData());
    else if (_options.lastGood == LastGood::Kept)
        keepPrevious();
    if (std::rename(QFile::encodeName(_temporary).constData(), QFile::encodeName(_path).constData()) != 0)
        return fail(QStringLiteral("rename failed: %1").arg(systemError()));
    _file.reset();
    _temporary.clear();
    // The first file is its own last good copy until a second one comes.
    if (_options.lastGood == LastGood::Kept && first && !_options.forgetPrevious && !_options.holdsSecrets) {
        const QByteArray last = QFile::encodeName(lastGoodPath(_path));
        ::unlink(last.constData());
        if (::link(QFile::encodeName(_path).constData(), last.constData()) != 0)
            qCWarning(lcFiles) << "no last good copy of" << _path << ":" << systemError();
    }
    if (_options.synced) syncFolder(_path);
    if (_options.holdsSecrets) QFile::remove(damagedPath(_path));
    return true;
}

void DurableFile::Writer::keepPrevious() {
    const QString last = lastGoodPath(_path);
    const QByteArray lastName = QFile::encodeName(last);
    if (_options.forgetPrevious) {
        ::unlink(lastName.constData());
        return;
    }
    const QByteArray current = QFile::encodeName(_path);
    if (!QFileInfo::exists(_path)) return;
    // A second name of the previous file, put in place of the old copy at once.
    const QByteArray linked = lastName + QByteArrayLiteral(".tmp-") +
                              QByteArray::number(QRandomGenerator::global()->generate(), 16);
    const bool kept = !faulted(Step::Rename, last) && ::link(current.constData(), linked.constData()) == 0 &&
                      std::rename(linked.constData(), lastName.constData()) == 0;
    // A rename between two names of one file (the copy already was the previous file) leaves both.
    ::unlink(linked.constData());
    if (!kept) {
        // The copy never holds anything older than the previous file: one that cannot be brought
        // up to date goes.
        ::unlink(lastName.constData());
        qCWarning(lcFiles) << "no last good copy of" << _path;
    }
}

void DurableFile::Writer::cancel() {
    if (!_file) return;
    _file->close();
    if (!_temporary.isEmpty()) QFile::remove(_temporary);
    _file.reset();
    _temporary.clear();
}

bool DurableFile::replace(const QString& path, QByteArrayView bytes, const Options& options, QString* error) {
    Writer writer(path, options);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (error) *error = writer.errorString();
    if (written && options.lastGood == LastGood::Kept && options.holdsSecrets) {
        // The copy of a file of secrets is the file as it is now, in a file of its own (a second
        // name of the file itself would be damaged with it). Without it, there is no copy.
        Options copy = options;
        copy.lastGood = LastGood::None;
        Writer writer(lastGoodPath(path), copy);
        if (!(writer.open() && writer.write(bytes) && writer.commit()))
            qCWarning(lcFiles) << "no last good copy of" << path;
    }
    return written;
}

DurableFile::Read DurableFile::read(const QString& path, const std::function<bool(const QByteArray&)>& reads,
                                    const Options& options, PutBack putBack) {
    Read result;
    if (path.isEmpty()) return result;
    const auto readFile = [&reads](const QString& name, QByteArray* bytes) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) return false;
        *bytes = file.readAll();
        return file.error() == QFileDevice::NoError && reads(*bytes);
    };
    // A file that is not there is a first start (or one the student wiped), never a damaged one.
    if (!QFileInfo::exists(path)) return result;
    if (readFile(path, &result.bytes)) {
        result.source = Source::File;
        return result;
    }
    result.source = Source::Damaged;
    result.bytes.clear();
    // Kept for whoever looks into it; the file itself stays until something good replaces it. A
    // file of secrets is not copied: what it held goes with it.
    const QString aside = damagedPath(path);
    QFile::remove(aside);
    if (options.holdsSecrets) {
        qCWarning(lcFiles) << "the file does not read; it holds secrets and is not kept aside:" << path;
    } else if (QFile::copy(path, aside)) {
        qCWarning(lcFiles) << "the file does not read; kept aside as" << aside;
    } else {
        qCWarning(lcFiles) << "the file does not read and cannot be kept aside:" << path;
    }
    if (options.lastGood != LastGood::Kept) return result;
    const QString copy = lastGoodPath(path);
    QByteArray bytes;
    if (!QFileInfo::exists(copy)) return result;
    if (!readFile(copy, &bytes)) {
        qCWarning(lcFiles) << "the last good copy does not read either:" << copy;
        return result;
    }
    qCWarning(lcFiles) << "reading the last good copy" << copy;
    // Back in place, so the next start finds the file itself (else it reads the copy again).
    if (putBack == PutBack::Here) {
        Options back = options;
        back.lastGood = LastGood::None;
        replace(path, bytes, back);
    }
    result.source = Source::LastGood;
    result.bytes = std::move(bytes);
    return result;
}

QString DurableFile::lastGoodPath(const QString& path) { return path + QStringLiteral(".last"); }

QString DurableFile::damagedPath(const QString& path) { return path + QStringLiteral(".damaged"); }

void DurableFile::setFaultForTesting(Fault fault) {
    std::lock_guard lock(g_faultMutex);
    g_fault = std::move(fault);
}

DurableFile::Leftover DurableFile::removeLeftover(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    // Without a wait: a pipe's open would wait for a writer for good.
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info {};
    const bool regular = fd >= 0 ? ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
                                 : ::lstat(local.constData(), &info) == 0 && S_ISREG(info.st_mode);
    Leftover result = Leftover::NotAFile;
    if (regular) {
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            result = Leftover::Held;
        else
            result = ::unlink(local.constData()) == 0 ? Leftover::Removed : Leftover::NotRemoved;
    }
    if (fd >= 0) ::close(fd);
    return result;
}

}  // namespace pf
