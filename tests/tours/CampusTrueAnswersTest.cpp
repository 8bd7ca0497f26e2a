// What the demo peers answer is what the campus keeps: a vote post they publish can be voted in, a
// department a page names is one the department list offers, an account made on the spot is found
// and logs in by the name it goes by, a student offline for minutes reads so on her page, a circle
// that blacklisted a member is not among her circles, and a nickname that cannot be kept is refused
// by every endpoint that changes it.
#include "CampusRecordReads.h"
#include "demo/PeoplePresence.h"
#include "peers/ChatRelayBot.h"
#include "peers/PeopleFindPeer.h"
#include "peers/PostComposerPeer.h"
#include "peers/UserCenterPeer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::envelopeOf;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::kMyCircles;
using campus_record_reads::kPersonPage;
using campus_record_reads::registerOnTheSpot;
using campus_record_reads::StateFilePeers;
using campus_record_reads::text;

const QString kLogin = QStringLiteral("/sns/login");
const QString kSaveAccountInfo = QStringLiteral("/sid/userCenterService/vid/saveAccountInfo");
const QString kCompletion = QStringLiteral("/sid/registerTokenService/vid/saveUserInfo");
const QString kSocialCompletion = QStringLiteral("/sns/oauth/updateUser");
const QString kDepartments = QStringLiteral("/sid/userCenterService/vid/schDepartmentList");
const QString kBlacklistMember = QStringLiteral("/sid/circleService/vid/postCircleMemberState");
const QString kJoinCircle = QStringLiteral("/sid/circleService/vid/postJoinCircle");
constexpr char kMadeMail[] = "xiaoxin@example.edu";  // registerOnTheSpot's account
constexpr char kMadePassword[] = "xin12345";

// The time the people's presence reads: the wall clock moved on by a test.
std::atomic<qint64> gAhead{0};

// A state of the campus as a student sees it, and what they must see.
struct Case {
    std::string what;
    std::function<std::string()> seen;
    std::string expected;
};

// Each case against the demo peers of a state file of their own, started from the seeds: what a
// student sees, as the application shows it, after what the cases before did.
TEST(CampusTrueAnswers, EachAnswerIsWhatTheCampusKeeps) {
    StateFilePeers peers("true-answers");
    peers.run([&](peers::HttpTestServer& http) {
        QNetworkAccessManager manager;
        const auto ask = [&](const QByteArray& who, const QString& path, const QUrlQuery& fields = {}) {
            return envelopeOf(manager, http, "POST", path, who, fields);
        };
        const auto answered = [](const QJsonObject& envelope) {
            return (envelope.value("state").toInt() == 1 ? std::string("done: ") : std::string("refused: ")) +
                   text(envelope.value("msg")).toStdString();
        };
        // A vote post of 小明 in his circle 40 with these options, and how many posts it left kept.
        const auto votePost = [&](const QString& options) {
            const qsizetype before = peers::demo::campusRecord().posts().size();
            const QJsonObject answer = ask(kMing, QString::fromLatin1(peers::PostComposerPeer::kVotePost),
                                           {{"title", "去哪里自习"},
                                            {"content", "选一个"},
                                            {"idCircle", "40"},
                                            {"voteType", "1"},
                                            {"voteItem", options}});
            return answered(answer) +
                   ", posts kept: " + std::to_string(peers::demo::campusRecord().posts().size() - before);
        };
        // A person's department on their page, as 小明 reads it, and whether the department list
        // the profile editor offers names it so.
        QMap<QString, QString> offered;
        for (const QJsonValue& entry :
             ask(kMing, kDepartments).value("data").toObject().value("departmentList").toArray())
            offered.insert(text(entry.toObject().value("codeDepartment")),
                           text(entry.toObject().value("nameDepartment")));
        const auto department = [&](const char* code) {
            const QJsonObject page = ask(kMing, kPersonPage, {{"codeUser", code}}).value("data").toObject();
            const QString number = text(page.value("codeDepartment"));
            const QString name = text(page.value("nameDepartment"));
            return (number + " " + name).toStdString() +
                   (offered.value(number) == name ? ", as the list names it" : ", not in the list");
        };
        // Whom the people search finds by a key, as 小明 searches.
        const auto found = [&](const QString& key) {
            QStringList names;
            for (const QJsonValue& person :
                 ask(kMing, QString::fromLatin1(peers::PeopleFindPeer::kFindPerson), {{"key", key}})
                     .value("data")
                     .toObject()
                     .value("list")
                     .toArray())
                names << text(person.toObject().value("nameUser"));
            return names.isEmpty() ? std::string("nobody") : names.join(',').toStdString();
        };
        // The name a login answers (what the application calls the student until it reads more); on a
        // manager of its own, whose cookie jar takes the session the login sets.
        const auto loginName = [&](const char* name, const char* password) {
            QNetworkAccessManager own;
            const QJsonObject answer =
                envelopeOf(own, http, "POST", kLogin, {}, {{"name", name}, {"password", password}});
            return text(answer.value("data").toObject().value("nameUser")).toStdString();
        };
        // A comment of 小明 with these fields on each of the three kinds of thread, answering the
        // thread's first comment when asked to, and how many comments it left kept.
        const auto comments = [] {
            qsizetype all = 0;
            for (const char* kind : {"1", "2", "3"})
                all += peers::demo::campusRecord().commentsOf(QString::fromLatin1(kind)).size();
            return all;
        };
        const auto commenting = [&](const char* path, const char* item, const char* target, const char* reply,
                                    const QUrlQuery& carried) {
            QUrlQuery fields = carried;
            fields.addQueryItem(QString::fromLatin1(item), QString::fromLatin1(target));
            if (reply) {
                const char* kind = QByteArray(path).contains("activity")  ? "2"
                                   : QByteArray(path).contains("subject") ? "3"
                                                                          : "1";
                const auto thread = peers::demo::campusRecord().commentsOn(QString::fromLatin1(kind),
                                                                           QString::fromLatin1(target));
                if (thread.isEmpty()) return std::string("no comment to answer");
                fields.addQueryItem(QString::fromLatin1(reply), thread.first().id);
            }
            const qsizetype before = comments();
            const QJsonObject answer = ask(kMing, QString::fromLatin1(path), fields);
            return answered(answer) + ", comments kept: " + std::to_string(comments() - before);
        };
        const QByteArray made = registerOnTheSpot(http, QStringLiteral("小新同学"));
        ASSERT_FALSE(made.isEmpty());

        std::vector<Case> cases = {
            // Failed before: "done: 发布成功, posts kept: 1" for each: a vote nobody can vote in.
            {"a vote post whose options do not read", [&] { return votePost("图书馆,自习室"); },
             "refused: 请至少编辑两个投票选项, posts kept: 0"},
            {"a vote post with one option", [&] { return votePost(R"(["图书馆"])"); },
             "refused: 请至少编辑两个投票选项, posts kept: 0"},
            {"a vote post with two options", [&] { return votePost(R"(["图书馆","自习室"])"); },
             "done: 发布成功, posts kept: 1"},
            // Failed before: "090 计算机学院, not in the list", "101 外国语学院, not in the list", ...
            {"小明's department", [&] { return department(kMing); }, "01 计算机学院, as the list names it"},
            {"小红's department", [&] { return department(kHong); }, "02 外国语学院, as the list names it"},
            {"a schoolmate's department", [&] { return department("20002"); },
             "02 外国语学院, as the list names it"},
            {"a circle member's department", [&] { return department("20103"); },
             "04 经济管理学院, as the list names it"},
            {"a department of someone found by a search", [&] { return department("40005"); },
             "06 艺术学院, as the list names it"},
            // Failed before: "nobody".
            {"the account made on the spot, searched by its name", [&] { return found("小新"); }, "小新同学"},
            // Failed before: "小红".
            {"小红's login after she renamed herself in 资料编辑",
             [&] {
                 ask(kHong, QString::fromLatin1(peers::UserCenterPeer::kSaveUserInfo),
                     {{"nameUser", "红红同学"}});
                 return loginName("student2", "campus123");
             },
             "红红同学"},
            // Failed before: "小新同学" for the login, "小新同学" for the search.
            {"the made account's login after it renamed itself in 账号设置",
             [&] {
                 ask(made, kSaveAccountInfo, {{"nameUser", "小新改名"}});
                 return loginName(kMadeMail, kMadePassword);
             },
             "小新改名"},
            {"the made account, searched by its new name", [&] { return found("改名"); }, "小新改名"},
            // Failed before: "isOnline 0, 1小时前在线".
            {"小红's page eleven minutes after her client last asked anything",
             [&] {
                 ask(kHong, QStringLiteral("/sid/userCenterService/vid/getAccountInfo"));
                 gAhead = 11 * 60 * 1000 + 5000;
                 const QJsonObject page =
                     ask(kMing, kPersonPage, {{"codeUser", kHong}}).value("data").toObject();
                 gAhead = 0;
                 return "isOnline " + text(page.value("isOnline")).toStdString() + ", " +
                        text(page.value("onlineTimeStr")).toStdString();
             },
             "isOnline 0, 11分钟前在线"},
            // Failed before: "listed, isJoin 3 typeCircle 2" (drawn under 我加入的).
            {"小红's 我的圈子 after circle 40's owner blacklisted her",
             [&] {
                 const QJsonObject joined = ask(kHong, kJoinCircle, {{"action", "join"}, {"idCircle", "40"}});
                 if (joined.value("state").toInt() != 1) return "not joined: " + answered(joined);
                 const QJsonObject black =
                     ask(kMing, kBlacklistMember, {{"codeUser", kHong}, {"idCircle", "40"}, {"state", "1"}});
                 if (black.value("state").toInt() != 1) return "not blacklisted: " + answered(black);
                 const QJsonObject row = campus_record_reads::rowWith(
                     ask(kHong, kMyCircles, {{"isNewImg", "1"}}).value("data"), "idCircle", "40");
                 return row.isEmpty() ? std::string("not listed")
                                      : "listed, isJoin " + text(row.value("isJoin")).toStdString() +
                                            " typeCircle " + text(row.value("typeCircle")).toStdString();
             },
             "not listed"},
        };
        // A comment or an answer that carries nothing (no text but blanks, no voice, no picture) on
        // every kind of thread. Failed before: "done: 发布成功, comments kept: 1" on posts and
        // activities (an empty row in the thread and in 我的评论), "refused: 评论内容不能为空, comments
        // kept: 0" on subjects. A text of invisible format characters (a zero-width space among
        // them) is blank too: failed before with "done: 发布成功, comments kept: 1" on every thread.
        struct Thread {
            const char* what;
            const char* path;
            const char* item;
            const char* target;
            const char* reply;
        };
        const Thread threads[] = {
            {"a post", peers::PostComposerPeer::kCommentPost, "idPost", "p0", nullptr},
            {"a post's comment", peers::PostComposerPeer::kCommentPost, "idPost", "p0", "idComments"},
            {"an activity", peers::PostComposerPeer::kCommentActivity, "idActivity", "a1", nullptr},
            {"an activity's comment", peers::PostComposerPeer::kCommentActivity, "idActivity", "a1",
             "idActComment"},
            {"a subject", peers::PostComposerPeer::kCommentSubject, "idSubject", "3", nullptr},
            {"a subject's comment", peers::PostComposerPeer::kCommentSubject, "idSubject", "3", "idComment"},
            {"a circle's post", peers::PostComposerPeer::kCommentPost, "idPost", "31-commentType-1", nullptr},
        };
        const std::pair<const char*, QUrlQuery> shapes[] = {
            {"nothing", {}},
            {"blanks, tabs, a line and a wide blank", {{"comments", QStringLiteral(" \t\n\u3000 ")}}},
            {"every field empty", {{"comments", ""}, {"audio", ""}, {"poster", ""}}},
            {"a zero-width space", {{"comments", QStringLiteral("\u200B")}}},
            {"blanks and invisible format characters",
             {{"comments", QStringLiteral(" \u200B\u2060\uFEFF\u00AD\u200D\u3000 ")}}},
        };
        for (const Thread& t : threads)
            for (const auto& shape : shapes)
                cases.push_back({std::string("a comment of ") + shape.first + " on " + t.what,
                                 [&, t, carried = shape.second] {
                                     return commenting(t.path, t.item, t.target, t.reply, carried);
                                 },
                                 "refused: 您还没有输入任何内容, comments kept: 0"});
        // A text with something to show among the invisible characters is a comment.
        cases.push_back({"a comment of a word between zero-width spaces on a post",
                         [&] {
                             return commenting(peers::PostComposerPeer::kCommentPost, "idPost", "p0", nullptr,
                                               {{"comments", QStringLiteral("\u200B好\u200B")}});
                         },
                         "done: 发布成功, comments kept: 1"});
        peers::demo::peoplePresence().setClock([] { return QDateTime::currentMSecsSinceEpoch() + gAhead; });
        QStringList wrong;
        for (const Case& c : cases) {
            const std::string seen = c.seen();
            if (seen != c.expected)
                wrong << QStringLiteral("%1: \"%2\", not \"%3\"")
                             .arg(QString::fromStdString(c.what), QString::fromStdString(seen),
                                  QString::fromStdString(c.expected));
        }
        peers::demo::peoplePresence().setClock({});
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << std::size(cases) << " differ:\n"
                                     << wrong.join('\n').toStdString();
    });
}

// A made account's new nickname that cannot be written to the state file (its folder taken away, as
// an unmounted or full disk leaves it) is refused by each endpoint that changes it, with the words
// the application shows for that endpoint's failure, and the refused change changes nothing: the
// account keeps the name and the head it had (its login and its page tell them), also once the file
// can be written again and after the peers start again from it.
TEST(CampusTrueAnswers, ANicknameThatCannotBeKeptIsRefusedByEveryEndpointThatChangesIt) {
    StateFilePeers peers("nickname-kept");
    QByteArray made;
    // The name its login answers, and the name and head (the picture's path) its page shows 小明.
    const auto seen = [&](peers::HttpTestServer& http) {
        // The login on a manager of its own: its cookie jar takes the session the login sets.
        QNetworkAccessManager own;
        const QString login =
            text(envelopeOf(own, http, "POST", kLogin, {}, {{"name", kMadeMail}, {"password", kMadePassword}})
                     .value("data")
                     .toObject()
                     .value("nameUser"));
        QNetworkAccessManager his;
        const QJsonObject page =
            envelopeOf(his, http, "POST", kPersonPage, kMing, {{"codeUser", made}}).value("data").toObject();
        return QStringLiteral("login %1, page %2, head %3")
            .arg(login, text(page.value("nameUser")), QUrl(text(page.value("photoUser"))).path())
            .toStdString();
    };
    std::string before;
    peers.run([&](peers::HttpTestServer& http) {
        QNetworkAccessManager manager;
        made = registerOnTheSpot(http, QStringLiteral("小新同学"));
        ASSERT_FALSE(made.isEmpty());
        before = seen(http);
        ASSERT_EQ(before.rfind("login 小新同学, page 小新同学, head ", 0), 0u) << before;
        const QString folder = QFileInfo(peers.stateFile()).absolutePath();
        const QString away = folder + "-away";
        struct Change {
            const char* what;
            QString path;
            QUrlQuery fields;
            const char* refusal;
            bool head = false;  // a head uploaded before, chosen with the nickname
        };
        const Change changes[] = {
            {"the completion of the account",
             kCompletion,
             {{"nameUser", "满盘时名字"}},
             "保存失败，请稍后再试"},
            // Failed before: the answer was the refusal, but the head it chose was the account's,
            // also after the restart.
            {"the completion of the account with a head",
             kCompletion,
             {{"nameUser", "满盘时名字"}, {"codeSex", "2"}},
             "保存失败，请稍后再试",
             true},
            // Failed before: "修改成功", and the account went by the new name.
            {"账号设置", kSaveAccountInfo, {{"nameUser", "满盘时名字"}}, "修改失败，请稍后再试"},
            // Failed before: "1 " (done), and the account went by the new name until the restart.
            {"资料编辑",
             QString::fromLatin1(peers::UserCenterPeer::kSaveUserInfo),
             {{"birthday", ""}, {"nameUser", "满盘新名"}},
             "修改失败，请稍后再试"},
            // Failed before: "1 " (done), the new name and the head until the restart.
            {"a social account's completion",
             kSocialCompletion,
             {{"nickBound", "满盘新名"}, {"sex", "2"}},
             "修改失败，请稍后再试",
             true},
        };
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            QUrlQuery fields = change.fields;
            if (change.head) {
                const QString head = campus_record_reads::uploadPicture(manager, http, made,
                                                                        campus_record_reads::kAvatarUpload);
                ASSERT_FALSE(head.isEmpty());
                fields.addQueryItem("fileId", head);
            }
            ASSERT_TRUE(QDir().rename(folder, away));
            {
                QFile blocker(folder);
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            }
            const QJsonObject answer = envelopeOf(manager, http, "POST", change.path, made, fields);
            const std::string named = seen(http);
            ASSERT_TRUE(QFile::remove(folder));
            ASSERT_TRUE(QDir().rename(away, folder));
            EXPECT_EQ(text(answer.value("state")) + " " + text(answer.value("msg")),
                      "0 " + QString::fromUtf8(change.refusal));
            EXPECT_EQ(named, before);
            ASSERT_TRUE(peers::demo::flushCampusState()) << peers::demo::campusStateFailure().toStdString();
            EXPECT_EQ(seen(http), before) << "once the file can be written again";
        }
    });
    peers.run([&](peers::HttpTestServer& http) { EXPECT_EQ(seen(http), before) << "after a restart"; });
}

// 小红's client connected to the chat server, asking nothing else of the peers, is online on her page
// for 小明; once it is gone, her page tells the minutes since, as the application tells an age of
// minutes. Failed before: "isOnline 0, " while she was connected (never heard from).
TEST(CampusTrueAnswers, AStudentConnectedToTheChatIsOnlineAndAfterwardsTheMinutesSince) {
    testing_support::TourPeersSetAside aside;
    if (!testing_support::tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto seen = [&] {
        const QJsonObject page = campus_record_reads::personPage(manager, kMing, kHong);
        return "isOnline " + text(page.value("isOnline")).toStdString() + ", " +
               text(page.value("onlineTimeStr")).toStdString();
    };
    peers::ProsodyServer& chat = testing_support::tourPeers()->chat;
    auto hers = std::make_unique<peers::ChatRelayBot>(
        QString::fromLatin1(kHong), QString::fromLatin1(peers::demo::kStudents[1].chatKey), chat.host());
    hers->setCaCertificates({chat.caCertificatePath()});
    hers->start(chat.clientPort());
    ASSERT_TRUE(testing_support::spinUntil([&] { return hers->isOnline(); }, 20000));
    EXPECT_TRUE(testing_support::spinUntil([&] { return seen() == "isOnline 1, "; }, 20000)) << seen();
    // Her client goes; eleven minutes later by the presence's clock.
    hers.reset();
    peers::demo::peoplePresence().setClock(
        [] { return QDateTime::currentMSecsSinceEpoch() + 11 * 60 * 1000 + 5000; });
    EXPECT_TRUE(testing_support::spinUntil([&] { return seen() == "isOnline 0, 11分钟前在线"; }, 20000))
        << seen();
    peers::demo::peoplePresence().setClock({});
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
