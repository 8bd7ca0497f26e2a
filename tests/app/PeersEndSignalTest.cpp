// The demo peers as a process, on a state file: the changes the students made last are written a
// moment after they were made, off the threads that answer; an end signal (a desktop's logout, a
// service manager's stop) right after a burst of them ends the peers at once, normally, with every
// one of them in the file. A state file that cannot be written keeps what was answered pending,
// tried again until it can be, and said on the error output; a stop that cannot save it says so and
// fails.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <csignal>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr char kComment[] = "/sid/postService/vid/commentPost";
constexpr char kRegister[] = "/sid/registerTokenService/vid/snsUserRegister";

// campus-peers started in a folder of its own on a state file (the file "state.json" in the folder
// "state" of it), listening on free ports, without the chat server.
class PeersProcess final {
public:
    PeersProcess() : _folder(testing_support::temporaryHome() + "/peers-end-XXXXXX") {}

    QString folder() const { return _folder.path(); }
    QString stateFolder() const { return _folder.path() + "/state"; }
    QString stateFile() const { return stateFolder() + "/state.json"; }
    QProcess& process() { return _peers; }

    // Empty when the peers answer; what went wrong otherwise.
    std::string start() {
        if (!_folder.isValid()) return "no folder";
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
    // A comment on p0, true when answered as published.
    bool comment(const QString& words) {
        return post(kComment, {{"idPost", "p0"}, {"comments", words}}).value("state").toInt() == 1;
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
int linesWith(const QString& text, const QStringList& words) {
    int count = 0;
    for (const QString& line : text.split('\n')) {
        bool all = !line.isEmpty();
        for (const QString& word : words) all = all && line.contains(word);
        count += all ? 1 : 0;
    }
    return count;
}

// Each end signal: a service manager's stop (SIGTERM), Ctrl-C (SIGINT), a closed terminal (SIGHUP).
// Failed before for SIGHUP: the peers died of it, and the comments of their last moment were lost.
TEST(PeersEndSignal, ATerminatedRunWritesEveryChangeItAnsweredToTheStateFile) {
    const struct {
        const char* name;
        int signal;
    } ends[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        PeersProcess peers;
        const std::string started = peers.start();
        ASSERT_TRUE(started.empty()) << started;

        // A burst of comments, each answered before the next is asked.
        constexpr int kComments = 30;
        for (int i = 0; i < kComments; ++i)
            ASSERT_TRUE(peers.comment(QStringLiteral("收工前的第%1句").arg(i))) << i;
        ASSERT_TRUE(peers.stop(end.signal)) << "the peers did not end at the signal";
        EXPECT_EQ(peers.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(peers.process().exitCode(), 0) << peers.everything();
        EXPECT_TRUE(peers.output().contains("campus-peers stopped")) << peers.everything();

        const QByteArray saved = peers.saved();
        EXPECT_TRUE(QJsonDocument::fromJson(saved).isObject());
        int missing = 0;
        for (int i = 0; i < kComments; ++i)
            missing += saved.contains(QStringLiteral("收工前的第%1句").arg(i).toUtf8()) ? 0 : 1;
        EXPECT_EQ(missing, 0) << "comments answered and not in the state file";
    }
}

// The state file's folder taken away (a file in its place, as an unmounted or full disk leaves it)
// while the students go on: their comments are answered, each failed write is said on the error
// output and tried again, and once the folder is back every comment answered meanwhile is in the
// file within seconds, said once. An account made meanwhile, which must be on disk before its
// answer, is refused with the server's words and can be made once the folder is back. A stop while
// the file cannot be written says the campus could not be saved, and fails.
// Failed before: the failed write took the changes for written: the comments were never in the
// file, the account was answered as made, and the stop said "campus-peers stopped" with 0.
TEST(PeersStateFile, AStateFileThatCannotBeWrittenKeepsWhatWasAnsweredUntilItCanBe) {
    PeersProcess peers;
    const std::string started = peers.start();
    ASSERT_TRUE(started.empty()) << started;
    ASSERT_TRUE(testing_support::spinUntil([&] { return !peers.saved().isEmpty(); }, 30000))
        << "no state file after the start";
    const QString away = peers.folder() + "/state-away";
    const auto takeAway = [&] {
        ASSERT_TRUE(QDir().rename(peers.stateFolder(), away));
        QFile blocker(peers.stateFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    };
    const auto bringBack = [&] {
        ASSERT_TRUE(QFile::remove(peers.stateFolder()));
        ASSERT_TRUE(QDir().rename(away, peers.stateFolder()));
    };
    const QUrlQuery account{
        {"mail", "saver@example.edu"}, {"password", "keep12345"}, {"codeDepartment", "03"}};
    const QStringList failed{"campus-peers:", peers.stateFile(), "cannot be written"};
    const QStringList writtenAgain{"campus-peers:", peers.stateFile(), "written again"};

    takeAway();
    QStringList comments;
    for (int i = 0; i < 5; ++i) {
        comments << QStringLiteral("写不进去时的第%1句").arg(i);
        ASSERT_TRUE(peers.comment(comments.last())) << i;
    }
    const QJsonObject refused = peers.post(kRegister, account, {});
    EXPECT_EQ(refused.value("state").toInt(), 0) << "an account answered as made while it cannot be kept";
    EXPECT_EQ(refused.value("msg").toString(), QStringLiteral("注册失败，请稍后再试"));
    // Tried again, and said each time.
    EXPECT_TRUE(testing_support::spinUntil(
        [&] {
            peers.read();
            return linesWith(peers.errors(), failed) >= 2;
        },
        30000))
        << "the failed writes were not said again and again: " << peers.errors().toStdString();

    bringBack();
    QElapsedTimer back;
    back.start();
    const auto allIn = [&] {
        const QByteArray saved = peers.saved();
        for (const QString& c : comments)
            if (!saved.contains(c.toUtf8())) return false;
        return true;
    };
    EXPECT_TRUE(testing_support::spinUntil(allIn, 30000)) << "comments answered and not in the state file";
    std::printf("[ state file ] every comment in the file %lld ms after its folder came back\n",
                static_cast<long long>(back.elapsed()));
    EXPECT_LT(back.elapsed(), 10000);
    testing_support::spinUntil(
        [&] {
            peers.read();
            return linesWith(peers.errors(), writtenAgain) >= 1;
        },
        10000);
    EXPECT_EQ(linesWith(peers.errors(), writtenAgain), 1) << peers.errors().toStdString();
    EXPECT_FALSE(peers.saved().contains("saver@example.edu")) << "the refused account is in the file";
    const QJsonObject made = peers.post(kRegister, account, {});
    EXPECT_EQ(made.value("state").toInt(), 1) << made.value("msg").toString().toStdString();
    EXPECT_TRUE(peers.saved().contains("saver@example.edu")) << "the account made is not on disk";

    // Taken away again: a stop cannot save what was answered since.
    takeAway();
    ASSERT_TRUE(peers.comment(QStringLiteral("停下前写不进去的一句")));
    ASSERT_TRUE(peers.stop()) << "the peers did not end at the signal";
    EXPECT_EQ(peers.process().exitStatus(), QProcess::NormalExit);
    EXPECT_NE(peers.process().exitCode(), 0) << peers.everything();
    EXPECT_EQ(
        linesWith(peers.errors(), {"campus-peers:", "the campus could not be saved", peers.stateFile()}), 1)
        << peers.errors().toStdString();
    bringBack();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
