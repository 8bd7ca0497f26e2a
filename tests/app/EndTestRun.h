#pragma once

// The application and the demo peers as real processes of an end test, in a folder of the test's
// own: the run's folders and environment, the peers started and their ports read, the checked-in
// resources moved to the run's servers, an earlier run's login stored, the application launched.
#include "MovedResources.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testing_support {

// Makes the folders "home", "tmp" and "resources" in folder; false when one could not be made.
inline bool makeRunFolders(const QString& folder) {
    for (const char* sub : {"home", "tmp", "resources"})
        if (!QDir().mkpath(folder + "/" + sub)) return false;
    return true;
}

// The environment of a run in folder: its home, data, configuration, cache and temporary folders
// there, no screen, no sound, no session bus, and none of the developer's switches.
inline QProcessEnvironment runEnvironment(const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", folder + "/home");
    env.insert("XDG_DATA_HOME", folder + "/home/data");
    env.insert("XDG_CONFIG_HOME", folder + "/home/config");
    env.insert("XDG_CACHE_HOME", folder + "/home/cache");
    env.insert("TMPDIR", folder + "/tmp");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CAMPUS_NO_SOUND", "1");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    env.remove("CAMPUS_OPEN_SCREEN");
    env.remove("CAMPUS_SCREENSHOT");
    env.remove("QT_LOGGING_RULES");
    return env;
}

// The demo peers on free ports, their chat server as chat says ({"--no-chat"}, {"--chat-port",
// "0"}); whether they serve. output holds what they printed.
inline bool startRunPeers(QProcess& peers, const QProcessEnvironment& env, const QStringList& chat,
                          QByteArray& output) {
    peers.setProcessEnvironment(env);
    peers.setProcessChannelMode(QProcess::MergedChannels);
    peers.start(QStringLiteral(CAMPUS_PEERS_EXE), QStringList{"--http-port", "0", "--thrift-port", "0"} +
                                                      chat + QStringList{"--no-notices", "--no-state"});
    return peers.waitForStarted(5000) && waitUntilPeersServe(peers, output);
}

// The line the peers print for one of their addresses, e.g. "chat server log:   <path>".
inline QString peersLine(const QByteArray& output, const QString& label) {
    const QRegularExpression line("^" + QRegularExpression::escape(label) + ":\\s*(\\S+)",
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(output)).captured(1);
}

// The port of the address the peers print for label (0: none).
inline quint16 peersPort(const QByteArray& output, const QString& label) {
    return quint16(QRegularExpression(":(\\d+)").match(peersLine(output, label)).captured(1).toUInt());
}

// The checked-in resources in folder's "resources", moved to the run's servers, and env pointed at
// them; false when they could not be written.
inline bool writeRunResources(const QString& folder, QProcessEnvironment& env, quint16 http, quint16 thrift,
                              quint16 chat) {
    if (!writeMovedResources(folder + "/resources", http, thrift, chat)) return false;
    env.insert("CAMPUS_RESOURCES", folder + "/resources");
    return true;
}

// The student logged in as an earlier run leaves it, in env's home; whether that was stored.
inline bool storeEarlierLogin(const QProcessEnvironment& env, const QString& student) {
    QProcess store;
    store.setProcessEnvironment(env);
    store.start(QStringLiteral(CAMPUS_PEERS_EXE), {"--store-login", student});
    return store.waitForFinished(30000) && store.exitCode() == 0;
}

// The application launched in env, its output and errors read as one; whether it started.
inline bool launchApp(QProcess& app, const QProcessEnvironment& env) {
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(CAMPUS_APP_EXE), {});
    return app.waitForStarted(5000);
}

}  // namespace testing_support
