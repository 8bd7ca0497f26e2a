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
std::mutex& chatRulesMutex() {
    static std::mutex mutex;
    return mutex;
}
QString& chatRulesPath() {
    static QString path;
    return path;
}
}  // namespace

void setChatRulesPath(const QString& path) {
    std::lock_guard lock(chatRulesMutex());
    chatRulesPath() = path;
}

bool writeChatRules() {
    // One writer at a time, each with the record as it is once it holds the lock: the last rules
    // written hold the last change.
    std::lock_guard lock(chatRulesMutex());
    const QString& path = chatRulesPath();
    if (path.isEmpty()) return true;
    QString why;
    const bool written = ProsodyServer::replacePrivateRules(path, personRules().chatRules(), &why);
    if (!written)
        std::fprintf(stderr, "campus-peers: the chat server's rules %s cannot be written (%s)\n",
                     qPrintable(path), qPrintable(why));
    return written;
}

}  // namespace peers::demo
