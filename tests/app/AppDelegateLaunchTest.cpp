// The launch with the test clock: first-launch clearing and defaults, the automatic-login
// decision, launch by URL, terminal registration, cache trimming and the splash picture.
#include "ShellTestSupport.h"

#include "app/GXSplashController.h"
#include "app/GXTabBarController.h"
#include "platform/Dispatcher.h"
#include "platform/DurableFile.h"
#include "platform/DurableWriter.h"
#include "platform/ImageView.h"
#include "platform/Keychain.h"
#include "platform/WindowCapture.h"
#include "services/ApplicationContext.h"
#include "services/GXCrypto.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QJsonObject>
#include <QThread>

#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

// The login values a first launch must clear and a later one must keep. The strings are the stored
// keys themselves, so a spelling such as "loingName" has to stay as it is.
const QStringList kLoginKeys{"lastversion", "username",         "loingName",          "logintype",
                             "zulusername", "password",         "hexdrumquiltmarble", "autologinpassword",
                             "chatkey",     "tokenfromplatform"};

// Filled by captureLog while that handler is installed; a test empties it before each launch so
// that lines of an earlier case don't count.
QStringList g_logLines;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) { g_logLines << message; }

// A file of the given size (sparse: nothing is written).
void makeFile(const QString& path, qint64 size) {
    // A fatal assertion returns from the function it stands in, so this helper must return void,
    // and a failure here doesn't stop the calling test.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Growing an empty file by resizing sets its length without writing data, which keeps the
    // cases of 40 MiB and more fast. A size of 0 leaves an empty file.
    ASSERT_TRUE(file.resize(size));
}

class AppDelegateLaunchTest : public ShellTest {};

TEST_F(AppDelegateLaunchTest, FirstLaunchClearsTheLoginOnceAndSetsTheDefaults) {
    auto& store = defaults();
    // Without this marker the launch takes the first-launch path; the launch sets it again, which
    // is why the second launch below keeps the login.
    store.removeObjectForKey("clearlastuser");
    for (const QString& key : kLoginKeys) store.setObject("old", key);
    store.setObject("x", "planes");
    store.setObject("1", "IsTermReg");
    launch();
    for (const QString& key : kLoginKeys) EXPECT_FALSE(store.objectForKey(key).isValid()) << qPrintable(key);
    EXPECT_TRUE(store.boolForKey("clearlastuser"));
    EXPECT_FALSE(store.objectForKey("planes").isValid());
    EXPECT_EQ(store.stringForKey("IsTermReg"), "1");  // kept when present
    EXPECT_EQ(store.objectForKey("voiceMode"), QVariant(true));
    EXPECT_EQ(store.objectForKey("vibratingMode"), QVariant(false));
    EXPECT_EQ(store.stringForKey("sharetodynamic"), "1");
    EXPECT_TRUE(qobject_cast<GXSplashController*>(delegate->window()->rootViewController()));
    EXPECT_TRUE(ShareManager::instance().isRegistered());
    EXPECT_TRUE(pf::Analytics::shared().isStarted());

    // The first application has to be gone before the next launch. The marker is now stored, so
    // the same keys with new values must survive.
    application.reset();
    flush();
    for (const QString& key : kLoginKeys) store.setObject("kept", key);
    launch();
    for (const QString& key : kLoginKeys) EXPECT_EQ(store.stringForKey(key), "kept") << qPrintable(key);
}

// On the desktop the window is the program's: titled with its display name (its desktop entry's
// "Name"), with its icon, and grouped with the installed desktop entry.
TEST_F(AppDelegateLaunchTest, TheWindowIsTitledAndIconedAsTheDesktopEntryItBelongsTo) {
    launch();
    QFile entry(QStringLiteral(CAMPUS_SOURCE_DIR "/packaging/" CAMPUS_APP_ID ".desktop.in"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QString name;
    // Localised entries such as "Name[zh]=" don't match the prefix, and the 5 skipped characters
    // are "Name=" itself. If several lines match, the last one wins.
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Name="))) name = line.mid(5);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(delegate->window()->windowTitle().toStdString(), name.toStdString());
    EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), name.toStdString());
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), CAMPUS_APP_ID);
    EXPECT_FALSE(delegate->window()->windowIcon().isNull());
    EXPECT_FALSE(QGuiApplication::windowIcon().availableSizes().isEmpty());
}

TEST_F(AppDelegateLaunchTest, TheLaunchLendsTheChatSessionToTheContextInPlaceUntilTheShellEnds) {
    // Taken before the launch, so the address comparisons below show that the launch uses the
    // context already installed instead of replacing it.
    ApplicationContext& shared = context->context();
    launch();
    EXPECT_EQ(ApplicationContext::installed(), &shared);  // the test's context: the launch made none
    EXPECT_EQ(shared.chatSession(), chat);
    auto replacement = std::make_unique<GXNullChatSession>();
    // The raw pointer is taken before ownership moves to the delegate, as the unique_ptr is empty
    // afterwards. The context must follow to the new session at once, without another launch.
    GXNullChatSession* next = replacement.get();
    delegate->setChatSession(std::move(replacement));
    EXPECT_EQ(shared.chatSession(), next);
    application.reset();
    // The session is only lent: once the application is gone the context must not keep a pointer
    // to it, while the context itself stays installed.
    EXPECT_EQ(shared.chatSession(), nullptr);
    EXPECT_EQ(ApplicationContext::installed(), &shared);
}

TEST_F(AppDelegateLaunchTest, WithoutAUsablePasswordKeyTheLaunchStopsWithAMessage) {
    struct Case {
        const char* name;
        QVariant key;  // invalid: the setting is missing
        bool launches;
    };
    // A usable key is text that isn't blank and has at most 32 bytes. The two rows around the
    // limit fix it: 33 bytes stop the launch, 32 let it through.
    const Case cases[] = {
        {"missing", QVariant(), false},
        {"empty", QString(""), false},
        {"blank", QString("  \t "), false},
        {"one value per mode", QVariantMap{{"GXBuildServiceFormal", "formal-key"}}, false},
        {"a number", 42, false},
        {"33 bytes, which would be cut", QString(33, QLatin1Char('k')), false},
        {"32 bytes", QString(32, QLatin1Char('k')), true},
        {"the test key", QString(kAesKey), true},
    };
    // Copied before the loop, because each round replaces the shared manager this dictionary comes
    // from.
    const QVariantMap base = GXBuildManager::sharedManager().dictionary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap config = base;
        // Removed first and put back only when the row has a value, so "missing" means that the
        // key is absent, not that it is present with an invalid value.
        config.remove("passwordaeskey");
        if (c.key.isValid()) config.insert("passwordaeskey", c.key);
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));

        g_logLines.clear();
        // The handler is swapped only around the launch and put back before the checks, so their
        // own output goes the normal way.
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        // Built by hand because the result of launch() is what the test examines: it is expected
        // to be false in six of the eight rows.
        application = std::make_unique<pf::Application>(std::make_unique<AppDelegate>());
        delegate = AppDelegate::app();
        delegate->setChatSession(std::make_unique<GXNullChatSession>());
        const bool launched = application->launch();
        qInstallMessageHandler(previous);

        EXPECT_EQ(launched, c.launches);
        // A refused launch stops before a window exists and never becomes active, so code that
        // runs after such a launch can't count on window().
        EXPECT_EQ(delegate->window() != nullptr, c.launches);
        EXPECT_EQ(application->applicationState() == pf::Application::State::Active, c.launches);
        EXPECT_EQ(g_logLines.contains(QString::fromLatin1(AppDelegate::kMissingPasswordKeyMessage)),
                  !c.launches)
            << g_logLines.join(" | ").toStdString();
        application.reset();
        flush();
    }
}

TEST_F(AppDelegateLaunchTest, AutomaticLoginDecision) {
    struct Case {
        const char* name;
        QVariant token;
        QString loginName;
        QString password;
        bool byURL;
        bool autoLogin;
    };
    // A token that isn't empty is enough alone. An empty one counts as none, but a name with a
    // password still logs in. A launch by URL overrides all of them, even with every credential
    // stored.
    const Case cases[] = {
        {"nothing stored", {}, "", "", false, false},
        {"token only", "tok", "", "", false, true},
        {"empty token, name and password", "", "u", "p", false, true},
        {"empty token alone", "", "", "", false, false},
        {"name without password", {}, "u", "", false, false},
        {"credentials but launched by URL", "tok", "u", "p", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDefaults();
        defaults().setObject(c.token, "autologinpassword");
        defaults().setObject(c.loginName, "loingName");
        defaults().setObject(c.password, "password");
        // The push service is shared by the whole process, so without the reset the requests of
        // earlier rows would be added to this row's count.
        pf::PushService::resetForTesting();
        pf::LaunchOptions options;
        if (c.byURL) options.url = QUrl("campus-share://callback");
        launch(options);
        EXPECT_EQ(delegate->isAutoLoging(), c.autoLogin);
        EXPECT_EQ(delegate->lanuchFromPlatform(), c.byURL);
        // Without automatic login and without a token the launch registers for push itself.
        EXPECT_EQ(pf::PushService::shared().registrationRequests().size(), c.autoLogin ? 0 : 1);
        application.reset();
        flush();
    }
}

TEST_F(AppDelegateLaunchTest, LaunchByURLFadesTheSplashPictureAfterEightTenthsOfASecond) {
    // A cached splash picture shows over the main screen at the hand-over.
    const QString address = server.baseUrl() + "/splash/one.png";
    defaults().setObject(address, "flashimageurl");
    QDir().mkpath(GXFileManager::documentPath());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture is saved under the name derived from its address, which is where the launch
    // looks for it, so it can show without a download.
    ASSERT_TRUE(
        picture.save(GXFileManager::documentPath() + "/" + GXFileManager::fileNameFromURL(QUrl(address))));
    defaults().setObject("tok", "autologinpassword");

    pf::LaunchOptions options;
    // The stored token would log in by itself; the URL is what keeps the login away, as the two
    // checks after the launch confirm.
    options.url = QUrl("campus-share://callback");
    launchToTabs(options);
    pf::View* flash = delegate->window()->viewWithTag(AppDelegate::kFlashImageTag);
    ASSERT_TRUE(flash);
    EXPECT_FALSE(delegate->isInLogProcess());
    EXPECT_EQ(server.requestCount("/sns/login"), 0);
    // The picture must still be fully opaque 1 ms before the fade at 800 ms.
    clock.advance(799);
    EXPECT_DOUBLE_EQ(flash->alpha(), 1.0);
    // The first millisecond reaches 800 ms and starts the fade, the other 300 cover its length, so
    // the test clock now stands at 1100 ms.
    clock.advance(1 + 300);
    flush();
    EXPECT_FALSE(delegate->window()->viewWithTag(AppDelegate::kFlashImageTag));
    // The version check runs after the fade at 0.8 s and again after the second at 2.0 s.
    const QString version = "/checkVersion/versionNum/" + pf::DeviceInfo::shared().bundleVersion();
    ASSERT_TRUE(waitForRequests(version, 1));
    // Gives a second request time to arrive if one was sent too early; the count after it would
    // then be 2.
    settle();
    EXPECT_EQ(server.requestCount(version), 1);
    // The clock stands at 1100 ms: 2000 - 1100 = 900 ms lead to the second fade and 300 more to
    // its end, so the clock reaches 2300 ms.
    clock.advance(2000 - 1100 + 300);
    flush();
    ASSERT_TRUE(waitForRequests(version, 2));
}

TEST_F(AppDelegateLaunchTest, ACachedSplashPictureShowsForWebAddressesOnly) {
    const struct {
        const char* address;
        bool shown;
    } cases[] = {
        {"http://campus.example/splash/a.png", true},
        {"https://campus.example/splash/b.png", true},
        {"ftp://campus.example/splash/c.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const QString address = QString::fromLatin1(c.address);
        defaults().setObject(address, "flashimageurl");
        QDir().mkpath(GXFileManager::documentPath());
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // A valid picture is on disk for the ftp row too, so the scheme of the address alone
        // decides whether it shows.
        ASSERT_TRUE(picture.save(
            GXFileManager::documentPath() + "/" + GXFileManager::fileNameFromURL(QUrl(address)), "PNG"));
        pf::LaunchOptions options;
        options.url = QUrl("campus-share://callback");
        launchToTabs(options);
        EXPECT_EQ(delegate->window()->viewWithTag(AppDelegate::kFlashImageTag) != nullptr, c.shown);
        application.reset();
        flush();
    }
}

TEST(AppDelegateDeviceTest, DeviceAndCarrierNames) {
    auto& device = pf::DeviceInfo::shared();
    const struct {
        const char* machine;
        const char* name;
    } machines[] = {{"iPhone3,1", "iPhone 4"},
                    {"iPod4,1", "iPod Touch 4G"},
                    {"i386", "Simulator"},
                    {"iPad2,5", "iPad2,5"},
                    {"x86_64", "x86_64"}};
    for (const auto& m : machines) {
        device.setMachineName(m.machine);
        EXPECT_EQ(AppDelegate::platformString(), m.name) << m.machine;
    }
    const struct {
        const char* carrier;
        const char* name;
    } carriers[] = {{"中国移动通信", "中国移动"},
                    {"中国联通", "中国联通"},
                    {"中国电信", "中国电信"},
                    {"Vodafone", ""},
                    {"", ""}};
    for (const auto& c : carriers) {
        device.setCarrierName(QString::fromUtf8(c.carrier));
        EXPECT_EQ(AppDelegate::mobileOperator(), QString::fromUtf8(c.name)) << c.carrier;
    }
    // The device information is shared by the process, so the made-up machine and carrier would
    // otherwise reach later tests.
    pf::DeviceInfo::resetForTesting();
}

TEST_F(AppDelegateLaunchTest, TerminalIsRegisteredOnlyWhileNotRegistered) {
    server.reply("POST", "/statistic/regTerminal/",
                 Reply::ok(QJsonObject{{"isTermReg", "1"}, {"isUserReg", "0"}}));
    struct Case {
        const char* name;
        QVariant stored;
        int requests;
        QString after;
    };
    const Case cases[] = {
        {"first launch", {}, 1, "1"},
        {"not yet registered", "0", 1, "1"},
        {"registered", "1", 0, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDefaults();
        defaults().setObject(c.stored, "IsTermReg");
        server.clearRecord();
        launch();
        // The request is due 300 ms after the launch: none may have gone at 299, and the single
        // millisecond below releases it.
        clock.advance(299);
        flush();
        EXPECT_EQ(server.requestCount("/statistic/regTerminal/"), 0);
        clock.advance(1);
        if (c.requests) {
            ASSERT_TRUE(waitForRequests("/statistic/regTerminal/"));
            // The server counts a request before the application has handled the reply, so the
            // stored value needs a wait of its own. Both rows that get here start without "1", so
            // only the reply can have set it.
            ASSERT_TRUE(
                testing_support::spinUntil([] { return defaults().stringForKey("IsTermReg") == "1"; }));
            const auto request = server.requests("/statistic/regTerminal/").front();
            EXPECT_EQ(request.formField("imei").size(), 36);
            EXPECT_EQ(request.formField("os"), pf::DeviceInfo::shared().systemVersion());
            EXPECT_EQ(defaults().stringForKey("hasIMEI"), "0");
        } else {
            // An unwanted request would need time to reach the server, so the count is read only
            // after things have settled.
            settle();
            EXPECT_EQ(server.requestCount("/statistic/regTerminal/"), 0);
        }
        EXPECT_EQ(defaults().stringForKey("IsTermReg"), c.after);
        application.reset();
        flush();
    }
}

TEST_F(AppDelegateLaunchTest, CacheTrimmingBoundaries) {
    constexpr qint64 kDay = 86400;
    struct Case {
        const char* name;
        qint64 fileCacheBytes;
        qint64 lastClearAgeSeconds;  // -1: never cleared
        qint64 headBytes;
        bool fileCacheCleared;
        bool timeReset;
        bool headCleared;
    };
    // All limits are exclusive. 40 MiB is 40 * 1024 * 1024 = 41943040 bytes and 10 MiB is
    // 10485760, and at exactly these sizes nothing goes. Age works alike: 7 * 86400 = 604800
    // seconds keep the files and one second more clears them. Avatars have no part in the stored
    // clearing time.
    const Case cases[] = {
        {"exactly 40 MiB, 6 days", 41943040, 6 * kDay, 0, false, false, false},
        {"one byte more", 41943041, 6 * kDay, 0, true, true, false},
        {"never cleared, however old", 1000, -1, 0, false, true, false},
        {"exactly 7 days", 1000, 7 * kDay, 0, false, false, false},
        {"over 7 days", 1000, 7 * kDay + 1, 0, true, true, false},
        {"avatars exactly 10 MiB", 0, kDay, 10485760, false, false, false},
        {"avatars one byte more", 0, kDay, 10485761, false, false, true},
    };
    // Read once for all rows: the launch does not move the test clock, so a reset time must equal
    // this value.
    const double now = pf::Clock::shared().wallSeconds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDefaults();
        QDir(GXFileManager::documentPath()).removeRecursively();
        // The file lies one level down, so both the size count and the clearing have to go into
        // subfolders.
        const QString cached = GXFileManager::pathForFileCache() + "/sub";
        QDir().mkpath(cached);
        makeFile(cached + "/big", c.fileCacheBytes);
        makeFile(GXFileManager::pathForHead() + "/avatar", c.headBytes);
        const double last = c.lastClearAgeSeconds < 0 ? 0 : now - c.lastClearAgeSeconds;
        // For -1 the key stays unset. The launch then only records the current time and leaves the
        // file, so the seven days start to count from there.
        if (last > 0) defaults().setDouble(last, "lastclearfilecache");
        launch();
        EXPECT_EQ(!QFile::exists(cached + "/big"), c.fileCacheCleared);
        EXPECT_EQ(!QFile::exists(GXFileManager::pathForHead() + "/avatar"), c.headCleared);
        EXPECT_DOUBLE_EQ(defaults().doubleForKey("lastclearfilecache"), c.timeReset ? now : last);
        application.reset();
        flush();
    }
}

// The picture caches keep their bound from one run to the next: what an earlier run left past it
// (a bound lowered since, files of an older version) is trimmed as the next run starts, least
// recently used first, before any download; the scan waits until the first frame is out.
class AppDelegateCacheBoundTest : public AppDelegateLaunchTest {
protected:
    static constexpr qint64 kBound = 20000;
    void SetUp() override {
        // Has to be set before the base SetUp runs, so that the small bound is there when the base
        // class sets up the test. It is given as text.
        configuration = {{"picturecachemaxbytes", QString::number(kBound)}};
        AppDelegateLaunchTest::SetUp();
    }
};

TEST_F(AppDelegateCacheBoundTest, ThePictureCachesKeepTheirBoundFromOneRunToTheNext) {
    using Folder = GXFileManager::Folder;
    // A day back, so even the newest file, nine hours later, has a time in the past.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    const struct {
        const char* name;
        Folder folder;
    } runs[] = {{"the picture cache", Folder::FileCache},
                {"the avatar cache", Folder::Head},
                {"the picture cache again, a run later", Folder::FileCache}};
    for (const auto& run : runs) {
        // Not a structured binding: clang-14 cannot capture one in the lambdas below.
        const Folder folder = run.folder;
        SCOPED_TRACE(run.name);
        // Ten files of 3000 bytes used an hour apart, oldest first: 30000 bytes.
        QStringList left;
        for (int i = 0; i < 10; ++i) {
            const QString path =
                GXFileManager::filePathForURL(QUrl(QString("http://x/left%1.png").arg(i)), folder);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(3000, 'x'));
            // The data must be on disk before the time is set: a buffered write at closing would
            // set the modification time to now and spoil the order of use.
            file.flush();
            file.setFileTime(start.addSecs(3600 * i), QFileDevice::FileModificationTime);
            left << path;
        }
        // Counts the files directly in the folder. The ten make 30000 bytes against a bound of
        // 20000, so at most six of 3000 bytes can remain: the oldest must go and the newest can
        // stay.
        const auto folderBytes = [folder] {
            qint64 total = 0;
            for (const QFileInfo& info : QDir(GXFileManager::pathFor(folder)).entryInfoList(QDir::Files))
                total += info.size();
            return total;
        };
        launch();
        EXPECT_GT(folderBytes(), kBound) << "not before the first frame";
        EXPECT_TRUE(QFile::exists(left.first()));
        bool painted = false;
        pf::WindowCapture::afterFirstPaint(AppDelegate::app()->window(), 0, [&painted] { painted = true; });
        ASSERT_TRUE(testing_support::spinUntil([&] {
            // Advancing by 0 leaves the test time where it is, so the loop waits for the paint
            // alone and can't reach the delay after which the scan runs.
            clock.advance(0);
            return painted;
        }));
        EXPECT_TRUE(QFile::exists(left.first())) << "the frame is out before the scan";
        // The scan is due this long after the first paint; the flush then lets its work finish
        // before the folder is measured.
        clock.advance(AppDelegate::kSystemNetworkBackendAfterPaintMs);
        flush();
        EXPECT_LE(folderBytes(), kBound);
        EXPECT_FALSE(QFile::exists(left.first()));
        EXPECT_TRUE(QFile::exists(left.last()));
        application.reset();
        flush();
        // The third run uses the same folder as the first, so what the trimming kept must not be
        // counted among its ten files.
        QDir(GXFileManager::pathFor(folder)).removeRecursively();
    }
}

// Who removed what a cut download left, and on which thread.
struct SweepSeen {
    // The message handler runs on whichever thread logs, so both lists are touched only under this
    // lock.
    std::mutex mutex;
    QStringList onTheWindowsThread;
    QStringList elsewhere;
};
// Points at a local variable of the running test. While it is null, captureSweep ignores messages,
// so it must be reset before that variable ends.
SweepSeen* g_sweepSeen = nullptr;
void captureSweep(QtMsgType, const QMessageLogContext&, const QString& message) {
    // Other messages are dropped before the lock is taken; only the sweep's own report of a
    // removed file is sorted by thread.
    if (!g_sweepSeen || !message.contains("removed what a cut download left")) return;
    std::lock_guard lock(g_sweepSeen->mutex);
    (pf::Dispatcher::isMainThread() ? g_sweepSeen->onTheWindowsThread : g_sweepSeen->elsewhere) << message;
}

// What a download cut short left in the caches (a kill while a poster came, a power cut) goes as
// the next run starts, off the window's thread; a temporary file a running download holds stays
// and becomes its file, and a cached file whose name only looks like a temporary one stays, as
// does a pipe named like a leftover (the sweep neither waits on it nor removes it).
TEST_F(AppDelegateLaunchTest, WhatACutDownloadLeftGoesAtTheNextStartButNotWhatARunningOneHolds) {
    using Folder = GXFileManager::Folder;
    const struct {
        const char* name;
        Folder folder;
        const char* file;
        bool goes;
        bool pipe;
    } rows[] = {
        {"a poster cut short", Folder::FileCache, "poster.png.tmp-0badf00d", true, false},
        {"its last good copy's", Folder::FileCache, "poster.png.last.tmp-1234abc", true, false},
        {"a chat picture", Folder::Chat, "x.jpg.tmp-00c0ffee", true, false},
        {"an avatar", Folder::Head, "head.png.tmp-deadbeef", true, false},
        {"a cached file named alike", Folder::FileCache, "notes.tmp-kept", false, false},
        {"a pipe named like a leftover", Folder::FileCache, "feed.png.tmp-0000beef", false, true},
    };
    QStringList paths;
    // Names that go end in ".tmp-" and hexadecimal digits; "kept" isn't hexadecimal. The three
    // regular files in the picture cache make 21 MiB and the avatar 7 MiB, below the 40 and 10 MiB
    // limits, so trimming by size can't be what removes them. The paths keep the order of the
    // rows, as later loops use one index for both.
    for (const auto& row : rows) {
        paths << GXFileManager::pathFor(row.folder) + "/" + row.file;
        if (row.pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(paths.last()).constData(), 0600), 0);
        else
            makeFile(paths.last(), 7 * 1024 * 1024);
    }
    // A download under way (another run of the same home, say): its temporary file is locked.
    pf::DurableFile::Options cache;
    cache.synced = false;
    const QString running = GXFileManager::pathForFileCache() + "/running.png";
    pf::DurableFile::Writer download(running, cache);
    ASSERT_TRUE(download.open());
    ASSERT_TRUE(download.write("part of a poster"));
    // The ending of the temporary name is chosen by the writer, so the file is looked up by
    // pattern. Its name looks just like a leftover, and only the lock sets it apart.
    const QStringList held = QDir(GXFileManager::pathForFileCache()).entryList({"running.png.tmp-*"});
    ASSERT_EQ(held.size(), 1);

    SweepSeen seen;
    // Set before the handler is installed and the launch begins, so that the first removal is
    // already recorded.
    g_sweepSeen = &seen;
    const QtMessageHandler previous = qInstallMessageHandler(captureSweep);
    launch();
    // The result is kept and checked further down, not asserted here: leaving early would skip
    // releasing the pipe and restoring the handler, with g_sweepSeen still pointing at a local
    // variable.
    const bool swept = testing_support::spinUntil([&] {
        for (int i = 0; i < int(std::size(rows)); ++i)
            if (rows[i].goes && QFile::exists(paths[i])) return false;
        return true;
    });
    // A sweep that opened a pipe to read waits for a writer: this one lets it go.
    for (int i = 0; i < int(std::size(rows)); ++i) {
        if (!rows[i].pipe) continue;
        // Opening a pipe for writing without blocking fails when nobody has it open for reading. A
        // negative result therefore means that no sweep is waiting on it, and a valid descriptor
        // both proves the wait and ends it.
        const int writer = ::open(QFile::encodeName(paths[i]).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_LT(writer, 0) << "the sweep waited on " << rows[i].name;
        if (writer >= 0) ::close(writer);
    }
    // Background work may still log into the local record, so it gets time to finish before the
    // handler and the pointer are taken away.
    testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }, 5000);
    qInstallMessageHandler(previous);
    g_sweepSeen = nullptr;
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(QFile::exists(paths[i]), !rows[i].goes);
    }
    EXPECT_TRUE(swept)
        << "left: "
        << QDir(GXFileManager::pathForFileCache()).entryList(QDir::Files).join(", ").toStdString();
    EXPECT_TRUE(QFile::exists(GXFileManager::pathForFileCache() + "/" + held.first()))
        << "a file a running download holds was removed";
    // Finishing the download shows that the file survived with its content: the bytes from before
    // the launch and these must both be in the committed picture.
    ASSERT_TRUE(download.write(", the rest"));
    EXPECT_TRUE(download.commit()) << download.errorString().toStdString();
    QFile done(running);
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    EXPECT_EQ(done.readAll(), "part of a poster, the rest");
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.onTheWindowsThread, QStringList());
    // One message for each of the four rows marked to go, and none from the window's thread.
    EXPECT_EQ(seen.elsewhere.size(), 4);
}

TEST_F(AppDelegateLaunchTest, SplashPictureFollowsTheServer) {
    const QString oldAddress = server.baseUrl() + "/splash/old.png";
    const QString newAddress = server.baseUrl() + "/splash/new.png";
    const auto cachedFile = [](const QString& address) {
        return GXFileManager::documentPath() + "/" + GXFileManager::fileNameFromURL(QUrl(address));
    };
    QByteArray png;
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QBuffer buffer(&png);
        // The buffer writes straight into png, and the block closes it before the bytes are handed
        // to the server.
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    server.reply("GET", "/splash/new.png", Reply::raw(png, "image/png"));
    server.reply("GET", "/splash/old.png", Reply::raw(png, "image/png"));

    struct Case {
        const char* name;
        QString replyPath;
        QString expectedStored;
        bool oldFileKept;
        int downloads;
    };
    // An empty path drops both the stored address and the old file. The same address changes
    // nothing and loads nothing. A new address is downloaded once and stored, and the old file
    // stays on disk.
    const Case cases[] = {
        {"no picture any more", "", "", false, 0},
        {"the same picture", oldAddress, oldAddress, true, 0},
        {"a new picture", newAddress, newAddress, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDefaults();
        server.clearRecord();
        defaults().setObject(oldAddress, "flashimageurl");
        QDir().mkpath(GXFileManager::documentPath());
        // The new picture must not be there beforehand, or its presence at the end would say
        // nothing about the download.
        QFile::remove(cachedFile(newAddress));
        // Ten zero bytes are no valid picture, but only the presence of the file matters here.
        makeFile(cachedFile(oldAddress), 10);
        server.reply("GET", "/sid/snsSplashService/vid/getLatestSplash",
                     Reply::ok(QJsonObject{{"path", c.replyPath}}));
        launch();
        // The request follows the first paint.
        ASSERT_TRUE(testing_support::spinUntil([&] {
            clock.advance(0);
            return server.requestCount("/sid/snsSplashService/vid/getLatestSplash") >= 1;
        }));
        if (c.downloads) {
            // Once the stored address has changed the file is checked without another wait, so the
            // download must be on disk before its address is stored. The other order could leave
            // an address that names no file.
            ASSERT_TRUE(testing_support::spinUntil(
                [&] { return defaults().stringForKey("flashimageurl") == c.expectedStored; }));
            EXPECT_TRUE(QFile::exists(cachedFile(newAddress)));
        } else {
            settle();
        }
        EXPECT_EQ(defaults().stringForKey("flashimageurl"), c.expectedStored);
        EXPECT_EQ(QFile::exists(cachedFile(oldAddress)), c.oldFileKept);
        EXPECT_EQ(server.requestCount("/splash/new.png"), c.downloads);
        // The server would deliver the old picture if asked, so a count of 0 means that it wasn't
        // requested.
        EXPECT_EQ(server.requestCount("/splash/old.png"), 0);
        application.reset();
        flush();
    }
}

// The first frame waits for no peer: the launch sends the splash request once the window has
// painted, or at the latest 2 s after the launch when no paint comes.
TEST_F(AppDelegateLaunchTest, TheSplashRequestFollowsTheFirstPaint) {
    const QString path = "/sid/snsSplashService/vid/getLatestSplash";
    server.reply("GET", path, Reply::ok(QJsonObject{{"path", ""}}));
    for (const bool painted : {true, false}) {
        SCOPED_TRACE(painted ? "painted" : "never painted");
        clearDefaults();
        server.clearRecord();
        launch();
        pf::Window* window = AppDelegate::app()->window();
        // A hidden window gets no paint, which leaves the time limit as the only thing that can
        // send the request.
        if (!painted) window->hide();
        // Real time passes here while the test clock stands still, so neither a paint nor a timer
        // may send the request without the clock being driven.
        settle();
        EXPECT_EQ(server.requestCount(path), 0);
        if (painted) {
            ASSERT_TRUE(testing_support::spinUntil([&] {
                clock.advance(0);
                return server.requestCount(path) >= 1;
            }));
        } else {
            // One millisecond before the limit nothing may have been sent; the next millisecond
            // must release the request.
            clock.advance(AppDelegate::kSystemNetworkBackendLatestMs - 1);
            settle();
            EXPECT_EQ(server.requestCount(path), 0);
            clock.advance(1);
            ASSERT_TRUE(waitForRequests(path));
        }
        settle();
        EXPECT_EQ(server.requestCount(path), 1);
        application.reset();
        flush();
    }
}

// A launch with a stored login that logs in: no file is synced on the window's thread, and the
// student's files are written once each for the whole burst (here every burst lasts the test).
TEST_F(AppDelegateLaunchTest, ALaunchWithAStoredLoginWritesItsFilesOnceAndOffTheWindowsThread) {
    defaults().setObject("student1", "loingName");
    // The password is stored encrypted with the test key, the form in which the automatic login
    // expects it.
    defaults().setObject(GXCrypto::aesEncrypt("campus123", kAesKey), "password");
    // Writes the prepared values out now, before the counting starts, so that they don't add to
    // the one write expected of each file.
    ASSERT_TRUE(defaults().flush() && pf::Keychain::shared().flush());
    server.reply(
        "POST", "/sns/login",
        Reply::ok(QJsonObject{{"codeUser", "10001"}, {"key", "chat-10001"}}).setCookie("idSession", "sid-1"));
    struct Seen {
        std::mutex mutex;
        QStringList syncedOnTheWindowsThread;
        QMap<QString, int> replaced;
    };
    // Shared with the hook, which may run on a writer's thread, so the record lives as long as
    // either side needs it.
    auto seen = std::make_shared<Seen>();
    QThread* window = QThread::currentThread();
    // Ten minutes, longer than the test takes, so changes gather and are written only when
    // something asks for a flush.
    pf::DurableWriter::setDelayForTesting(600000);
    // The fault hook serves as an observer: it is called at each step of a file's writing, notes
    // the step and returns false, so no step is made to fail.
    pf::DurableFile::setFaultForTesting([seen, window](pf::DurableFile::Step step, const QString& path) {
        std::lock_guard lock(seen->mutex);
        if (step == pf::DurableFile::Step::Sync && QThread::currentThread() == window)
            seen->syncedOnTheWindowsThread << path;
        // The rename puts a finished temporary file in place of the old one, so counting renames
        // counts complete writes of each file.
        if (step == pf::DurableFile::Step::Rename) ++seen->replaced[QFileInfo(path).fileName()];
        return false;
    });
    launchToTabs();
    ASSERT_TRUE(waitForRequests("/sns/login"));
    // The chat key from the reply is stored only after the login has been handled, so the burst of
    // writes under test has begun by now.
    ASSERT_TRUE(
        testing_support::spinUntil([] { return defaults().stringForKey("chatkey") == "chat-10001"; }));
    // Steps of one second, with a flush after each, let work started by one timer set the next, up
    // to 25 seconds of test time.
    for (int second = 0; second < 25; ++second) {
        clock.advance(1000);
        flush();
    }
    application.reset();
    flush();
    // Whatever the end of the application left waiting is written here, while the hook is still
    // counting.
    EXPECT_TRUE(pf::DurableWriter::flushAll());
    // The hook and the delay are shared by the process and must be put back, or later tests would
    // be recorded and their writes held for ten minutes.
    pf::DurableFile::setFaultForTesting({});
    pf::DurableWriter::setDelayForTesting(0);
    std::lock_guard lock(seen->mutex);
    EXPECT_EQ(seen->syncedOnTheWindowsThread, QStringList());
    EXPECT_EQ(seen->replaced.value("userdefaults.bin"), 1);
    EXPECT_EQ(seen->replaced.value("keychain.bin"), 1);
    // Dropping the shared object makes the next access read the file again, so the last check
    // proves that the chat key reached the disk and not just memory. It was stored through the
    // defaults but is found in the keychain, under "userdefaults".
    pf::Keychain::resetSharedForTesting();
    EXPECT_EQ(pf::Keychain::shared().string("userdefaults", "chatkey").isEmpty(), false);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
