#pragma once

#include "platform/DurableFile.h"

#include <QByteArray>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

#include <chrono>
#include <mutex>
#include <thread>

namespace testing_support {

// A disk that does not take one step of every replacement of one file, for as long as it lives
// (the full disk whose sync or rename fails after the writes went through).
class DiskFault final {
public:
    DiskFault(pf::DurableFile::Step step, QString path) {
        pf::DurableFile::setFaultForTesting([step, path](pf::DurableFile::Step at, const QString& file) {
            return at == step && file == path;
        });
    }
    ~DiskFault() { pf::DurableFile::setFaultForTesting({}); }
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;
};

// A disk on which every sync of the files whose names start with `prefix` (the file, its copy, its
// temporary files) takes `ms` of real time, for as long as it lives: a slow card, or a disk under
// another program's load. The writers' threads wait for it; the window's thread never does.
class SlowSync final {
public:
    SlowSync(QString prefix, int ms) {
        pf::DurableFile::setFaultForTesting([prefix, ms](pf::DurableFile::Step step, const QString& path) {
            if (step == pf::DurableFile::Step::Sync && QFileInfo(path).fileName().startsWith(prefix))
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return false;
        });
    }
    ~SlowSync() { pf::DurableFile::setFaultForTesting({}); }
    SlowSync(const SlowSync&) = delete;
    SlowSync& operator=(const SlowSync&) = delete;
};

// The warnings logged while it lives (all categories), on top of what the previous handler does.
class WarningLog final {
public:
    WarningLog() {
        current() = this;
        _previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog() {
        qInstallMessageHandler(_previous);
        current() = nullptr;
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    QStringList lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    // Whether a warning held every one of the words.
    bool said(const QStringList& words) const {
        for (const QString& line : lines()) {
            bool all = true;
            for (const QString& word : words) all = all && line.contains(word);
            if (all) return true;
        }
        return false;
    }

private:
    static WarningLog*& current() {
        static WarningLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (WarningLog* log = current(); log && (type == QtWarningMsg || type == QtCriticalMsg)) {
            std::lock_guard lock(log->_mutex);
            log->_lines << QStringLiteral("%1: %2").arg(QLatin1String(context.category), message);
        }
        if (WarningLog* log = current(); log && log->_previous) log->_previous(type, context, message);
    }

    QtMessageHandler _previous = nullptr;
    mutable std::mutex _mutex;
    QStringList _lines;
};

}  // namespace testing_support
