// The writer of the student's own files: a burst of changes is one write, made off the caller's
// thread; contents the file already holds are not written; what waits is written by a flush (the
// end of the run's included) within its deadline; a write the disk does not take is told and made
// once it does.
#include "platform/DurableWriter.h"
#include "support/DiskFault.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using pf::DurableFile;
using pf::DurableWriter;

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

class DurableWriterTest : public ::testing::Test {
protected:
    // Every burst lasts the test: only flushes write.
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        DurableWriter::setDelayForTesting(600000);
    }
    void TearDown() override {
        DurableWriter::setDelayForTesting(0);
        DurableFile::setFaultForTesting({});
    }
    QString path(const char* name) const { return _dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir _dir;
};

TEST_F(DurableWriterTest, ABurstIsOneWriteOffTheCallersThreadAndUnchangedContentsAreNotWritten) {
    struct Seen {
        std::mutex mutex;
        int syncs = 0;
        int syncsOnTheCallersThread = 0;
    };
    auto seen = std::make_shared<Seen>();
    QThread* caller = QThread::currentThread();
    DurableFile::setFaultForTesting([seen, caller](DurableFile::Step step, const QString&) {
        std::lock_guard lock(seen->mutex);
        if (step == DurableFile::Step::Sync) {
            ++seen->syncs;
            seen->syncsOnTheCallersThread += QThread::currentThread() == caller;
        }
        return false;
    });
    DurableWriter writer(path("file"), DurableFile::Options{});
    for (int i = 0; i < 50; ++i) writer.write(QByteArray::number(i));
    EXPECT_EQ(contents(path("file")), "(no file)");
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(contents(path("file")), "49");
    writer.write("49");
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(writer.writes(), 1);
    std::lock_guard lock(seen->mutex);
    EXPECT_EQ(seen->syncs, 1);
    EXPECT_EQ(seen->syncsOnTheCallersThread, 0);
}

TEST_F(DurableWriterTest, TheEndOfTheRunWritesWhatWaitsAndAFailedWriteIsToldAndMadeLater) {
    DurableWriter first(path("first"), DurableFile::Options{});
    DurableWriter second(path("second"), DurableFile::Options{});
    first.write("old");
    ASSERT_TRUE(first.flush());
    QStringList told;
    std::mutex toldMutex;
    first.setReport([&](const QString& error) {
        std::lock_guard lock(toldMutex);
        told << error;
    });
    {
        testing_support::WarningLog log;
        testing_support::DiskFault fault(DurableFile::Step::Sync, path("first"));
        first.write("new");
        second.write("second");
        EXPECT_FALSE(DurableWriter::flushAll());
        EXPECT_TRUE(first.failing());
        EXPECT_EQ(contents(path("first")), "old");
        EXPECT_EQ(contents(path("second")), "second");
        EXPECT_TRUE(log.said({"campus.platform.files", path("first")}))
            << log.lines().join(QLatin1Char(10)).toStdString();
    }
    {
        std::lock_guard lock(toldMutex);
        EXPECT_EQ(told.size(), 1);
    }
    EXPECT_TRUE(DurableWriter::flushAll());
    EXPECT_FALSE(first.failing());
    EXPECT_EQ(contents(path("first")), "new");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
