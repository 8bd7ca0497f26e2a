/*
 * Checks how GXBuildManager turns a settings map and four option numbers into the values its
 * static getters return. A setting is either plain text, valid in every mode, or a map whose
 * sub-key is chosen by the service, network, channel or account number. The getters read the
 * shared manager, so each test installs one first and clears it afterwards. Further tests load the
 * configuration from a file and check which chat CA files are accepted.
 */
#include "services/GXBuildManager.h"
#include "services/ServiceResources.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

QVariantMap perMode(std::initializer_list<std::pair<const char*, const char*>> entries) {
    QVariantMap map;
    for (const auto& [key, value] : entries) map.insert(key, value);
    return map;
}

// The gaps matter: zulserviceip has no formal entry and sinappkey only an enterprise one, so a
// getter that fell back to a neighbouring entry would be noticed. Every per-mode value is distinct
// within its setting for the same reason.
QVariantMap fixture() {
    return {
        {"mainservicehost", perMode({{"GXBuildServiceFormal", "main-formal"},
                                     {"GXBuildServiceTest", "main-test"},
                                     {"GXBuildNetworkExternal", "main-external"},
                                     {"GXBuildNetworkInternal", "main-internal"}})},
        {"pushservicehost", perMode({{"GXBuildServiceFormal", "push-formal"},
                                     {"GXBuildServiceTest", "push-test"},
                                     {"GXBuildNetworkExternal", "push-external"}})},
        {"zulserviceip",
         perMode({{"GXBuildServiceTest", "zul-test"}, {"GXBuildNetworkExternal", "zul-external"}})},
        {"chatport", perMode({{"GXBuildServiceFormal", "5222"}, {"GXBuildServiceTest", "15222"}})},
        {"umengchannelid", perMode({{"GXPublishChannelOfficial", "official"}})},
        {"sinappkey", perMode({{"GXPublishAccountEnterprise", "sina-enterprise"}})},
        {"schoolcode", perMode({{"GXBuildServiceFormal", "per-mode"}})},
        {"tarvelproductcode", "campus"},
        {"heraldmaxcount", "42"},
        {"zul_at", 17},  // wrong kind
        {"snsservicehost", "sns-everywhere"},
    };
}

// Replaces the shared manager for the whole process context, so a test calling this must reset it
// before it ends.
void use(GXBuildManager::Options options) {
    GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(fixture(), options));
}

struct Case {
    const char* name;
    GXBuildManager::Options options;
    // A plain function pointer is enough because the getters are static and take the configuration
    // from the shared manager.
    QString (*getter)();
    QString expected;
    // gtest finds this by argument lookup and prints the case name instead of the raw bytes of the
    // struct.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class GXBuildManagerTest : public ::testing::TestWithParam<Case> {
protected:
    // Runs even after a failed expectation, so one case's configuration cannot reach the next.
    void TearDown() override { GXBuildManager::setSharedManager(nullptr); }
};

TEST_P(GXBuildManagerTest, GetterPicksTheEntryOfItsMode) {
    use(GetParam().options);
    EXPECT_EQ(GetParam().getter(), GetParam().expected);
}

constexpr GXBuildManager::Options kShipped{0, 0, 1, 0};
// Service 1 with network 0 separates the two kinds of host: mainHost follows the network key and
// gives main-external, while pushHost follows the service key and gives push-test.
constexpr GXBuildManager::Options kTest{1, 0, 1, 0};
constexpr GXBuildManager::Options kTestInternal{1, 1, 1, 1};

// With kShipped, service 0 makes mainHost read GXBuildServiceFormal; only in test mode does it
// turn to the network key. A missing entry, a number such as 17 in place of text, and a per-mode
// map read without a sub-key all come back as empty text. The lambda names each test after its
// case, so case names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Modes, GXBuildManagerTest,
    ::testing::Values(
        Case{"mainFormal", kShipped, &GXBuildManager::mainHost, "main-formal"},
        Case{"mainTestTakesNetworkKey", kTest, &GXBuildManager::mainHost, "main-external"},
        Case{"mainTestInternal", kTestInternal, &GXBuildManager::mainHost, "main-internal"},
        Case{"pushTestTakesServiceKey", kTest, &GXBuildManager::pushHost, "push-test"},
        Case{"zulTestTakesNetworkKey", kTest, &GXBuildManager::ZULServiceIP, "zul-external"},
        Case{"zulFormalMissing", kShipped, &GXBuildManager::ZULServiceIP, ""},
        Case{"channelKey", kShipped, &GXBuildManager::umengChannelID, "official"},
        Case{"accountKeyPersonalMissing", kShipped, &GXBuildManager::sinaAppKey, ""},
        Case{"accountKeyEnterprise", kTestInternal, &GXBuildManager::sinaAppKey, "sina-enterprise"},
        Case{"perModeReadWithoutSubKeyIsEmpty", kShipped, &GXBuildManager::schoolCode, ""},
        Case{"plainValue", kShipped, &GXBuildManager::tarvelProductCode, "campus"},
        Case{"plainValueInEveryMode", kTestInternal, &GXBuildManager::snsHost, "sns-everywhere"},
        Case{"wrongKindIsEmpty", kShipped, &GXBuildManager::ZULATKey, ""},
        Case{"missingKeyIsEmpty", kShipped, &GXBuildManager::weixinAppID, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Service keys end at 2 and channel keys at 5; numbers past the end or below 0 give empty text.
TEST(GXBuildManagerModes, KeysOutOfRangeAreEmpty) {
    EXPECT_EQ(GXBuildManager::serviceKeyFor(2), "GXBuildServiceDeveloper");
    EXPECT_EQ(GXBuildManager::serviceKeyFor(3), "");
    EXPECT_EQ(GXBuildManager::networkKeyFor(-1), "");
    EXPECT_EQ(GXBuildManager::channelKeyFor(5), "GXPublishChannelOther");
    EXPECT_EQ(GXBuildManager::channelKeyFor(6), "");
    EXPECT_EQ(GXBuildManager::accountKeyFor(1), "GXPublishAccountEnterprise");
}

TEST(GXBuildManagerModes, IntegersReadTheirText) {
    use(kTest);
    EXPECT_EQ(GXBuildManager::chatPort(), 15222);
    EXPECT_EQ(GXBuildManager::heraldMaxCount(), 42);
    // Here heraldmaxcount is a map and chatport is absent. Both read as empty text, which becomes
    // 0 as an integer.
    GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(
        QVariantMap{{"heraldmaxcount", QVariantMap{{"GXBuildServiceFormal", "7"}}}}, kShipped));
    EXPECT_EQ(GXBuildManager::heraldMaxCount(), 0);  // per-mode text read without a sub-key
    EXPECT_EQ(GXBuildManager::chatPort(), 0);
    // This is a plain TEST without the fixture's TearDown, so it clears the shared manager itself.
    GXBuildManager::setSharedManager(nullptr);
}

TEST(GXBuildManagerFile, MissingFileGivesAnEmptyConfiguration) {
    auto manager = GXBuildManager::fromFile("/nonexistent/configurations.json");
    EXPECT_TRUE(manager->dictionary().isEmpty());
    // A missing file still yields a manager, with the default options: service 0 and channel 1.
    EXPECT_EQ(manager->options().service, 0);
    EXPECT_EQ(manager->options().channel, 1);
}

// The checked-in resource selects the developer mode, which points at the local peers.
TEST(GXBuildManagerFile, ShippedResourcePointsAtTheLocalPeers) {
    const QString path = ServiceResources::pathForResource("configurations", "json");
    ASSERT_FALSE(path.isEmpty());
    GXBuildManager::setSharedManager(GXBuildManager::fromFile(path));
    // Service 2 selects the GXBuildServiceDeveloper entries.
    EXPECT_EQ(GXBuildManager::sharedManager().options().service, 2);
    EXPECT_EQ(GXBuildManager::mainHost(), "http://127.0.0.1:18080");
    EXPECT_EQ(GXBuildManager::pushHost(), "http://127.0.0.1:18080");
    EXPECT_EQ(GXBuildManager::ZULServiceIP(), "http://127.0.0.1:18090");
    EXPECT_EQ(GXBuildManager::ecomServiceIP(), "http://127.0.0.1:18090");
    EXPECT_EQ(GXBuildManager::ZULFileServerIP(), "http://127.0.0.1:18080");
    EXPECT_EQ(GXBuildManager::chatServer(), "127.0.0.1");
    EXPECT_EQ(GXBuildManager::chatPort(), 15222);
    EXPECT_EQ(GXBuildManager::chatDomain(), "localhost");
    EXPECT_EQ(GXBuildManager::passwordAESKey(), "hexdrumquiltmarble");
    EXPECT_FALSE(GXBuildManager::tarvelProductCode().isEmpty());
    GXBuildManager::setSharedManager(nullptr);
}

// The chat CA file is trusted only as the user's own regular file that nobody else may write: a
// shared temporary folder lets anyone leave a file or a link at the published name.
TEST(GXBuildManagerFile, TheChatCaIsTrustedOnlyAsOurOwnFileThatOthersCannotWrite) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A null value means the variable was unset, which the end of the test has to tell apart from
    // set but empty.
    const QByteArray saved = qgetenv("TMPDIR");
    // Must be set before the getter runs, since bare file names are looked up in the temporary
    // folder.
    qputenv("TMPDIR", folder.path().toUtf8());
    const QString own = folder.path() + "/own.crt";
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    auto make = [](const QString& path, QFile::Permissions permissions) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("-----BEGIN CERTIFICATE-----\n");
        file.close();
        // Set explicitly after creation, because the umask could strip the group and other write
        // bits from a new file.
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
    };
    make(own, readable);
    make(folder.path() + "/group.crt", readable | QFile::WriteGroup);
    make(folder.path() + "/other.crt", readable | QFile::WriteOther);
    // The target own.crt is itself accepted, so this row can fail only for being a link.
    ASSERT_TRUE(QFile::link(own, folder.path() + "/link.crt"));
    struct Row {
        QString value;
        // The full path expected from chatCaFile, even for a bare name; empty when the file is
        // refused.
        QString trusted;
    };
    const Row rows[] = {
        {"own.crt", own},  // a bare name is in the temporary folder
        {own, own},        // a full path as it is
        {"group.crt", ""}, {"other.crt", ""}, {"link.crt", ""}, {"missing.crt", ""}, {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value.toStdString());
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(
            QVariantMap{{"chatcafile", row.value}}, GXBuildManager::Options{}));
        EXPECT_EQ(GXBuildManager::chatCaFile(), row.trusted);
    }
    GXBuildManager::setSharedManager(nullptr);
    if (saved.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", saved);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
