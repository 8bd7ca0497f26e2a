// The settings pages against a local community service: the two flag rules of the notice
// settings, the message and reminder pages, privacy and night mode, the version check with its
// badge, the feedback conversation, and the logout with its end state.
#include "account/AccountScreens.h"
#include "account/CellForUserCenterSettings.h"
#include "account/GXLogoutSequence.h"
#include "account/GXNightModelController.h"
#include "account/GXNoticeSettingController.h"
#include "account/GXNoticeSettings.h"
#include "account/GXPrivacyController.h"
#include "account/GXUserCenterAboutViewController.h"
#include "account/GXUserCenterNewsViewController.h"
#include "account/GXUserCenterSettingsViewController.h"
#include "campus/CampusScreens.h"
#include "chat/Chatter.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatStore.h"
#include "emoji/GXEmojiLabel.h"
#include "grades/GradeAccount.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/DeviceInfo.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Switch.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"
#include "router/GXScreenRegistry.h"
#include "services/GXHTTPQueue.h"
#include "services/GXSessionState.h"
#include "services/WQJSON.h"
#include "session/GXSessionHooks.h"
#include "sharing/ShareManager.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "usercenter/UserCenterScreens.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTemporaryDir>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// The logout shows this text for a failed request and also for a reply without an envelope; the
// message page shows it when its load fails.
constexpr char kNetworkFail[] = "网络异常, 请稍后再试";
constexpr char kUserCenter[] = "/sid/userCenterService/vid";

// For example "saveNoticeSet" becomes "/sid/userCenterService/vid/saveNoticeSet".
QString userCenterPath(const char* method) { return QString::fromLatin1(kUserCenter) + "/" + method; }

// The shell's logout steps, in the order they were asked for, and the version offers.
class LogoutShell final : public GXAppContext {
public:
    // Each logout step adds one word, so comparing the whole list checks both which steps ran and
    // their order.
    QStringList log;
    // Holds each version the page handed over, also one that offerVersion then declines.
    QList<QVariant> offered;

    // The answers from here to acquireCurrentUser are empty or do nothing; no test of the settings
    // pages looks at them.
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    void acquireCurrentUser(bool, bool) override {}
    void clearOfflineCache() override { log << "clearOffline"; }
    void clearFeedTeaser() override { log << "teaser"; }
    void clearConversationsForLogout() override { log << "conversations"; }
    void endUserSession() override { log << "session"; }
    void presentLoginChooser() override { log << "chooser"; }
    // Offers what has an upgrade type other than 0, as the shell does.
    bool offerVersion(const QVariant& data) override {
        // Recorded before the answer is worked out. A missing or unreadable upgrade type becomes 0
        // and is declined, which is how the page learns that the version is current.
        offered << data;
        return data.toMap().value(QStringLiteral("upgradeType")).toInt() != 0;
    }
};

TEST(GXNoticeSettingsTest, PermissionsReadBooleansRemindersOnlyTheTextOne) {
    struct Case {
        const char* name;
        const char* data;
        // An empty optional means the envelope could not be read at all, which differs from
        // settings that are all off.
        std::optional<GXNoticeSettings::MessagePermissions> permissions;
        std::optional<GXNoticeSettings::Reminders> reminders;
    };
    using P = GXNoticeSettings::MessagePermissions;
    using R = GXNoticeSettings::Reminders;
    // Both readers get the same data. For the permissions the number 1 is as good as the text "1".
    // For the reminders only the exact text "1" is on: 1, true, "true" and "01" all read as off.
    // An empty object reads as all off for both, but null data gives default permissions and no
    // reminders at all.
    const Case cases[] = {
        {"texts", R"({"flagAttention": "1", "flagFan": "0", "flagStranger": "1", "flagComment": "1",
                     "flagAt": "0", "flagCircleFeed": "1", "flagNewPost": "0", "flagNewVisitor": "1"})",
         P{true, false, true}, R{true, false, true, false, true}},
        {"numbers", R"({"flagAttention": 1, "flagFan": 1, "flagStranger": 0, "flagComment": 1, "flagAt": 1,
                       "flagCircleFeed": true, "flagNewPost": "true", "flagNewVisitor": "01"})",
         P{true, true, false}, R{false, false, false, false, false}},
        {"missing values", R"({})", P{}, R{}},
        {"null data", "null", P{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto envelope =
            WQJSON::wqjsonFromData(QByteArray(R"({"json": {"state": 1, "data": )") + c.data + "}}");
        // An ASSERT, because the envelope is dereferenced in the next lines.
        ASSERT_TRUE(envelope);
        EXPECT_EQ(GXNoticeSettings::permissionsFromEnvelope(*envelope), c.permissions);
        EXPECT_EQ(GXNoticeSettings::remindersFromEnvelope(*envelope), c.reminders);
    }
}

TEST(GXNoticeSettingsTest, SaveFormsInWireOrderWithTheFixedOnes) {
    // Five flags go in and seven fields come out: flagForward and flagCircleAnnounce have no
    // switch and are sent as "1" whatever the user chose. Here comment and new post are on, so
    // they become "1", and the other three become "0".
    const auto reminders = GXNoticeSettings::reminderFields({true, false, false, true, false});
    const GXNoticeSettings::Fields expected{
        {"flagComment", "1"},        {"flagAt", "0"},      {"flagForward", "1"},   {"flagCircleFeed", "0"},
        {"flagCircleAnnounce", "1"}, {"flagNewPost", "1"}, {"flagNewVisitor", "0"}};
    EXPECT_EQ(reminders, expected);
    // The permissions have no fixed fields, so three flags give three fields.
    const GXNoticeSettings::Fields permissions{
        {"flagAttention", "0"}, {"flagFan", "1"}, {"flagStranger", "1"}};
    EXPECT_EQ(GXNoticeSettings::permissionFields({false, true, true}), permissions);
}

TEST(GXNightModelTest, BrightnessFollowsTheStateFoundAndTheSwitch) {
    struct Case {
        const char* name;
        bool initOn;
        double brightness;
        QList<bool> switches;
        QList<double> expected;
    };
    // A visit that starts with night mode off at 0.5 dims to 0.3 and restores 0.5. One that starts
    // with it on has no earlier value to restore, so switching off multiplies by 1.6: 0.5 gives
    // 0.8, while 0.8 would give 1.28 and is held at 1.0. Switching on again returns to the
    // brightness found.
    const Case cases[] = {
        {"off at 0.5: on dims, off restores", false, 0.5, {true, false}, {0.3, 0.5}},
        {"on at 0.8: off caps at full", true, 0.8, {false}, {1.0}},
        {"on at 0.5: off brightens 1.6 times", true, 0.5, {false, true}, {0.8, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each flip is given the brightness found at the start, not the result of the flip before,
        // so repeated flips do not add up.
        for (int i = 0; i < c.switches.size(); ++i)
            EXPECT_DOUBLE_EQ(GXNightModelController::brightnessFor(c.initOn, c.switches[i], c.brightness),
                             c.expected[i]);
    }
}

// Gives each test a server, a window and a recording shell, and opens pages on a fresh navigation
// stack. The shell, the share manager and the chat store are reached through globals, so SetUp and
// TearDown must put them in place and clear them again.
class SettingsPagesTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(startPeerAndContext());
        ShareManager::instance().resetForTesting();
        GXAppContext::setShared(&shell);
        // A request the test has not stubbed is answered with a refusal, so it cannot pass for a
        // success.
        server.setDefaultReply(Reply::envelope(0, 0));
        openWindow();
    }
    void TearDown() override {
        // The window closes first, while the shell its pages may still call is in place.
        closeWindow();
        // Some tests point this at a GXChatStore on their own stack; cleared so that the next test
        // does not find the old pointer.
        GXChatServices::shared().store = nullptr;
        // The shell is a member of the fixture and dies with it, so the global pointer must not
        // outlive it.
        GXAppContext::setShared(nullptr);
        ShareManager::instance().resetForTesting();
        closeContext();
    }

    static pf::UserDefaults& defaults() { return pf::UserDefaults::standardUserDefaults(); }
    // The screen on top of a stack whose root is a plain screen; waits for its first requests.
    template <class T>
    T* open(T* screen) {
        // Each call starts a new stack, so a loop can open the same kind of page again and again.
        openNavigation();
        return push(screen);
    }
    template <class Cell>
    static Cell* cellAt(pf::TableView* table, int section, int row) {
        // Scrolled to first, because a table may hold no cell for a row that is off the screen.
        // The cast gives null when the cell is of another class.
        table->scrollToRow({section, row}, pf::TableView::ScrollPosition::None, false);
        return qobject_cast<Cell*>(table->cellForRow({section, row}));
    }
    // Does what a finger does: it moves the switch and then reports the change. The event is sent
    // by hand so that the page's handler runs, and settle() gives a save it starts time to finish.
    static void flip(pf::Switch* sw) {
        sw->setOn(!sw->isOn());
        sw->sendActions(pf::Control::ValueChanged);
        settle();
    }
    // Writes the fields as "name=value" in the order they were sent, so one comparison covers
    // names, values and order.
    static QStringList fieldList(const HttpTestServer::Request& request) {
        QStringList out;
        for (const auto& [name, value] : request.formFields) out << name + "=" + value;
        return out;
    }

    testing_support::ManualClock clock;
    LogoutShell shell;
};

TEST_F(SettingsPagesTest, MessagePageKeepsSoundLocallyAndSavesWhoMayWrite) {
    // The two local switches get opposite values, so that a mix-up between them would show.
    defaults().setBool(true, "voiceMode");
    defaults().setBool(false, "vibratingMode");
    server.reply("GET", userCenterPath("getNoticeSetInfo"),
                 Reply::ok(QJsonObject{{"flagAttention", "1"}, {"flagFan", 1}, {"flagStranger", "0"}}));
    server.reply("POST", userCenterPath("saveNoticeSet"), Reply::ok());
    auto* page = open(new GXUserCenterNewsViewController());
    // Flattens the sections into one list: sound and vibration first, then the three permissions.
    // It reads the page's model, not the cells.
    auto values = [page] {
        QList<bool> out;
        for (const auto& section : page->arrSettings())
            for (const auto& row : section) out << row.value;
        return out;
    };
    // The first two values come from the defaults, the rest from the reply, where the text "1" and
    // the number 1 both read as on.
    EXPECT_EQ(values(), (QList<bool>{true, false, true, true, false}));
    auto* sound = cellAt<CellForUserCenterNews>(page->table(), 0, 0);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->lblTitle()->text(), "声音");
    EXPECT_TRUE(sound->swchSwitch()->isOn());

    // The sound switch: the defaults only, nothing sent.
    const int before = server.requestCount();
    flip(sound->swchSwitch());
    EXPECT_FALSE(defaults().boolForKey("voiceMode"));
    EXPECT_EQ(server.requestCount(), before);

    // Strangers allowed: every switch of the section goes, in order.
    flip(cellAt<CellForUserCenterNews>(page->table(), 1, 2)->swchSwitch());
    const auto saves = server.requests(userCenterPath("saveNoticeSet"));
    ASSERT_EQ(saves.size(), 1);
    // A single flip sends all three permissions. flagFan was loaded as a number and goes back as
    // the text "1".
    EXPECT_EQ(fieldList(saves[0]), (QStringList{"flagAttention=1", "flagFan=1", "flagStranger=1"}));
    EXPECT_EQ(values(), (QList<bool>{false, false, true, true, true}));

    // A refused save keeps the user's position on screen and shows the service's words.
    server.reply("POST", userCenterPath("saveNoticeSet"), Reply::envelope(0, 1, "暂不能修改"));
    auto* fans = cellAt<CellForUserCenterNews>(page->table(), 1, 1);
    // This flip turns the fans switch off, and the service refuses the save.
    flip(fans->swchSwitch());
    EXPECT_FALSE(fans->swchSwitch()->isOn());
    // The cell shows the position the user chose while the model still holds the last accepted
    // value. The reminder page behaves differently: there the model takes the choice even when it
    // is refused.
    EXPECT_TRUE(page->arrSettings()[1][1].value);
    EXPECT_TRUE(toasts().contains("暂不能修改"));
}

TEST_F(SettingsPagesTest, MessagePageLoadFailuresLeaveEverySwitchOff) {
    struct Case {
        const char* name;
        Reply reply;
        QString toast;
    };
    const Case cases[] = {
        {"network", Reply::dropped(), kNetworkFail},
        {"refused", Reply::envelope(0, 1, "请稍后"), "请稍后"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        server.reply("GET", userCenterPath("getNoticeSetInfo"), c.reply);
        auto* page = open(new GXUserCenterNewsViewController());
        // Section 1 alone comes from the service. Sound and vibration are kept on the device and
        // do not depend on this load.
        for (const auto& row : page->arrSettings()[1]) EXPECT_FALSE(row.value);
        EXPECT_TRUE(toasts().contains(c.toast));
    }
}

TEST_F(SettingsPagesTest, ReminderPageCountsOnlyTheTextOneAndSendsEveryFlag) {
    server.reply("GET", userCenterPath("getNotifyrecInfo"),
                 Reply::ok(QJsonObject{{"flagComment", "1"},
                                       {"flagAt", 1},
                                       {"flagCircleFeed", "0"},
                                       {"flagNewPost", "1"},
                                       {"flagNewVisitor", true}}));
    server.reply("POST", userCenterPath("saveNotifyrecSet"), Reply::ok());
    auto* page = open(new GXNoticeSettingController());
    // flagAt came as the number 1 and flagNewVisitor as true, and neither counts as on here. The
    // message page would have read the number as on.
    EXPECT_EQ(page->flags(), (GXNoticeSettings::Reminders{true, false, false, true, false}));
    EXPECT_FALSE(cellAt<CellForUserCenterNews>(page->table(), 0, 1)->swchSwitch()->isOn());

    // Turns flagAt on. The save carries the complete set, with the two fixed flags, and not just
    // the one that changed.
    flip(cellAt<CellForUserCenterNews>(page->table(), 0, 1)->swchSwitch());
    const auto saves = server.requests(userCenterPath("saveNotifyrecSet"));
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(fieldList(saves[0]),
              (QStringList{"flagComment=1", "flagAt=1", "flagForward=1", "flagCircleFeed=0",
                           "flagCircleAnnounce=1", "flagNewPost=1", "flagNewVisitor=0"}));
    // This page confirms a successful save with a toast.
    EXPECT_TRUE(toasts().contains("保存成功"));

    // Refused: the service's words, the user's choice stays.
    clearToasts();
    server.reply("POST", userCenterPath("saveNotifyrecSet"), Reply::envelope(0, 1, "保存失败了"));
    // The third row of the second section is the new visitor flag, which was off; the flip turns
    // it on.
    flip(cellAt<CellForUserCenterNews>(page->table(), 1, 2)->swchSwitch());
    EXPECT_TRUE(page->flags().newVisitor);
    EXPECT_TRUE(toasts().contains("保存失败了"));
}

TEST_F(SettingsPagesTest, PrivacyAndNightModeKeepTheirSwitchOnTheDevice) {
    auto* privacy = open(new GXPrivacyController());
    auto* cell = cellAt<AccountCell>(privacy->table(), 0, 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->swtch()->isOn());
    flip(cell->swtch());
    // The switch writes straight to the defaults under this key.
    EXPECT_TRUE(defaults().boolForKey("recommendafterfollow"));

    // Night mode on at 0.5: 0.3; off again on the same visit: 0.5; the switch is remembered.
    pf::Screen::mainScreen().setBrightness(0.5);
    // The page takes 0.5 as the brightness to return to, so it has to be set before the page
    // opens.
    auto* night = open(new GXNightModelController());
    flip(night->tswitch());
    EXPECT_DOUBLE_EQ(pf::Screen::mainScreen().brightness(), 0.3);
    EXPECT_TRUE(defaults().boolForKey("nightmode"));
    flip(night->tswitch());
    EXPECT_DOUBLE_EQ(pf::Screen::mainScreen().brightness(), 0.5);
    // Left on deliberately, so that the later visit finds "nightmode" set.
    flip(night->tswitch());
    // A later visit starts from the night-mode position it finds, at the brightness of that moment.
    pf::Screen::mainScreen().setBrightness(0.8);
    auto* again = open(new GXNightModelController());
    EXPECT_TRUE(again->tswitch()->isOn());
    // Off from a visit that started on: 0.8 times 1.6 is above full brightness, so the result is
    // 1.0.
    flip(again->tswitch());
    EXPECT_DOUBLE_EQ(pf::Screen::mainScreen().brightness(), 1.0);
    EXPECT_FALSE(defaults().boolForKey("nightmode"));
}

TEST_F(SettingsPagesTest, RowsOpenTheirPages) {
    // The registry is shared by the whole process. Emptied first, it holds just the screens
    // registered below, and it is emptied again at the end.
    GXScreenRegistry::resetForTesting();
    registerAccountScreens();
    registerUserCenterScreens();
    // The user centre's settings button opens the settings page.
    auto* root = new GXUserCenterRootViewController();
    // This stack has the user centre as its root instead of a plain screen, because the settings
    // page must be reached through its button.
    nav = std::make_unique<pf::NavigationController>(root);
    window->setRootViewController(nav.get());
    root->view();
    root->settingsButtonClick();
    flush();
    auto* page = qobject_cast<GXUserCenterSettingsViewController*>(nav->topViewController());
    ASSERT_TRUE(page);
    page->view();
    // Rows that open a page by name. The version row and the logout button act on the spot and
    // have tests of their own.
    const struct {
        int section, row;
        const char* screen;
    } rows[] = {
        {0, 0, "GXUserCenterEditViewController"}, {0, 1, "GXMyAcountController"},
        {1, 0, "GXUserCenterNewsViewController"}, {1, 1, "GXNoticeSettingController"},
        {2, 0, "GXNightModelController"},         {3, 0, "GXPrivacyController"},
        {3, 1, "GXBlackListController"},          {4, 1, "GXUserCenterAboutViewController"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.screen);
        page->table()->tapRowForTesting({r.section, r.row});
        flush();
        ASSERT_TRUE(nav->topViewController());
        // The class name is read from the meta object, which checks the page that opened without
        // needing its header. STREQ compares the characters, not the pointers.
        EXPECT_STREQ(nav->topViewController()->metaObject()->className(), r.screen);
        // Back to the same settings page, so that the next tap lands on it and the stack does not
        // grow.
        nav->popToViewController(page, false);
        flush();
        settle();
    }
    GXScreenRegistry::resetForTesting();
}

TEST_F(SettingsPagesTest, VersionCheckOffersOrSaysCurrentAndTheBadgeFollowsLastVersion) {
    struct Case {
        const char* name;
        Reply reply;
        bool offered;
        bool toast;
    };
    // The page offers each accepted answer to the shell. With type 0 the shell declines and the
    // toast says the version is current. A refusal leads to the same toast without an offer, and a
    // network failure to neither.
    const Case cases[] = {
        {"optional", Reply::ok(QJsonObject{{"upgradeType", 1}}), true, false},
        {"forced", Reply::ok(QJsonObject{{"upgradeType", 2}}), true, false},
        {"current", Reply::ok(QJsonObject{{"upgradeType", 0}}), true, true},
        {"refused", Reply::envelope(0, 1, "x"), false, true},
        {"network", Reply::dropped(), false, false},
    };
    auto* page = open(new GXUserCenterSettingsViewController());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        shell.offered.clear();
        // Matched by prefix, because the path ends in the version number. The handler is replaced
        // in each round, and settle() lets the request finish while the row it refers to still
        // exists.
        server.handlePrefix("GET", "/checkVersion/versionNum/",
                            [&c](const HttpTestServer::Request&) { return c.reply; });
        page->table()->tapRowForTesting({4, 2});
        settle();
        EXPECT_EQ(shell.offered.size(), c.offered ? 1 : 0);
        EXPECT_EQ(toasts().contains("已是最新版本, 无需升级!"), c.toast);
    }
    // The badge shows on the version row alone while "lastversion" holds an archive.
    defaults().setObject(QByteArray("archive"), "lastversion");
    // The badge is decided when a cell is filled, so the table has to reload after the key
    // changes.
    page->table()->reloadData();
    EXPECT_FALSE(cellAt<CellForUserCenterSettings>(page->table(), 4, 2)->ivNew()->isHidden());
    EXPECT_FALSE(cellAt<CellForUserCenterSettings>(page->table(), 4, 2)->ivNew()->image().isNull())
        << "the badge has its picture";
    EXPECT_TRUE(cellAt<CellForUserCenterSettings>(page->table(), 4, 1)->ivNew()->isHidden());
    defaults().removeObjectForKey("lastversion");
    page->table()->reloadData();
    EXPECT_TRUE(cellAt<CellForUserCenterSettings>(page->table(), 4, 2)->ivNew()->isHidden());
}

TEST_F(SettingsPagesTest, TheAboutPageShowsItsLogoAndAReadableVersion) {
    auto* about = open(new GXUserCenterAboutViewController());
    // The logo at its own size, centred, 19 below the bar.
    const pf::Image logo = pf::Image::named("users_ic_logo");
    // Without this, a missing picture would compare equal to an equally empty one and the checks
    // below would prove nothing.
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(about->ivLogo()->image().pixels(), logo.pixels());
    EXPECT_EQ(about->ivLogo()->frame().size(), logo.size());
    // Half of the screen's width of 320.
    EXPECT_DOUBLE_EQ(about->ivLogo()->frame().center().x(), 160);
    EXPECT_DOUBLE_EQ(about->ivLogo()->frame().top(), about->navbar()->frame().bottom() + 19);
    // White 10-point text on its badge, the whole title inside the badge.
    const QString version = QStringLiteral("版本%1").arg(pf::DeviceInfo::shared().bundleVersion());
    EXPECT_EQ(about->btnEdition()->title(), version);
    EXPECT_EQ(about->btnEdition()->titleColor(), QColor(Qt::white));
    EXPECT_EQ(about->btnEdition()->frame(), QRectF(124, about->ivLogo()->frame().bottom() + 15, 73, 19));
    // The text is measured in the title's own font, so a longer version string or a larger font
    // fails here before it is cut off on screen.
    EXPECT_LE(pf::Font::widthOfText(version, about->btnEdition()->titleLabel()->font()), 73);
    EXPECT_EQ(about->btnEdition()->backgroundImage().pixels(), pf::Image::named("users_edition_bg").pixels());
    EXPECT_EQ(about->ivSloganBG()->image().pixels(), pf::Image::named("users_about_bg.png").pixels());
    // 25 on the left, 270 wide and 25 left over make 320, so the picture is centred.
    EXPECT_EQ(about->ivSloganBG()->frame(), QRectF(25, about->btnEdition()->frame().bottom() + 10, 270, 156));
    // The description in the emoji label, 11 points in "666666" with 3 points between lines.
    EXPECT_EQ(about->labSlogan()->text(), GXUserCenterAboutViewController::kDescription);
    EXPECT_EQ(about->labSlogan()->lineSpace(), 3);
    // The text wraps at 224, exactly the width of the frame checked next, which starts at 48 and
    // leaves 48 on the right.
    EXPECT_EQ(about->labSlogan()->constrainWidth(), 320 - 96);
    EXPECT_EQ(about->labSlogan()->frame(), QRectF(48, about->ivSloganBG()->frame().top() + 45, 224, 80));
    EXPECT_EQ(about->labSlogan()->textColor(), UIColorHex::hexChangeFloat("666666"));
    // A picture of the page is written only when this variable names a folder; an ordinary run
    // skips it.
    if (const QString dir = qEnvironmentVariable("CAMPUS_SHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(pf::WindowCapture::save(window.get(), dir + "/about.png"));
    }
}

TEST_F(SettingsPagesTest, FeedbackRecordIsReusedPerUser) {
    QTemporaryDir dir;
    // A database file in a temporary folder, which is removed with the test, so each run starts
    // without conversations.
    GXChatStore store(dir.filePath("chat.sqlite"));
    GXChatServices::shared().store = &store;
    auto* page = open(new GXUserCenterSettingsViewController());
    // The feedback record belongs to the current user, so the code is set before the page is asked
    // for it.
    GXSessionState::setUserCode("10001");
    const auto first = page->getFeedbackUser();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->f_id, "101");
    EXPECT_EQ(first->f_name, "意见反馈");
    // The same row id twice means that the second call found the record and did not add another.
    EXPECT_EQ(page->getFeedbackUser()->rowId, first->rowId);
    GXSessionState::setUserCode("10002");
    const auto other = page->getFeedbackUser();
    EXPECT_NE(other->rowId, first->rowId);
    EXPECT_EQ(other->f_receiverId, "10002");
    // The partner comes first, then the owner. Two calls for this user have left one record.
    EXPECT_EQ(store.conversations("101", "10001").size(), 1);
}

TEST_F(SettingsPagesTest, FeedbackOpensTheChatFeaturesConversationWithTheStoredPartner) {
    QTemporaryDir dir;
    GXChatStore store(dir.filePath("chat.sqlite"));
    GXChatServices::shared().store = &store;
    GXSessionState::setUserCode("10001");
    // The conversation screen belongs to the chat feature: opened by name, with the partner the
    // page has just stored.
    GXScreenRegistry::resetForTesting();
    QVariantMap asked;
    // A plain screen takes the conversation's name and keeps the values it was opened with. The
    // factory refers to the local variable above, so the registry must be emptied before the test
    // ends.
    GXScreenRegistry::registerScreen("ChatingViewController", [&asked](const QVariantMap& values) {
        asked = values;
        return new GXController();
    });
    auto* page = open(new GXUserCenterSettingsViewController());
    page->openFeedback();
    flush();
    EXPECT_NE(nav->topViewController(), page);
    EXPECT_EQ(asked.value("userCode").toString(), "101");
    EXPECT_TRUE(asked.value("newPartner").toBool());
    // The partner must already be in the store, since the conversation is opened with its code and
    // not with the record.
    ASSERT_EQ(store.conversations("101", "10001").size(), 1);
    EXPECT_EQ(store.conversations("101", "10001").first()->f_name, "意见反馈");
    GXScreenRegistry::resetForTesting();
}

TEST_F(SettingsPagesTest, PeerKeepsEachUsersSettingsAcrossVisits) {
    peers::AccountSettingsPeer peer;
    peer.addUser({"10001", "小明", "ming@school.cn", {}});
    // The function tells the peer which user a request comes from; here each one counts as user
    // 10001.
    peer.install(server, [](const HttpTestServer::Request&) { return QStringLiteral("10001"); });
    // Numbers on the message page read as on; a change is stored for the user.
    auto* news = open(new GXUserCenterNewsViewController());
    for (const auto& row : news->arrSettings()[1]) EXPECT_TRUE(row.value);
    // The stranger switch was on, so the flip turns it off and the peer must store "0".
    flip(cellAt<CellForUserCenterNews>(news->table(), 1, 2)->swchSwitch());
    EXPECT_EQ(peer.flag("10001", "flagStranger"), "0");
    // A new page has nothing from the earlier one, so the value it shows must have come back from
    // the service.
    auto* again = open(new GXUserCenterNewsViewController());
    EXPECT_FALSE(again->arrSettings()[1][2].value);
    // Reminders are text; the fixed ones stay "1".
    auto* reminders = open(new GXNoticeSettingController());
    // Reading all five as on shows that the peer sends them as the text "1"; numbers would read as
    // off on this page.
    EXPECT_EQ(reminders->flags(), (GXNoticeSettings::Reminders{true, true, true, true, true}));
    flip(cellAt<CellForUserCenterNews>(reminders->table(), 0, 0)->swchSwitch());
    EXPECT_EQ(peer.flag("10001", "flagComment"), "0");
    EXPECT_EQ(peer.flag("10001", "flagForward"), "1");
    // A third visit reads the saved flag back as off.
    EXPECT_FALSE(open(new GXNoticeSettingController())->flags().comment);
}

// What a logout leaves, for each kind of reply.
TEST_F(SettingsPagesTest, LogoutEndState) {
    // The grade account is the campus feature's: it asks the logout to forget it at start-up.
    GXSessionHooks::resetForTesting();
    // The grade account's clean-up is hooked in here. Without this call the logout would leave
    // that account in place and the checks on it below would fail.
    registerCampusScreens();
    // Keys that must survive a logout, whether it is accepted or not. They are written exactly as
    // they are stored.
    const QStringList kept{
        "username", "loingName", "logintype", "hasIMEI", "nightmode", "recommendafterfollow", "lastversion"};
    struct Case {
        const char* name;
        bool pushToken;
        Reply reply;
        // Chooses between the two sets of checks below: nothing changed, or all of the old user's
        // data cleared.
        bool loggedOut;
        QStringList shellLog;
        QString toast;
    };
    // Both accepted rows have 1 as the first number, whatever the second is. The teaser goes as
    // soon as the service has answered, even with a refusal or a reply that is no envelope, but
    // not after an HTTP failure. The other steps follow an accepted logout only.
    const Case cases[] = {
        {"accepted with a push token",
         true,
         Reply::envelope(1, 1),
         true,
         {"teaser", "conversations", "session", "clearOffline", "chooser"},
         {}},
        {"accepted without one",
         false,
         Reply::envelope(1, 0),
         true,
         {"teaser", "conversations", "session", "clearOffline", "chooser"},
         {}},
        {"refused", true, Reply::envelope(0, 1, "退出失败"), false, {"teaser"}, "退出失败"},
        {"no envelope", true, Reply::raw("<html/>", "text/html"), false, {"teaser"}, kNetworkFail},
        {"HTTP failure", true, Reply::withStatus(500), false, {}, kNetworkFail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        shell.log.clear();
        server.clearRecord();
        ShareManager::instance().resetForTesting();
        // Each key in the table gets the same old value, so a removed, a changed and an untouched
        // key can all be told apart afterwards.
        for (const auto& change : GXLogoutSequence::kDefaultsChanges) defaults().setObject("old", change.key);
        for (const QString& key : kept) defaults().setObject("kept", key);
        if (c.pushToken)
            defaults().setObject(QByteArray::fromHex("0a0b0c0d0e0f1011"), "pushtoken");
        else
            defaults().removeObjectForKey("pushtoken");
        GradeAccount::saveHasUser(true);
        GradeAccount::saveUsername("2020001");
        GradeAccount::savePassword("grade-secret");
        GXSessionState::setSessionId("sid-1");
        GXSessionState::setToken("thrift-token");
        // A second cookie beside the session shows that the whole store is emptied, not just
        // "idSession".
        GXHTTPQueue::shared().cookieStore().setCookiesFromUrl(
            {QNetworkCookie("idSession", "sid-1"), QNetworkCookie("other", "v")},
            QUrl(server.baseUrl() + "/sns"));
        server.reply("POST", "/sns/logout", c.reply);

        auto* page = open(new GXUserCenterSettingsViewController());
        page->table()->scrollToRow({5, 0}, pf::TableView::ScrollPosition::None, false);
        // Called for its effect and not its result: the logout button is part of this row's cell
        // and exists only once the cell has been made.
        page->table()->cellForRow({5, 0});
        ASSERT_TRUE(page->logoutButton());
        page->logoutButton()->sendActions(pf::Control::TouchUpInside);
        settle();

        const auto sent = server.requests("/sns/logout");
        // An ASSERT, because the lines below read the first request.
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, "POST");
        // The token is sent as hex digits in angle brackets with a blank after each four bytes, so
        // 0a0b0c0d0e0f1011 becomes <0a0b0c0d 0e0f1011>. Without a stored token the field is left
        // out, not sent empty.
        EXPECT_EQ(fieldList(sent[0]), c.pushToken ? QStringList{"token=<0a0b0c0d 0e0f1011>"} : QStringList{});
        EXPECT_EQ(shell.log, c.shellLog);
        EXPECT_EQ(toasts().contains(c.toast), !c.toast.isEmpty());

        for (const QString& key : kept) EXPECT_EQ(defaults().stringForKey(key), "kept") << key.toStdString();
        if (!c.loggedOut) {
            // After a refusal or a failure the user is still logged in, so not one of the keys may
            // have changed.
            for (const auto& change : GXLogoutSequence::kDefaultsChanges)
                EXPECT_EQ(defaults().stringForKey(change.key), "old") << change.key;
            EXPECT_EQ(GXSessionState::token(), "thrift-token");
            EXPECT_TRUE(defaults().boolForKey("kUDHasGradeUser"));
            EXPECT_TRUE(ShareManager::instance().recordedCalls().isEmpty());
            continue;
        }
        int removed = 0;
        for (const auto& change : GXLogoutSequence::kDefaultsChanges) {
            const QVariant value = defaults().objectForKey(change.key);
            switch (change.change) {
                case GXLogoutSequence::Change::Remove:
                    EXPECT_FALSE(value.isValid()) << change.key;
                    ++removed;
                    break;
                case GXLogoutSequence::Change::SetNo:
                    // A missing key also reads as false, so the value must be present as well.
                    EXPECT_TRUE(value.isValid() && !defaults().boolForKey(change.key)) << change.key;
                    break;
                case GXLogoutSequence::Change::SetYes:
                    EXPECT_TRUE(defaults().boolForKey(change.key)) << change.key;
                    break;
            }
        }
        // The loop takes its expectations from the same table the logout uses, so an entry dropped
        // from the table would go unnoticed; the fixed count catches that.
        EXPECT_EQ(removed, 24);
        // Written out apart from the table: after a logout sound is on and vibration off, whatever
        // the old user had chosen.
        EXPECT_TRUE(defaults().boolForKey("voiceMode"));
        EXPECT_FALSE(defaults().boolForKey("vibratingMode"));
        // The grade account.
        EXPECT_TRUE(defaults().objectForKey("kUDHasGradeUser").isValid());
        // The flag is set to no rather than removed, while the name and the password of the grade
        // account are removed.
        EXPECT_FALSE(defaults().boolForKey("kUDHasGradeUser"));
        EXPECT_FALSE(defaults().objectForKey("kUDGradeUserName").isValid());
        EXPECT_FALSE(defaults().objectForKey("kUDGradeUserPassword").isValid());
        // The push token stays for the next binding.
        EXPECT_EQ(defaults().dataForKey("pushtoken").isEmpty(), !c.pushToken);
        // No session of the old user is left: no session id, no token, no cookie.
        EXPECT_FALSE(GXSessionState::sessionId());
        EXPECT_FALSE(GXSessionState::token());
        EXPECT_TRUE(
            GXHTTPQueue::shared().cookieStore().cookiesForUrl(QUrl(server.baseUrl() + "/sns")).isEmpty());
        // Compared as a whole list, so each sign-out has to come before its matching position in
        // the deletions and no further call may appear.
        EXPECT_EQ(ShareManager::instance().recordedCalls(),
                  (QStringList{"loginout:5", "deleteThird:5", "loginout:3", "deleteThird:0", "loginout:0",
                               "deleteThird:3"}));
        // The settings stack is back at its root.
        EXPECT_EQ(nav->viewControllers().size(), 1);
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
