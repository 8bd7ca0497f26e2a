// The files the client replaces whole, on a disk that does not take a write: the old file stays
// and reads, the failure is logged, nothing is left beside it; a file that does not read is kept
// aside and its last good copy read. The defaults and the keychain go through their own classes;
// the plain writer stands for the callers above the platform (cached and downloaded files, chat
// files, the feed's offline lists), each of which its own folder's tests also drive.
#include "platform/AudioFilePlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/DurableFile.h"
#include "platform/Keychain.h"
#include "platform/TestMode.h"
#include "platform/UserDefaults.h"
#include "support/DiskFault.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>

#include <sys/stat.h>

namespace {
namespace CAMPUS_TEST_FILE {

using pf::DurableFile;
using pf::Keychain;
using pf::UserDefaults;
using Step = DurableFile::Step;
using testing_support::DiskFault;
using testing_support::WarningLog;

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

ino_t inode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

void overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file the client replaces whole, through the class that owns it.
struct Caller {
    const char* name;
    // A file of secrets: one that does not read leaves no copy of itself.
    bool secrets;
    std::function<QString()> path;
    // Stores a value; false when the store says it could not.
    std::function<bool(const QString& value)> write;
    // The value a fresh start reads.
    std::function<QString()> readAfterRestart;
    // Writes what waits; true when the file holds it.
    std::function<bool()> flush;
    // Written by a thread of its own, never the caller's (the plain writer writes on the caller's).
    bool ownThread = true;
};

class DurableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::TestMode::setOn(true);
        Keychain::setPreferredBackend(Keychain::Backend::File);
        ASSERT_TRUE(_dir.isValid());
        wipe();
    }
    void TearDown() override { wipe(); }

    static UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

    std::vector<Caller> callers() {
        const QString plain = _dir.filePath("offline-list");
        const DurableFile::Options kept{.lastGood = DurableFile::LastGood::Kept};
        // A small format of its own: "list:<value>;".
        const auto plainReads = [](const QByteArray& bytes) {
            return bytes.startsWith("list:") && bytes.endsWith(';');
        };
        return {
            {"user defaults", false, [] { return defaults().filePath(); },
             [](const QString& value) {
                 defaults().setObject(value, "loingName");
                 return defaults().flush();
             },
             [] {
                 UserDefaults::resetStandardForTesting();
                 return defaults().stringForKey("loingName");
             },
             [] { return defaults().flush(); }},
            {"keychain file", true,
             [] {
                 Keychain::shared();  // the path is known once the store was read
                 return Keychain::shared().filePath();
             },
             [](const QString& value) {
                 return Keychain::shared().setString("userdefaults", "password", value) &&
                        Keychain::shared().flush();
             },
             [] {
                 Keychain::resetSharedForTesting();
                 return Keychain::shared().string("userdefaults", "password");
             },
             [] { return Keychain::shared().flush(); }},
            {"plain file with a last good copy", false, [plain] { return plain; },
             [plain, kept](const QString& value) {
                 return DurableFile::replace(plain, "list:" + value.toUtf8() + ';', kept);
             },
             [plain, kept, plainReads] {
                 const DurableFile::Read read = DurableFile::read(plain, plainReads, kept);
                 return QString::fromUtf8(read.bytes.mid(5).chopped(read.bytes.isEmpty() ? 0 : 1));
             },
             [] { return true; }, false},
        };
    }

private:
    void wipe() {
        const QStringList paths{defaults().filePath(), Keychain::shared().filePath()};
        UserDefaults::resetStandardForTesting();
        Keychain::resetSharedForTesting();
        for (const QString& path : paths) {
            for (const QString& file :
                 {path, DurableFile::lastGoodPath(path), DurableFile::damagedPath(path)})
                QFile::remove(file);
        }
    }

    QTemporaryDir _dir;
};

TEST_F(DurableFileTest, AWriteTheDiskDoesNotTakeKeepsTheOldFileAndIsLogged) {
    const Step steps[] = {Step::Open, Step::Write, Step::Flush, Step::Sync, Step::Rename};
    for (const Caller& caller : callers()) {
        for (const Step step : steps) {
            SCOPED_TRACE(
                QStringLiteral("%1, failing at step %2").arg(caller.name).arg(int(step)).toStdString());
            ASSERT_TRUE(caller.write("old"));
            const QString path = caller.path();
            const QByteArray before = contents(path);
            {
                WarningLog log;
                DiskFault fault(step, path);
                EXPECT_FALSE(caller.write("new"));
                EXPECT_EQ(contents(path), before);
                EXPECT_TRUE(log.said({"campus.platform.files", path}))
                    << log.lines().join(QLatin1Char(10)).toStdString();
                // The retry a restart makes meets the same disk.
                EXPECT_EQ(caller.readAfterRestart(), "old");
            }
            EXPECT_EQ(contents(path), before);
            EXPECT_EQ(caller.readAfterRestart(), "old");
            // No temporary file is left beside it.
            const QStringList beside = QDir(QFileInfo(path).absolutePath())
                                           .entryList({QFileInfo(path).fileName() + "*"}, QDir::Files);
            EXPECT_EQ(beside,
                      (QStringList{QFileInfo(path).fileName(), QFileInfo(path).fileName() + ".last"}));
            // The disk takes writes again.
            ASSERT_TRUE(caller.write("next"));
            EXPECT_EQ(caller.readAfterRestart(), "next");
        }
    }
}

// The last good copy is the file before the last replacement; a file of secrets keeps none of its
// earlier versions: its copy is the file as it was last written.
TEST_F(DurableFileTest, AFileThatDoesNotReadIsKeptAsideAndItsLastGoodCopyRead) {
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> damage;
    } damages[] = {
        {"emptied (the disk never took it)", [](const QByteArray&) { return QByteArray(); }},
        {"cut in half", [](const QByteArray& whole) { return whole.left(whole.size() / 2); }},
        {"overwritten", [](const QByteArray& whole) { return QByteArray(whole.size(), 'x'); }},
    };
    for (const Caller& caller : callers()) {
        for (const auto& damage : damages) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(caller.name, damage.name).toStdString());
            ASSERT_TRUE(caller.write("last good"));
            ASSERT_TRUE(caller.write("current"));
            const QString path = caller.path();
            const QByteArray good = contents(DurableFile::lastGoodPath(path));
            const QByteArray damaged = damage.damage(contents(path));
            const QString kept = caller.secrets ? "current" : "last good";
            overwrite(path, damaged);
            WarningLog log;
            auto synced = std::make_shared<std::atomic<int>>(0);
            QThread* window = QThread::currentThread();
            DurableFile::setFaultForTesting([synced, window](Step step, const QString&) {
                if (step == Step::Sync && QThread::currentThread() == window) ++*synced;
                return false;
            });
            EXPECT_EQ(caller.readAfterRestart(), kept);
            if (caller.secrets) {
                EXPECT_FALSE(QFileInfo::exists(DurableFile::damagedPath(path)));
                EXPECT_TRUE(log.said({"not kept aside", path}))
                    << log.lines().join(QLatin1Char(10)).toStdString();
            } else {
                EXPECT_EQ(contents(DurableFile::damagedPath(path)), damaged);
                EXPECT_TRUE(log.said({DurableFile::damagedPath(path)}))
                    << log.lines().join(QLatin1Char(10)).toStdString();
            }
            // Put back in place (by the file's writer, off the window's thread): the start after
            // reads the file itself.
            EXPECT_TRUE(caller.flush());
            DurableFile::setFaultForTesting({});
            if (caller.ownThread) EXPECT_EQ(synced->load(), 0);
            EXPECT_EQ(contents(path), good);
            EXPECT_EQ(caller.readAfterRestart(), kept);
        }
    }
}

// Without a good copy a damaged file still starts empty; a missing file never reads its copy (a
// wiped data folder stays wiped).
TEST_F(DurableFileTest, ADamagedFileWithoutAGoodCopyAndAMissingFileReadNothing) {
    for (const Caller& caller : callers()) {
        SCOPED_TRACE(caller.name);
        ASSERT_TRUE(caller.write("kept"));
        const QString path = caller.path();
        ASSERT_TRUE(QFile::remove(DurableFile::lastGoodPath(path)));
        overwrite(path, "xx");
        EXPECT_EQ(caller.readAfterRestart(), "");
        EXPECT_EQ(contents(DurableFile::damagedPath(path)), caller.secrets ? "(no file)" : "xx");

        ASSERT_TRUE(caller.write("kept"));
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_EQ(caller.readAfterRestart(), "");
    }
}

// The last good copy never holds anything older than the file before the last replacement: a copy
// that cannot be brought up to date goes.
TEST_F(DurableFileTest, ACopyThatCannotBeUpdatedGoesAndTheFileStillChanges) {
    for (const Caller& caller : callers()) {
        SCOPED_TRACE(caller.name);
        ASSERT_TRUE(caller.write("old secret"));
        const QString path = caller.path();
        {
            DiskFault fault(Step::Rename, DurableFile::lastGoodPath(path));
            EXPECT_TRUE(caller.write("new"));
        }
        EXPECT_FALSE(QFileInfo::exists(DurableFile::lastGoodPath(path)));
        EXPECT_EQ(caller.readAfterRestart(), "new");
        // The next write that the disk takes makes it again, of the file it replaced: no second
        // file was written for it. A file of secrets gets a copy of its new contents instead.
        const QByteArray replaced = contents(path);
        const ino_t replacedFile = inode(path);
        ASSERT_TRUE(caller.write("newer"));
        if (caller.secrets) {
            EXPECT_EQ(contents(DurableFile::lastGoodPath(path)), contents(path));
            EXPECT_NE(inode(DurableFile::lastGoodPath(path)), inode(path));
        } else {
            EXPECT_EQ(contents(DurableFile::lastGoodPath(path)), replaced);
            EXPECT_EQ(inode(DurableFile::lastGoodPath(path)), replacedFile);
        }
    }
}

// A secret replaced or removed in the keychain lives on in no copy of its file, and a keychain file
// that does not read is not kept aside (one an older run kept aside goes).
TEST_F(DurableFileTest, TheKeychainLeavesNoCopyOfARemovedSecretNorOfADamagedFile) {
    const QString secret = QStringLiteral("s3cret-Pa55-word");
    Keychain& keychain = Keychain::shared();
    ASSERT_TRUE(keychain.setString("userdefaults", "password", secret) && keychain.flush());
    ASSERT_TRUE(keychain.setString("device", "id", "A1") && keychain.flush());
    const QString path = keychain.filePath();
    ASSERT_TRUE(contents(DurableFile::lastGoodPath(path)).contains(secret.toUtf8()));

    // Damaged, with a copy kept aside by an older run.
    overwrite(DurableFile::damagedPath(path), contents(path));
    overwrite(path, contents(path).left(9));
    Keychain::resetSharedForTesting();
    EXPECT_EQ(Keychain::shared().string("userdefaults", "password"), secret);
    EXPECT_FALSE(QFileInfo::exists(DurableFile::damagedPath(path)));

    const struct {
        const char* name;
        std::function<bool(Keychain&)> change;
        QString passwordAfter;
    } changes[] = {
        {"password changed",
         [](Keychain& keychain) { return keychain.setString("userdefaults", "password", "n3w-Pa55"); },
         "n3w-Pa55"},
        {"password removed", [](Keychain& keychain) { return keychain.remove("userdefaults", "password"); },
         ""},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        ASSERT_TRUE(Keychain::shared().setString("userdefaults", "password", secret) &&
                    Keychain::shared().flush());
        ASSERT_TRUE(Keychain::shared().setString("device", "id", "A2") && Keychain::shared().flush());
        ASSERT_TRUE(change.change(Keychain::shared()) && Keychain::shared().flush());
        const QStringList files =
            QDir(QFileInfo(path).absolutePath()).entryList({QFileInfo(path).fileName() + "*"}, QDir::Files);
        for (const QString& file : files) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_FALSE(contents(QFileInfo(path).absoluteDir().filePath(file)).contains(secret.toUtf8()));
        }
        Keychain::resetSharedForTesting();
        EXPECT_EQ(Keychain::shared().string("device", "id"), "A2");
        EXPECT_EQ(Keychain::shared().string("userdefaults", "password"), change.passwordAfter);
    }
}

// The stand-in recorder's file: a recording the disk did not take is reported as failed, so the
// chat bar deletes it instead of sending a note without sound.
TEST_F(DurableFileTest, ARecordingTheDiskDidNotTakeIsReportedFailed) {
    testing_support::ManualClock clock;
    const QString path = QDir(QDir::tempPath()).filePath("durable-recording.caf");
    for (const Step step : {Step::Open, Step::Write, Step::Flush, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(int(step));
        QFile::remove(path);
        pf::AudioRecorder recorder(path);
        QList<bool> reports;
        recorder.setFinished([&](bool ok) { reports << ok; });
        ASSERT_TRUE(recorder.recordForDuration(60));
        clock.advance(3000);
        {
            DiskFault fault(step, path);
            recorder.stop();
            // Written off the window's thread: the report comes from the event loop.
            EXPECT_TRUE(testing_support::spinUntil([&] { return !reports.isEmpty(); }));
        }
        EXPECT_EQ(reports, QList<bool>{false});
        EXPECT_EQ(pf::AudioFilePlayer::durationOfFile(path), -1);
    }
    QFile::remove(path);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
