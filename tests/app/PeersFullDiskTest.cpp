// The demo peers as a process whose state file lies on a small disk that fills up: the good file
// stays whole whatever the saver could not write, the stop says why with the system's words and
// fails, an account change that cannot be kept is refused, and the next start finds the campus the
// file held before the disk filled.
#include "PeersProcess.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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
// answered, a made account's password change and new nickname (of the completion and of the account
// settings) are refused with their endpoints' words (the account logs in with the password and name
// it had), the saver's failures name the system's reason, the state file stays the whole file written before
// the disk filled, and the stop says the campus could not be saved, with the reason, and fails. After the
// disk is emptied the next start reads the file: the account made and the comment written before the disk
// filled are there. Failed before: the saver renamed a short file over the good one and said nothing of the
// disk, the password change and the nickname were answered as saved, the stop said "campus-peers stopped"
// with 0, and the next start set the file aside as damaged.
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

    ASSERT_TRUE(disk.fill(8 * 1024)) << "the disk did not fill: " << disk.free() << " bytes left";
    std::printf("[ full disk ] %lld bytes left for a state file of %lld\n",
                static_cast<long long>(disk.free()), static_cast<long long>(good.size()));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(peers.comment(QStringLiteral("满盘之后的第%1句").arg(i))) << i;
    const QJsonObject changed = peers.post("/sid/userCenterService/vid/saveAccountInfo",
                                           {{"password", "before123"}, {"passwordNew", "after1234"}}, code);
    EXPECT_EQ(changed.value("state").toInt(), 0) << "a password change answered while it cannot be kept: "
                                                 << changed.value("msg").toString().toStdString();
    EXPECT_EQ(changed.value("msg").toString(), QStringLiteral("修改失败，请稍后再试"));
    const QJsonObject renamed =
        peers.post("/sid/registerTokenService/vid/saveUserInfo", {{"nameUser", "满盘时的新名"}}, code);
    EXPECT_EQ(renamed.value("state").toInt(), 0)
        << "a nickname answered while it cannot be kept: " << renamed.value("msg").toString().toStdString();
    EXPECT_EQ(renamed.value("msg").toString(), QStringLiteral("保存失败，请稍后再试"));
    // The same nickname change from the account settings, refused with the settings' words.
    const QJsonObject settingsRenamed =
        peers.post("/sid/userCenterService/vid/saveAccountInfo", {{"nameUser", "满盘时的账号名"}}, code);
    EXPECT_EQ(settingsRenamed.value("state").toInt(), 0)
        << "a nickname of the account settings answered while it cannot be kept: "
        << settingsRenamed.value("msg").toString().toStdString();
    EXPECT_EQ(settingsRenamed.value("msg").toString(), QStringLiteral("修改失败，请稍后再试"));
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
    const QString name =
        peers.post("/sns/login", {{"name", "full@example.edu"}, {"password", "before123"}}, {})
            .value("data")
            .toObject()
            .value("nameUser")
            .toString();
    EXPECT_NE(name, QStringLiteral("满盘时的新名")) << "the refused nickname is the account's";
    EXPECT_NE(name, QStringLiteral("满盘时的账号名"))
        << "the refused nickname of the settings is the account's";
    EXPECT_TRUE(peers.saved().contains(before.toUtf8()));
    ASSERT_TRUE(peers.stop(SIGTERM));
    EXPECT_EQ(peers.process().exitCode(), 0) << peers.everything();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
