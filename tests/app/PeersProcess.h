#pragma once

// campus-peers as a process of a test, on a state file, without the chat server: started in a
// folder of its own (its home, data and temporary folders there), listening on free ports.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <csignal>
#include <string>

namespace testing_support {

// The state file is "state.json" in the folder "state" of the process's folder.
class PeersProcess final {
public:
    PeersProcess() : _folder(testing_support::temporaryHome() + "/peers-end-XXXXXX") {}

    QString folder() const { return _folder.path(); }
    QString stateFolder() const { return _folder.path() + "/state"; }
    QString stateFile() const { return stateFolder() + "/state.json"; }
    QProcess& process() { return _peers; }

    // Empty when the peers answer; what went wrong otherwise. A process that ended may start again
    // on the same state file.
    std::string start() {
        if (!_folder.isValid()) return "no folder";
        _output.clear();
        _errors.clear();
        _base.clear();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", folder() + "/home");
        env.insert("XDG_DATA_HOME", folder() + "/home/data");
        env.insert("TMPDIR", folder());
        _peers.setProcessEnvironment(env);
        _peers.start(QStringLiteral(CAMPUS_PEERS_EXE),
                     {"--http-port", "0", "--thrift-port", "0", "--no-chat", "--no-notices", "--state-file",
                      stateFile(), "--request-log", folder() + "/requests.log"});
        if (!_peers.waitForStarted(5000)) return "the peers did not start";
        // The peers draw their demo pictures before they listen: slow on a loaded machine.
        testing_support::spinUntil(
            [&] {
                read();
                return _output.contains("demo modules:") || _peers.state() == QProcess::NotRunning;
            },
            120000);
        if (_peers.state() != QProcess::Running) return "the peers ended: " + everything();
        _base = QRegularExpression("push host:\\s*(\\S+)").match(QString::fromUtf8(_output)).captured(1);
        return _base.isEmpty() ? "no address: " + everything() : std::string();
    }

    // The envelope ("json") of a form posted to the community service as a session (none: empty).
    QJsonObject post(const char* path, const QUrlQuery& fields, const QByteArray& session = "10001") {
        QNetworkRequest request(QUrl(_base + QLatin1String(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        if (!session.isEmpty()) request.setRawHeader("Cookie", "idSession=demo-session-" + session);
        QNetworkReply* reply = _manager.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
        const bool answered = testing_support::spinUntil([&] { return reply->isFinished(); }, 30000);
        const QJsonObject envelope =
            QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
        reply->deleteLater();
        return answered ? envelope : QJsonObject{{"msg", "no answer"}};
    }
    // The envelope of a file uploaded as the application uploads one: the part named field.
    QJsonObject upload(const char* path, const char* field, const QByteArray& bytes,
                       const QByteArray& session) {
        auto* parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"upload.png\"").arg(field));
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
        part.setBody(bytes);
        parts->append(part);
        QNetworkRequest request(QUrl(_base + QLatin1String(path)));
        request.setRawHeader("Cookie", "idSession=demo-session-" + session);
        QNetworkReply* reply = _manager.post(request, parts);
        parts->setParent(reply);
        const bool answered = testing_support::spinUntil([&] { return reply->isFinished(); }, 30000);
        const QJsonObject envelope =
            QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
        reply->deleteLater();
        return answered ? envelope : QJsonObject{{"msg", "no answer"}};
    }
    // A comment on p0, true when answered as published.
    bool comment(const QString& words) {
        return post("/sid/postService/vid/commentPost", {{"idPost", "p0"}, {"comments", words}})
                   .value("state")
                   .toInt() == 1;
    }

    // The output so far, and the error output alone.
    void read() {
        const QByteArray out = _peers.readAllStandardOutput();
        const QByteArray err = _peers.readAllStandardError();
        _output += out + err;
        _errors += err;
    }
    const QByteArray& output() const { return _output; }
    QString errors() const { return QString::fromUtf8(_errors); }
    std::string everything() const { return _output.toStdString(); }

    // Ends the peers with a signal; false when they did not end.
    bool stop(int signal = SIGTERM) {
        ::kill(pid_t(_peers.processId()), signal);
        const bool ended = _peers.waitForFinished(30000);
        read();
        return ended;
    }

    // The state file's bytes now (empty when there is none).
    QByteArray saved() const {
        QFile file(stateFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir _folder;
    QProcess _peers;
    QNetworkAccessManager _manager;
    QString _base;
    QByteArray _output;
    QByteArray _errors;
};

// The lines of text that hold every one of the words.
inline int linesWith(const QString& text, const QStringList& words) {
    int count = 0;
    for (const QString& line : text.split('\n')) {
        bool all = !line.isEmpty();
        for (const QString& word : words) all = all && line.contains(word);
        count += all ? 1 : 0;
    }
    return count;
}

}  // namespace testing_support
