// The chat server's copy of the rules between people is written once for every change that moves
// them, of the record as it is with the change, before the change is made: a follow, an unfollow,
// the black list and the message settings (消息设置), through the real endpoints. A change the
// endpoint refuses writes nothing; a change whose write fails is refused with its words and changes
// neither the record nor the server's copy, whenever the disk fills.
#include "CampusRecordReads.h"

#include "demo/PersonRules.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/UserCenterPeer.h"
#include "platform/DurableFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <climits>
#include <functional>
#include <mutex>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;
using peers::demo::campusRecord;

// The disk of the chat server's rules: it counts every version of them written, takes room for only
// so many (INT_MAX: all of them), and notes each write made while the record already held the change
// under way.
class RulesDisk final {
public:
    explicit RulesDisk(const QString& rules) : _versions(rules + QStringLiteral(".versions/")) {
        pf::DurableFile::setFaultForTesting([this](pf::DurableFile::Step step, const QString& path) {
            if (!path.startsWith(_versions)) return false;
            std::lock_guard lock(_mutex);
            if (step == pf::DurableFile::Step::Open) {
                ++_writes;
                if (_changed && _changed()) ++_madeFirst;
            }
            return step == pf::DurableFile::Step::Write && _writes > _room;
        });
    }
    ~RulesDisk() { pf::DurableFile::setFaultForTesting({}); }
    RulesDisk(const RulesDisk&) = delete;
    RulesDisk& operator=(const RulesDisk&) = delete;

    // From now on: room for that many more writes; changed tells whether the record holds the
    // change under way.
    void expect(int room, std::function<bool()> changed) {
        std::lock_guard lock(_mutex);
        _room = room == INT_MAX ? INT_MAX : _writes + room;
        _changed = std::move(changed);
        _since = _writes;
        _madeFirst = 0;
    }
    int writes() const {
        std::lock_guard lock(_mutex);
        return _writes - _since;
    }
    int madeFirst() const {
        std::lock_guard lock(_mutex);
        return _madeFirst;
    }

private:
    const QString _versions;
    mutable std::mutex _mutex;
    int _writes = 0, _since = 0, _room = INT_MAX, _madeFirst = 0;
    std::function<bool()> _changed;
};

// The rules the chat server reads now.
QByteArray serverRules(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// A step of 小红's (or 小明's): a change the rules follow, with what the record holds once it is
// made, or a change its endpoint refuses (changed empty) with the refusal's words.
struct Step {
    const char* what;
    Ask ask;
    std::function<bool()> changed;
    QString words;  // of the refusal: for a change, that it could not be kept
    // A change of several facts at once: whether the record holds none of them (a refused one
    // holds none, never some), and what the lists a student reads disagree with, the change made
    // or not (empty: nothing).
    std::function<bool()> untouched = {};
    std::function<std::string(bool made)> misread = {};
};

bool hongSettingsAre(const char* attention, const char* fan, const char* stranger) {
    const QMap<QString, QString> s = campusRecord().settingsOf(kHong);
    return s.value("flagAttention") == QLatin1String(attention) && s.value("flagFan") == QLatin1String(fan) &&
           s.value("flagStranger") == QLatin1String(stranger);
}

// Each change through its endpoint three ways: on a disk that is full (refused with its words,
// nothing changed), on one that fills after the change's first write (and one with room: the same
// for one write), checking each time that the answer, the record and the server's copy agree, that
// one version was written and that the record did not hold the change while it was. Changes the
// endpoints refuse write nothing. Failed before: every change wrote the rules twice, the first
// before it was made and the second after it; the disk filling between the two answered
// "关注成功" (and every other change's success) while the server kept the old rules; a follow of
// nobody the user centre knows (用户不存在) and a black list of a wrong state wrote them once.
// Following three at once in the people search wrote them once per person: a full disk took three
// writes, and one that filled after the first answered "关注失败" with the first of them followed.
TEST(PersonRules, EveryChangeOfTheRulesIsOneWriteOfTheRecordWithItMadeOnlyOnceWritten) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString rules = tourPeers()->chat.privateRulesPath();
    ASSERT_FALSE(rules.isEmpty());
    const auto recordRules = [] { return peers::demo::personRules().chatRules(); };
    ASSERT_EQ(serverRules(rules), recordRules()) << "the server's rules after the start are not the record's";
    const auto follows = [] { return campusRecord().follows(kHong, kMing); };
    const auto listed = [] { return campusRecord().blacklistOf(kHong).contains(kMing); };
    const QString notKept = QString::fromUtf8(peers::demo::PersonRules::kRulesNotKept);
    const QString followNotKept = QString::fromUtf8(peers::demo::PersonRules::kFollowNotKept);
    // Three people of the people search she does not follow, whom she follows at once there.
    const QString searchKey = QStringLiteral("孙");
    const auto search = [&] {
        return envelopeOf(manager, tourPeers()->http, "POST", peers::PeopleFindPeer::kFindPerson, kHong,
                          {{"key", searchKey}})
            .value("data");
    };
    QStringList three;
    eachObject(search(), [&](const QJsonObject& row) {
        const QString code = text(row.value("codeUser"));
        if (three.size() < 3 && row.contains("isAttention") && text(row.value("isAttention")) == "0" &&
            code != QLatin1String(kMing) && code != QLatin1String(kHong) && !three.contains(code))
            three << code;
    });
    ASSERT_EQ(three.size(), 3) << "the search finds too few people she does not follow";
    const auto followed = [three] {
        int n = 0;
        for (const QString& code : three) n += campusRecord().follows(kHong, code) ? 1 : 0;
        return n;
    };
    // Her 我的关注 and the search's isAttention of each of the three.
    const auto misreadThree = [&](bool made) {
        const QJsonValue mine =
            envelopeOf(manager, tourPeers()->http, "POST", peers::UserCenterPeer::kMyAttentionList, kHong, {})
                .value("data");
        const QJsonValue found = search();
        std::string wrong;
        for (const QString& code : three) {
            const bool listed = !rowWith(mine, "codeUser", code).isEmpty();
            const QString flag = text(rowWith(found, "codeUser", code).value("isAttention"));
            if (listed != made) wrong += code.toStdString() + (listed ? " in" : " not in") + " 我的关注; ";
            if (flag != (made ? "1" : "0"))
                wrong += code.toStdString() + " isAttention \"" + flag.toStdString() + "\"; ";
        }
        return wrong;
    };
    // She lets only those she follows write to her: each change of whom she follows or lists
    // moves what the server decides on him.
    const Step steps[] = {
        {"message settings: only those she follows",
         post(kHong, peers::AccountSettingsPeer::kSaveNoticeSet,
              {{"flagAttention", "1"}, {"flagFan", "0"}, {"flagStranger", "0"}}),
         [] { return hongSettingsAre("1", "0", "0"); }, notKept},
        {"unfollow", post(kHong, peers::UserCenterPeer::kRemoveAttention, {{"codeUser", kMing}}),
         [=] { return !follows(); }, QString::fromUtf8(peers::demo::PersonRules::kUnfollowNotKept)},
        {"follow",
         post(kHong, peers::UserCenterPeer::kAddAttention, {{"codeUser", kMing}, {"isRecommend", "0"}}),
         follows, followNotKept},
        {"black list", post(kHong, peers::UserCenterPeer::kPullBlack, {{"codeUser", kMing}, {"state", "1"}}),
         listed, notKept},
        {"a follow of the one whose black list holds him",
         post(kMing, peers::UserCenterPeer::kAddAttention, {{"codeUser", kHong}, {"isRecommend", "0"}}),
         {},
         QString::fromUtf8(peers::demo::PersonRules::kFollowBlacklisted)},
        {"off the black list",
         post(kHong, peers::UserCenterPeer::kPullBlack, {{"codeUser", kMing}, {"state", "0"}}),
         [=] { return !listed(); }, notKept},
        {"a black list of a state that is none",
         post(kHong, peers::UserCenterPeer::kPullBlack, {{"codeUser", kMing}, {"state", "2"}}),
         {},
         QStringLiteral("参数错误")},
        {"a follow of nobody",
         post(kHong, peers::UserCenterPeer::kAddAttention, {{"codeUser", "99999"}}),
         {},
         QStringLiteral("用户不存在")},
        {"follow in the people search",
         post(kHong, peers::PeopleFindPeer::kAttention, {{"codeUsers", kMing}, {"action", "1"}}), follows,
         followNotKept},
        {"three followed at once in the people search",
         post(kHong, peers::PeopleFindPeer::kAttention, {{"codeUsers", three.join(',')}, {"action", "1"}}),
         [=] { return followed() == 3; }, followNotKept, [=] { return followed() == 0; }, misreadThree},
        {"message settings: everyone",
         post(kHong, peers::AccountSettingsPeer::kSaveNoticeSet,
              {{"flagAttention", "1"}, {"flagFan", "1"}, {"flagStranger", "1"}}),
         [] { return hongSettingsAre("1", "1", "1"); }, notKept},
    };
    RulesDisk disk(rules);
    const auto ask = [&](const Ask& a) {
        const QJsonObject answer =
            envelopeOf(manager, tourPeers()->http, a.method, a.path, a.student, a.fields);
        return text(answer.value("state")) + " " + text(answer.value("msg"));
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QByteArray before = recordRules();
        if (!step.changed) {
            disk.expect(INT_MAX, {});
            EXPECT_EQ(ask(step.ask), "0 " + step.words);
            EXPECT_EQ(disk.writes(), 0) << "a refused change wrote the rules";
            EXPECT_TRUE(recordRules() == before) << "a refused change moved the rules";
            EXPECT_TRUE(serverRules(rules) == before) << "a refused change moved the server's rules";
            continue;
        }
        const std::function<bool()> untouched =
            step.untouched ? step.untouched : std::function<bool()>([&step] { return !step.changed(); });
        const auto misread = [&step](bool made) { return step.misread ? step.misread(made) : std::string(); };
        ASSERT_TRUE(untouched()) << "the change is made already";
        ASSERT_EQ(misread(false), "") << "before the change";
        // A full disk: refused with its words, nothing changed.
        disk.expect(0, [untouched] { return !untouched(); });
        EXPECT_EQ(ask(step.ask), "0 " + step.words);
        EXPECT_TRUE(untouched()) << "refused, yet made";
        EXPECT_EQ(misread(false), "") << "refused";
        EXPECT_TRUE(recordRules() == before) << "refused, yet the record's rules moved";
        EXPECT_TRUE(serverRules(rules) == before) << "refused, yet the server's rules moved";
        EXPECT_LE(disk.writes(), 1);
        // A disk with room for one write more.
        disk.expect(1, [untouched] { return !untouched(); });
        const std::string answered = ask(step.ask).toStdString();
        EXPECT_EQ(answered.substr(0, 2), "1 ") << answered;
        if (answered.substr(0, 2) != "1 ") {
            EXPECT_TRUE(untouched()) << "answered " << answered << ", yet partly made";
        }
        EXPECT_TRUE(step.changed()) << "answered " << answered << ", not made";
        EXPECT_EQ(misread(true), "") << "answered " << answered;
        EXPECT_TRUE(serverRules(rules) == recordRules())
            << "answered " << answered << ", the server's rules are not the record's";
        EXPECT_TRUE(serverRules(rules) != before) << "the server's rules did not move";
        EXPECT_EQ(disk.writes(), 1) << "versions of the rules written for one change";
        EXPECT_EQ(disk.madeFirst(), 0) << "versions written while the record held the change already";
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
