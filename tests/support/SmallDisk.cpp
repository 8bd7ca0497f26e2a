/*
 * Mounts a small file system over a folder and fills it on demand, so that code can be run against
 * a full disk. The constructor tries tmpfs first and then an ext2 image on a loop device, adding
 * each failure to the text why() returns. fill() grows one filler file, guided by repeated free()
 * readings, and empty() removes it.
 */
#include "support/SmallDisk.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testing_support {

namespace {

bool runs(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started, so a missing tool
    // counts as a failure like a bad exit code.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

}  // namespace

SmallDisk::SmallDisk(const QString& folder, int megabytes) : _folder(folder) {
    const QByteArray where = QFile::encodeName(folder);
    const QByteArray size = "size=" + QByteArray::number(megabytes) + "m";
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, size.constData()) == 0) {
        _mounted = true;
        return;
    }
    _why =
        QStringLiteral("a memory file system cannot be mounted on %1 (%2)").arg(folder, std::strerror(errno));
    const QString mkfs = QStandardPaths::findExecutable("mkfs.ext2", {"/sbin", "/usr/sbin"});
    if (mkfs.isEmpty()) {
        _why += QStringLiteral(", and there is no mkfs.ext2 for a loop disk");
        return;
    }
    _image = folder + ".img";
    QFile image(_image);
    if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(megabytes) << 20)) {
        _why += QStringLiteral(", and no image for a loop disk can be written");
        return;
    }
    image.close();
    // The image is a plain file, which -F makes mkfs accept, and -m 0 keeps no blocks back for
    // root.
    _mounted = runs(mkfs, {"-q", "-F", "-m", "0", _image}) && runs("mount", {"-o", "loop", _image, folder});
    if (!_mounted) _why += QStringLiteral(", nor a loop disk");
}

SmallDisk::~SmallDisk() {
    if (_mounted) ::umount2(QFile::encodeName(_folder).constData(), MNT_DETACH);
    if (!_image.isEmpty()) QFile::remove(_image);
}

qint64 SmallDisk::free() const {
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(_folder).constData(), &disk) != 0) return -1;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

bool SmallDisk::fill(qint64 room) {
    const int fd =
        ::open(QFile::encodeName(filler()).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray block(64 * 1024, 'f');
    for (qint64 left = free(); left > room; left = free()) {
        // A step is at least 512 bytes and at most one block: 100 bytes over the target writes
        // 512, 100000 over writes 65536. Free space is read anew each time because it falls in
        // whole file system blocks.
        const qint64 step = std::min<qint64>(block.size(), std::max<qint64>(left - room, 512));
        if (::write(fd, block.constData(), size_t(step)) <= 0) break;
    }
    ::fsync(fd);
    ::close(fd);
    return free() >= 0 && free() <= room;
}

bool SmallDisk::empty() { return QFile::remove(filler()); }

}  // namespace testing_support
