#pragma once

#include <QImage>
#include <QString>

namespace pf {

// Pictures decoded ahead, on a worker thread: the launch starts decoding the picture of its first
// frame while it sets itself up, and Image::fromFile() of that path takes the decoded pixels
// (waiting for them if need be) instead of decoding the file again.
class ImagePreload final {
public:
    // Starts decoding the file; a path already started is left alone.
    static void start(const QString& path);
    // The pixels decoded for path, once: true with them (possibly null, when the file was no
    // picture), false when no preload of the path was started.
    static bool take(const QString& path, QImage* pixels);
    // Decodes a file as fromFile() does, on any thread.
    static QImage decode(const QString& path);
};

}  // namespace pf
