/*
 * Answers the score service's calls from made-up grades and lets a test make those calls fail. The
 * setters and the Handler that install() registers work on one shared State, so a switch set on
 * the test's thread holds from the next call on. Handler methods pass gate() first, which counts
 * the call and may throw in place of an answer; those with data to give then take the lock again
 * and copy it out. The grades are built in the constructor, and setGeneratedScores() can replace
 * the full list.
 */
#include "peers/ScorePeer.h"

#include "OScoreService.h"
#include "Score_types.h"
#include "Type_types.h"

namespace peers {

struct ScorePeer::State {
    mutable std::mutex lock;
    int32_t refusal = 0;
    // Calls still to be answered with 202; gate() takes one off each time, and zero or less means
    // none.
    int expiring = 0;
    bool noNew = false;
    std::string captchaURL = "http://127.0.0.1:9/captcha.png";
    int calls = 0;
    std::string lastLogin;
    Score::TScores all;
    // Stays as the constructor filled it: setGeneratedScores() replaces the full list alone.
    Score::TScores fresh;
};

namespace {

[[noreturn]] void refuse(int32_t code, const std::string& message) {
    Type::TZulException ex;
    // A __set_ call also marks its field as present; an optional field that was merely assigned
    // would be left out of what Thrift writes.
    ex.__set_code(code);
    ex.__set_msg(message);
    throw ex;
}

// The result and the credit are text because they need not be numbers ("优秀", "null"). The year is
// the one the school year begins in: the second term of 2025-2026 is year 2025, term 2.
Score::TScore score(int16_t year, int16_t term, const std::string& course, const std::string& result,
                    const std::string& credit, const std::string& type) {
    Score::TScore s;
    s.__set_year(year);
    s.__set_term(term);
    s.__set_idsNo(ScorePeer::kAccount);
    s.__set_uname("李同学");
    s.__set_course(course);
    s.__set_result(result);
    s.__set_credit(credit);
    s.__set_courseType(type);
    s.__set_domain("campus");
    return s;
}

Score::TYearAndScores group(const std::string& title, std::vector<Score::TScore> scores) {
    Score::TYearAndScores g;
    g.__set_year(title);
    g.__set_scores(std::move(scores));
    return g;
}

// Four school years, newest first; one credit the service could not read ("null") and one course
// without a type.
Score::TScores allScores() {
    Score::TScores scores;
    scores.__set_comment("本学期成绩已全部公布");
    scores.__set_totalCredit("86.5");
    scores.__set_avgResult("85.2");
    scores.__set_yearAndScores({
        group("2026-2027学年 第一学期",
              {score(2026, 1, "软件工程", "92", "3", "必修"), score(2026, 1, "编译原理", "88", "3.5", "必修"),
               score(2026, 1, "信息检索", "优秀", "2", "选修")}),
        group("2025-2026学年 第二学期", {score(2025, 2, "操作系统", "85", "4", "必修"),
                                         score(2025, 2, "计算机网络", "79", "3.5", "必修"),
                                         score(2025, 2, "创新创业实践", "通过", "null", "")}),
        group("2024-2025学年 第一学期",
              {score(2024, 1, "数据结构", "90", "4", "必修"), score(2024, 1, "离散数学", "83", "3", "必修"),
               score(2024, 1, "大学英语(三)", "76", "2", "公共课")}),
        group("2023-2024学年 第一学期", {score(2023, 1, "高等数学(上)", "95", "5", "必修"),
                                         score(2023, 1, "程序设计基础", "91", "3.5", "必修"),
                                         score(2023, 1, "体育(一)", "良好", "1", "公共课")}),
    });
    return scores;
}

// The text announces three new grades and the group holds three, equal to the newest group of
// allScores(); change both lists together or the two pages of a client disagree.
Score::TScores newScores() {
    Score::TScores scores;
    scores.__set_comment("你有3门新成绩，继续加油！");
    scores.__set_totalCredit("86.5");
    scores.__set_yearAndScores(
        {group("2026-2027学年 第一学期", {score(2026, 1, "软件工程", "92", "3", "必修"),
                                          score(2026, 1, "编译原理", "88", "3.5", "必修"),
                                          score(2026, 1, "信息检索", "优秀", "2", "选修")})});
    return scores;
}

class Handler final : public Score::OScoreServiceIf {
public:
    explicit Handler(std::shared_ptr<ScorePeer::State> state) : _state(std::move(state)) {}

    void listNewScores(Score::TScores& out) override {
        // gate() locks and unlocks the state itself. It has to run before the guard below, since a
        // std::mutex taken twice by one thread deadlocks.
        gate();
        std::lock_guard guard(_state->lock);
        out = _state->noNew ? Score::TScores() : _state->fresh;
        // Marks the empty list as present, so the client reads a list without groups and not a
        // missing field.
        if (_state->noNew) out.__set_yearAndScores({});
    }
    void listAllScores(Score::TScores& out) override {
        gate();
        std::lock_guard guard(_state->lock);
        out = _state->all;
    }
    void refresh(Score::TScores& out) override {
        gate();
        std::lock_guard guard(_state->lock);
        // The same grades as listAllScores() gives; nothing is reloaded or changed.
        out = _state->all;
    }
    void requestCaptcha(Score::TCaptcha& out) override {
        gate();
        std::lock_guard guard(_state->lock);
        out.__set_url(_state->captchaURL);
        out.__set_cookies({{"JSESSIONID", "captcha-session"}});
    }
    void login(const std::string& username, const std::string& password, const std::string&) override {
        gate();
        {
            // The name is kept before it is checked, so lastLoginName() also tells of a login with
            // a wrong password, but not of one gate() refused. The third argument is ignored.
            std::lock_guard guard(_state->lock);
            _state->lastLogin = username;
        }
        if (username != ScorePeer::kAccount || password != ScorePeer::kPassword)
            refuse(3606, "用户名或密码错误");
    }
    void logout() override { gate(); }

private:
    // Counts the call and applies the switches.
    void gate() {
        int32_t code = 0;
        {
            std::lock_guard guard(_state->lock);
            ++_state->calls;
            // Expired answers come before the standing refusal and do not use it up: with expiring
            // 2 and refusal 3606, two calls get 202 and the third gets 3606.
            if (_state->expiring > 0) {
                --_state->expiring;
                code = 202;
            } else {
                code = _state->refusal;
            }
        }
        // A 202 set through setRefusal() ends here too and reads like an expired session.
        if (code == 202) refuse(202, "会话已过期");
        if (code != 0) refuse(code, "refused");
    }

    std::shared_ptr<ScorePeer::State> _state;
};

}  // namespace

ScorePeer::ScorePeer() : _state(std::make_shared<State>()) {
    // No lock is needed yet: no handler shares the state before install().
    _state->all = allScores();
    _state->fresh = newScores();
}

ScorePeer::~ScorePeer() = default;

void ScorePeer::setRefusal(int32_t code) {
    std::lock_guard guard(_state->lock);
    _state->refusal = code;
}

void ScorePeer::expireSession(int calls) {
    std::lock_guard guard(_state->lock);
    _state->expiring = calls;
}

void ScorePeer::setNoNewScores(bool none) {
    std::lock_guard guard(_state->lock);
    _state->noNew = none;
}

void ScorePeer::setGeneratedScores(int years, int perYear) {
    // Keeps the comment and the totals of allScores(); only the year groups are replaced. The
    // groups run from 2000 upwards, oldest first. With perYear 50, the course at y 1 and i 3 is
    // number 53, of year 2001, with result 63, credit 4 and the type "选修".
    Score::TScores scores = allScores();
    std::vector<Score::TYearAndScores> groups;
    for (int y = 0; y < years; ++y) {
        std::vector<Score::TScore> courses;
        // perYear must not be negative: the cast would make it a huge size and reserve() would
        // throw.
        courses.reserve(static_cast<size_t>(perYear));
        for (int i = 0; i < perYear; ++i)
            courses.push_back(score(static_cast<int16_t>(2000 + y), 1,
                                    "课程" + std::to_string(y * perYear + i), std::to_string(60 + i % 40),
                                    std::to_string(1 + i % 4), i % 3 ? "必修" : "选修"));
        groups.push_back(group(std::to_string(2000 + y) + "学年", std::move(courses)));
    }
    scores.__set_yearAndScores(std::move(groups));
    // Locked only for the swap, so building a large set does not hold up running calls.
    std::lock_guard guard(_state->lock);
    _state->all = std::move(scores);
}

void ScorePeer::setCaptchaURL(const std::string& url) {
    std::lock_guard guard(_state->lock);
    _state->captchaURL = url;
}

int ScorePeer::callCount() const {
    std::lock_guard guard(_state->lock);
    return _state->calls;
}

std::string ScorePeer::lastLoginName() const {
    std::lock_guard guard(_state->lock);
    return _state->lastLogin;
}

void ScorePeer::install(ThriftTestServer& server) {
    // The handler shares the state and not this object, so it stays valid after the ScorePeer is
    // gone. Installing on a second server gives both the same switches and one call count.
    server.setProcessor(QString::fromLatin1(kService),
                        std::make_shared<Score::OScoreServiceProcessor>(std::make_shared<Handler>(_state)));
}

}  // namespace peers
