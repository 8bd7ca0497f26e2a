#include "services/OfflineFiles.h"

#include "platform/DurableFile.h"
#include "platform/DurableWriter.h"
#include "services/ApplicationContext.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOffline, "campus.services.offline")

namespace {

// What a screen shows before its first page arrives (or without a network): a damaged file gives
// way to its last good copy.
pf::DurableFile::Options offlineFileOptions() { return {.lastGood = pf::DurableFile::LastGood::Kept}; }

// A scroll that loads page after page is one write.
constexpr int kWriteDelayMs = 2000;

}  // namespace

OfflineFiles::OfflineFiles() = default;
OfflineFiles::~OfflineFiles() = default;

OfflineFiles& OfflineFiles::shared() { return ApplicationContext::current().part<OfflineFiles>(); }

OfflineFiles::File& OfflineFiles::file(const QString& path) {
    File& entry = _files[path];
    if (!entry.writer) {
        entry.writer = std::make_unique<pf::DurableWriter>(path, offlineFileOptions(),
                                                           pf::DurableWriter::Timing{kWriteDelayMs});
        entry.writer->setReport([path](const QString& error) {
            qCWarning(lcOffline).noquote() << "offline file not written:" << error;
        });
    }
    return entry;
}

void OfflineFiles::write(const QString& path, QByteArray bytes) {
    if (path.isEmpty()) return;
    File& entry = file(path);
    entry.contents = bytes;
    entry.writer->write(std::move(bytes));
}

std::optional<QByteArray> OfflineFiles::read(const QString& path,
                                             const std::function<bool(const QByteArray&)>& reads) {
    if (path.isEmpty()) return std::nullopt;
    if (const auto known = _files.find(path); known != _files.end() && known->second.writer)
        return known->second.contents;
    // The first read of the run: the file itself (a small file, read once).
    // A copy read in place of a damaged file is put back by the file's writer, off this thread.
    const pf::DurableFile::Read read =
        pf::DurableFile::read(path, reads, offlineFileOptions(), pf::DurableFile::PutBack::ByCaller);
    File& entry = file(path);
    if (read.source == pf::DurableFile::Source::File) {
        entry.writer->setWritten(read.bytes);
        entry.contents = read.bytes;
    } else if (read.source == pf::DurableFile::Source::LastGood) {
        entry.writer->restore(read.bytes);
        entry.contents = read.bytes;
    } else {
        entry.contents.reset();
    }
    return entry.contents;
}

void OfflineFiles::remove(const QString& path) {
    if (path.isEmpty()) return;
    File& entry = file(path);
    entry.contents.reset();
    entry.writer->remove();
}

void OfflineFiles::removeIn(const QString& folder) {
    const QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (auto& [path, entry] : _files) {
        if (QFileInfo(path).absolutePath() != dir || !entry.writer) continue;
        entry.contents.reset();
        entry.writer->remove();
    }
}

bool OfflineFiles::flush(int timeoutMs) {
    bool all = true;
    for (auto& [path, entry] : _files) all = (!entry.writer || entry.writer->flush(timeoutMs)) && all;
    return all;
}

void OfflineFiles::restartForTesting() { _files.clear(); }
