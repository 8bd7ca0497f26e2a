#include "services/ChatStoreAccess.h"
#include "services/DatabaseManager.h"
#include "services/GXBuildManager.h"
#include "services/ServiceResources.h"
#include "support/ScopedApplicationContext.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

// Keeps the order of the list, so comparing the result also checks how the query sorts.
QStringList names(const QList<GXUserCenterSchoolModel>& schools) {
    QStringList list;
    for (const auto& s : schools) list << s.mdlNameSchool;
    return list;
}

class DatabaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context comes first because the icon addresses start with its main host.
        _context.emplace(QVariantMap{{"mainservicehost", "http://main.test"}});
        const QString path = ServiceResources::pathForResource("citys", "sqlite");
        // A fatal assertion here makes gtest skip the test body, so no test runs with _db unset.
        ASSERT_FALSE(path.isEmpty()) << "the build makes citys.sqlite";
        _db = std::make_unique<DatabaseManager>(path);
        ASSERT_TRUE(_db->isOpen());
    }
    std::optional<testing_support::ScopedApplicationContext> _context;
    // Declared after _context and therefore destroyed first, while the context still exists.
    std::unique_ptr<DatabaseManager> _db;
};

TEST_F(DatabaseManagerTest, ProvincesAreTheProvinceLevelDistricts) {
    const auto provinces = _db->provinces();
    EXPECT_EQ(provinces.size(), 34);
    ASSERT_FALSE(provinces.isEmpty());
    EXPECT_EQ(provinces.first().mdlCode, "110000");
    EXPECT_EQ(provinces.first().mdlName, QString::fromUtf8("北京市"));
    EXPECT_TRUE(provinces.first().mdlSchoolList.isEmpty());
}

TEST_F(DatabaseManagerTest, SchoolsOfAProvinceInCodeOrder) {
    const auto schools = _db->schoolsWithProvinceid("120000");
    ASSERT_TRUE(schools);
    EXPECT_EQ(names(*schools), QStringList({QString::fromUtf8("南开大学"), QString::fromUtf8("天津大学")}));
    EXPECT_EQ(schools->first().mdlCodeSchool, "10055");
    EXPECT_EQ(schools->first().mdlCodeDistrict, "120000");
    EXPECT_EQ(schools->first().mdlIconUrl, "");
    // An empty id gives no list at all, unlike an id that matches nothing, which gives an empty
    // list.
    EXPECT_FALSE(_db->schoolsWithProvinceid(""));
    // The whole text is compared as one district code. Spliced into the SQL, its last condition
    // would be true for every row.
    EXPECT_TRUE(_db->schoolsWithProvinceid("120000' or '1'='1")->isEmpty());
}

// As LIKE wildcards, % and _ would match every school, and 北京%大学 would match 北京交通大学. Taken
// literally they match nothing.
TEST_F(DatabaseManagerTest, SearchMatchesTheTextLiterally) {
    const struct {
        const char* text;
        int count;
    } cases[] = {
        {"交通大学", 3},  // 北京交通大学, 上海交通大学, 西安交通大学
        {"南开", 1},     {"%", 0}, {"_", 0}, {"\\", 0}, {"大学' or '1'='1", 0}, {"'", 0}, {"北京%大学", 0},
    };
    for (const auto& c : cases) {
        const auto schools = _db->schoolsWithSearchString(QString::fromUtf8(c.text));
        ASSERT_TRUE(schools) << c.text;
        EXPECT_EQ(schools->size(), c.count) << c.text;
    }
    EXPECT_FALSE(_db->schoolsWithSearchString(""));
}

TEST_F(DatabaseManagerTest, SearchGroupedUnderProvinces) {
    const auto provinces = _db->provincesAndSchoolsWithSearchString(QString::fromUtf8("交通大学"));
    ASSERT_TRUE(provinces);
    // The three matching schools lie in three different provinces; provinces without a match are
    // left out.
    ASSERT_EQ(provinces->size(), 3);
    for (const auto& province : *provinces) {
        ASSERT_EQ(province.mdlSchoolList.size(), 1);
        EXPECT_EQ(province.mdlSchoolList.first().mdlCodeDistrict, province.mdlCode);
        EXPECT_TRUE(province.mdlSchoolList.first().mdlIconUrl.startsWith("http://main.test/logo/"));
    }
    EXPECT_FALSE(_db->provincesAndSchoolsWithSearchString(""));
    EXPECT_TRUE(_db->provincesAndSchoolsWithSearchString("%")->isEmpty());
}

TEST_F(DatabaseManagerTest, ArchivedProvincesComeBack) {
    const auto archives = _db->getBeijingSchools();
    ASSERT_EQ(archives.size(), 1);
    const auto beijing = GXUserCenterProvinceModel::unarchive(archives.first());
    EXPECT_EQ(beijing.mdlCode, "110000");
    EXPECT_EQ(beijing.mdlSchoolList.size(), 8);
    EXPECT_EQ(beijing.mdlSchoolList.first().mdlIconUrl, "http://main.test/logo/10001.png");
    EXPECT_EQ(_db->provincesAndSchools().size(), 34);
}

TEST(DatabaseManagerMissing, MissingDatabaseGivesEmptyLists) {
    DatabaseManager db("/nonexistent/citys.sqlite");
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.provinces().isEmpty());
    // A database that is not open still yields a present but empty list for a non-empty text, so
    // dereferencing the optional is valid.
    EXPECT_TRUE(db.schoolsWithSearchString("a")->isEmpty());
}

// A chat store of plain records with a failure switch.
class FakePartner final : public ChatPartnerRecord {
public:
    QString id, nameText, icon, certify;
    QString fId() const override { return id; }
    void setFId(const QString& v) override { id = v; }
    QString name() const override { return nameText; }
    void setName(const QString& v) override { nameText = v; }
    QString iconUrl() const override { return icon; }
    void setIconUrl(const QString& v) override { icon = v; }
    QString certifyURL() const override { return certify; }
    void setCertifyURL(const QString& v) override { certify = v; }
};

class FakeChatStore final : public ChatStoreAccess {
public:
    QList<std::shared_ptr<FakePartner>> partners;
    int saves = 0;
    bool failFetch = false;
    std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> fetchChatters(const QString& code) override {
        // nullopt reports a failed fetch, while an unknown code gives an empty list. The manager
        // answers the first with null and the second by inserting a record.
        if (failFetch) return std::nullopt;
        QList<std::shared_ptr<ChatPartnerRecord>> found;
        for (const auto& p : partners) {
            if (p->id == code) found << p;
        }
        return found;
    }
    std::shared_ptr<ChatPartnerRecord> insertChatter() override {
        // The record joins the list with an empty id and is shared with the caller, so fields set
        // afterwards show up in later fetches.
        partners << std::make_shared<FakePartner>();
        return partners.last();
    }
    bool save() override { return ++saves > 0; }
    int countUnreadCircleMessages(const QString& circleId) override { return circleId == "7" ? 3 : 0; }
};

TEST(DatabaseManagerChat, PartnersAreFoundOrMade) {
    FakeChatStore store;
    DatabaseManager::setChatStore(&store);
    const QVariantMap user{{"codeUser", "42"}, {"nameUser", "n"}, {"iconUser", "i"}, {"userCertifyUrl", "c"}};

    auto made = DatabaseManager::getSpecificUser(user);  // new: inserted and saved
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "n");
    EXPECT_EQ(store.saves, 1);
    auto updated = DatabaseManager::getSpecificUser(QVariantMap{{"codeUser", "42"}, {"nameUser", "m"}});
    EXPECT_EQ(updated, made);  // known: updated in memory, not saved
    EXPECT_EQ(updated->name(), "m");
    EXPECT_EQ(store.saves, 1);

    EXPECT_EQ(DatabaseManager::getSpecificUserById("42"), made);
    auto byId = DatabaseManager::getSpecificUserById("43");
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->fId(), "43");
    // Id 43 was unknown, so a record was inserted and saved, taking the count from 1 to 2; looking
    // up 42 saved nothing.
    EXPECT_EQ(store.saves, 2);

    store.failFetch = true;
    EXPECT_FALSE(DatabaseManager::getSpecificUser(user));
    EXPECT_EQ(DatabaseManager::getCircleMsgUnread("7"), 3);
    // The store is a local variable, so it is withdrawn before it goes out of scope. Without a
    // store, lookups give null and the unread count is 0.
    DatabaseManager::setChatStore(nullptr);
    EXPECT_FALSE(DatabaseManager::getSpecificUserById("42"));
    EXPECT_EQ(DatabaseManager::getCircleMsgUnread("7"), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
