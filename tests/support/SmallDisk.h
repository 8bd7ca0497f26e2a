#pragma once

#include <QString>

#include <string>

namespace testing_support {

// A small disk of the test's own mounted on an existing folder: a memory file system, or where
// none can be mounted a loop disk (an image file beside the folder with a file system of its own).
// Mounting needs root (CI runs as root); without it mounted() is false and why() says what failed.
// Unmounted when it goes.
class SmallDisk final {
public:
    SmallDisk(const QString& folder, int megabytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return _mounted; }
    std::string why() const { return _why.toStdString(); }

    // The bytes left for a file; -1 when that cannot be told.
    qint64 free() const;
    // Fills the disk with a file of its own until `room` bytes or less are left; false when it
    // did not get there.
    bool fill(qint64 room);
    // Removes that file.
    bool empty();

private:
    QString filler() const { return _folder + "/filler"; }

    QString _folder;
    QString _image;
    QString _why;
    bool _mounted = false;
};

}  // namespace testing_support
