#include "platform/Keychain.h"
#include "platform/TestMode.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/file.h>

namespace {
namespace CAMPUS_TEST_FILE {

using pf::Keychain;

namespace {

class KeychainTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::TestMode::setOn(true);
        Keychain::setPreferredBackend(Keychain::Backend::Automatic);  // test mode: the file
        wipe();
    }
    void TearDown() override { wipe(); }
    static Keychain& keychain() { return Keychain::shared(); }
    static QString folder() { return QFileInfo(keychain().filePath()).absolutePath(); }
    static void wipe() {
        const QString path = keychain().filePath();
        Keychain::resetSharedForTesting();
        QFile::remove(path);
    }
};

TEST_F(KeychainTest, ItemsLiveInAPrivateFileAndSurviveARestart) {
    ASSERT_EQ(keychain().backend(), Keychain::Backend::File);
    ASSERT_TRUE(keychain().setString("app", "shareduuid", "6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    ASSERT_TRUE(keychain().setData("app", "blob", QByteArray("\x00\x01", 2)));
    ASSERT_TRUE(keychain().setString("other", "shareduuid", "x"));
    ASSERT_TRUE(keychain().flush());

    const QString path = keychain().filePath();
    const auto mode =
        QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    EXPECT_EQ(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto folderMode = QFile::permissions(folder()) &
                            (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    EXPECT_EQ(folderMode, QFileDevice::Permissions());

    Keychain::resetSharedForTesting();
    EXPECT_EQ(keychain().string("app", "shareduuid"), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(keychain().data("app", "blob"), QByteArray("\x00\x01", 2));
    EXPECT_EQ(keychain().accounts("app"), (QStringList{"blob", "shareduuid"}));

    ASSERT_TRUE(keychain().remove("app", "shareduuid"));
    Keychain::resetSharedForTesting();
    EXPECT_FALSE(keychain().contains("app", "shareduuid"));
    EXPECT_EQ(keychain().string("other", "shareduuid"), "x");
}

// Readers see a change at once; the file follows off the caller's thread. A write the disk does not
// take is reported (flush) and made once it does.
TEST_F(KeychainTest, AFailedWriteIsReportedAndMadeOnceTheDiskTakesIt) {
    ASSERT_TRUE(keychain().setString("app", "k", "old"));
    ASSERT_TRUE(keychain().flush());
    // A folder where the file should be: the atomic replacement cannot succeed, even for root.
    const QString path = keychain().filePath();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));

    EXPECT_TRUE(keychain().setString("app", "k", "new"));
    EXPECT_EQ(keychain().string("app", "k"), "new");
    EXPECT_FALSE(keychain().flush());
    EXPECT_TRUE(QFileInfo(path).isDir());
    QDir(path).removeRecursively();
    EXPECT_TRUE(keychain().flush());
    Keychain::resetSharedForTesting();
    EXPECT_EQ(keychain().string("app", "k"), "new");
}

// A write cut short (a crash between the temporary file's write and its rename) leaves the
// temporary files of the file and of its copy beside them, holding secrets: they go as the
// keychain starts again, and nothing else does.
TEST_F(KeychainTest, TemporaryFilesACutWriteLeftGoAtTheNextStart) {
    ASSERT_TRUE(keychain().setString("app", "token", "token-1"));
    ASSERT_TRUE(keychain().flush());
    const QString path = keychain().filePath();
    const QStringList left{path + ".tmp-0badf00d", path + ".last.tmp-1234abcd"};
    const QString other = path + "x.tmp-0badf00d";
    for (const QString& file : left + QStringList{other}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write("token-2") == 7) << file.toStdString();
    }
    Keychain::resetSharedForTesting();
    EXPECT_EQ(keychain().string("app", "token"), "token-1");
    EXPECT_TRUE(testing_support::spinUntil([&] {
        return std::none_of(left.begin(), left.end(),
                            [](const QString& file) { return QFile::exists(file); });
    })) << "left: "
        << QDir(folder()).entryList(QDir::Files).join(", ").toStdString();
    EXPECT_TRUE(QFile::exists(other));
    QFile::remove(other);
}

// A temporary file another writer holds while it writes it (another process of the same home
// starting, say) is not taken for one a cut write left: it stays until its writer lets it go.
TEST_F(KeychainTest, ATemporaryFileAnotherWriterHoldsIsNotSwept) {
    ASSERT_TRUE(keychain().setString("app", "token", "token-1"));
    ASSERT_TRUE(keychain().flush());
    const QString held = keychain().filePath() + ".tmp-5eedf00d";
    QFile out(held);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write("token-2") == 7);
    ASSERT_EQ(::flock(out.handle(), LOCK_EX | LOCK_NB), 0);
    Keychain::resetSharedForTesting();
    EXPECT_EQ(keychain().string("app", "token"), "token-1");
    ASSERT_TRUE(keychain().setString("app", "token", "token-3"));
    ASSERT_TRUE(keychain().flush());
    EXPECT_TRUE(QFile::exists(held)) << "a file its writer holds was swept";
    out.close();
    Keychain::resetSharedForTesting();
    EXPECT_EQ(keychain().string("app", "token"), "token-3");
    EXPECT_TRUE(testing_support::spinUntil([&] { return !QFile::exists(held); }))
        << "a file nobody holds was left";
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
