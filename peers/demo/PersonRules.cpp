#include "demo/PersonRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace peers::demo {

namespace {

// The system users: the system messages, the feedback, the notices and the rooms' relay.
const QStringList kSystemUsers{"100", "101", "102", "103"};
// The user the chat server's refusals come from (the client reads its notices).
constexpr char kNoticeUser[] = "102";
const QStringList kMessageFlags{"flagAttention", "flagFan", "flagStranger"};

// A message setting of a person: on unless they saved it off.
bool allows(const QMap<QString, QString>& settings, const QString& flag) {
    return settings.value(flag, QStringLiteral("1")) != QLatin1String("0");
}

QJsonArray array(const QStringList& codes) {
    QJsonArray out;
    for (const QString& code : codes) out.append(code);
    return out;
}

}  // namespace

bool PersonRules::blacklisted(const QString& by, const QString& code) const {
    return _record.blacklistOf(by).contains(code);
}

QString PersonRules::refusal(Act act, const QString& from, const QString& to) const {
    if (from.isEmpty() || to.isEmpty() || from == to || kSystemUsers.contains(from) ||
        kSystemUsers.contains(to))
        return {};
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
    // Everyone with a black list or a setting saved: the rest refuse nobody.
    QJsonObject rules;
    for (const QString& code : _record.peopleWithOwnRules()) {
        const QMap<QString, QString> settings = _record.settingsOf(code);
        const QStringList blacklist = _record.blacklistOf(code);
        const bool everyone = std::all_of(kMessageFlags.begin(), kMessageFlags.end(),
                                          [&](const QString& flag) { return allows(settings, flag); });
        if (everyone && blacklist.isEmpty()) continue;
        QStringList follows;
        for (const CampusRecord::Follow& f : _record.followsOf(code)) follows << f.to;
        QStringList fans;
        for (const CampusRecord::Follow& f : _record.fansOf(code)) fans << f.from;
        rules.insert(code, QJsonObject{{"blacklist", array(blacklist)},
                                       {"attention", allows(settings, "flagAttention")},
                                       {"fan", allows(settings, "flagFan")},
                                       {"stranger", allows(settings, "flagStranger")},
                                       {"follows", array(follows)},
                                       {"fans", array(fans)}});
    }
    return QJsonDocument(QJsonObject{{"people", rules},
                                     {"system", array(kSystemUsers)},
                                     {"notice", kNoticeUser},
                                     {"blacklisted", QString::fromUtf8(kMessageBlacklisted)},
                                     {"settings", QString::fromUtf8(kMessageSettings)}})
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
    // One writer at a time, each with the record as it is once it holds the lock: the last file
    // written holds the last change.
    std::lock_guard lock(chatRulesMutex());
    const QString& path = chatRulesPath();
    if (path.isEmpty()) return true;
    const QByteArray rules = personRules().chatRules();
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(rules) == rules.size() && file.commit();
    if (!written)
        std::fprintf(stderr, "campus-peers: the chat server's rules %s cannot be written (%s)\n",
                     qPrintable(path), qPrintable(file.errorString()));
    return written;
}

}  // namespace peers::demo
