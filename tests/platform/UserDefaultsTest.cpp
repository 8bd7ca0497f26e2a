#include "platform/DurableFile.h"
#include "platform/DurableWriter.h"
#include "platform/Keychain.h"
#include "platform/TestMode.h"
#include "platform/UserDefaults.h"
#include "support/DiskFault.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

namespace {
namespace CAMPUS_TEST_FILE {

using pf::Keychain;
using pf::UserDefaults;

namespace {

const QStringList kSecureKeys = {"password", "autologinpassword", "chatkey", "zuzOraSessionToken"};

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::TestMode::setOn(true);
        Keychain::setPreferredBackend(Keychain::Backend::File);
        wipe();
    }
    void TearDown() override { wipe(); }

    static UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }
    // What a fresh start of the application sees: both stores read again from disk.
    static void restart() {
        UserDefaults::resetStandardForTesting();
        Keychain::resetSharedForTesting();
    }
    // The plain file, or with a suffix one beside it (".last", its last good copy).
    static QByteArray plainFile(const QString& suffix = {}) {
        QFile file(defaults().filePath() + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Whether the plain file holds text in any encoding it could use.
    static bool plainFileHolds(const QString& text, const QString& suffix = {}) {
        const QByteArray bytes = plainFile(suffix);
        QByteArray be, le;
        for (QChar c : text) {
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
            le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        }
        return bytes.contains(text.toUtf8()) || bytes.contains(be) || bytes.contains(le);
    }

    // Both files go, as on a new installation.
    static void wipe() {
        const QString defaultsPath = defaults().filePath();
        const QString keychainPath = Keychain::shared().filePath();
        UserDefaults::resetStandardForTesting();
        Keychain::resetSharedForTesting();
        QFile::remove(defaultsPath);
        QFile::remove(keychainPath);
    }
};

TEST_F(UserDefaultsTest, TypedValuesSurviveARestart) {
    const QVariantMap values = {
        {"text", QString("校园")},
        {"emptyText", QString("")},
        {"integer", qint64(1) << 40},
        {"double", 1.5e9},
        {"bool", true},
        {"list", QVariantList{"a", 2, false}},
        {"map", QVariantMap{{"k", "v"}, {"n", 3}}},
        {"bytes", QByteArray("\x00\x01\xff", 3)},
    };
    for (auto it = values.begin(); it != values.end(); ++it) defaults().setObject(it.value(), it.key());
    ASSERT_TRUE(defaults().synchronize());
    restart();
    for (auto it = values.begin(); it != values.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(defaults().objectForKey(it.key()), it.value());
        EXPECT_EQ(defaults().objectForKey(it.key()).typeId(), it.value().typeId());
    }
    defaults().removeObjectForKey("text");
    defaults().setObject(QVariant(), "bool");  // a null value removes too
    restart();
    EXPECT_FALSE(defaults().objectForKey("text").isValid());
    EXPECT_FALSE(defaults().objectForKey("bool").isValid());
    EXPECT_EQ(defaults().integerForKey("integer"), qint64(1) << 40);
}

TEST_F(UserDefaultsTest, TypedGettersAnswerAsThePhoneDoes) {
    struct Case {
        const char* name;
        QVariant stored;
        QString text;
        qint64 integer;
        double number;
        bool flag;
    };
    const Case cases[] = {
        {"missing", QVariant(), QString(), 0, 0.0, false},
        {"leading digits", QString("12abc"), "12abc", 12, 12.0, true},
        {"padded zero", QString("  -007"), "  -007", -7, -7.0, true},
        {"all zeros", QString("000"), "000", 0, 0.0, false},
        {"yes", QString("YES"), "YES", 0, 0.0, true},
        {"true word", QString("true"), "true", 0, 0.0, true},
        {"no", QString("no"), "no", 0, 0.0, false},
        {"fraction text", QString("2.75x"), "2.75x", 2, 2.75, true},
        {"bool", true, "1", 1, 1.0, true},
        {"integer", 42, "42", 42, 42.0, true},
        {"double", 2.5, "2.5", 2, 2.5, true},
        {"zero double", 0.0, "0", 0, 0.0, false},
        {"list", QVariantList{1}, QString(), 0, 0.0, false},
        {"bytes", QByteArray("1"), QString(), 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().setObject(c.stored, "key");
        EXPECT_EQ(defaults().stringForKey("key"), c.text);
        EXPECT_EQ(defaults().stringForKey("key").isNull(), c.text.isNull());
        EXPECT_EQ(defaults().integerForKey("key"), c.integer);
        EXPECT_DOUBLE_EQ(defaults().doubleForKey("key"), c.number);
        EXPECT_EQ(defaults().boolForKey("key"), c.flag);
    }
    defaults().setObject(QVariantList{"a", 1}, "mixed");
    EXPECT_TRUE(defaults().stringArrayForKey("mixed").isEmpty());
    EXPECT_EQ(defaults().arrayForKey("mixed").size(), 2);
    EXPECT_TRUE(defaults().dictionaryForKey("mixed").isEmpty());
    EXPECT_TRUE(defaults().dataForKey("mixed").isEmpty());
}

// The file follows by itself, off the main thread: no synchronize() is needed.
TEST_F(UserDefaultsTest, ChangesReachTheFileFromTheMainLoopWithoutSynchronize) {
    pf::DurableWriter::setDelayForTesting(100);  // a burst settles sooner than the program's
    defaults().setObject(QString("value-written-later"), "IsTermReg");
    EXPECT_FALSE(plainFileHolds("value-written-later"));
    EXPECT_TRUE(testing_support::spinUntil([] { return plainFileHolds("value-written-later"); }, 30000));
    pf::DurableWriter::setDelayForTesting(0);
}

// (With its last good copy a damaged file reads that copy: DurableFileTest.)
TEST_F(UserDefaultsTest, DamagedFileStartsEmptyAndIsReplaced) {
    defaults().setObject(QString("v"), "k");
    ASSERT_TRUE(defaults().synchronize());
    const QString path = defaults().filePath();
    UserDefaults::resetStandardForTesting();
    ASSERT_TRUE(QFile::remove(pf::DurableFile::lastGoodPath(path)));  // no good copy either
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a defaults file");
    }
    EXPECT_FALSE(defaults().objectForKey("k").isValid());
    defaults().setBool(true, "again");
    ASSERT_TRUE(defaults().synchronize());
    restart();
    EXPECT_TRUE(defaults().boolForKey("again"));
}

TEST_F(UserDefaultsTest, SecureValuesLiveOnlyInTheKeychainAndSurviveARestart) {
    const QString secret = "s3cret-Pa55-word";

    defaults().setSecureKeys(kSecureKeys);
    defaults().setObject(secret, "password");
    defaults().setObject(QString("alice"), "loingName");
    ASSERT_TRUE(defaults().flush());
    EXPECT_FALSE(plainFileHolds(secret));
    EXPECT_TRUE(plainFileHolds("alice"));

    restart();
    defaults().setSecureKeys(kSecureKeys);  // as the services layer does at every start
    EXPECT_EQ(defaults().stringForKey("password"), secret);
    EXPECT_EQ(defaults().stringForKey("loingName"), "alice");
    EXPECT_EQ(defaults().dictionaryRepresentation().value("password").toString(), secret);

    defaults().removeObjectForKey("password");
    EXPECT_FALSE(defaults().objectForKey("password").isValid());
    EXPECT_FALSE(Keychain::shared().contains("userdefaults", "password"));
    restart();
    defaults().setSecureKeys(kSecureKeys);
    EXPECT_FALSE(defaults().objectForKey("password").isValid());
}

TEST_F(UserDefaultsTest, PlainValueOfANewlySecureKeyMovesToTheKeychainAndLeavesNoCopy) {
    const QString secret = "chat-key-1234567";
    defaults().setObject(secret, "chatkey");
    ASSERT_TRUE(defaults().flush());
    ASSERT_TRUE(plainFileHolds(secret));

    defaults().setSecureKeys(kSecureKeys);
    EXPECT_EQ(defaults().stringForKey("chatkey"), secret);
    ASSERT_TRUE(defaults().flush());
    EXPECT_FALSE(plainFileHolds(secret));
    // Nor does the plain file's last good copy keep the version that held it.
    EXPECT_FALSE(plainFileHolds(secret, ".last"));
    restart();
    defaults().setSecureKeys(kSecureKeys);
    EXPECT_EQ(defaults().stringForKey("chatkey"), secret);
}

// The launch holds the writes: its changes read back at once, nothing reaches the disk (neither
// file changes, the secrets of an old home stay where they were) until the release, which moves
// the secrets first and then writes the file without them.
TEST_F(UserDefaultsTest, HeldWritesReadBackAtOnceAndReachTheDiskAtTheRelease) {
    const QString secret = "chat-key-1234567";
    defaults().setObject(secret, "chatkey");
    defaults().setObject(QString("old"), "flag");
    ASSERT_TRUE(defaults().flush());
    const QByteArray before = plainFile();
    restart();

    defaults().holdWrites();
    defaults().setSecureKeys(kSecureKeys);
    defaults().setObject(QString("new"), "flag");
    defaults().setBool(true, "voiceMode");
    EXPECT_TRUE(defaults().synchronize());
    EXPECT_TRUE(defaults().flush());
    QCoreApplication::processEvents();  // the automatic save's turn
    EXPECT_EQ(defaults().stringForKey("chatkey"), secret);
    EXPECT_EQ(defaults().stringForKey("flag"), "new");
    EXPECT_EQ(plainFile(), before);
    EXPECT_FALSE(Keychain::shared().contains("userdefaults", "chatkey"));

    ASSERT_TRUE(defaults().releaseWrites());
    EXPECT_FALSE(defaults().writesHeld());
    ASSERT_TRUE(defaults().flush());
    EXPECT_FALSE(plainFileHolds(secret));
    EXPECT_TRUE(plainFileHolds("new"));
    restart();
    defaults().setSecureKeys(kSecureKeys);
    EXPECT_EQ(defaults().stringForKey("chatkey"), secret);
    EXPECT_EQ(defaults().stringForKey("flag"), "new");
    EXPECT_TRUE(defaults().boolForKey("voiceMode"));
}

// A secret set or removed while its old plain value waits for the release wins over that value.
TEST_F(UserDefaultsTest, ASecretChangedDuringTheHoldIsNotOverwrittenByItsOldPlainValue) {
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "set");
        defaults().setObject(QString("old-secret"), "password");
        ASSERT_TRUE(defaults().synchronize());
        restart();
        defaults().holdWrites();
        defaults().setSecureKeys(kSecureKeys);
        if (remove)
            defaults().removeObjectForKey("password");
        else
            defaults().setObject(QString("new-secret"), "password");
        EXPECT_EQ(defaults().objectForKey("password").isValid(), !remove);
        ASSERT_TRUE(defaults().releaseWrites());
        restart();
        defaults().setSecureKeys(kSecureKeys);
        EXPECT_EQ(defaults().stringForKey("password"), remove ? QString() : QString("new-secret"));
        EXPECT_FALSE(plainFileHolds("old-secret"));
        defaults().removeObjectForKey("password");
        ASSERT_TRUE(defaults().synchronize());
        restart();
    }
}

// Quitting while the writes are held writes them.
TEST_F(UserDefaultsTest, ARestartDuringTheHoldWritesWhatItHeld) {
    defaults().holdWrites();
    defaults().setObject(QString("kept"), "flag");
    restart();
    EXPECT_EQ(defaults().stringForKey("flag"), "kept");
    EXPECT_FALSE(defaults().writesHeld());
}

// A home of before keeps its secrets in the plain file. On a disk whose keychain writes take more
// than 3 s, they leave the plain file at once all the same: right after the keychain's file holds
// them, never before, whatever the automatic save's delay.
TEST_F(UserDefaultsTest, AnOldHomesSecretsLeaveThePlainFileAtOnceBehindASlowKeychain) {
    defaults().setObject(QString("old-home-secret"), "password");
    defaults().setObject(QString("kept"), "flag");
    ASSERT_TRUE(defaults().flush());
    ASSERT_TRUE(plainFileHolds("old-home-secret"));
    restart();
    // Only what is written at once reaches the disk.
    pf::DurableWriter::setDelayForTesting(600000);
    {
        testing_support::SlowSync slow("keychain.bin", 1600);
        defaults().setSecureKeys(kSecureKeys);
        EXPECT_TRUE(testing_support::spinUntil([] { return !plainFileHolds("old-home-secret"); }, 20000));
        // The keychain's file was there first.
        EXPECT_GE(Keychain::shared().fileWrites(), 1);
        EXPECT_TRUE(plainFileHolds("kept"));
    }
    pf::DurableWriter::setDelayForTesting(0);
    restart();
    defaults().setSecureKeys(kSecureKeys);
    EXPECT_EQ(defaults().stringForKey("password"), "old-home-secret");
}

// A plain value the disk still holds (an old home's, its drop cut off) never overwrites the
// keychain's word on it: a newer value the keychain holds, or its removal of the moved one.
TEST_F(UserDefaultsTest, APlainValueNeverOverwritesTheKeychainsWord) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed from the keychain after it moved" : "newer in the keychain");
        if (removed) {
            defaults().setObject(QString("old-secret"), "password");
            ASSERT_TRUE(defaults().flush());
            restart();
            defaults().setSecureKeys(kSecureKeys);
            ASSERT_EQ(defaults().stringForKey("password"), "old-secret");
            defaults().removeObjectForKey("password");
        } else {
            defaults().setSecureKeys(kSecureKeys);
            defaults().setObject(QString("new-secret"), "password");
        }
        ASSERT_TRUE(defaults().flush());
        ASSERT_TRUE(Keychain::shared().flush());
        restart();
        // The plain file holds the old value again, as a cut before its drop left it.
        defaults().setObject(QString("old-secret"), "password");
        ASSERT_TRUE(defaults().flush());
        restart();
        defaults().setSecureKeys(kSecureKeys);
        EXPECT_EQ(defaults().stringForKey("password"), removed ? QString() : QString("new-secret"));
        ASSERT_TRUE(defaults().flush());
        EXPECT_FALSE(plainFileHolds("old-secret"));
        restart();
        defaults().setSecureKeys(kSecureKeys);
        EXPECT_EQ(defaults().stringForKey("password"), removed ? QString() : QString("new-secret"));
        wipe();
    }
}

// storeNow() answers once, and its deadline speaks only when it comes before the disk's answer:
// a store the disk took in time logs nothing when the deadline's time has passed.
TEST_F(UserDefaultsTest, TheStoreDeadlineSpeaksOnlyWhenItComesFirst) {
    struct Case {
        const char* name;
        int syncMs;  // each sync of the keychain's file
        bool stored;
    };
    for (const Case& c :
         {Case{"the disk answers first", 0, true}, Case{"the deadline comes first", 700, false}}) {
        SCOPED_TRACE(c.name);
        testing_support::WarningLog log;
        testing_support::SlowSync slow("keychain.bin", c.syncMs);
        defaults().setSecureKeys(kSecureKeys);
        defaults().setObject(QString(c.name), "password");
        defaults().setObject(QString(c.name), "flag");
        int answers = 0;
        bool stored = false;
        defaults().storeNow(
            nullptr, [&](bool ok) { ++answers, stored = ok; }, 400);
        ASSERT_TRUE(testing_support::spinUntil([&] { return answers > 0; }));
        EXPECT_EQ(stored, c.stored);
        // The deadline's time passes, and the disk's.
        ASSERT_TRUE(Keychain::shared().flush(10000));
        testing_support::spinUntil([] { return false; }, 800);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(log.said({"did not reach the disk"}), !c.stored) << log.lines().join("\n").toStdString();
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
