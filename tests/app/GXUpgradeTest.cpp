// The silent version check against a local HTTP server: which offers are shown, what the two
// buttons remember, and the dialog's texts and layout.
#include "kit/NoticesTestSupport.h"

#include "app/GXUpgrade.h"
#include "app/GXVersion.h"
#include "app/GXVersionView.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/DeviceInfo.h"
#include "platform/Label.h"
#include "platform/URLOpener.h"

#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// A successful envelope around the version dictionary. The tests vary the type and name; the
// default address is the one the download and tip checks look for, and an empty uri makes an offer
// that has nothing to open.
Reply offer(int type, const QString& name, const QString& uri = "http://dl.example/campus.ipa") {
    return Reply::ok(QJsonObject{{"upgradeType", type},
                                 {"versionName", name},
                                 {"apkSize", "5MB"},
                                 {"upgradeURI", uri},
                                 {"upgradeDesc", "notes"}});
}

// The check runs through the GXUpgrade singleton, and what it remembers between checks lives in
// the user defaults as an archived version and a skipped flag. The helpers set and read that pair
// directly, so a test can start from a given state without pressing buttons.
class GXUpgradeTest : public NoticesTest {
protected:
    void SetUp() override {
        NoticesTest::SetUp();
        // Clears the addresses opened by earlier tests, since the tests compare the opener's whole
        // list or its length.
        pf::URLOpener::resetForTesting();
        path = "/checkVersion/versionNum/" + pf::DeviceInfo::shared().bundleVersion();
    }
    // Runs one check answered by reply; false when it did not end.
    bool check(const Reply& reply) {
        // The reply has to be registered before the check starts, or the request could reach a
        // server with no answer for it.
        server.reply("GET", path, reply);
        GXUpgrade::check();
        // With no request under way the wait below would succeed at once, and a check that never
        // asked the server would pass as one that ended.
        if (!GXUpgrade::sharedInstance().request()) return false;
        return testing_support::spinUntil([] { return GXUpgrade::sharedInstance().request() == nullptr; });
    }
    static void postpone(const QString& name, bool skipped) {
        GXVersion stored;
        stored.setUpgradeType(GXVersion::Optional);
        stored.setName(name);
        GXUpgrade::postponeVersion(stored);
        // Written after postponeVersion, so the flag holds the case's value whatever that call
        // leaves in it.
        pf::UserDefaults::standardUserDefaults().setBool(skipped, GXUpgrade::kSkippedKey);
    }
    static QString postponedName() {
        // The key is spelled out rather than taken from GXUpgrade, so renaming it there fails here
        // instead of silently losing what installed programs have stored. Nothing stored and an
        // unreadable archive both give an empty name.
        const auto stored =
            GXVersion::unarchive(pf::UserDefaults::standardUserDefaults().dataForKey("lastversion"));
        return stored ? stored->name() : QString();
    }

    QString path;
};

TEST(GXVersionTest, NamesCompareByTheirNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts compare as numbers from the left: 1.10 beats 1.9 because 10 > 9, though as text it
    // would sort first, and 2 beats 1.99 on the first part alone. A missing part counts as zero,
    // so 1.0 equals 1. Letters still break a tie (1.2b over 1.2a), and an empty name is below 1.0.
    const Case cases[] = {
        {"1.10", "1.9", 1},  {"1.9", "1.10", -1}, {"2", "1.99", 1},    {"1.0", "1", 0},
        {"1.2.1", "1.2", 1}, {"2.0", "2.0", 0},   {"1.2b", "1.2a", 1}, {"", "1.0", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(GXVersion::compareNames(c.a, c.b), c.order);
    }
}

TEST(GXVersionTest, ReadsTheReplyAndSurvivesTheArchive) {
    EXPECT_FALSE(GXVersion::gxVersionFromDictionary(QVariant()).has_value());
    // A JSON null arrives as a variant holding nullptr, which is not the same as an invalid
    // variant; neither may become a version.
    EXPECT_FALSE(GXVersion::gxVersionFromDictionary(QVariant::fromValue(nullptr)).has_value());
    // Types above 2 fold into Forced, a numeric size is taken as text, and an empty address must
    // end as an invalid URL.
    const auto forced = GXVersion::gxVersionFromDictionary(
        QVariantMap{{"upgradeType", 5}, {"versionName", "3.0"}, {"apkSize", 12}, {"upgradeURI", ""}});
    ASSERT_TRUE(forced.has_value());
    EXPECT_EQ(forced->upgradeType(), GXVersion::Forced);
    EXPECT_EQ(forced->size(), "12");
    EXPECT_FALSE(forced->url().isValid());
    // Unlike null, an empty dictionary is a version, one that offers nothing.
    const auto none = GXVersion::gxVersionFromDictionary(QVariantMap{});
    EXPECT_EQ(none->upgradeType(), GXVersion::None);

    GXVersion v;
    v.setUpgradeType(1);
    v.setName("2.1");
    v.setSize("18MB");
    v.setUrl(QUrl("http://dl.example/x"));
    v.setDesc("d");
    const auto back = GXVersion::unarchive(v.archivedData());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->upgradeType(), 1);
    EXPECT_EQ(back->name(), "2.1");
    EXPECT_EQ(back->size(), "18MB");
    EXPECT_EQ(back->url(), QUrl("http://dl.example/x"));
    EXPECT_EQ(back->desc(), "d");
    EXPECT_FALSE(GXVersion::unarchive("not an archive").has_value());
}

TEST_F(GXUpgradeTest, WhichOffersAreShown) {
    struct Case {
        const char* name;
        const char* postponed;  // nullptr: nothing postponed
        bool skipped;
        Reply reply;
        int shown;  // 0 none, 1 optional, 2 forced
        const char* postponedAfter;
        bool skippedAfter;
    };
    // An optional offer is held back only when the flag is set and its name is not above the
    // postponed one: 1.9 against a postponed 1.10 stays away, 1.10 against 1.9 is shown. A forced
    // offer ignores both. Showing a dialog leaves the stored pair alone. A successful reply
    // without an offer clears it, while a refusal, a server error or a dropped connection keeps
    // it; the refused reply carries type 2 to prove its data is not used.
    const Case cases[] = {
        {"first offer", nullptr, false, offer(1, "2.0"), 1, "", false},
        {"older than the postponed one", "1.10", true, offer(1, "1.9"), 0, "1.10", true},
        {"newer than the postponed one", "1.9", true, offer(1, "1.10"), 1, "1.9", true},
        {"the postponed one again", "2.0", true, offer(1, "2.0"), 0, "2.0", true},
        {"postponed but not skipped", "2.0", false, offer(1, "2.0"), 1, "2.0", false},
        {"forced after a postponed one", "2.0", true, offer(2, "2.0"), 2, "2.0", true},
        {"type above 2 is forced", nullptr, false, offer(5, "2.0"), 2, "", false},
        {"nothing to offer resets", "2.0", true, Reply::ok(QJsonObject{{"upgradeType", 0}}), 0, "", false},
        {"no data resets", "2.0", true, Reply::ok(), 0, "", false},
        {"refused", "2.0", true, Reply::envelope(0, 1, "no", QJsonObject{{"upgradeType", 2}}), 0, "2.0",
         true},
        {"server error", "2.0", true, Reply::withStatus(500), 0, "2.0", true},
        {"dropped", "2.0", true, Reply::dropped(), 0, "2.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow();
        // Clears the name and the flag left by the previous case, so a case with nothing postponed
        // really starts empty.
        GXUpgrade::forgetPostponedVersion();
        if (c.postponed) postpone(c.postponed, c.skipped);
        server.clearRecord();
        ASSERT_TRUE(check(c.reply));
        ASSERT_GE(server.requestCount(path), 1);  // a dropped GET may be retried once
        EXPECT_EQ(server.lastRequest().method, "GET");
        const auto views = shown<GXVersionView>();
        ASSERT_EQ(views.size(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(views.first()->isOptional(), c.shown == 1);
            EXPECT_EQ(views.first()->btnLater()->isHidden(), c.shown == 2);
            EXPECT_EQ(views.first()->frame(), window->bounds());
        }
        EXPECT_EQ(postponedName(), c.postponedAfter);
        EXPECT_EQ(pf::UserDefaults::standardUserDefaults().boolForKey("upgradeskipped"), c.skippedAfter);
    }
}

TEST_F(GXUpgradeTest, SettingsCheckOffersEvenAnIgnoredVersionAndRemembersIt) {
    struct Case {
        const char* name;
        QVariant data;
        int shown;  // 0 none, 1 optional, 2 forced
        const char* postponedAfter;
    };
    const QVariantMap optional{{"upgradeType", 1}, {"versionName", "2.0"}};
    const QVariantMap forced{{"upgradeType", 2}, {"versionName", "2.1"}};
    const Case cases[] = {
        {"the ignored version again", optional, 1, "2.0"},
        {"forced", forced, 2, "2.1"},
        {"nothing new", QVariantMap{{"upgradeType", 0}}, 0, ""},
        {"no data", QVariant(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow();
        // Repeated for every case because each offer rewrites the stored version or clears it.
        postpone("2.0", true);
        // Takes the reply's data directly, without the server. The offered version becomes the
        // postponed one, but with the flag off, so a later silent check would still show it.
        EXPECT_EQ(GXUpgrade::offerCheckedVersion(c.data), c.shown != 0);
        const auto views = shown<GXVersionView>();
        ASSERT_EQ(views.size(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(views.first()->isOptional(), c.shown == 1);
        }
        EXPECT_EQ(postponedName(), c.postponedAfter);
        EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().boolForKey("upgradeskipped"));
    }
}

TEST_F(GXUpgradeTest, LaterPostponesAndNowOpensTheDownload) {
    ASSERT_TRUE(check(offer(1, "2.0")));
    ASSERT_EQ(shown<GXVersionView>().size(), 1);
    shown<GXVersionView>().first()->btnLater()->sendActions(pf::Control::TouchUpInside);
    clock.advance(400);
    flush();
    EXPECT_TRUE(shown<GXVersionView>().isEmpty());
    EXPECT_EQ(postponedName(), "2.0");
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().boolForKey("upgradeskipped"));

    // The same offer stays away; a newer one comes, and "现在升级" forgets the postponed one.
    ASSERT_TRUE(check(offer(1, "2.0")));
    EXPECT_TRUE(shown<GXVersionView>().isEmpty());
    // 2.0.1 has a third part where the postponed 2.0 counts as zero, so it is newer and gets past
    // the flag.
    ASSERT_TRUE(check(offer(1, "2.0.1")));
    ASSERT_EQ(shown<GXVersionView>().size(), 1);
    shown<GXVersionView>().first()->btnNow()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(pf::URLOpener::shared().openedURLs(), QList<QUrl>{QUrl("http://dl.example/campus.ipa")});
    // Checked before the clock moves: the postponed version is forgotten on the press itself, not
    // once the dialog has gone.
    EXPECT_EQ(postponedName(), "");
    EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().boolForKey("upgradeskipped"));
    clock.advance(400);
    flush();
    EXPECT_TRUE(shown<GXVersionView>().isEmpty());

    // A forced dialog stays after "现在升级"; without an address nothing is opened.
    ASSERT_TRUE(check(offer(2, "3.0", "")));
    ASSERT_EQ(shown<GXVersionView>().size(), 1);
    shown<GXVersionView>().first()->btnNow()->sendActions(pf::Control::TouchUpInside);
    // Well beyond the 400 after which an optional dialog is gone, so one that is merely slow to
    // close would be noticed.
    clock.advance(1000);
    flush();
    EXPECT_EQ(shown<GXVersionView>().size(), 1);
    // Still the single address from the optional offer above; this press added none.
    EXPECT_EQ(pf::URLOpener::shared().openedURLs().size(), 1);
}

// Where the desktop cannot open the download address, "现在升级" says so and gives the address;
// where it can, nothing is said.
TEST_F(GXUpgradeTest, NowTellsTheStudentWhenTheAddressCannotBeOpened) {
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opened" : "no browser");
        clearWindow();
        pf::URLOpener::resetForTesting();
        // Set after the reset, so that each pass starts from the opener's defaults plus this one
        // answer.
        pf::URLOpener::shared().setCanOpenScheme("http", opens);
        ASSERT_TRUE(check(offer(2, opens ? "4.0" : "4.1")));
        ASSERT_EQ(shown<GXVersionView>().size(), 1);
        shown<GXVersionView>().first()->btnNow()->sendActions(pf::Control::TouchUpInside);
        const auto tips = shown<GXTipView>();
        ASSERT_EQ(tips.size(), opens ? 0 : 1);
        if (!opens) {
            EXPECT_TRUE(tips.first()->title().contains("http://dl.example/campus.ipa"));
        }
        // The address stands long enough to be read and typed (a message's usual 1.6 s is not),
        // then goes by itself, as every message does.
        clock.advance(8000);
        flush();
        EXPECT_EQ(shown<GXTipView>().size(), opens ? 0 : 1);
        // Together with the 8000 above this makes 11 s: the tip must last past 8 s and be gone by
        // then.
        clock.advance(3000);
        flush();
        EXPECT_TRUE(shown<GXTipView>().isEmpty());
    }
    pf::URLOpener::resetForTesting();
}

TEST_F(GXUpgradeTest, DialogTextsAndLayout) {
    GXVersion version;
    version.setName("2.0");
    version.setSize("5MB");
    version.setDesc("notes");
    struct Case {
        bool optional;
        const char* title;
        double nowX;
    };
    // A forced dialog has no later button, so the remaining one moves from 29 to 79.
    for (const Case& c : {Case{true, "版本升级提醒", 29}, Case{false, "强制升级提示", 79}}) {
        SCOPED_TRACE(c.title);
        GXVersionView view;
        view.setGxversion(version);
        view.setIsOptional(c.optional);
        view.layoutSubviews();
        EXPECT_EQ(view.labTitle()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(view.labContent()->text(), QString::fromUtf8("发现新版本: 2.0\n大小: 5MB\n\nnotes"));
        EXPECT_EQ(view.btnNow()->frame().x(), c.nowX);
        // Heights chain downwards: the button sits 18 below the text and the card ends 11 below
        // the button, so longer notes make a taller card, which stays centred.
        EXPECT_EQ(view.btnNow()->frame().y(), view.labContent()->frame().bottom() + 18);
        EXPECT_EQ(view.container()->frame().width(), 250);
        EXPECT_EQ(view.container()->frame().height(), view.btnNow()->frame().bottom() + 11);
        EXPECT_EQ(view.container()->frame().center(), QRectF(0, 0, 320, 480).center());
    }
    // Refreshed without a version ever being set: the captions stay and their values are empty.
    GXVersionView empty;
    empty.refresh();
    EXPECT_EQ(empty.labContent()->text(), QString::fromUtf8("发现新版本: \n大小: \n\n"));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
