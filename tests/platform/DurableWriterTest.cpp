// The writer of the student's own files: a burst of changes is one write, made off the caller's
// thread; contents the file already holds are not written; what waits is written by a flush (the
// end of the run's included) within its deadline, every writer's side by side; a write the disk
// does not take is told and made once it does, no later than planned whatever changes follow.
#include "platform/DurableWriter.h"
#include "support/DiskFault.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <condition_variable>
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

// The disk takes the file again, and a change comes every 100 ms: the retry goes with the changes,
// written by the time the retry was planned for, not put off by each change after it.
TEST_F(DurableWriterTest, ChangesEvery100msAfterAFailedWriteAreWrittenWithinTheRetrysTime) {
    DurableWriter::setDelayForTesting(0);
    const DurableWriter::Timing timing{10000, 30000};
    DurableWriter writer(path("file"), DurableFile::Options{}, timing);
    {
        testing_support::WarningLog quiet;
        testing_support::DiskFault fault(DurableFile::Step::Sync, path("file"));
        writer.write("failed");
        ASSERT_FALSE(writer.flush());
    }
    for (int elapsed = 0; elapsed < timing.retryMs; elapsed += 100) {
        writer.write("change " + QByteArray::number(elapsed));
        DurableWriter::advanceForTesting(100);
    }
    EXPECT_TRUE(testing_support::spinUntil([&] { return writer.writes() > 0; }, 5000))
        << "nothing written " << timing.retryMs << " ms after the failed write";
    EXPECT_TRUE(contents(path("file")).startsWith("change ")) << contents(path("file")).toStdString();
}

// At the end of the run one file whose disk is slow to answer takes its whole deadline; every
// other file is written meanwhile, not left the time that remains.
TEST_F(DurableWriterTest, AtTheEndASlowFileLeavesTheOthersTheirFlush) {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        QString slowPath;
    };
    auto gate = std::make_shared<Gate>();
    DurableFile::setFaultForTesting([gate](DurableFile::Step step, const QString& file) {
        std::unique_lock lock(gate->mutex);
        if (step != DurableFile::Step::Sync || file != gate->slowPath) return false;
        gate->opened.wait_for(lock, std::chrono::seconds(10), [&] { return gate->open; });
        return false;
    });
    const auto release = [gate] {
        {
            std::lock_guard lock(gate->mutex);
            gate->open = true;
        }
        gate->opened.notify_all();
    };
    {
        std::vector<std::unique_ptr<DurableWriter>> writers;
        for (const char* name : {"a", "b", "c", "d"})
            writers.push_back(std::make_unique<DurableWriter>(path(name), DurableFile::Options{}));
        // The slow one is the writer the end reaches first (the lowest address).
        const DurableWriter* slow =
            std::min_element(writers.begin(), writers.end(), [](const auto& a, const auto& b) {
                return std::less<const DurableWriter*>()(a.get(), b.get());
            })->get();
        {
            std::lock_guard lock(gate->mutex);
            gate->slowPath = slow->path();
        }
        for (const auto& writer : writers) writer->write(QFileInfo(writer->path()).fileName().toUtf8());
        EXPECT_FALSE(DurableWriter::flushAll(500));
        for (const auto& writer : writers) {
            if (writer.get() == slow) continue;
            const QByteArray name = QFileInfo(writer->path()).fileName().toUtf8();
            EXPECT_EQ(contents(writer->path()), name) << "the flush of " << name.constData();
        }
        release();
        EXPECT_TRUE(DurableWriter::flushAll());
        EXPECT_EQ(contents(slow->path()), QFileInfo(slow->path()).fileName().toUtf8());
    }
    release();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
