// The demo peers as a process, on a state file: the changes the students made last are written a
// moment after they were made, off the threads that answer; an end signal (a desktop's logout, a
// service manager's stop) right after a burst of them ends the peers at once, normally, with every
// one of them in the file. A state file that cannot be written keeps what was answered pending,
// tried again until it can be, and said on the error output; a stop that cannot save it says so and
// fails.
#include "PeersProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrlQuery>

#include <csignal>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::linesWith;
using testing_support::PeersProcess;

constexpr char kRegister[] = "/sid/registerTokenService/vid/snsUserRegister";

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
