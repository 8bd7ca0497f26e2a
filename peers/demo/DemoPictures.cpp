// The demo's pictures as files. Every start of the demo peers draws the same pictures into its new
// folder (the tours start them for every tour): each is encoded once, its bytes kept in memory by
// what its pixels are (and by its recipe, where the drawing names one), and written again from
// there; a folder given by keepDemoPicturesIn keeps them for the processes after this one.
#include "demo/DemoModule.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace peers {

namespace {

struct EncodedPictures {
    std::mutex mutex;
    QHash<QByteArray, QByteArray> bytes;  // by pictureKey, or by format and recipe
    QString folder;                       // where other processes find them (empty: none)
    bool anew = false;                    // every picture drawn and encoded, none kept
};

EncodedPictures& encodedPictures() {
    static EncodedPictures pictures;
    return pictures;
}

// What a picture is: its format, size, pixel format and a digest of its pixels, row by row (the
// padding at a row's end is not the picture's).
QByteArray pictureKey(const QImage& picture, const char* format) {
    QCryptographicHash digest(QCryptographicHash::Sha1);
    const qsizetype rowBytes = (qsizetype(picture.width()) * picture.depth() + 7) / 8;
    for (int y = 0; y < picture.height(); ++y)
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(picture.constScanLine(y)), rowBytes));
    return QByteArray(format) + '/' + QByteArray::number(picture.width()) + 'x' +
           QByteArray::number(picture.height()) + '/' + QByteArray::number(int(picture.format())) + '/' +
           digest.result().toHex();
}

// The kept file of a picture's key: named by a digest of the key, so no part of it reaches the path.
QString keptFile(const QString& folder, const QByteArray& key) {
    return folder + QLatin1Char('/') +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".picture");
}

// The bytes kept in the folder for key: the file holds the key's line, then the bytes (a file of
// another key, or cut short, holds nothing for it).
QByteArray readKept(const QString& folder, const QByteArray& key) {
    QFile file(keptFile(folder, key));
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    const QByteArray head = key + '\n';
    return all.startsWith(head) ? all.mid(head.size()) : QByteArray();
}

// Written whole or not at all (a file of its own, then renamed over the kept one): processes of the
// tours running side by side read and write them. Not synced: a file lost in a crash is encoded again.
void writeKept(const QString& folder, const QByteArray& key, const QByteArray& bytes) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    static std::atomic<int> written{0};
    const QString path = keptFile(folder, key);
    const QString own =
        path + QStringLiteral(".%1-%2").arg(QCoreApplication::applicationPid()).arg(written++);
    QFile file(own);
    if (!file.open(QIODevice::WriteOnly)) return;
    const bool whole = file.write(key + '\n') == key.size() + 1 && file.write(bytes) == bytes.size();
    file.close();
    if (!whole || std::rename(QFile::encodeName(own).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(own);
}

QByteArray encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return picture.save(&buffer, format) ? bytes : QByteArray();
}

bool anew() {
    EncodedPictures& pictures = encodedPictures();
    std::lock_guard lock(pictures.mutex);
    return pictures.anew;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

void keepDemoPicturesIn(const QString& folder) {
    EncodedPictures& pictures = encodedPictures();
    std::lock_guard lock(pictures.mutex);
    pictures.folder = folder;
}

void forgetDemoPictures(bool drawAnew) {
    EncodedPictures& pictures = encodedPictures();
    std::lock_guard lock(pictures.mutex);
    pictures.bytes.clear();
    pictures.anew = drawAnew;
}

QByteArray demoPictureBytes(const QImage& picture, const char* format) {
    const QByteArray key = pictureKey(picture, format);
    EncodedPictures& pictures = encodedPictures();
    QString folder;
    {
        std::lock_guard lock(pictures.mutex);
        if (pictures.anew) return encoded(picture, format);
        if (const auto found = pictures.bytes.constFind(key); found != pictures.bytes.constEnd())
            return *found;
        folder = pictures.folder;
    }
    QByteArray bytes = readKept(folder, key);
    if (bytes.isEmpty()) {
        bytes = encoded(picture, format);
        if (bytes.isEmpty()) return {};
        writeKept(folder, key, bytes);
    }
    std::lock_guard lock(pictures.mutex);
    pictures.bytes.insert(key, bytes);
    return bytes;
}

bool saveDemoPicture(const QImage& picture, const QString& path, const char* format) {
    return writeBytes(path, demoPictureBytes(picture, format));
}

bool saveDemoPicture(const QString& recipe, const std::function<QImage()>& draw, const QString& path,
                     const char* format) {
    // A recipe is this build's own: it stays in memory (the pixels' key goes to the folder).
    const QByteArray key = QByteArray(format) + "/recipe/" + recipe.toUtf8();
    EncodedPictures& pictures = encodedPictures();
    if (anew()) return writeBytes(path, encoded(draw(), format));
    {
        std::lock_guard lock(pictures.mutex);
        if (const auto found = pictures.bytes.constFind(key); found != pictures.bytes.constEnd())
            return writeBytes(path, *found);
    }
    const QByteArray bytes = demoPictureBytes(draw(), format);
    if (!bytes.isEmpty()) {
        std::lock_guard lock(pictures.mutex);
        pictures.bytes.insert(key, bytes);
    }
    return writeBytes(path, bytes);
}

void writeBandedPicture(const QString& path, int width, int height, const QColor& colour) {
    const QString recipe =
        QStringLiteral("banded %1x%2 %3").arg(width).arg(height).arg(colour.name(QColor::HexArgb));
    saveDemoPicture(
        recipe,
        [&] {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(colour);
            const QRgb band = colour.lighter(140).rgb();
            for (int y = height * 2 / 5; y < height * 3 / 5; ++y) {
                for (int x = 0; x < width; ++x) image.setPixel(x, y, band);
            }
            return image;
        },
        path, "PNG");
}

}  // namespace peers
