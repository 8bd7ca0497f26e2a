#include "ProsodyServer.h"

#include "ProsodyModules.h"
#include "platform/DurableFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

namespace peers {

Q_LOGGING_CATEGORY(lcProsody, "campus.peers.prosody")

namespace {

// A Lua string literal: quotes, backslashes and control bytes escaped as \ddd.
QByteArray luaString(const QString& text) {
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '"' || c == '\\' || byte == 0x7f) {
            out += '\\' + QByteArray::number(byte).rightJustified(3, '0');
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The file-name encoding of prosody's data store: every non-alphanumeric byte as %xx.
QString storeName(const QString& text) {
    QString out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte)) {
            out += QLatin1Char(c);
        } else {
            out += QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

// The iterations of the accounts' salted keys: the server's own default for the passwords it sets.
constexpr int kScramIterations = 10000;

quint16 freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// Whether the process of this id holds the socket that listens on 127.0.0.1:port (read off the
// kernel's table of TCP sockets and the process's open files). True where that cannot be read: the
// answer on the port is then taken as the server's, as before.
bool listensOn(qint64 pid, quint16 port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    if (!table.open(QIODevice::ReadOnly) || !fds.exists()) return true;
    // "sl local_address rem_address st ... inode": the loopback address in the kernel's byte order,
    // state 0A a listening socket.
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QSet<QString> sockets;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 9 && fields[1] == local && fields[3] == "0A")
            sockets.insert(QStringLiteral("socket:[%1]").arg(QString::fromLatin1(fields[9])));
    }
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (sockets.contains(QFile::symLinkTarget(fd.filePath()).section('/', -1))) return true;
    return false;
}

bool runOpenssl(const QStringList& arguments, const QString& folder, QString* error) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.value(0), QString::fromUtf8(process.readAll()).trimmed());
        return false;
    }
    return true;
}

// Files the server reads whole (its configuration, a module, an account): replaced whole, synced,
// the old file left as it was when the new one cannot be written. Readable by their owner alone.
pf::DurableFile::Options ownFile() {
    pf::DurableFile::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return options;
}

// The fields of an account file ("iteration_count", "salt", "server_key", "stored_key"); empty when
// the file is missing, cut short or lacks one.
QMap<QString, QString> accountFields(const QString& file) {
    QFile account(file);
    if (!account.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(account.readAll());
    if (!text.trimmed().endsWith(QLatin1String("};"))) return {};
    static const QRegularExpression field(
        QStringLiteral(R"re(\["(\w+)"\]\s*=\s*(?:"((?:[^"\\]|\\.)*)"|(\d+))\s*;)re"));
    static const QRegularExpression escape(QStringLiteral(R"re(\\(\d{1,3}|.))re"));
    QMap<QString, QString> fields;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        QString value = match.captured(match.capturedLength(3) > 0 ? 3 : 2);
        // A Lua string's escapes: \ddd a byte, \x the character itself.
        QString plain;
        qsizetype at = 0;
        for (auto e = escape.globalMatch(value); e.hasNext();) {
            const auto m = e.next();
            plain += value.mid(at, m.capturedStart() - at);
            bool number = false;
            const int byte = m.captured(1).toInt(&number);
            plain += number ? QChar(byte) : m.captured(1).at(0);
            at = m.capturedEnd();
        }
        fields.insert(match.captured(1), plain + value.mid(at));
    }
    for (const char* needed : {"iteration_count", "salt", "server_key", "stored_key"})
        if (fields.value(QLatin1String(needed)).isEmpty()) return {};
    return fields;
}

// The SCRAM-SHA-1 keys of a password with a salt: the stored key and the server key, in hex.
std::pair<QByteArray, QByteArray> scramKeys(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray salted =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, password.toUtf8(), salt, iterations, 20);
    const QByteArray clientKey =
        QMessageAuthenticationCode::hash("Client Key", salted, QCryptographicHash::Sha1);
    return {QCryptographicHash::hash(clientKey, QCryptographicHash::Sha1).toHex(),
            QMessageAuthenticationCode::hash("Server Key", salted, QCryptographicHash::Sha1).toHex()};
}

// Whether the process runs prosody on this configuration file (its command line names it).
bool runsConfiguration(qint64 pid, const QByteArray& configuration) {
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').contains(configuration);
}

// Waits until the process no longer runs that configuration; false when it still does after
// timeoutMs.
bool waitUntilGone(qint64 pid, const QByteArray& configuration, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (runsConfiguration(pid, configuration)) {
        if (waited.elapsed() > timeoutMs) return false;
        QThread::msleep(20);
    }
    return true;
}

// When the process started (its start time in /proc, in clock ticks since boot): with its id, it
// names one process, never a later one that got the same id. Empty when it does not run.
QByteArray processStart(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    // The fields after the command's name (in parentheses, which may hold spaces): the start is
    // the 22nd field of the line, the 20th of these.
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 1).simplified().split(' ').value(19);
}

}  // namespace

struct ProsodyServer::Impl {
    Options options;
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder;
    quint16 port = 0;
    std::unique_ptr<QProcess> process;
    QString error;
    // The last start found its port taken by another program between choosing it and listening.
    bool portTaken = false;
    qint64 logStart = 0;
    bool messageLog = false;
    bool privateRules = false;
    QString carrier;  // the user who may send as any other (empty: nobody)

    QString path(const QString& name) const { return folder + '/' + name; }
    QString accountPath(const QString& user) const {
        return path("data/" + storeName(options.host) + "/accounts/" + storeName(user.toLower()) + ".dat");
    }
    bool prepareFolder();
    bool endLeftServer();     // false when the folder's server belongs to peers that still run
    void endProcess();        // the server of the last start, its folder kept
    bool certificatesLast();  // this folder's certificates are there and good for a day more
    bool makeCertificates();
    bool writeConfig();
    bool waitUntilServing(int timeoutMs);
    bool moduleFailed(const QByteArray& logged);  // a module of ours did not load: error says so
};

bool ProsodyServer::Impl::prepareFolder() {
    if (!folder.isEmpty()) return true;
    if (options.folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/campus-prosody-XXXXXX");
        if (!temporary->isValid()) {
            error = QStringLiteral("cannot create a temporary folder");
            return false;
        }
        folder = temporary->path();
    } else {
        folder = QDir(options.folder).absolutePath();
    }
    for (const char* sub : {"data", "certs"}) QDir(folder).mkpath(sub);
    return true;
}

// Where the process id of the server these peers started is kept while it runs, beside the server's
// own pid file (which the server writes only once it has started), with the process id and start
// of the peers that started it: "<server> <peers> <peers' start>".
constexpr char kOwnPidFile[] = "peers-prosody.pid";

bool ProsodyServer::Impl::endLeftServer() {
    // A server whose peers still run is theirs: only one whose peers are gone was left.
    if (QFile own(path(kOwnPidFile)); own.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = own.readAll().simplified().split(' ');
        const qint64 owner = fields.value(1).toLongLong();
        if (owner > 1 && owner != ::getpid() && !fields.value(2).isEmpty() &&
            processStart(owner) == fields.value(2)) {
            error = QStringLiteral(
                        "the chat server of %1 (process %2) belongs to the campus peers of process %3, "
                        "which still run")
                        .arg(folder, QString::fromLatin1(fields.value(0)))
                        .arg(owner);
            return false;
        }
    }
    const QByteArray configuration = QFile::encodeName(path("prosody.cfg.lua"));
    for (const char* name : {kOwnPidFile, "prosody.pid"}) {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        bool number = false;
        const qint64 pid = file.readAll().simplified().split(' ').value(0).toLongLong(&number);
        if (!number || pid <= 1 || pid == ::getpid() || !runsConfiguration(pid, configuration)) continue;
        qCWarning(lcProsody) << "a chat server of" << folder << "left by an earlier run (process" << pid
                             << ") still runs: it is ended";
        ::kill(pid_t(pid), SIGTERM);
        if (waitUntilGone(pid, configuration, 5000)) continue;
        ::kill(pid_t(pid), SIGKILL);
        if (!waitUntilGone(pid, configuration, 2000))
            qCWarning(lcProsody) << "the chat server" << pid << "of" << folder << "does not end";
    }
    return true;
}

bool ProsodyServer::Impl::certificatesLast() {
    // Made for two days: a folder kept from run to run gets new ones when a day is left.
    if (!QFile::exists(path("certs/server.crt")) || !QFile::exists(path("certs/ca.crt"))) return false;
    QString ignored;
    return runOpenssl({"x509", "-checkend", "86400", "-noout", "-in", "certs/server.crt"}, folder,
                      &ignored) &&
           runOpenssl({"x509", "-checkend", "86400", "-noout", "-in", "certs/ca.crt"}, folder, &ignored);
}

bool ProsodyServer::Impl::makeCertificates() {
    const QStringList ecKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    QFile extensions(path("certs/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly)) return false;
    extensions.write("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:" +
                     options.host.toUtf8() + ",DNS:" + ("conference." + options.host).toUtf8() + "\n");
    extensions.close();
    return runOpenssl(
               QStringList{"req", "-x509"} + ecKey +
                   QStringList{"-keyout", "certs/ca.key", "-out", "certs/ca.crt", "-days", "2", "-subj",
                               "/CN=Campus Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                               "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
               folder, &error) &&
           runOpenssl(QStringList{"req"} + ecKey +
                          QStringList{"-keyout", "certs/server.key", "-out", "certs/server.csr", "-subj",
                                      "/CN=" + options.host},
                      folder, &error) &&
           runOpenssl(
               {"x509", "-req", "-in", "certs/server.csr", "-CA", "certs/ca.crt", "-CAkey", "certs/ca.key",
                "-CAcreateserial", "-out", "certs/server.crt", "-days", "2", "-extfile", "certs/server.ext"},
               folder, &error);
}

bool ProsodyServer::Impl::writeConfig() {
    QByteArray config;
    config += "-- Written by the campus test peers; everything stays in this folder.\n";
    config += "run_as_root = true\n";  // CI runs as root; prosody would otherwise refuse
    config += "pidfile = " + luaString(path("prosody.pid")) + "\n";
    config += "data_path = " + luaString(path("data")) + "\n";
    config += "certificates = " + luaString(path("certs")) + "\n";
    config +=
        "log = { { levels = { min = \"info\" }, to = \"file\", filename = " + luaString(path("prosody.log")) +
        " } }\n";
    // The campus's modules (peers/prosody/), each written as it reads there, and the table of the
    // kinds of message they read (resources/chat/message-kinds.json).
    if (messageLog || privateRules || !carrier.isEmpty()) {
        QDir(folder).mkpath("plugins");
        for (const prosody_modules::Module& module : prosody_modules::kModules) {
            const QString file = QStringLiteral("plugins/") + QLatin1String(module.file);
            if (QString why; !pf::DurableFile::replace(path(file), module.text, ownFile(), &why)) {
                error = QStringLiteral("cannot write the chat server's module %1: %2").arg(file, why);
                return false;
            }
        }
        config += "plugin_paths = { " + luaString(path("plugins")) + " }\n";
        config += "campus_message_kinds = " + luaString(path("plugins/message-kinds.json")) + "\n";
    } else {
        config += "plugin_paths = { }\n";
    }
    if (messageLog) config += "campus_message_log = " + luaString(path("messages.jsonl")) + "\n";
    if (privateRules) config += "campus_private_rules = " + luaString(path("private-rules.json")) + "\n";
    if (!carrier.isEmpty()) config += "campus_carrier = " + luaString(carrier) + "\n";
    // Without tls the server offers no TLS at all (not even with a certificate found elsewhere).
    config += QByteArray("modules_enabled = { \"roster\"; \"saslauth\"; ") +
              (options.tls ? "\"tls\"; " : "") + (options.streamManagement ? "\"smacks\"; " : "") +
              (messageLog ? "\"campus_message_log\"; " : "") +
              (privateRules ? "\"campus_private_rules\"; " : "") +
              (carrier.isEmpty() ? "" : "\"campus_carrier\"; ") +
              "\"disco\"; \"ping\"; \"posix\"; \"offline\"; }\n";
    // No server-to-server links and no bandwidth limits (the packaged default is 10 kB/s).
    config += "modules_disabled = { \"s2s\"; \"limits\"; }\n";
    config += "limits = { c2s = { rate = \"100mb/s\"; }; }\n";
    config += "c2s_ports = { " + QByteArray::number(port) + " }\n";
    config += "c2s_interfaces = { \"127.0.0.1\" }\n";
    config += "c2s_direct_tls_ports = { }\nlegacy_ssl_ports = { }\n";
    config += "s2s_ports = { }\ns2s_direct_tls_ports = { }\nhttp_ports = { }\nhttps_ports = { }\n";
    config += "authentication = \"internal_hashed\"\nstorage = \"internal\"\n";
    if (options.tls) {
        config += "c2s_require_encryption = true\nallow_unencrypted_plain_auth = false\n";
        const QString key = options.key.isEmpty() ? path("certs/server.key") : options.key;
        const QString certificate =
            options.certificate.isEmpty() ? path("certs/server.crt") : options.certificate;
        config += "ssl = { key = " + luaString(key) + "; certificate = " + luaString(certificate) + "; }\n";
    } else {
        config += "c2s_require_encryption = false\nallow_unencrypted_plain_auth = true\n";
    }
    config += "VirtualHost " + luaString(options.host) + "\n";
    if (options.rooms) {
        config += "Component " + luaString("conference." + options.host) + " \"muc\"\n";
        config += "  restrict_room_creation = false\n";
    }
    if (QString why; !pf::DurableFile::replace(path("prosody.cfg.lua"), config, ownFile(), &why)) {
        error = QStringLiteral("cannot write the prosody configuration: %1").arg(why);
        return false;
    }
    return true;
}

bool ProsodyServer::Impl::moduleFailed(const QByteArray& logged) {
    // A module of ours that does not load leaves the server running without it: no filter, no
    // log, while everything else works.
    for (const QByteArray& line : logged.split('\n')) {
        if (line.contains("module 'campus_") &&
            (line.contains("Unable to load module") || line.contains("Error initializing module"))) {
            error = QStringLiteral("a chat server module does not load: %1")
                        .arg(QString::fromUtf8(line.trimmed()));
            return true;
        }
    }
    return false;
}

bool ProsodyServer::Impl::waitUntilServing(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // Ready means a client stream on the port is answered with features for our host.
    const QByteArray open = "<?xml version='1.0'?><stream:stream to='" + options.host.toUtf8() +
                            "' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
                            "version='1.0'>";
    portTaken = false;
    const QByteArray taken = "Failed to open server port " + QByteArray::number(port);
    while (timer.elapsed() < timeoutMs) {
        // A port another program took between our choice and the server's listen: the server
        // logs it and runs on without a client port, so the probe below would only ever meet that
        // other program.
        QByteArray logged;
        if (QFile log(path("prosody.log")); log.open(QIODevice::ReadOnly) && log.seek(logStart))
            logged = log.readAll();
        if (logged.contains(taken)) {
            error = QStringLiteral("prosody could not listen on port %1: another program has it").arg(port);
            portTaken = true;
            return false;
        }
        if (moduleFailed(logged)) return false;
        if (process->state() == QProcess::NotRunning) {
            error = QStringLiteral("prosody exited with code %1").arg(process->exitCode());
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200)) {
            socket.write(open);
            QByteArray answer;
            QElapsedTimer reading;
            reading.start();
            while (reading.elapsed() < 1000 && !answer.contains("features>") && !answer.contains("error")) {
                if (socket.waitForReadyRead(100)) answer += socket.readAll();
                if (socket.state() != QAbstractSocket::ConnectedState) break;
            }
            socket.abort();
            if (answer.contains("stream:features") && !answer.contains("host-unknown")) {
                // The same answer comes from the server of another process on that port (one
                // that took it between our choice and our server's listen, before ours logged so).
                if (!listensOn(process->processId(), port)) {
                    error =
                        QStringLiteral("prosody could not listen on port %1: another server answers there")
                            .arg(port);
                    portTaken = true;
                    return false;
                }
                QFile log(path("prosody.log"));
                return !(log.open(QIODevice::ReadOnly) && log.seek(logStart) && moduleFailed(log.readAll()));
            }
        }
        // The pause between two tries, also noticing a server that exited (the process's state is
        // only brought up to date by a wait or the event loop, neither of which runs here).
        if (process->waitForFinished(30)) {
            error = QStringLiteral("prosody exited with code %1").arg(process->exitCode());
            return false;
        }
    }
    error = QStringLiteral("prosody did not come up within %1 ms").arg(timeoutMs);
    return false;
}

ProsodyServer::ProsodyServer(Options options) : _d(std::make_unique<Impl>()) {
    _d->options = std::move(options);
}

ProsodyServer::ProsodyServer() : ProsodyServer(Options{}) {}

ProsodyServer::~ProsodyServer() { stop(); }

bool ProsodyServer::available() {
    return !QStandardPaths::findExecutable(QStringLiteral("prosody")).isEmpty();
}

bool ProsodyServer::start(int timeoutMs) {
    if (isRunning()) return true;
    if (!available()) {
        _d->error = QStringLiteral("prosody is not installed");
        return false;
    }
    if (!_d->prepareFolder()) return false;
    if (_d->options.tls && _d->options.certificate.isEmpty() && !_d->certificatesLast() &&
        !_d->makeCertificates())
        return false;
    // A port of our choosing may be taken by another program before the server listens on it:
    // then the server starts again on another one, in the same folder.
    for (int attempt = 1;; ++attempt) {
        if (startOnce(timeoutMs)) break;
        if (!_d->portTaken || _d->options.clientPort || attempt == 3) {
            stop();
            return false;
        }
    }
    qCInfo(lcProsody) << "prosody serves" << _d->options.host << "on 127.0.0.1 port" << _d->port;
    return true;
}

bool ProsodyServer::startOnce(int timeoutMs) {
    if (!_d->endLeftServer()) return false;
    _d->port = _d->options.clientPort   ? _d->options.clientPort
               : _d->options.choosePort ? _d->options.choosePort()
                                        : freeLoopbackPort();
    // What this start logs comes after what the log holds already.
    _d->logStart = QFileInfo(_d->path("prosody.log")).size();
    if (!_d->writeConfig()) return false;

    _d->process = std::make_unique<QProcess>();
    _d->process->setWorkingDirectory(_d->folder);
    _d->process->setStandardOutputFile(_d->path("prosody.out"));
    _d->process->setStandardErrorFile(_d->path("prosody.out"), QIODevice::Append);
    // The server goes with us, also when we are killed: told by the kernel when the thread that
    // started it ends, and at once when we ended before it could ask to be told.
    const pid_t parent = ::getpid();
    _d->process->setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(1);
    });
    _d->process->start(QStringLiteral("prosody"), {"-F", "--config", _d->path("prosody.cfg.lua")});
    if (!_d->process->waitForStarted(5000)) {
        _d->error = QStringLiteral("prosody did not start: %1").arg(_d->process->errorString());
        _d->process.reset();
        return false;
    }
    // For a later start that finds it still running (endLeftServer).
    if (QString why;
        !pf::DurableFile::replace(_d->path(kOwnPidFile),
                                  QByteArray::number(_d->process->processId()) + ' ' +
                                      QByteArray::number(::getpid()) + ' ' + processStart(::getpid()) + '\n',
                                  ownFile(), &why))
        qCWarning(lcProsody).noquote() << "the chat server's process id is not kept:" << why;
    if (!_d->waitUntilServing(timeoutMs)) {
        qCWarning(lcProsody) << _d->error << "- see" << logPath();
        // The folder stays for the next try: only stop() lets a temporary one go.
        _d->endProcess();
        return false;
    }
    return true;
}

void ProsodyServer::Impl::endProcess() {
    if (!process) return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
    process.reset();
    QFile::remove(path(kOwnPidFile));
}

void ProsodyServer::stop() {
    _d->endProcess();
    if (_d->temporary) {
        _d->temporary.reset();
        _d->folder.clear();
    }
}

bool ProsodyServer::isRunning() const { return _d->process && _d->process->state() == QProcess::Running; }

bool ProsodyServer::addAccount(const QString& user, const QString& password) {
    if (!_d->prepareFolder()) return false;
    // Stored as the server stores a password it was given (its SCRAM-SHA-1 keys, salted), never in
    // the clear: a folder the peers keep from run to run holds no chat key.
    const QString file = _d->accountPath(user);
    QDir().mkpath(QFileInfo(file).path());
    const QByteArray salt = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    const auto [storedKey, serverKey] = scramKeys(password, salt, kScramIterations);
    const QByteArray account = "return {\n\t[\"iteration_count\"] = " + QByteArray::number(kScramIterations) +
                               ";\n\t[\"salt\"] = " + luaString(QString::fromLatin1(salt)) +
                               ";\n\t[\"server_key\"] = \"" + serverKey + "\";\n\t[\"stored_key\"] = \"" +
                               storedKey + "\";\n};\n";
    QString why;
    if (!pf::DurableFile::replace(file, account, ownFile(), &why)) {
        _d->error = QStringLiteral("cannot keep the chat account %1: %2").arg(user, why);
        return false;
    }
    return true;
}

bool ProsodyServer::hasAccount(const QString& user) const {
    return !_d->folder.isEmpty() && !accountFields(_d->accountPath(user)).isEmpty();
}

bool ProsodyServer::acceptsPassword(const QString& user, const QString& password) const {
    if (_d->folder.isEmpty()) return false;
    const QMap<QString, QString> fields = accountFields(_d->accountPath(user));
    if (fields.isEmpty()) return false;
    const auto [storedKey, serverKey] =
        scramKeys(password, fields.value("salt").toLatin1(), fields.value("iteration_count").toInt());
    return storedKey == fields.value("stored_key").toLatin1() &&
           serverKey == fields.value("server_key").toLatin1();
}

bool ProsodyServer::removeAccount(const QString& user) {
    if (_d->folder.isEmpty()) return true;
    const QString file = _d->accountPath(user);
    return QFile::remove(file) || !QFileInfo::exists(file);
}

void ProsodyServer::keepMessageLog() { _d->messageLog = true; }

QString ProsodyServer::messageLogPath() const {
    return _d->messageLog && !_d->folder.isEmpty() ? _d->path("messages.jsonl") : QString();
}

void ProsodyServer::filterPrivateMessages() { _d->privateRules = true; }

void ProsodyServer::carryMessagesFrom(const QString& carrier) { _d->carrier = carrier; }

QString ProsodyServer::privateRulesPath() const {
    return _d->privateRules && !_d->folder.isEmpty() ? _d->path("private-rules.json") : QString();
}

bool ProsodyServer::replacePrivateRules(const QString& path, QByteArrayView rules, QString* error) {
    const QFileInfo link(path);
    const QString versions = link.fileName() + QStringLiteral(".versions");
    const QDir folder = link.dir();
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!folder.mkpath(versions))
        return fail(QStringLiteral("cannot make %1").arg(folder.filePath(versions)));
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".json");
    const QString target = versions + QLatin1Char('/') + name;
    QString why;
    pf::DurableFile::Options options = ownFile();
    options.permissions |= QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!pf::DurableFile::replace(folder.filePath(target), rules, options, &why)) return fail(why);
    // The link is made under a name of its own and renamed over the old one: the server finds the
    // old version or the new one, never none.
    const QString previous =
        link.symLinkTarget().isEmpty() ? QString() : QFileInfo(link.symLinkTarget()).fileName();
    const QByteArray made = QFile::encodeName(path + QStringLiteral(".new-") + name);
    if (::symlink(QFile::encodeName(target).constData(), made.constData()) != 0 ||
        ::rename(made.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(made.constData());
        QFile::remove(folder.filePath(target));
        return fail(QStringLiteral("cannot turn %1 to its new version: %2").arg(path, reason));
    }
    if (const int dir = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY);
        dir >= 0) {
        const bool synced = ::fsync(dir) == 0;
        ::close(dir);
        if (!synced)
            return fail(QStringLiteral("cannot sync %1: %2")
                            .arg(folder.path(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The previous version stays for a server that read the old link a moment ago.
    for (const QString& old : QDir(folder.filePath(versions)).entryList(QDir::Files | QDir::Hidden))
        if (old != name && old != previous) QFile::remove(folder.filePath(versions + QLatin1Char('/') + old));
    return true;
}

QString ProsodyServer::host() const { return _d->options.host; }

QString ProsodyServer::roomHost() const { return "conference." + _d->options.host; }

quint16 ProsodyServer::clientPort() const { return _d->port; }

QString ProsodyServer::folder() const { return _d->folder; }

QString ProsodyServer::logPath() const { return _d->path("prosody.log"); }

QString ProsodyServer::caCertificatePath() const {
    return _d->options.tls ? _d->path("certs/ca.crt") : QString();
}

QString ProsodyServer::errorString() const { return _d->error; }

}  // namespace peers
