// Every rule of a circle acts on the one it rules, through the demo peers' endpoints and their chat
// server: a row each, set by one student, tried by the one it rules (in a circle's room, as a chat
// client logged in to the peers' chat server), refused with the words or the room packet the client
// shows, allowed once taken back; and each the same after the peers started again from their state
// file. The room rows read the relay's answer through a round trip: a line, a line of the other
// student, a line again, each confirmed by the relay, so a line it passed on has arrived by then.
#include "CampusRecordReads.h"
#include "RoomPhones.h"

#include "demo/CircleRules.h"
#include "demo/DemoPeople.h"
#include "peers/ChatRelayBot.h"
#include "peers/PostComposerPeer.h"
#include "peers/UserCenterPeer.h"

#include <gtest/gtest.h>

#include <QSet>

#include <iterator>
#include <map>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

const QString kCircleVid = QStringLiteral("/sid/circleService/vid");
const QString kActivityVid = QStringLiteral("/sid/activityService/vid");
// A post of 棋艺社 (31), which 小明 owns and 小红 is a member of.
const QString kChessPost = QStringLiteral("31-commentType-1");
// A member of 棋艺社's own rows, and its seeded vice-owner.
const QString kMember = QStringLiteral("20106");
const QString kVice = QStringLiteral("20103");
// A circle of the tab one member short of the cap; a study circle (certified students only).
const QString kNearlyFull = QStringLiteral("83");
const QString kStudyCircle = QStringLiteral("52");

// Students as the chat server knows them, and an account made on the spot (no school's
// certification) that both the endpoints and the chat server know.
struct Student {
    QByteArray code;
    QString chatKey;
};

// A chat client of each student on the peers' chat server, logged in again after a restart; what
// each received from the room relay is kept across it.
class Phones : public room_phones::RelayPhones {
public:
    explicit Phones(QList<Student> students) : _students(std::move(students)) {}
    bool login() {
        _bots.clear();
        QList<std::pair<QString, QString>> accounts;
        for (const Student& s : _students) accounts.append({QString::fromLatin1(s.code), s.chatKey});
        return logIn(accounts);
    }
    // A room line of a student, confirmed by the relay or answered by the packet that names it
    // withheld; false when neither came.
    // Of another kind ("type"), or saying more of its sender (extra), when given.
    bool say(const QString& code, const QString& circle, const QString& text, const QString& type = "1",
             const QVariantMap& extra = {}) {
        const QString id = send(code, circle, text, type, extra);
        return !id.isEmpty() && testing_support::spinUntil(
                                    [&] {
                                        if (_receipts.contains(id)) return true;
                                        for (const QVariantMap& body : _heard.value(code))
                                            if (body.value("idMessage").toString() == id) return true;
                                        return false;
                                    },
                                    10000);
    }
    // The same, not waiting for the relay: its id.
    QString send(const QString& code, const QString& circle, const QString& text, const QString& type = "1",
                 const QVariantMap& extra = {}) {
        QVariantMap body = extra;
        body.insert({{"type", type}, {"message", text}, {"idCircle", circle}, {"codeProduct", "102"}});
        return _bots.at(code)->sendWithReceipt("103", body);
    }
    // The room line of that text a student received; empty for none.
    QVariantMap line(const QString& code, const QString& text) const {
        for (const QVariantMap& body : _heard.value(code))
            if (body.value("message").toString() == text) return body;
        return {};
    }
    // The room packets that told a student what they are ("103", "105", "106"), since forget().
    QStringList told(const QString& code) const {
        QSet<QString> types;
        for (const QVariantMap& body : _heard.value(code))
            if (const QString type = body.value("type").toString(); type.size() == 3) types.insert(type);
        QStringList sorted = types.values();
        sorted.sort();
        return sorted;
    }
    void forget() { _heard.clear(); }

private:
    QList<Student> _students;
};

// What the one a rule rules met, in words: an endpoint's answer, or what a room did with a line.
using Try = std::function<std::string()>;

struct Rule {
    const char* what;
    std::function<void()> set;       // by one student
    Try ruled;                       // by the one it rules
    std::string refused;             // what they meet while it is set
    std::function<void()> takeBack;  // it is taken back (or what it keeps from them given)
    Try allowed;                     // tried again
    std::string done;                // what they meet then
    std::function<void()> after = [] {};
};

// The rules of the table below from `first` up to `end` (each row leaves the campus as it found it),
// on peers of their own from the seeds, restarted on their state file: two restarts a row, so the
// table is two tests, each within its time on a loaded machine.
void checkRules(std::size_t first, std::size_t end) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (::testing::Test::HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager network;
    const auto ask = [&](const QByteArray& who, const QString& path, const QUrlQuery& fields) {
        return envelopeOf(network, tourPeers()->http, "POST", path, who, fields);
    };
    // An endpoint's answer as the client tells it: done, or the refusal's words (the errorType's
    // when the words are empty).
    const auto answer = [&](const QByteArray& who, const QString& path, const QUrlQuery& fields) -> Try {
        return [=, &ask] {
            const QJsonObject reply = ask(who, path, fields);
            if (reply.value("state").toInt() == 1) return std::string("done");
            const QString msg = reply.value("msg").toString();
            const int type = reply.value("data").toObject().value("errorType").toVariant().toInt();
            return "refused: " + (msg.isEmpty() ? "errorType " + std::to_string(type) : msg.toStdString());
        };
    };
    const auto must = [&](const QByteArray& who, const QString& path, const QUrlQuery& fields) {
        return [=, &ask] {
            // Not fatal: a later row stands on its own.
            const QJsonObject reply = ask(who, path, fields);
            EXPECT_EQ(reply.value("state").toInt(), 1)
                << path.toStdString() << ": " << QJsonDocument(reply).toJson().toStdString();
        };
    };

    // An account made on the spot, which the school has not certified.
    struct Forget {
        ~Forget() { peers::demo::forgetCreatedAccounts(); }
    } forget;
    peers::demo::CreatedAccount made;
    made.idsNo = "mail:rules@school.edu";
    made.userCode = peers::demo::nextCreatedUserCode(10301);
    made.chatKey = "chat-rules";
    made.mail = "rules@school.edu";
    made.nickname = "新来的";
    ASSERT_TRUE(peers::demo::addCreatedAccount(made));
    const QByteArray fresh = QByteArray::fromStdString(made.userCode);
    const QString ming = QString::fromLatin1(kMing);
    const QString hong = QString::fromLatin1(kHong);

    Phones phones({{kMing, QString::fromLatin1(peers::demo::kStudents[0].chatKey)},
                   {kHong, QString::fromLatin1(peers::demo::kStudents[1].chatKey)},
                   {fresh, QString::fromStdString(made.chatKey)}});
    ASSERT_TRUE(phones.login()) << "the students did not log in to the chat server";

    // A room line of the speaker to the listener (小明, who owns the circle), as the room treats it.
    int lines = 0;
    const auto roomLine = [&](const QByteArray& speaker, const QString& circle) -> Try {
        return [&, speaker, circle] {
            const QString who = QString::fromLatin1(speaker);
            const QString hers = QStringLiteral("她的第%1句").arg(++lines);
            const QString his = QStringLiteral("他的第%1句").arg(lines);
            if (!phones.say(who, circle, hers) || !phones.say(ming, circle, his) ||
                !phones.say(who, circle, hers + "。"))
                return std::string("a line was never confirmed");
            const auto roles = [](const QVariantMap& line) {
                return " (owner " + line.value("isCircleOwner").toString().toStdString() + ", manager " +
                       line.value("isCircleManager").toString().toStdString() + ")";
            };
            const QVariantMap heard = phones.line(ming, hers);
            const QVariantMap hearsHim = phones.line(who, his);
            return std::string("her line: ") + (heard.isEmpty() ? "withheld" : "heard" + roles(heard)) +
                   "; his line: " + (hearsHim.isEmpty() ? "not to her" : "to her" + roles(hearsHim)) +
                   "; told: " + phones.told(who).join(',').toStdString();
        };
    };

    // 小红 joins three circles 小明 owns (the tab's first three); 小明 makes a friends-only circle.
    for (const char* circle : {"40", "41", "42"})
        must(kHong, kCircleVid + "/postJoinCircle", {{"action", "join"}, {"idCircle", circle}})();
    must(kMing, kCircleVid + "/postCreateCircle", {{"nameCircle", "好友圈"}, {"rangeCircle", "4"}})();
    QString friendsOnly;
    for (const auto& circle : peers::demo::campusRecord().madeCircles())
        if (circle.name == QStringLiteral("好友圈")) friendsOnly = circle.id;
    ASSERT_FALSE(friendsOnly.isEmpty());
    const auto manager = [](const QString& circle, const QString& target, const char* type) {
        return QUrlQuery{{"codeUser", target}, {"idCircle", circle}, {"typeMember", type}};
    };
    const QString kManager = kCircleVid + "/postCircleMemManager";
    const QString kShutup = kCircleVid + "/postCircleMemShutup";
    const QString kBlack = kCircleVid + "/postCircleMemberState";
    const QString kJoin = kCircleVid + "/postJoinCircle";
    const auto shutup = [](const QString& circle, const QString& target, const char* on) {
        return QUrlQuery{{"codeUser", target}, {"idCircle", circle}, {"flagShutup", on}};
    };
    const auto black = [](const QString& circle, const QString& target, const char* on) {
        return QUrlQuery{{"codeUser", target}, {"idCircle", circle}, {"state", on}};
    };
    const auto join = [](const QString& circle, const char* action = "join") {
        return QUrlQuery{{"action", action}, {"idCircle", circle}};
    };
    const QString kComment = QString::fromLatin1(peers::PostComposerPeer::kCommentPost);
    const QUrlQuery comment{{"idPost", kChessPost}, {"comments", "这步棋妙"}};
    const QString kMembers = kCircleVid + "/hostelCircleMemberList";
    // An activity joined (its answer), and quit again so that it may be joined once more.
    const auto joinActivity = [&](const QByteArray& who, const char* activity) -> Try {
        return [=, &ask] {
            // (With the sign-up form, which an activity joined by its form asks.)
            const std::string joined =
                answer(who, kActivityVid + "/postJoinActivity",
                       {{"idActivity", activity}, {"realName", "王同学"}, {"tel", "13900000009"}})();
            if (joined == "done") ask(who, kActivityVid + "/postQuitActivity", {{"idActivity", activity}});
            return joined;
        };
    };
    // Lines of the kinds the room packets are (what the relay tells, never a member) in a room,
    // then a line each: the packets each student was told since.
    const auto packetLines = [&](const QByteArray& speaker, const QString& circle) -> Try {
        return [&, speaker, circle] {
            const QString who = QString::fromLatin1(speaker);
            phones.forget();
            // Withheld without a word: the lines that follow show what became of them.
            for (const char* type : {"103", "105", "106"})
                if (phones.send(who, circle, QStringLiteral("假装的%1").arg(QLatin1String(type)), type)
                        .isEmpty())
                    return std::string("a packet was never sent");
            if (!phones.say(ming, circle, QStringLiteral("他说一句%1").arg(++lines)) ||
                !phones.say(who, circle, QStringLiteral("她说一句%1").arg(lines)))
                return std::string("a line was never confirmed");
            return "he was told: " + phones.told(ming).join(',').toStdString() +
                   "; she was told: " + phones.told(who).join(',').toStdString();
        };
    };
    // A line of the speaker as the owner's room shows it: the name it carries, and its head (the
    // speaker's own on the record, another, or none).
    const auto namedLine = [&](const QByteArray& speaker, const QString& circle,
                               const QVariantMap& saysOfItself = {}) -> Try {
        return [&, speaker, circle, saysOfItself] {
            const QString who = QString::fromLatin1(speaker);
            const QString words = QStringLiteral("署名的第%1句").arg(++lines);
            if (!phones.say(who, circle, words, "1", saysOfItself)) return std::string("never confirmed");
            testing_support::spinUntil([&] { return !phones.line(ming, words).isEmpty(); }, 10000);
            const QVariantMap heard = phones.line(ming, words);
            if (heard.isEmpty()) return std::string("withheld");
            const auto person = peers::demo::campusPerson(who);
            const QString own =
                person && !person->photo.isEmpty() ? tourPeers()->http.baseUrl() + person->photo : QString();
            const QString head = heard.value("iconUser").toString();
            return "named " + heard.value("nameUser").toString().toStdString() + ", head " +
                   (head.isEmpty() ? std::string("none")
                    : head == own  ? std::string("hers on the record")
                                   : head.toStdString());
        };
    };
    const auto rename = [&](const QByteArray& who, const QString& name) {
        return must(who, QString::fromLatin1(peers::UserCenterPeer::kSaveUserInfo), {{"nameUser", name}});
    };
    const std::string heardBoth =
        "her line: heard (owner 0, manager 0); his line: to her (owner 1, manager 0); told: ";

    const Rule rules[] = {
        // The room. Failed before: her lines reached him, she was never told.
        {"a muted member's room lines",
         must(kMing, kShutup, shutup("31", hong, "1")), roomLine(kHong, "31"),
         "her line: withheld; his line: to her (owner 1, manager 0); told: 106",
         must(kMing, kShutup, shutup("31", hong, "0")), roomLine(kHong, "31"), heardBoth},
        // Failed before: she kept sending and receiving, untold.
        {"a member blacklisted from the circle, in its room",
         must(kMing, kBlack, black("40", hong, "1")), roomLine(kHong, "40"),
         "her line: withheld; his line: not to her; told: 103",
         [&] {
             must(kMing, kBlack, black("40", hong, "0"))();
             must(kHong, kJoin, join("40"))();
         },
         roomLine(kHong, "40"), heardBoth},
        // Someone not a member talks in a room, and hears it; a new member hears it. Failed
        // before: the lines of anyone who sent one went to everyone, and a new member got none.
        {"a non-member in a room, then a new member",
         [] {}, roomLine(fresh, "31"), "her line: withheld; his line: not to her; told: 105",
         must(fresh, kJoin, join("31")), roomLine(fresh, "31"), heardBoth},
        // Failed before: each went to him as a packet of the room, which his application reads as
        // his own black list, exit and mute.
        {"a member's lines of the room packets' kinds", [] {}, packetLines(kHong, "31"),
         "he was told: ; she was told: ", [] {}, roomLine(kHong, "31"), heardBoth},
        // Told when she speaks, not only when it happens (a room closed then never hears it).
        // Failed before: her line was withheld untold, and showed as sent on her screen.
        {"a muted member's next line",
         [&] {
             must(kMing, kShutup, shutup("31", hong, "1"))();
             // The packet of the mute itself is in before her line is tried.
             EXPECT_TRUE(testing_support::spinUntil([&] { return phones.told(hong).contains("106"); }, 10000));
         },
         [&] {
             phones.forget();
             return roomLine(kHong, "31")();
         },
         "her line: withheld; his line: to her (owner 1, manager 0); told: 106",
         must(kMing, kShutup, shutup("31", hong, "0")), roomLine(kHong, "31"), heardBoth},
        // Failed before: her lines kept the name the relay learned as it came online.
        {"a renamed member's next line", rename(kHong, QStringLiteral("红红")), namedLine(kHong, "31"),
         "named 红红, head hers on the record", rename(kHong, QStringLiteral("小红")), namedLine(kHong, "31"),
         "named 小红, head hers on the record"},
        // A line is named from the record (a line that names its sender is refused: RoomLines).
        // Failed before: an account made on the spot was named by its code.
        {"an account made on the spot's lines", [&] { ask(fresh, kJoin, join("31")); },
         namedLine(fresh, "31"), "named 新来的, head none", rename(fresh, QStringLiteral("新来的同学")),
         namedLine(fresh, "31"), "named 新来的同学, head none", rename(fresh, QStringLiteral("新来的"))},
        // Her lines say what she is now. Failed before: a new vice-owner's lines said manager 0.
        {"a vice-owner's role in the room's lines",
         must(kMing, kManager, manager("42", hong, "2")), roomLine(kHong, "42"),
         "her line: heard (owner 0, manager 1); his line: to her (owner 1, manager 0); told: ",
         must(kMing, kManager, manager("42", hong, "0")), roomLine(kHong, "42"), heardBoth},

        // Vice-owners. Failed before: each was done ("state" 1).
        {"a vice-owner appoints a vice-owner",
         must(kMing, kManager, manager("31", hong, "2")),
         answer(kHong, kManager, manager("31", kMember, "2")), "refused: 设置副圈主失败",
         must(kMing, kManager, manager("31", hong, "0")),
         answer(kMing, kManager, manager("31", kMember, "2")), "done",
         must(kMing, kManager, manager("31", kMember, "0"))},
        // The owner's removal is tried twice (before and after the restart): he is a vice-owner
        // again after each, since removing one who is none is refused.
        {"a vice-owner removes another vice-owner",
         must(kMing, kManager, manager("31", hong, "2")),
         answer(kHong, kManager, manager("31", kVice, "0")), "refused: 取消副圈主失败",
         must(kMing, kManager, manager("31", hong, "0")),
         [remove = answer(kMing, kManager, manager("31", kVice, "0")),
          appoint = must(kMing, kManager, manager("31", kVice, "2"))] {
             const std::string said = remove();
             appoint();
             return said;
         },
         "done"},
        {"a vice-owner mutes the owner",
         must(kMing, kManager, manager("31", hong, "2")), answer(kHong, kShutup, shutup("31", ming, "1")),
         "refused: 禁言失败", [] {}, answer(kHong, kShutup, shutup("31", kMember, "1")), "done",
         [&] {
             must(kHong, kShutup, shutup("31", kMember, "0"))();
             must(kMing, kManager, manager("31", hong, "0"))();
         }},
        {"a vice-owner blacklists the owner",
         must(kMing, kManager, manager("31", hong, "2")), answer(kHong, kBlack, black("31", ming, "1")),
         "refused: 拉黑失败", [] {}, answer(kHong, kBlack, black("31", kMember, "1")), "done",
         [&] {
             must(kHong, kBlack, black("31", kMember, "0"))();
             must(kMing, kManager, manager("31", hong, "0"))();
         }},
        {"a vice-owner mutes another vice-owner",
         must(kMing, kManager, manager("31", hong, "2")), answer(kHong, kShutup, shutup("31", kVice, "1")),
         "refused: 禁言失败", must(kMing, kManager, manager("31", hong, "0")),
         answer(kMing, kShutup, shutup("31", kVice, "1")), "done", must(kMing, kShutup, shutup("31", kVice, "0"))},

        // Comments, member lists, joins. Failed before: "发布成功".
        {"a member blacklisted from the circle comments on its post",
         must(kMing, kBlack, black("31", hong, "1")), answer(kHong, kComment, comment),
         "refused: 您已被<棋艺社>圈主加入黑名单，您将不能继续在该圈子里发表言论！",
         [&] {
             must(kMing, kBlack, black("31", hong, "0"))();
             must(kHong, kJoin, join("31"))();
         },
         answer(kHong, kComment, comment), "done"},
        // Failed before: the list was served.
        {"someone who left reads the member list",
         must(kHong, kJoin, join("41", "exit")), answer(kHong, kMembers, {{"idCircle", "41"}}),
         "refused: 只有圈子成员才能查看，请先加入圈子哦", must(kHong, kJoin, join("41")),
         answer(kHong, kMembers, {{"idCircle", "41"}}), "done"},
        // Failed before: everyone was refused, his mutual follows too.
        {"a friends-only circle, joined by someone not his mutual follow",
         [&] {
             ask(kMing, peers::UserCenterPeer::kRemoveAttention, {{"codeUser", hong}});
             ask(kHong, peers::UserCenterPeer::kRemoveAttention, {{"codeUser", ming}});
         },
         answer(kHong, kJoin, join(friendsOnly)), "refused: errorType 3",
         [&] {
             must(kMing, peers::UserCenterPeer::kAddAttention, {{"codeUser", hong}})();
             must(kHong, peers::UserCenterPeer::kAddAttention, {{"codeUser", ming}})();
         },
         answer(kHong, kJoin, join(friendsOnly)), "done"},
        // Failed before: no cap.
        {"a circle at its cap", must(kMing, kJoin, join(kNearlyFull)), answer(kHong, kJoin, join(kNearlyFull)),
         "refused: errorType 4", must(kMing, kJoin, join(kNearlyFull, "exit")),
         answer(kHong, kJoin, join(kNearlyFull)), "done"},
        // Failed before: anyone joined. (The school's certification is not a student's to take
        // back: a certified student joins.)
        {"a circle for certified students, joined by someone not certified", [] {},
         answer(fresh, kJoin, join(kStudyCircle)), "refused: errorType 2", [] {},
         answer(kHong, kJoin, join(kStudyCircle)), "done"},
        // Failed before: anyone joined. 小明 manages 摄影协会 (32), whose members s1 is for.
        {"an activity for a circle's members, joined by someone not one",
         [] {}, joinActivity(kHong, "s1"),
         "refused: 只有《摄影协会》圈子成员才能参加该活动",
         [&] {
             must(kHong, kJoin, join("32"))();
             must(kMing, kCircleVid + "/postCircleMemberAgree", {{"idCircle", "32"}, {"codeUsers", hong}})();
         },
         joinActivity(kHong, "s1"), "done"},
        {"an activity for certified students, joined by someone not certified", [] {},
         joinActivity(fresh, "a8"),
         "refused: 只有认证用户才能参加该活动", [] {},
         joinActivity(kHong, "a8"), "done"},

        // Leaving and joining again is no way out of the circle's word on her. Failed before: the
        // exit took her mute away, and her line after the join was heard.
        {"a muted member who left and joined again",
         [&] {
             must(kMing, kShutup, shutup("31", hong, "1"))();
             must(kHong, kJoin, join("31", "exit"))();
             must(kHong, kJoin, join("31"))();
         },
         roomLine(kHong, "31"), "her line: withheld; his line: to her (owner 1, manager 0); told: 106",
         must(kMing, kShutup, shutup("31", hong, "0")), roomLine(kHong, "31"), heardBoth},
        // Only 取消禁言 lifts a mute. Failed before: the black list took it away.
        {"a muted member put on the black list, let off it and joined again",
         [&] {
             must(kMing, kShutup, shutup("31", hong, "1"))();
             must(kMing, kBlack, black("31", hong, "1"))();
             must(kMing, kBlack, black("31", hong, "0"))();
             must(kHong, kJoin, join("31"))();
         },
         roomLine(kHong, "31"), "her line: withheld; his line: to her (owner 1, manager 0); told: 103,106",
         must(kMing, kShutup, shutup("31", hong, "0")), roomLine(kHong, "31"), heardBoth},
        {"a member on the black list who left joins again",
         [&] {
             must(kMing, kBlack, black("40", hong, "1"))();
             // Whatever the exit answers, she stays on the list.
             ask(kHong, kJoin, join("40", "exit"));
         },
         answer(kHong, kJoin, join("40")), "refused: 您已经被圈主拉黑, 不能加入圈子",
         [&] {
             must(kMing, kBlack, black("40", hong, "0"))();
             must(kHong, kJoin, join("40"))();
         },
         roomLine(kHong, "40"), heardBoth},
    };
    // The circle at the cap's row is one member short of it.
    ASSERT_EQ(ask(kHong, kCircleVid + "/getCircleInfo4New", {{"idCircle", kNearlyFull}})
                  .value("data")
                  .toObject()
                  .value("circle")
                  .toObject()
                  .value("numMember")
                  .toInt(),
              peers::demo::CircleRules::kMemberCap - 1);
    // Each try once more after the peers started again on their state file.
    const auto restart = [&] {
        ASSERT_TRUE(testing_support::restartTourPeers()) << "the peers did not start again";
        ASSERT_TRUE(phones.login()) << "the students did not log in again";
    };
    ASSERT_LE(end, std::size(rules));
    for (std::size_t i = first; i < end; ++i) {
        const Rule& rule = rules[i];
        SCOPED_TRACE(rule.what);
        phones.forget();
        rule.set();
        EXPECT_EQ(rule.ruled(), rule.refused) << "while set";
        restart();
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(rule.ruled(), rule.refused) << "while set, after a restart";
        rule.takeBack();
        phones.forget();
        EXPECT_EQ(rule.allowed(), rule.done) << "taken back";
        restart();
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(rule.allowed(), rule.done) << "taken back, after a restart";
        rule.after();
    }
}

// The room's lines and what one manager may do to another.
TEST(CircleRules, TheRoomAndTheManagersRulesActOnTheOneTheyRuleAndOutliveARestart) { checkRules(0, 13); }

// Comments, member lists, joins and activities.
TEST(CircleRules, TheCommentListAndJoinRulesActOnTheOneTheyRuleAndOutliveARestart) { checkRules(13, 20); }

// A mute and the black list outlive leaving and joining again.
TEST(CircleRules, AMuteAndTheBlackListOutliveLeavingAndJoiningAgain) { checkRules(20, 23); }

}  // namespace CAMPUS_TEST_FILE
}  // namespace
