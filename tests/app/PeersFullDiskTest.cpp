// The demo peers as a process whose state file lies on a small disk that fills up: the good file
// stays whole whatever the saver could not write, the stop says why with the system's words and
// fails, an account change that cannot be kept is refused, and the next start finds the campus the
// file held before the disk filled.
#include "PeersProcess.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>

#include <csignal>
#include <cstdio>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::linesWith;
using testing_support::PeersProcess;
using testing_support::SmallDisk;

bool whole(const QByteArray& state) { return QJsonDocument::fromJson(state).isObject(); }

// On a 12 MB disk filled to a few KB while the peers run: the comments answered go on being
// answered, a made account's password change and new nickname (of the completions, the account
// settings and 资料编辑) are refused with their endpoints' words and change nothing (the account logs
// in with the password and name it had, its page shows the head it had), the saver's failures name the
// system's reason, the state file stays the whole file written before the disk filled, and the stop says the
// campus could not be saved, with the reason, and fails. After the disk is emptied the next start reads the
// file: the account made and the comment written before the disk filled are there. The disk filled again, the
// roads are refused again, and the file written once it has room holds none of it. Failed before: the saver
// renamed a short file over the good one and said nothing of the disk, the password change and the nickname
// were answered as saved, the stop said "campus-peers stopped" with 0, and the next start set the file aside
// as damaged.
TEST(PeersStateFile, AFullDiskNeverCutsTheStateFileAndRefusesAnAccountChangeItCannotKeep) {
    PeersProcess peers;
    ASSERT_TRUE(QDir().mkpath(peers.stateFolder()));
    SmallDisk disk(peers.stateFolder(), 12);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk for the state file: " << disk.why();
    std::string started = peers.start();
    ASSERT_TRUE(started.empty()) << started;
    ASSERT_TRUE(testing_support::spinUntil([&] { return whole(peers.saved()); }, 30000))
        << "no state file after the start";

    // Before the disk fills: an account is made and a comment written, both in the file.
    const QJsonObject made =
        peers.post("/sid/registerTokenService/vid/snsUserRegister",
                   {{"mail", "full@example.edu"}, {"password", "before123"}, {"codeDepartment", "03"}}, {});
    ASSERT_EQ(made.value("state").toInt(), 1) << made.value("msg").toString().toStdString();
    const QByteArray code = made.value("data").toObject().value("codeUser").toString().toLatin1();
    const QString before = QStringLiteral("满盘之前写下的一句");
    ASSERT_TRUE(peers.comment(before));
    ASSERT_TRUE(testing_support::spinUntil([&] { return peers.saved().contains(before.toUtf8()); }, 30000))
        << "the comment before the disk filled is not in the state file";
    const QByteArray good = peers.saved();
    // A head it uploads (the upload is kept in memory until it is chosen), for a completion that
    // chooses one.
    const auto uploadedHead = [&] {
        const QByteArray png = testing_support::pngOfColour(16, 16, Qt::darkCyan);
        return peers.upload("/file/sid/updateUserPhoto/flagTemp/0/", "photo", png, code)
            .value("data")
            .toArray()
            .first()
            .toObject()
            .value("fileId")
            .toVariant()
            .toString();
    };
    // Who the account is: the name its login answers, the name and the head (the picture's path) its
    // page shows another student.
    const auto who = [&] {
        const QString login =
            peers.post("/sns/login", {{"name", "full@example.edu"}, {"password", "before123"}}, {})
                .value("data")
                .toObject()
                .value("nameUser")
                .toString();
        const QJsonObject page =
            peers
                .post("/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", QString::fromLatin1(code)}})
                .value("data")
                .toObject();
        return QStringLiteral("login %1, page %2, head %3")
            .arg(login, page.value("nameUser").toString(), QUrl(page.value("photoUser").toString()).path())
            .toStdString();
    };
    const std::string wasWho = who();
    // Every road that changes who the account is refuses what it cannot keep, with its endpoint's
    // words, and changes nothing. Failed before: 资料编辑 and the social completion answered "1 "
    // (done) and the account went by the new name; the completion with a head answered its refusal
    // but had chosen the head; once the disk had room again, both were written and outlived the
    // restart.
    const auto refusesEveryRoad = [&](const char* when) {
        struct Road {
            const char* what;
            const char* path;
            QUrlQuery fields;
            const char* refusal;
        };
        const Road roads[] = {
            {"the completion",
             "/sid/registerTokenService/vid/saveUserInfo",
             {{"nameUser", "满盘时新名"}},
             "保存失败，请稍后再试"},
            {"the completion with a head",
             "/sid/registerTokenService/vid/saveUserInfo",
             {{"nameUser", "满盘时新名"}, {"fileId", uploadedHead()}},
             "保存失败，请稍后再试"},
            {"账号设置",
             "/sid/userCenterService/vid/saveAccountInfo",
             {{"nameUser", "满盘账号名"}},
             "修改失败，请稍后再试"},
            {"资料编辑",
             "/sid/userCenterService/vid/saveUserInfo",
             {{"birthday", ""}, {"nameUser", "满盘资料名"}},
             "修改失败，请稍后再试"},
            {"a social account's completion",
             "/sns/oauth/updateUser",
             {{"nickBound", "满盘微博名"}, {"sex", "2"}, {"fileId", uploadedHead()}},
             "修改失败，请稍后再试"},
        };
        for (const Road& road : roads) {
            const QJsonObject answer = peers.post(road.path, road.fields, code);
            EXPECT_EQ(QString::number(answer.value("state").toInt()) + " " + answer.value("msg").toString(),
                      "0 " + QString::fromUtf8(road.refusal))
                << road.what << when;
            EXPECT_EQ(who(), wasWho) << road.what << when;
        }
    };

    ASSERT_TRUE(disk.fill(8 * 1024)) << "the disk did not fill: " << disk.free() << " bytes left";
    std::printf("[ full disk ] %lld bytes left for a state file of %lld\n",
                static_cast<long long>(disk.free()), static_cast<long long>(good.size()));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(peers.comment(QStringLiteral("满盘之后的第%1句").arg(i))) << i;
    const QJsonObject changed = peers.post("/sid/userCenterService/vid/saveAccountInfo",
                                           {{"password", "before123"}, {"passwordNew", "after1234"}}, code);
    EXPECT_EQ(changed.value("state").toInt(), 0) << "a password change answered while it cannot be kept: "
                                                 << changed.value("msg").toString().toStdString();
    EXPECT_EQ(changed.value("msg").toString(), QStringLiteral("修改失败，请稍后再试"));
    refusesEveryRoad("");
    const QStringList failed{"campus-peers:", peers.stateFile(), "cannot be written",
                             "No space left on device"};
    EXPECT_TRUE(testing_support::spinUntil(
        [&] {
            peers.read();
            return linesWith(peers.errors(), failed) >= 2;
        },
        30000))
        << "the failed writes were not told with the system's reason: " << peers.errors().toStdString();
    EXPECT_TRUE(whole(peers.saved()))
        << "the state file was cut: " << peers.saved().size() << " of " << good.size() << " bytes";

    ASSERT_TRUE(peers.stop(SIGTERM)) << "the peers did not end at the signal";
    EXPECT_EQ(peers.process().exitStatus(), QProcess::NormalExit);
    EXPECT_NE(peers.process().exitCode(), 0) << peers.everything();
    EXPECT_EQ(linesWith(peers.errors(), {"campus-peers:", "the campus could not be saved", peers.stateFile(),
                                         "No space left on device"}),
              1)
        << peers.errors().toStdString();
    EXPECT_FALSE(peers.output().contains("campus-peers stopped")) << peers.everything();
    for (const QString& line : peers.errors().split('\n'))
        if (line.contains("could not be saved"))
            std::printf("[ full disk ] the stop said: %s\n", qPrintable(line));
    const QByteArray after = peers.saved();
    EXPECT_TRUE(whole(after)) << "the state file was cut: " << after.size() << " of " << good.size()
                              << " bytes";
    EXPECT_TRUE(after.contains(before.toUtf8()));
    EXPECT_TRUE(QDir(peers.stateFolder()).entryList({"state.json.*"}, QDir::Files).isEmpty())
        << "left beside the state file: "
        << QDir(peers.stateFolder()).entryList({"state.json.*"}, QDir::Files).join(' ').toStdString();

    // The disk has room again: the next start reads the file as it was before the disk filled.
    ASSERT_TRUE(disk.empty());
    started = peers.start();
    ASSERT_TRUE(started.empty()) << started;
    EXPECT_FALSE(peers.errors().contains("does not read")) << peers.errors().toStdString();
    const auto login = [&](const char* password) {
        return peers.post("/sns/login", {{"name", "full@example.edu"}, {"password", password}}, {})
            .value("state")
            .toInt();
    };
    EXPECT_EQ(login("before123"), 1) << "the account made before the disk filled does not log in";
    EXPECT_EQ(login("after1234"), 0) << "the refused password logs in";
    EXPECT_EQ(who(), wasWho) << "after the restart";
    EXPECT_TRUE(peers.saved().contains(before.toUtf8()));

    // The disk fills again and the roads are refused again; then it has room before the stop: what
    // the saver writes then and the next start reads holds none of the refused changes.
    ASSERT_TRUE(disk.fill(8 * 1024)) << "the disk did not fill again: " << disk.free() << " bytes left";
    refusesEveryRoad(", on the disk filled again");
    ASSERT_TRUE(disk.empty());
    const QString roomAgain = QStringLiteral("腾出空间之后的一句");
    ASSERT_TRUE(peers.comment(roomAgain));
    ASSERT_TRUE(testing_support::spinUntil([&] { return peers.saved().contains(roomAgain.toUtf8()); }, 30000))
        << "nothing was written once the disk had room again";
    ASSERT_TRUE(peers.stop(SIGTERM));
    EXPECT_EQ(peers.process().exitCode(), 0) << peers.everything();
    started = peers.start();
    ASSERT_TRUE(started.empty()) << started;
    EXPECT_EQ(who(), wasWho) << "after the restart that followed the room made";
    ASSERT_TRUE(peers.stop(SIGTERM));
    EXPECT_EQ(peers.process().exitCode(), 0) << peers.everything();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
