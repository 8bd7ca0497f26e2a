// Who is logged in, as the next start finds it on the disk whatever cuts the program short: a
// logout is there before the login chooser says so, a login before the home does, and a cut at any
// step of a login's writes never leaves one student's name beside another's secrets.
#include "LoginScreens.h"
#include "support/DiskFault.h"
#include "support/ScreenToasts.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXCompleteController.h"
#include "account/GXLogoutSequence.h"
#include "account/GXPostLoginSequence.h"
#include "account/GXRegisterController.h"
#include "account/GXUserCenterSettingsViewController.h"
#include "account/SingleRowView.h"
#include "account/loginViewController.h"
#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "kit/GXTipView.h"
#include "kit/GXYearPickView.h"
#include "platform/Button.h"
#include "platform/DataFolder.h"
#include "platform/DurableFile.h"
#include "platform/DurableWriter.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXCrypto.h"
#include "services/GXSessionState.h"
#include "sharing/ShareManager.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "userrows/GXAcademyController.h"

#include "OIdentityService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;
using Request = peers::HttpTestServer::Request;

struct Student {
    QString code;
    QString name;
    QString password;
    QString autoLoginToken() const { return "auto-" + code; }
    QString chatKey() const { return "chat-" + code; }
    QString session() const { return "sess-" + code; }
    QString token() const { return "zul-st-" + code; }
};
const Student kFirst{"10001", "first@campus.local", "pass01"};
const Student kSecond{"10002", "second@campus.local", "pass02"};
const Student* const kStudents[] = {&kFirst, &kSecond};

const Student* byName(const QString& name) {
    for (const Student* student : kStudents)
        if (student->name == name) return student;
    return nullptr;
}

// The campus platform's Thrift login with a community session id.
class SessionIdentity final : public ::Identity::OIdentityServiceNull {
public:
    void login(std::string& token, const ::Identity::TCredential& credential, const int64_t) override {
        for (const Student* student : kStudents) {
            if (credential.type == 8 && QString::fromStdString(credential.name) == student->session()) {
                token = student->token().toStdString();
                return;
            }
        }
        ::Type::TZulException error;
        error.__set_code(401);
        throw error;
    }
};

// The files of who is stored (the keychain's, the defaults') in the data folder, and their copies,
// left-over temporary files included.
bool isStoreFile(const QString& name) {
    return name.startsWith(QLatin1String("keychain.bin")) ||
           name.startsWith(QLatin1String("userdefaults.bin"));
}

// What a kill leaves at this moment: the store files as the disk holds them, copied into `to`.
void copyStoreFiles(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        if (isStoreFile(name)) QFile::copy(from + "/" + name, to + "/" + name);
}

// Whether the bytes hold the text as the files store it (UTF-16 in a keyed value) or as UTF-8.
bool holds(const QByteArray& bytes, const QString& text) {
    QByteArray utf16;
    for (const QChar c : text) utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xff);
    return bytes.contains(text.toUtf8()) || bytes.contains(utf16);
}

class WhoIsStoredTest : public LoginScreensTest {
protected:
    void SetUp() override {
        LoginScreensTest::SetUp();
        GXBuildManager::setSharedManager(
            std::make_unique<GXBuildManager>(launchConfig(), GXBuildManager::Options{}));
        thrift.setProcessor("oIdentityService", std::make_shared<::Identity::OIdentityServiceProcessor>(
                                                    std::make_shared<SessionIdentity>()));
        server.handle("POST", "/sns/login", [refused = refused](const Request& request) {
            const Student* student = byName(request.formField("name"));
            const bool known = student && (request.formField("password") == student->password ||
                                           (!request.formField("token").isEmpty() &&
                                            request.formField("token") == student->autoLoginToken()));
            if (!known || *refused) return Reply::envelope(0, 1, "密码错误");
            return Reply::ok(QJsonObject{{"codeUser", student->code},
                                         {"key", student->chatKey()},
                                         {"token", student->autoLoginToken()}})
                .setCookie("idSession", student->session().toUtf8());
        });
        server.reply("POST", "/sns/logout", Reply::envelope(1, 1));
        // A burst reaches the disk only when the test flushes it: what is written at once is what
        // the program itself asked for at once.
        pf::DurableWriter::setDelayForTesting(600000);
        launchToTabs();
        folder = QFileInfo(pf::Keychain::shared().filePath()).absolutePath();
    }
    void TearDown() override {
        pf::DurableFile::setFaultForTesting({});
        LoginScreensTest::TearDown();
        pf::DurableWriter::setDelayForTesting(0);
    }

    bool onTheChooser() {
        return testing_support::spinUntil([&] {
            clock.advance(100);
            return delegate->isInLogProcess() && top<loginViewController>();
        });
    }
    bool onTheHome() {
        return testing_support::spinUntil([&] {
            clock.advance(100);
            return !delegate->isInLogProcess() && !loginNav();
        });
    }

    // The community road from the chooser, as the student types it.
    bool logIn(const Student& student) {
        auto* chooser = top<loginViewController>();
        if (!chooser) return false;
        chooser->btnCommunity()->sendActions(pf::Control::TouchUpInside);
        clock.advance(500);
        auto* form = top<GXCommunityLoginController>();
        if (!form) return false;
        form->txdEmail()->setText(student.name);
        form->txdPwd()->setText(student.password);
        form->btnLogin()->sendActions(pf::Control::TouchUpInside);
        return testing_support::spinUntil([&] {
            return GXSessionState::userCode() == student.code &&
                   GXSessionState::token().value_or(QString()) == student.token();
        });
    }

    // 注销登录 on the settings page of the 我 tab, and the service's consent.
    bool logOut() {
        GXTabBar* bar = delegate->tabbar();
        if (!bar || !bar->itemMe()) return false;
        bar->didSelectedItem(bar->itemMe());
        clock.advance(500);
        flush();
        GXUserCenterRootViewController* centre = delegate->userCenterRootController();
        if (!centre || !centre->navigationController()) return false;
        QPointer<GXUserCenterSettingsViewController> settings = new GXUserCenterSettingsViewController();
        centre->navigationController()->pushViewController(settings, false);
        settings->view();
        clock.advance(500);
        flush();
        settings->table()->scrollToRow({5, 0}, pf::TableView::ScrollPosition::None, false);
        settings->table()->cellForRow({5, 0});
        if (!settings->logoutButton() || settings->logoutButton()->title() != "注销登录") return false;
        const int before = server.requestCount("/sns/logout");
        settings->logoutButton()->sendActions(pf::Control::TouchUpInside);
        return waitForRequests("/sns/logout", before + 1);
    }

    // The keychain's files in the data folder holding one of the student's secrets.
    QStringList keychainFilesHoldingSecretsOf(const Student& student) const {
        const QString password = GXCrypto::aesEncrypt(student.password, kAesKey);
        QStringList found;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            if (!name.startsWith(QLatin1String("keychain.bin"))) continue;
            QFile file(folder + "/" + name);
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = file.readAll();
            for (const QString& secret :
                 {student.autoLoginToken(), student.chatKey(), student.token(), password})
                if (holds(bytes, secret)) found << name + " holds " + secret;
        }
        return found;
    }

    // From here on nothing more of the stores reaches the disk, as after a kill.
    static void cutTheStoresWrites() {
        pf::DurableFile::setFaultForTesting([](pf::DurableFile::Step, const QString& path) {
            return isStoreFile(QFileInfo(path).fileName());
        });
    }

    // The program ends (its last writes cut) and starts again on what the disk held.
    void restartOnTheDisk() {
        cutTheStoresWrites();
        application.reset();
        flush();
        {
            testing_support::WarningLog quiet;
            pf::UserDefaults::resetStandardForTesting();
            pf::Keychain::resetSharedForTesting();
        }
        pf::DurableFile::setFaultForTesting({});
        ServiceAccess::setUp();
    }

    struct Stored {
        QString name;
        QString password;
        QString token;
        QString chatKey;
        QString session;        // "zuzOraIdSession"
        QString thriftToken;    // "zuzOraSessionToken"
        QString platformToken;  // "tokenfromplatform"
        QString guestSession;   // "udSessionToken"
        QString shareTokens;    // the access tokens of "SDKCredentialKey"
    };
    // Who a start on the files of `at` finds stored.
    Stored storedIn(const QString& at) {
        const QString previous = pf::DataFolder::overridePath();
        pf::UserDefaults::resetStandardForTesting();
        pf::Keychain::resetSharedForTesting();
        pf::DataFolder::setOverridePath(at);
        ServiceAccess::setUp();
        QStringList shareTokens;
        for (const QVariant& archive : defaults().objectForKey(ShareManager::kCredentialsKey).toList())
            if (const auto credential = CredentialObj::unarchived(archive.toByteArray()))
                shareTokens << credential->accessToken;
        const Stored stored{defaults().stringForKey("loingName"),
                            GXCrypto::aesDecrypt(defaults().stringForKey("password"), kAesKey),
                            defaults().stringForKey("autologinpassword"),
                            defaults().stringForKey("chatkey"),
                            defaults().stringForKey("zuzOraIdSession"),
                            defaults().stringForKey("zuzOraSessionToken"),
                            defaults().stringForKey("tokenfromplatform"),
                            defaults().stringForKey("udSessionToken"),
                            shareTokens.join(",")};
        pf::UserDefaults::resetStandardForTesting();
        pf::Keychain::resetSharedForTesting();
        pf::DataFolder::setOverridePath(previous);
        ServiceAccess::setUp();
        return stored;
    }

    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : delegate->window()->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }

    // A home of before, as an upgraded installation or `campus-peers --store-login` leaves it:
    // the student's name and token in the plain file, nothing in the keychain.
    void makeOldHome(const Student& student) {
        application.reset();
        flush();
        pf::UserDefaults::resetStandardForTesting();
        pf::Keychain::resetSharedForTesting();
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (isStoreFile(name)) QFile::remove(folder + "/" + name);
        // A store without secure names writes them in the plain file.
        defaults().setBool(true, "clearlastuser");
        defaults().setObject(student.name, "loingName");
        defaults().setObject(student.autoLoginToken(), "autologinpassword");
        ASSERT_TRUE(defaults().flush());
        pf::UserDefaults::resetStandardForTesting();
        pf::Keychain::resetSharedForTesting();
    }

    // What a kill leaves now, read as the next start reads it.
    Stored storedNow(const QString& into) {
        copyStoreFiles(folder, into);
        return storedIn(into);
    }

    // The secrets found belong to the student found named (or to nobody when none is named).
    static void expectOneStudent(const Stored& stored) {
        const Student* named = byName(stored.name);
        const QString code = named ? named->code : "(nobody)";
        const auto owner = [](const QString& value, QString (Student::*secret)() const) {
            for (const Student* student : kStudents)
                if ((student->*secret)() == value) return student->code;
            return QString("?");
        };
        if (!stored.password.isEmpty()) {
            QString typed = "?";
            for (const Student* student : kStudents)
                if (student->password == stored.password) typed = student->code;
            EXPECT_EQ(typed, code) << "the password";
        }
        if (!stored.token.isEmpty()) {
            EXPECT_EQ(owner(stored.token, &Student::autoLoginToken), code) << "the token";
        }
        if (!stored.chatKey.isEmpty()) {
            EXPECT_EQ(owner(stored.chatKey, &Student::chatKey), code) << "the chat key";
        }
    }

    // Waits for a screen that comes after a store on a slow disk, the application's clock keeping
    // pace with real time (the service's requests keep their deadlines meanwhile).
    bool within(int ms, const std::function<bool()>& shown) {
        QElapsedTimer real;
        real.start();
        qint64 advanced = 0;
        return testing_support::spinUntil(
            [&] {
                const qint64 step = real.elapsed() - advanced;
                clock.advance(step);
                advanced += step;
                return shown();
            },
            ms);
    }

    QString folder;
    std::shared_ptr<std::atomic<bool>> refused = std::make_shared<std::atomic<bool>>(false);
};

// 注销登录, and a kill one second later: the next start shows the login chooser, logs nobody in,
// and no file of the keychain holds the student's token, chat key or password.
TEST_F(WhoIsStoredTest, AKillASecondAfterALogoutLeavesTheNextStartLoggedOut) {
    ASSERT_TRUE(onTheChooser());
    ASSERT_TRUE(logIn(kFirst));
    ASSERT_TRUE(onTheHome());
    ASSERT_TRUE(pf::DurableWriter::flushAll());
    ASSERT_FALSE(keychainFilesHoldingSecretsOf(kFirst).isEmpty());

    ASSERT_TRUE(logOut());
    ASSERT_TRUE(onTheChooser());
    clock.advance(1000);
    flush();
    restartOnTheDisk();

    EXPECT_EQ(keychainFilesHoldingSecretsOf(kFirst), QStringList());
    const int logins = server.requestCount("/sns/login");
    launchToTabs();
    EXPECT_TRUE(onTheChooser());
    settle();
    EXPECT_EQ(server.requestCount("/sns/login"), logins);
    EXPECT_TRUE(GXSessionState::userCode().isEmpty() || GXSessionState::userCode() == kFirst.code);
    EXPECT_FALSE(GXSessionState::token());
}

// A disk that does not take the keychain's file: the logout still ends on the chooser, and the
// student reads over it that the logout did not reach the disk.
TEST_F(WhoIsStoredTest, ALogoutTheDiskDoesNotTakeIsToldOverTheChooser) {
    ASSERT_TRUE(onTheChooser());
    ASSERT_TRUE(logIn(kFirst));
    ASSERT_TRUE(onTheHome());
    testing_support::WarningLog quiet;
    testing_support::DiskFault fault(pf::DurableFile::Step::Sync, pf::Keychain::shared().filePath());
    ASSERT_TRUE(logOut());
    ASSERT_TRUE(onTheChooser());
    EXPECT_TRUE(toasts().contains(QString::fromUtf8(GXLogoutSequence::kLogoutNotStored)))
        << toasts().join(", ").toStdString();
    EXPECT_EQ(GXActivity::counter(), 0);
}

// The first student logs out (the name stays for the form), the second logs in. A cut before any
// step of any write of the login, or as the home shows, leaves a start that finds the secrets of
// the student it finds named, or none; as the home shows, the second student is stored.
TEST_F(WhoIsStoredTest, NoCutAtAnyStepOfALoginPairsOneStudentsNameWithAnothersSecrets) {
    ASSERT_TRUE(onTheChooser());
    ASSERT_TRUE(logIn(kFirst));
    ASSERT_TRUE(onTheHome());
    ASSERT_TRUE(logOut());
    ASSERT_TRUE(onTheChooser());
    ASSERT_TRUE(pf::DurableWriter::flushAll());

    QTemporaryDir cuts(testing_support::temporaryHome() + "/cuts-XXXXXX");
    ASSERT_TRUE(cuts.isValid());
    struct Steps {
        std::mutex mutex;
        QStringList taken;
    };
    auto steps = std::make_shared<Steps>();
    const QString from = folder;
    const QString into = cuts.path();
    pf::DurableFile::setFaultForTesting([steps, from, into](pf::DurableFile::Step step, const QString& path) {
        const QString name = QFileInfo(path).fileName();
        if (!isStoreFile(name)) return false;
        std::lock_guard lock(steps->mutex);
        const QString cut = QString::number(steps->taken.size()) + " before step " +
                            QString::number(int(step)) + " of " + name;
        copyStoreFiles(from, into + "/" + QString::number(steps->taken.size()));
        steps->taken << cut;
        return false;
    });
    ASSERT_TRUE(logIn(kSecond));
    ASSERT_TRUE(onTheHome());
    QString atTheHome;
    {
        std::lock_guard lock(steps->mutex);
        atTheHome = QString::number(steps->taken.size());
        copyStoreFiles(from, into + "/" + atTheHome);
        steps->taken << atTheHome + " as the home shows";
    }
    application.reset();
    flush();
    EXPECT_TRUE(pf::DurableWriter::flushAll());
    pf::DurableFile::setFaultForTesting({});

    QStringList taken;
    {
        std::lock_guard lock(steps->mutex);
        taken = steps->taken;
    }
    ASSERT_GT(taken.size(), 1);
    for (int i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(taken[i].toStdString());
        const Stored stored = storedIn(into + "/" + QString::number(i));
        expectOneStudent(stored);
        if (QString::number(i) == atTheHome) {
            EXPECT_EQ(stored.name, kSecond.name);
            EXPECT_EQ(stored.token, kSecond.autoLoginToken());
            EXPECT_EQ(stored.chatKey, kSecond.chatKey());
        }
    }
}

// A home of before on a disk whose keychain writes take more than 3 s: the first student logs out,
// the second logs in. A kill a second after the chooser finds nobody; a kill a second after the
// home finds the second student or nobody, never the first back with the other's secrets.
TEST_F(WhoIsStoredTest, OnASlowDiskTheStudentOfAnOldHomeDoesNotComeBackAfterTheOtherLogsIn) {
    makeOldHome(kFirst);
    QTemporaryDir cuts(testing_support::temporaryHome() + "/cuts-XXXXXX");
    ASSERT_TRUE(cuts.isValid());
    QStringList told;
    {
        // Each write of the keychain's file takes 4 s (its file and its copy, 2 s a sync).
        testing_support::SlowSync slow("keychain.bin", 2000);
        launchToTabs();
        ASSERT_TRUE(within(30000, [] { return GXSessionState::userCode() == kFirst.code; }));
        ASSERT_TRUE(within(30000, [&] { return !delegate->isInLogProcess() && !loginNav(); }));

        ASSERT_TRUE(logOut());
        ASSERT_TRUE(within(30000, [&] { return delegate->isInLogProcess() && top<loginViewController>(); }));
        clock.advance(1000);
        flush();
        copyStoreFiles(folder, cuts.path() + "/logout");

        ASSERT_TRUE(logIn(kSecond));
        ASSERT_TRUE(within(30000, [&] { return !delegate->isInLogProcess() && !loginNav(); }));
        clock.advance(1000);
        flush();
        copyStoreFiles(folder, cuts.path() + "/login");
        told = toasts();
        // What is still on its way ends before the disk is fast again.
        application.reset();
        flush();
        testing_support::WarningLog quiet;
        pf::DurableWriter::flushAll(30000);
    }
    {
        SCOPED_TRACE("a second after the chooser");
        const Stored stored = storedIn(cuts.path() + "/logout");
        EXPECT_EQ(stored.token, QString());
        EXPECT_EQ(stored.password, QString());
        expectOneStudent(stored);
    }
    {
        SCOPED_TRACE("a second after the home");
        const Stored stored = storedIn(cuts.path() + "/login");
        EXPECT_TRUE(stored.name == kSecond.name || stored.token.isEmpty())
            << stored.name.toStdString() << " with " << stored.token.toStdString();
        EXPECT_NE(stored.name, kFirst.name);
        expectOneStudent(stored);
    }
    // The slow disk took every store in time.
    EXPECT_FALSE(told.join(" | ").contains("未能")) << told.join(" | ").toStdString();
}

// A logout the disk did not take, then a login it does not take either: what the student reads
// says what the next start does, and the next start does it.
TEST_F(WhoIsStoredTest, ALoginThatWasNotStoredSaysWhatTheNextStartWillDo) {
    ASSERT_TRUE(onTheChooser());
    ASSERT_TRUE(logIn(kFirst));
    ASSERT_TRUE(onTheHome());
    ASSERT_TRUE(pf::DurableWriter::flushAll());
    testing_support::WarningLog quiet;
    {
        testing_support::DiskFault fault(pf::DurableFile::Step::Sync, pf::Keychain::shared().filePath());
        ASSERT_TRUE(logOut());
        ASSERT_TRUE(onTheChooser());
        testing_support::takeToasts(*delegate->window());
        ASSERT_TRUE(logIn(kSecond));
        ASSERT_TRUE(onTheHome());
    }
    const QStringList told = testing_support::takeToasts(*delegate->window());
    QTemporaryDir cut(testing_support::temporaryHome() + "/cut-XXXXXX");
    ASSERT_TRUE(cut.isValid());
    const Stored stored = storedNow(cut.path());
    EXPECT_EQ(stored.name, kFirst.name);
    EXPECT_EQ(stored.token, kFirst.autoLoginToken());
    const QStringList notStored = told.filter("未能");
    EXPECT_EQ(notStored, QStringList{"登录未能保存到磁盘, 下次启动将登录 " + kFirst.name});
}

// A login the disk does not take: the student reads it on the home the login closes to (not under
// the login's progress indicator), for as long as the text takes to read.
TEST_F(WhoIsStoredTest, ALoginTheDiskDoesNotTakeIsToldOnTheHomeForItsReadingTime) {
    ASSERT_TRUE(onTheChooser());
    testing_support::WarningLog quiet;
    testing_support::DiskFault fault(pf::DurableFile::Step::Sync, pf::Keychain::shared().filePath());
    ASSERT_TRUE(logIn(kFirst));
    ASSERT_TRUE(onTheHome());
    const QString text = QString::fromUtf8(GXPostLoginSequence::kLoginNotStored);
    // The toasts of what was not stored, up and not yet going.
    const auto shown = [&] {
        QStringList titles;
        for (pf::View* v : delegate->window()->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v); tip && tip->hasPendingHide()) titles << tip->title();
        return titles.filter("未能");
    };
    EXPECT_EQ(shown(), QStringList{text});
    const qint64 readingMs = qint64(GXTipView::readingSeconds(text) * 1000);
    clock.advance(readingMs - 1000);
    flush();
    EXPECT_EQ(shown(), QStringList{text}) << "after " << readingMs - 1000 << " ms on the home";
    clock.advance(2000);
    flush();
    EXPECT_EQ(shown(), QStringList());
}

// Every road that changes who is stored is on the disk before its next screen: a kill a second
// after it finds what the screen says. A registration finds the new account whole; an automatic
// login the service refused finds none of that login's secrets beside the name.
TEST_F(WhoIsStoredTest, AKillASecondAfterTheNextScreenFindsWhatItSays) {
    QTemporaryDir cuts(testing_support::temporaryHome() + "/cuts-XXXXXX");
    ASSERT_TRUE(cuts.isValid());
    {
        SCOPED_TRACE("a refused automatic login");
        ASSERT_TRUE(onTheChooser());
        ASSERT_TRUE(logIn(kFirst));
        ASSERT_TRUE(onTheHome());
        // What the student's earlier runs kept beside the login: the campus platform's token, its
        // guest session and a social platform's credential.
        defaults().setObject("platform-" + kFirst.code, "tokenfromplatform");
        defaults().setObject("guest-" + kFirst.code, "udSessionToken");
        CredentialObj weibo;
        weibo.type = ShareManager::SinaWeibo;
        weibo.accessToken = "weibo-" + kFirst.code;
        weibo.userID = kFirst.code;
        ShareManager::instance().setCredentialObj(weibo);
        ASSERT_TRUE(pf::DurableWriter::flushAll());
        const Stored before = storedIn(folder);
        ASSERT_EQ(before.token, kFirst.autoLoginToken());
        ASSERT_EQ(before.session, kFirst.session());
        ASSERT_EQ(before.thriftToken, kFirst.token());
        ASSERT_EQ(before.platformToken, "platform-" + kFirst.code);
        ASSERT_EQ(before.guestSession, "guest-" + kFirst.code);
        ASSERT_EQ(before.shareTokens, "weibo-" + kFirst.code);
        application.reset();
        flush();
        *refused = true;
        const int logins = server.requestCount("/sns/login");
        launchToTabs();
        ASSERT_TRUE(waitForRequests("/sns/login", logins + 1));
        ASSERT_TRUE(onTheChooser());
        clock.advance(1000);
        flush();
        const Stored stored = storedNow(cuts.path() + "/refused");
        EXPECT_EQ(stored.name, kFirst.name) << "the name stays for the form";
        EXPECT_EQ(stored.password, QString());
        EXPECT_EQ(stored.token, QString());
        EXPECT_EQ(stored.chatKey, QString());
        EXPECT_EQ(stored.session, QString());
        EXPECT_EQ(stored.thriftToken, QString());
        EXPECT_EQ(stored.platformToken, QString());
        EXPECT_EQ(stored.guestSession, QString());
        EXPECT_EQ(stored.shareTokens, QString());
        EXPECT_EQ(keychainFilesHoldingSecretsOf(kFirst), QStringList());
        *refused = false;
    }
    {
        SCOPED_TRACE("a registration");
        server.handle("POST", "/sid/registerTokenService/vid/snsUserRegister", [](const Request& request) {
            if (request.formField("mail") != "gang@campus.local") return Reply::envelope(0, 0, "no");
            return Reply::ok(QJsonObject{{"codeUser", "10101"},
                                         {"key", "chat-10101"},
                                         {"token", "auto-10101"},
                                         {"isUserReg", "1"}})
                .setCookie("idSession", "sess-10101", "Path=/");
        });
        GXRegisterController* form = nullptr;
        ASSERT_NO_FATAL_FAILURE(fillTheRegistration(form));
        ASSERT_TRUE(within(10000, [&] { return top<GXCompleteController>() != nullptr; }));
        clock.advance(1000);
        flush();
        const Stored stored = storedNow(cuts.path() + "/registered");
        EXPECT_EQ(stored.name, QString("gang@campus.local"));
        EXPECT_EQ(stored.password, QString("abc123"));
        EXPECT_EQ(stored.token, QString("auto-10101"));
        EXPECT_EQ(stored.chatKey, QString("chat-10101"));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
