#pragma once

// How long a thread of a process has waited for a processor: what a loaded machine adds to a time
// measured from outside, not the program's own.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/types.h>

namespace testing_support {

// How long the thread tid of process pid has waited on the run queue so far, in ms (the second
// field of its schedstat); 0 when the kernel does not tell.
inline qint64 waitedForAProcessor(pid_t pid, pid_t tid) {
    QFile file(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(tid));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() / 1000000 : 0;
}

}  // namespace testing_support
