// The home page's records and cache, the reading models converted from the Thrift answers, and the
// read stores of news and announcements, offline.
#include "home/AnnounceItem.h"
#include "home/AnnounceManager.h"
#include "home/MainManager.h"
#include "home/NewsItem.h"
#include "home/NewsManager.h"
#include "interfaces/content/Announcement.h"
#include "interfaces/content/FileStore.h"
#include "interfaces/content/News.h"
#include "interfaces/content/OAnnouncement.h"
#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// Feeds the home page's models and stores with hand-made input and checks what they keep, with no
// server involved. Two plain tests build records, from JSON text through json() and from Thrift
// structures filled in memory, and compare the fields; text that is not a JSON object becomes an
// empty map. The HomeStoresTest tests work on state shared by the whole process: the user
// defaults, the bundle version and the shared news and announcement managers. The fixture resets
// that state before each test, and restart() imitates a new launch by dropping the managers while
// the defaults stay.
QVariantMap json(const char* text) { return QJsonDocument::fromJson(text).object().toVariantMap(); }

class HomeStoresTest : public ::testing::Test {
protected:
    // The defaults outlive a test, so a test that writes another key must add it to this list, or
    // its value leaks into the next test. The managers are reset last, once the entries are gone
    // and the build is "100", so that whatever they load is this clean state.
    void SetUp() override {
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        for (const char* key :
             {"main_ad", "main_shortcut", "main_version", "readnews", "readannounce", "readannounceversion",
              "newsTimeStamp", "username", "announce_tt_7", "announce_tt_8"})
            defaults.removeObjectForKey(key);
        pf::DeviceInfo::shared().setBundleVersion("100");
        NewsManager::resetSharedForTesting();
        AnnounceManager::resetSharedForTesting();
    }
    // Drops the managers that hold this test's marks. The defaults entries and the bundle version
    // stay as the test left them until the next SetUp.
    void TearDown() override {
        NewsManager::resetSharedForTesting();
        AnnounceManager::resetSharedForTesting();
    }
    // A later start of the application: the stores load again from the defaults.
    static void restart(const QString& version) {
        // The version has to change before the managers are reset, because the announcement marks
        // are kept or dropped by comparing it with the stored one.
        pf::DeviceInfo::shared().setBundleVersion(version);
        NewsManager::resetSharedForTesting();
        AnnounceManager::resetSharedForTesting();
    }
    static pf::UserDefaults& defaults() { return pf::UserDefaults::standardUserDefaults(); }
};

TEST(HomeRecordsTest, PostersAndShortcutsReadTheirReplyKeys) {
    const MainAd ad(json(R"({"id": 12, "fileId": "f1", "fileUrl": "http://h/p.png", "index": 3, "status": "2",
                             "listId": "41", "title": "T", "url": "sns://x", "createTime": 1.5e12})"));
    // The reply's types are loose: id comes as a number and is kept as text, status comes as text
    // and is kept as a number.
    EXPECT_EQ(ad.code, "12");
    EXPECT_EQ(ad.fileurl, "http://h/p.png");
    EXPECT_EQ(ad.index, 3);
    EXPECT_EQ(ad.status, 2);
    EXPECT_EQ(ad.listid, 41);  // a number written as text
    EXPECT_EQ(ad.createTime, 1.5e12);
    // A JSON null reads as 0, it does not fail the record.
    EXPECT_EQ(MainAd(json(R"({"listId": null})")).listid, 0);
    EXPECT_EQ(MainAd::fromArchive(ad.archived()), ad);

    struct Case {
        const char* name;
        const char* reply;
        // One case uses 9007199254740993, which is 2^53 + 1, the first whole number a double
        // cannot hold. A conversion through double would give ...992 and fail the case.
        qint64 appid;
        QString msgFlag;
        // The badge shows for flag "3" but not for "0" or for a missing or null flag.
        bool badge;
    };
    const Case cases[] = {
        {"no idApp, no newMessage", R"({"id": "1", "name": "新闻"})", 0, QString(), false},
        {"idApp and a flag", R"({"id": "2", "idApp": 1, "newMessage": "3"})", 1, "3", true},
        {"flag 0", R"({"id": "3", "idApp": "9007199254740993", "newMessage": 0})", 9007199254740993LL, "0",
         false},
        {"null flag", R"({"id": "4", "newMessage": null})", 0, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MPShortcutNew shortcut(json(c.reply));
        EXPECT_EQ(shortcut.appid, c.appid);
        // QString compares a null and an empty string as equal, so this does not tell the two
        // apart.
        EXPECT_EQ(shortcut.msgFlag, c.msgFlag);
        EXPECT_EQ(shortcut.showsBadge(), c.badge);
    }

    MPShortcutNew full(json(R"({"id": "5", "name": "公告", "description": "d", "image": "http://h/i.png",
                                "url": "sns://announcement", "position": "2", "newMessage": "1", "idApp": 7})"));
    const MPShortcutNew back = MPShortcutNew::fromArchive(full.archived());
    // Comparing two archives finds a field that is lost on the way back. A field that archived()
    // leaves out would be missing on both sides, which is what the count on the next line is for:
    // eight entries for the eight keys of the reply.
    EXPECT_EQ(back.archived(), full.archived());
    EXPECT_EQ(back.archived().size(), 8);
    EXPECT_EQ(back.msgFlag, "1");
    EXPECT_EQ(back.appid, 7);
}

// The models the home service hands the news and announcement screens: ids past 32 bits kept, each
// part the request did not ask for (or the server left out) told apart from an empty one, rows and
// files the wire leaves null skipped.
TEST(ReadingModelsTest, KeepWideIdsAndTellMissingPartsApart) {
    // 2^33 + 7 is 8589934599; cut to 32 bits it would be 7. Each id and time below adds a
    // different offset, so a truncated value and two swapped fields both show up as a mismatch.
    constexpr qint64 kWide = (qint64(1) << 33) + 7;
    auto file = [](qint64 id, const char* name) {
        auto f = std::make_shared<FsTFile>();
        f->setId0(id);
        f->setName(std::string(name));
        return f;
    };
    auto source = std::make_shared<NewsTSubscribeSource>();
    source->setId0(kWide + 1);
    source->setName(std::string("校园要闻"));
    source->setSubscribeStatus(1);
    auto news = std::make_shared<NewsTNews>();
    news->setId0(kWide);
    auto basic = std::make_shared<NewsTNewsBasic>();
    basic->setTitle(std::string("标题"));
    basic->setSubscribeSource(source);
    basic->setSource(std::string("新闻网"));
    basic->setSmallIcon(kWide + 2);
    basic->setTimeCreate(kWide + 3);
    news->setBasicInfo(basic);
    news->setAttachments(std::vector<std::shared_ptr<FsTFile>>{file(kWide + 4, "a.txt"), nullptr});
    news->setStatus(1);

    NewsTNewsPage page;
    // A filled row, a null row and an empty row go in, and two come out: the null one is dropped,
    // while the empty structure still counts and becomes items[1].
    page.setItems(std::vector<std::shared_ptr<NewsTNews>>{news, nullptr, std::make_shared<NewsTNews>()});
    page.setTimestamp(kWide + 5);
    NewsIndexNews index;
    index.setSubscribeSources(std::vector<std::shared_ptr<NewsTSubscribeSource>>{
        source, nullptr, std::make_shared<NewsTSubscribeSource>()});
    // The page is copied here, so changes made to it after this line would not reach the index.
    index.setNewsPage(std::make_shared<NewsTNewsPage>(page));

    const NewsIndex start = NewsIndex::fromWire(index);
    // ASSERT rather than EXPECT, since the lines below index into the list and a shorter one would
    // be read past its end.
    ASSERT_EQ(start.sources.size(), 2);
    EXPECT_EQ(start.sources[0].id, kWide + 1);
    EXPECT_EQ(start.sources[0].name, std::optional<QString>("校园要闻"));
    EXPECT_EQ(start.sources[0].subscribeStatus, 1);
    EXPECT_EQ(start.sources[1].name, std::nullopt);  // a source without a name has no title
    ASSERT_TRUE(start.firstPage);
    EXPECT_EQ(start.firstPage->timestamp, kWide + 5);
    ASSERT_EQ(start.firstPage->items.size(), 2);
    const NewsItem& full = *start.firstPage->items[0];
    EXPECT_EQ(full.id, kWide);
    EXPECT_TRUE(full.hasBasic);
    EXPECT_EQ(full.title, "标题");
    // Two different wire fields: sourceName is the name of the subscribe source, origin is the
    // free text set with setSource().
    EXPECT_EQ(full.sourceName, "校园要闻");
    EXPECT_EQ(full.origin, "新闻网");
    EXPECT_EQ(full.smallIcon, kWide + 2);
    EXPECT_EQ(full.timeCreate, kWide + 3);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.viewCount, std::nullopt);  // no statistics asked for: no count
    ASSERT_EQ(full.attachments.size(), 1);
    EXPECT_EQ(full.attachments[0].id, kWide + 4);
    EXPECT_EQ(full.attachments[0].name, "a.txt");
    const NewsItem& bare = *start.firstPage->items[1];
    // An empty title alone could also come from the server; hasBasic is what tells that the whole
    // part was missing.
    EXPECT_FALSE(bare.hasBasic);
    EXPECT_TRUE(bare.title.isEmpty());
    // An index without a page gives no page at all, not an empty one.
    EXPECT_EQ(NewsIndex::fromWire(NewsIndexNews()).firstPage, std::nullopt);

    auto announce = std::make_shared<AnnouncementTAnnouncement>();
    announce->setId0(kWide);
    auto base = std::make_shared<AnnouncementTAnnouncementBase>();
    base->setViewCount(9);
    announce->setBaseInfo(base);
    auto admin = std::make_shared<AnnouncementTAdminTime>();
    admin->setUpdateTime(kWide + 6);
    announce->setAdminTime(admin);
    AnnouncementAnnouncementIndex announceIndex;
    auto announcePage = std::make_shared<AnnouncementTAnnouncementPage>();
    announcePage->setItems(std::vector<std::shared_ptr<AnnouncementTAnnouncement>>{announce});
    // Without a timestamp on the wire the model must report nullopt, which a caller can tell from
    // a real 0.
    announcePage->unsetTimestamp();
    announceIndex.setAnnouncementPage(announcePage);
    const AnnounceIndex announces = AnnounceIndex::fromWire(announceIndex);
    EXPECT_TRUE(announces.sources.isEmpty());
    ASSERT_TRUE(announces.firstPage);
    EXPECT_EQ(announces.firstPage->timestamp, std::nullopt);
    ASSERT_EQ(announces.firstPage->items.size(), 1);
    const AnnounceItem& item = *announces.firstPage->items[0];
    EXPECT_EQ(item.id, kWide);
    EXPECT_TRUE(item.hasBase);
    EXPECT_EQ(item.viewCount, 9);
    EXPECT_FALSE(item.hasDetail);  // a page asked without the detail part: no online time
    EXPECT_EQ(item.onlineTime, 0);
    // The update time comes from the admin part, the view count above from the base part, so each
    // is filled without the detail part.
    EXPECT_EQ(item.updateTime, kWide + 6);
}

// The steps build on each other: the shortcuts saved first must outlast the emptied poster list,
// so that the version check has something to drop.
TEST_F(HomeStoresTest, MainManagerCacheAndVersion) {
    MainAd ad;
    ad.code = "1";
    ad.fileurl = "http://h/a.png";
    auto shortcut = std::make_shared<MPShortcutNew>();
    shortcut->code = "9";
    shortcut->msgFlag = "2";
    MainManager::saveAds({ad});
    MainManager::saveShorcuts({shortcut});
    // Saving a list that is not empty also stamps the entry with the running build, which SetUp
    // made "100".
    EXPECT_EQ(defaults().stringForKey("main_version"), "100");
    ASSERT_EQ(MainManager::ads().size(), 1);
    EXPECT_EQ(MainManager::ads().first(), ad);
    ASSERT_EQ(MainManager::shorcuts().size(), 1);
    EXPECT_EQ(MainManager::shorcuts().first()->msgFlag, "2");  // badges survive

    // An empty list removes its entry and leaves the version alone.
    defaults().setObject("old", "main_version");
    MainManager::saveAds({});
    EXPECT_FALSE(defaults().objectForKey("main_ad").isValid());
    EXPECT_EQ(defaults().stringForKey("main_version"), "old");
    // The shortcuts can still be read although the stamp says "old": reading does not compare
    // versions, only checkDataVersion() drops outdated lists.
    EXPECT_EQ(MainManager::shorcuts().size(), 1);

    // Another build: both lists go and the version is written; a second check changes nothing.
    MainManager::checkDataVersion();
    EXPECT_TRUE(MainManager::shorcuts().isEmpty());
    EXPECT_EQ(defaults().stringForKey("main_version"), "100");
    MainManager::saveShorcuts({shortcut});
    // The stamp is "100" and so is the build, so the list saved on the line before stays.
    MainManager::checkDataVersion();
    EXPECT_EQ(MainManager::shorcuts().size(), 1);

    // A missing stamp counts as another build.
    defaults().removeObjectForKey("main_version");
    MainManager::checkDataVersion();
    EXPECT_TRUE(MainManager::shorcuts().isEmpty());
}

TEST_F(HomeStoresTest, ReadMarksPerUserAndBuild) {
    defaults().setObject("1001", "username");
    // The user name is stored as text and read as a number; it selects whose marks are used.
    EXPECT_EQ(NewsManager::currenUserID(), 1001);
    EXPECT_FALSE(NewsManager::isNewsRead("5"));
    EXPECT_TRUE(NewsManager::readNewsOfUser(1001).isEmpty());
    NewsManager::saveNewReadNews("5");
    // Marking the same id twice keeps one entry, and an empty id is not stored, so the list ends
    // as just "5".
    NewsManager::saveNewReadNews("5");
    NewsManager::saveNewReadNews("");
    EXPECT_EQ(NewsManager::readNewsOfUser(1001), QStringList{"5"});
    EXPECT_FALSE(NewsManager::isNewsRead(""));
    AnnounceManager::saveNewReadAnnounce("77");
    EXPECT_TRUE(AnnounceManager::isAnnounceRead("77"));

    // Another user sees his own marks.
    defaults().setObject("1002", "username");
    // No manager was reset after the user changed, so the user must be looked up again at each
    // call and not remembered from the first one.
    EXPECT_FALSE(NewsManager::isNewsRead("5"));
    EXPECT_FALSE(AnnounceManager::isAnnounceRead("77"));
    defaults().setObject("1001", "username");

    // Same build: both survive a restart. New build: the announcements go, the news stay.
    restart("100");
    EXPECT_TRUE(NewsManager::isNewsRead("5"));
    EXPECT_TRUE(AnnounceManager::isAnnounceRead("77"));
    restart("101");
    EXPECT_TRUE(NewsManager::isNewsRead("5"));
    EXPECT_FALSE(AnnounceManager::isAnnounceRead("77"));
    // The stamp is checked after a read mark was asked for, when the announcement store has loaded
    // and replaced "100" by the new build.
    EXPECT_EQ(defaults().stringForKey("readannounceversion"), "101");
}

TEST_F(HomeStoresTest, BareListBelongsToTheUserOfTheFirstUseAndTimestampsAreShared) {
    // A bare list carries no user. It is planted together with the user name before the first use
    // of the store, because that first use decides who gets the marks: 42 here, and 43 then sees
    // none.
    defaults().setObject(QStringList{"3", "4"}, "readnews");
    defaults().setObject("42", "username");
    EXPECT_TRUE(NewsManager::isNewsRead("4"));
    defaults().setObject("43", "username");
    EXPECT_FALSE(NewsManager::isNewsRead("4"));
    EXPECT_EQ(NewsManager::readNewsOfUser(42), (QStringList{"3", "4"}));

    // Something else in the entry is ignored and replaced at the next save.
    restart("100");
    // The junk is planted after the reset and before the store is used again. The current user is
    // still 43, hence the key in the dictionary checked below.
    defaults().setObject("junk", "readnews");
    NewsManager::saveNewReadNews("9");
    EXPECT_EQ(defaults().dictionaryForKey("readnews").value("43").toStringList(), QStringList{"9"});

    EXPECT_EQ(NewsManager::timestamp(), 0);
    // The value has 13 digits, too wide for 32 bits, and reads back from the defaults as decimal
    // text.
    NewsManager::saveTimestamp(1700000000123LL);
    EXPECT_EQ(defaults().stringForKey("newsTimeStamp"), "1700000000123");
    // The timestamp comes first and the app id second. Each app has its own entry, so saving 22
    // for app 8 leaves the 11 of app 7 alone, and app 9, which was never saved, reads as 0.
    AnnounceManager::saveTimestamp(11, 7);
    AnnounceManager::saveTimestamp(22, 8);
    EXPECT_EQ(AnnounceManager::keyForAppid(7), "announce_tt_7");
    EXPECT_EQ(AnnounceManager::timestampForAppid(7), 11);
    EXPECT_EQ(AnnounceManager::timestampForAppid(8), 22);
    EXPECT_EQ(AnnounceManager::timestampForAppid(9), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
