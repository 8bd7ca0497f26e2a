#pragma once

// The checked-in resources in a folder of a test's own, for a program the test starts: every file
// linked as it is, but the configuration, whose developer hosts are moved to the test's servers.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace testing_support {

// folder must exist; false when a file could not be linked, read or written.
inline bool writeMovedResources(const QString& folder, quint16 http, quint16 thrift, quint16 chat) {
    const QDir source(QStringLiteral(CAMPUS_SOURCE_RESOURCES));
    for (const QFileInfo& entry : source.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
        const QString target = folder + "/" + entry.fileName();
        if (entry.fileName() != "configurations.json") {
            if (!QFile::link(entry.absoluteFilePath(), target)) return false;
            continue;
        }
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) return false;
        QByteArray text = file.readAll();
        text.replace("127.0.0.1:18080", "127.0.0.1:" + QByteArray::number(http));
        text.replace("127.0.0.1:18090", "127.0.0.1:" + QByteArray::number(thrift));
        text.replace("\"15222\"", "\"" + QByteArray::number(chat) + "\"");
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) return false;
    }
    return true;
}

}  // namespace testing_support
