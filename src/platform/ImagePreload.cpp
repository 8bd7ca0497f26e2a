#include "platform/ImagePreload.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QThreadPool>

#include <future>
#include <memory>
#include <mutex>

namespace pf {

namespace {

struct Preloads {
    std::mutex mutex;
    QHash<QString, std::shared_future<QImage>> running;
};

Preloads& preloads() {
    static Preloads state;
    return state;
}

}  // namespace

QImage ImagePreload::decode(const QString& path) {
    // A picture not downloaded yet (or not readable) is no picture: a reader asked for it would
    // warn that its device is not open.
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) return {};
    QImage pixels;
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        // Qt's own PNG reader straight away: asking every image format plugin whether it reads
        // the file first loads them all (and the JPEG library), which a launch's first picture
        // paid for.
        QImageReader png(path, "png");
        png.setAutoDetectImageFormat(false);
        pixels = png.read();
    }
    if (pixels.isNull()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        pixels = reader.read();
    }
    return pixels;
}

void ImagePreload::start(const QString& path) {
    if (path.isEmpty()) return;
    auto promise = std::make_shared<std::promise<QImage>>();
    {
        std::lock_guard lock(preloads().mutex);
        if (preloads().running.contains(path)) return;
        preloads().running.insert(path, promise->get_future().share());
    }
    QThreadPool::globalInstance()->start([promise, path] { promise->set_value(decode(path)); });
}

bool ImagePreload::take(const QString& path, QImage* pixels) {
    std::shared_future<QImage> future;
    {
        std::lock_guard lock(preloads().mutex);
        auto it = preloads().running.find(path);
        if (it == preloads().running.end()) return false;
        future = *it;
        preloads().running.erase(it);
    }
    *pixels = future.get();
    return true;
}

}  // namespace pf
