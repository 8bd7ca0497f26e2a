#include "demo/PersonRules.h"

#include "demo/DemoAccounts.h"
#include "peers/ProsodyServer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <mutex>

namespace peers::demo {

namespace {

// The user the chat server's refusals come from (the client reads its notices).
constexpr char kNoticeUser[] = "102";
// A code nobody has: the decision on someone the record holds no relation of with a person.
const QString kAnyoneElse = QStringLiteral("\u2205");

// A message setting of a person: on unless they saved it off.
bool allows(const QMap<QString, QString>& settings, const QString& flag) {
    return settings.value(flag, QStringLiteral("1")) != QLatin1String("0");
}

}  // namespace

bool PersonRules::blacklisted(const QString& by, const QString& code) const {
    return _record.blacklistOf(by).contains(code);
}

QString PersonRules::refusal(Act act, const QString& from, const QString& to) const {
    if (from.isEmpty() || to.isEmpty() || from == to || isSystemUser(from) || isSystemUser(to)) return {};
    if (blacklisted(to, from)) {
        switch (act) {
            case Act::Follow:
                return QString::fromUtf8(kFollowBlacklisted);
            case Act::Comment:
                return QString::fromUtf8(kCommentBlacklisted);
            case Act::Greet:
                return QString::fromUtf8(kGreetBlacklisted);
            case Act::Message:
                return QString::fromUtf8(kMessageBlacklisted);
            case Act::Mention:
            case Act::Visit:
            case Act::Notice:
                return QString::fromUtf8(kNotReached);
        }
    }
    if (act != Act::Message) return {};
    const QMap<QString, QString> settings = _record.settingsOf(to);
    const bool followed = _record.follows(to, from);
    const bool fan = _record.follows(from, to);
    const bool let = (followed && allows(settings, "flagAttention")) ||
                     (fan && allows(settings, "flagFan")) ||
                     (!followed && !fan && allows(settings, "flagStranger"));
    return let ? QString() : QString::fromUtf8(kMessageSettings);
}

QByteArray PersonRules::chatRules() const {
    // For everyone with a black list or a setting saved (the rest refuse nobody) who refuses
    // anyone: the decision on each sender the rules know them by (their black list, whom they
    // follow, their fans, the system users and they themself) and on anyone else.
    QJsonObject people;
    for (const QString& code : _record.peopleWithOwnRules()) {
        QStringList senders = _record.blacklistOf(code) + systemUsers() + QStringList{code};
        for (const CampusRecord::Follow& f : _record.followsOf(code)) senders << f.to;
        for (const CampusRecord::Follow& f : _record.fansOf(code)) senders << f.from;
        const QString others = refusal(Act::Message, kAnyoneElse, code);
        bool refuses = !others.isEmpty();
        QJsonObject decided;
        for (const QString& sender : senders) {
            if (sender.isEmpty() || decided.contains(sender)) continue;
            const QString words = refusal(Act::Message, sender, code);
            refuses = refuses || !words.isEmpty();
            decided.insert(sender, words);
        }
        if (refuses) people.insert(code, QJsonObject{{"senders", decided}, {"others", others}});
    }
    return QJsonDocument(QJsonObject{{"people", people}, {"notice", kNoticeUser}})
        .toJson(QJsonDocument::Compact);
}

PersonRules personRules() { return PersonRules(campusRecord()); }

namespace {

// Where the chat server's rules go, what was written there last and why the last write failed.
struct ChatRulesFile {
    std::mutex mutex;
    QString path;
    QByteArray written;
    QString failure;
};
ChatRulesFile& chatRulesFile() {
    static ChatRulesFile file;
    return file;
}
thread_local int t_refusals = 0;

// The record's keeper of the rules: writes the decisions of the record given unless they are the
// ones written last.
bool writeRulesOf(const CampusRecord& record) {
    ChatRulesFile& file = chatRulesFile();
    std::lock_guard lock(file.mutex);
    if (file.path.isEmpty()) return true;
    const QByteArray rules = PersonRules(record).chatRules();
    if (rules == file.written) return true;
    QString why;
    if (!ProsodyServer::replacePrivateRules(file.path, rules, &why)) {
        file.failure =
            QStringLiteral("the chat server's rules %1 cannot be written (%2)").arg(file.path, why);
        std::fprintf(stderr, "campus-peers: %s\n", qPrintable(file.failure));
        ++t_refusals;
        return false;
    }
    file.written = rules;
    file.failure.clear();
    return true;
}

}  // namespace

void setChatRulesPath(const QString& path) {
    {
        ChatRulesFile& file = chatRulesFile();
        std::lock_guard lock(file.mutex);
        file.path = path;
        file.written.clear();
        file.failure.clear();
    }
    // Not under the file's lock: a change of the rules holds the record's while it writes.
    campusRecord().keepRulesWith(path.isEmpty() ? std::function<bool(const CampusRecord&)>() : writeRulesOf);
}

bool writeChatRules() { return campusRecord().keepRules(); }

QString chatRulesFailure() {
    ChatRulesFile& file = chatRulesFile();
    std::lock_guard lock(file.mutex);
    return file.failure;
}

RulesRefusals::RulesRefusals() : _before(t_refusals) {}

bool RulesRefusals::any() const { return t_refusals != _before; }

}  // namespace peers::demo
