/*
 * Lets one process at a time hold a data folder, and lets later launches reach the holder. claim()
 * decides by a kernel lock on a file. Only the winner goes on to listen on a local socket, where
 * answerConnections() serves requests from the event loop. A process that lost calls
 * activateRunning(), which sends one line and blocks until the reply or the timeout. Both sides
 * work out the socket's name through endpoint(), so they meet without exchanging anything first.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/un.h>
#include <unistd.h>

namespace pf {

Q_LOGGING_CATEGORY(lcSingleInstance, "campus.platform.instance")

namespace {
// Both sides compare the whole line, newline included, because readLine() keeps it.
constexpr char kInstanceActivateLine[] = "activate\n";
constexpr char kInstanceShownLine[] = "shown\n";
}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent), _folder(folder) {}

// The server closes before the lock goes: in the other order a new holder could already be
// listening, and this close would remove its socket file.
SingleInstance::~SingleInstance() {
    if (_server) _server->close();
    if (_lockFile >= 0) ::close(_lockFile);  // releases the lock
}

QString SingleInstance::lockFileName() { return QStringLiteral("instance.lock"); }

QString SingleInstance::socketFileName() { return QStringLiteral("instance.sock"); }

SingleInstance::Endpoint SingleInstance::endpoint(const QString& folder) {
    // Links are resolved so that two spellings of one folder give one name. The result is empty
    // for a folder that does not exist, hence the fallback; claim() creates the folder before it
    // asks.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString resolved = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    // Beside the lock, in the folder only its user may enter, when the path fits in a socket
    // address (its bytes and a terminating zero).
    const QString beside = QDir(resolved).filePath(socketFileName());
    // Counted in encoded bytes, not characters. With Linux's 108-byte sun_path, a path of 107
    // bytes stays in the folder and one of 108 goes to the abstract name.
    if (QFile::encodeName(beside).size() < qsizetype(sizeof(sockaddr_un::sun_path))) return {beside, false};
    // A longer path: a name in the kernel's abstract namespace, made from the folder alone.
    return {QStringLiteral("campus-") +
                QString::fromLatin1(
                    QCryptographicHash::hash(resolved.toUtf8(), QCryptographicHash::Sha256).toHex().left(24)),
            true};
}

SingleInstance::Claim SingleInstance::claim() {
    // An empty folder is refused first, since QDir would take it as the working directory and the
    // lock would land there.
    if (_folder.isEmpty() || !QDir().mkpath(_folder)) return Claim::Failed;
    const QByteArray path = QFile::encodeName(QDir(_folder).filePath(lockFileName()));
    // No O_TRUNC: a launch that loses must not wipe the holder's process id. O_CLOEXEC matters
    // because the lock belongs to the open file, so a started program that inherited it would keep
    // the folder locked after this process ends.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcSingleInstance) << "cannot open" << path << std::strerror(errno);
        return Claim::Failed;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Claim::Running;
        qCWarning(lcSingleInstance) << "cannot lock" << path << std::strerror(error);
        return Claim::Failed;
    }
    // Kept open from here on: closing the descriptor would give up the lock.
    _lockFile = fd;
    // The holder's process id, for people looking at the folder (the lock itself is the kernel's).
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    // Emptied first, or a shorter id would leave old digits: 678 written over 12345 would read
    // 678, then 5 on a second line. A failure here is ignored, as nothing depends on the content.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    }
    _server = new QLocalServer(this);
    const Endpoint where = endpoint(_folder);
    _server->setSocketOptions(where.abstract ? QLocalServer::AbstractNamespaceOption
                                             : QLocalServer::UserAccessOption);
    // The lock is ours, so a socket of that name is a dead holder's.
    if (!where.abstract) QLocalServer::removeServer(where.name);
    // Without a socket the claim still stands, because the lock is held; later launches then get
    // Running, but their activateRunning() ends in false.
    if (!_server->listen(where.name)) {
        qCWarning(lcSingleInstance) << "cannot listen on" << where.name << _server->errorString();
        return Claim::First;
    }
    connect(_server, &QLocalServer::newConnection, this, &SingleInstance::answerConnections);
    return Claim::First;
}

void SingleInstance::answerConnections() {
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A request can arrive in pieces, so a partial line waits for the next readyRead; more
            // than 64 bytes without a newline ends the connection.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(64);
            if (line == kInstanceActivateLine) {
                qCInfo(lcSingleInstance) << "a second launch on this home: the window comes to the front";
                // Emitted before the reply is written, so directly connected slots have run by the
                // time the other process reads it.
                emit activationRequested();
                socket->write(kInstanceShownLine);
                socket->flush();
            }
            // Pending bytes are still sent before the socket closes, and disconnected then deletes
            // it. An unknown line gets no reply, which the other side reports as false.
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::activateRunning(int timeoutMs) {
    const Endpoint where = endpoint(_folder);
    // One deadline covers all attempts and waits together; each wait gets what is left of it, at
    // least 1 ms.
    QDeadlineTimer deadline(timeoutMs);
    // The holder may be starting: its socket follows its lock by a moment.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        if (where.abstract) socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(where.name);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(kInstanceActivateLine);
            if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))) return false;
            while (!socket.canReadLine()) {
                if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) return false;
            }
            return socket.readLine(64) == kInstanceShownLine;
        }
        // Connecting to a socket that is not there yet fails at once, so without this pause the
        // loop would spin. Only connecting is retried: a failure after that returns false.
        QThread::msleep(50);
    }
    return false;
}

}  // namespace pf

#include "moc_SingleInstance.cpp"
