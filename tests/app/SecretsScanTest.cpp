// The application and the demo peers as real processes, as the run script starts them: after an
// automatic login with a stored account, no password, chat password, login token or session id
// may be found in any file of the application's data and config folders other than the keychain's,
// nor in what the application logged.
#include "platform/DurableFile.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "services/GXCrypto.h"
#include "services/ServiceAccess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

// The demo student of the local peers and what its login hands out (see peers/demo).
constexpr char kLoginName[] = "student1";
constexpr char kPassword[] = "campus123";
constexpr char kChatKey[] = "chat-10001";
constexpr char kSessionId[] = "demo-session-10001";

bool portOpen(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// Runs `body` with the application's own folders (its name and the data home of `home`), then
// goes back to the test's. With `stores`, the user defaults and keychain are read there and
// written back after body: only while the application is not running.
void asTheApplication(const QString& home, bool stores, const std::function<void()>& body) {
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QString organization = QCoreApplication::organizationName();
    const QString name = QCoreApplication::applicationName();
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName("campus");
    pf::Keychain::resetSharedForTesting();
    if (stores) {
        pf::UserDefaults::resetStandardForTesting();
        ServiceAccess::setUp();
    }
    body();
    if (stores) {
        pf::UserDefaults::standardUserDefaults().synchronize();
        pf::Keychain::shared().flush();
        pf::UserDefaults::resetStandardForTesting();
    }
    pf::Keychain::resetSharedForTesting();
    qputenv("XDG_DATA_HOME", dataHome);
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(name);
}

class SecretsScanTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (QProcess* process : {&_app, &_peers}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
    }

    // The checked-in configuration with the developer hosts moved to this run's ports.
    QString writeResources(quint16 httpPort, quint16 thriftPort) {
        QFile source(QStringLiteral(CAMPUS_SOURCE_RESOURCES) + "/configurations.json");
        if (!source.open(QIODevice::ReadOnly)) return {};
        QByteArray text = source.readAll();
        text.replace("127.0.0.1:18080", "127.0.0.1:" + QByteArray::number(httpPort));
        text.replace("127.0.0.1:18090", "127.0.0.1:" + QByteArray::number(thriftPort));
        const QString folder = _home + "/resources";
        QDir().mkpath(folder);
        QFile target(folder + "/configurations.json");
        if (!target.open(QIODevice::WriteOnly) || target.write(text) != text.size()) return {};
        return folder;
    }

    QString configuredKey() const {
        QFile source(QStringLiteral(CAMPUS_SOURCE_RESOURCES) + "/configurations.json");
        if (!source.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(source.readAll()).object().value("passwordaeskey").toString();
    }

    QProcessEnvironment environment(const QString& resources) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", _home);
        env.insert("XDG_DATA_HOME", _home + "/data");
        env.insert("XDG_CONFIG_HOME", _home + "/config");
        env.insert("XDG_CACHE_HOME", _home + "/cache");
        env.insert("CAMPUS_RESOURCES", resources);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Every category of the application at every level: the log scanned is the fullest one.
        env.insert("QT_LOGGING_RULES", "campus.*=true");
        // No desktop keychain: the application keeps its secrets in its private file.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        return env;
    }

    const QString _home = testing_support::temporaryHome() + "/secrets-scan";
    QProcess _peers;
    QProcess _app;
};

TEST_F(SecretsScanTest, AfterALoginNoSecretIsFoundOutsideTheKeychain) {
    QDir(_home).removeRecursively();
    for (const char* sub : {"data", "config", "cache"}) ASSERT_TRUE(QDir().mkpath(_home + "/" + sub));
    // The peers' process listens on them later: kept for it meanwhile.
    const testing_support::PortLease httpLease;
    const testing_support::PortLease thriftLease;
    const quint16 httpPort = httpLease.port();
    const quint16 thriftPort = thriftLease.port();
    ASSERT_TRUE(httpPort && thriftPort);
    const QString resources = writeResources(httpPort, thriftPort);
    ASSERT_FALSE(resources.isEmpty());
    const QString key = configuredKey();
    ASSERT_FALSE(key.isEmpty());

    // The account as the login screen leaves it: the name, and the password encrypted.
    QString storedPassword;
    asTheApplication(_home, true, [&] {
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        defaults.setBool(true, "clearlastuser");
        defaults.setObject(QString(kLoginName), "loingName");
        storedPassword = GXCrypto::aesEncrypt(kPassword, key);
        defaults.setObject(storedPassword, "password");
    });
    ASSERT_FALSE(storedPassword.isEmpty());

    const QProcessEnvironment env = environment(resources);
    _peers.setProcessEnvironment(env);
    _peers.setProcessChannelMode(QProcess::MergedChannels);
    _peers.start(QStringLiteral(CAMPUS_PEERS_EXE), {"--http-port", QString::number(httpPort), "--thrift-port",
                                                    QString::number(thriftPort), "--no-chat"});
    ASSERT_TRUE(_peers.waitForStarted(5000));
    // The peers draw their demo pictures before they listen, which takes a while on a loaded
    // machine: their ports or their end, whichever comes first.
    testing_support::spinUntil(
        [&] {
            return (portOpen(httpPort) && portOpen(thriftPort)) || _peers.state() == QProcess::NotRunning;
        },
        120000);
    ASSERT_TRUE(portOpen(httpPort) && portOpen(thriftPort)) << _peers.readAll().toStdString();

    _app.setProcessEnvironment(env);
    _app.setProcessChannelMode(QProcess::MergedChannels);
    _app.start(QStringLiteral(CAMPUS_APP_EXE), {});
    ASSERT_TRUE(_app.waitForStarted(5000));

    // The login is over once the Thrift session it opens is stored; then let the rest of the
    // launch (device report, notices) run for a moment before stopping the application.
    QByteArray log;
    bool sessionStored = false;
    const bool ended = testing_support::spinUntil(
        [&] {
            log += _app.readAll();
            asTheApplication(_home, false, [&] {
                sessionStored = pf::Keychain::shared().contains("userdefaults", "zuzOraSessionToken");
            });
            return sessionStored || _app.state() == QProcess::NotRunning;
        },
        120000);
    testing_support::spinUntil([] { return false; }, 1500);
    _app.terminate();
    _app.waitForFinished(5000);
    log += _app.readAll();
    ASSERT_TRUE(ended && sessionStored) << log.toStdString();

    QString keychainPath;
    QString sessionToken;
    QString loginToken;
    QStringList stored;
    asTheApplication(_home, true, [&] {
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        keychainPath = pf::Keychain::shared().filePath();
        sessionToken = defaults.stringForKey("zuzOraSessionToken");
        loginToken = defaults.stringForKey("autologinpassword");
        stored = {defaults.stringForKey("chatkey"), defaults.stringForKey("zuzOraIdSession"),
                  defaults.stringForKey("password")};
    });
    ASSERT_FALSE(sessionToken.isEmpty());
    // The secrets were handed out and kept (in the keychain) as the login expects: the session and
    // the token of this login, the session the student's.
    const QString session = stored.value(1);
    EXPECT_TRUE(session.startsWith(QLatin1String(kSessionId) + '.')) << session.toStdString();
    EXPECT_EQ(stored, (QStringList{kChatKey, session, storedPassword}));
    ASSERT_FALSE(keychainPath.isEmpty());

    // The login's token, when the login stored it.
    QStringList secrets{kPassword, storedPassword, kChatKey, session, sessionToken};
    if (!loginToken.isEmpty()) secrets << loginToken;
    int scanned = 0;
    for (const char* folder : {"data", "config"}) {
        QDirIterator files(_home + "/" + folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // The keychain's file and its last good copy are the keychain.
            const QString canonical = QFileInfo(path).canonicalFilePath();
            if (canonical == QFileInfo(keychainPath).canonicalFilePath() ||
                canonical == QFileInfo(pf::DurableFile::lastGoodPath(keychainPath)).canonicalFilePath())
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QByteArray bytes = file.readAll();
            ++scanned;
            for (const QString& secret : secrets) {
                EXPECT_FALSE(testing_support::bytesHoldText(bytes, secret))
                    << secret.toStdString() << " in " << path.toStdString();
            }
        }
    }
    EXPECT_GT(scanned, 0);  // at least the plain defaults file
    EXPECT_FALSE(log.isEmpty());
    for (const QString& secret : secrets) {
        EXPECT_FALSE(testing_support::bytesHoldText(log, secret)) << secret.toStdString() << " in the log";
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
