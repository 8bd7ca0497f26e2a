#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace pf {

// One running program per data folder (per home): the chat database and the chat account's
// resource belong to one process. The first process holds a lock on a file in the folder and
// listens on a local socket beside it; a later one finds the lock held, asks the running process
// through the socket to bring its window to the front, and ends. Where the socket is depends on
// the folder alone (never on the temporary folder of either process).
//
// The lock is the kernel's (flock) on the open file: it goes with the process however that ends,
// so a holder that was killed leaves no lock behind and no stale-lock guessing is needed. (Qt's
// lock file syncs its file to the disk at every lock, which took up to 80 ms of a launch on a
// busy machine.)
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        First,    // this process holds the folder and listens for later launches
        Running,  // another process holds it: call activateRunning() and end
        Failed,   // no lock could be made (no folder): runs without the guard
    };

    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // Asks the process holding the folder to come to the front; true once it has answered.
    bool activateRunning(int timeoutMs);

    // The local socket of a folder, the same for every process on that folder: the file
    // socketFileName() in the folder, or, when that path is too long for a socket address, a
    // name made from the folder in the abstract namespace.
    struct Endpoint {
        QString name;
        bool abstract = false;
    };
    static Endpoint endpoint(const QString& folder);
    // The lock file's and the socket's names inside the folder.
    static QString lockFileName();
    static QString socketFileName();

signals:
    // A later launch on the same folder asked for the window.
    void activationRequested();

private:
    void answerConnections();

    QString _folder;
    int _lockFile = -1;
    QLocalServer* _server = nullptr;
};

}  // namespace pf
