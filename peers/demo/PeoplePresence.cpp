/*
 * Keeps, under one mutex, the latest time each person was heard from and the set of people
 * connected to the chat, and answers from these who is online. A question looks at the connection
 * first, then at the noted time, and only for someone with neither at what their code gives. A
 * wrapper around the handler of a person's page lets that handler answer first, then writes the
 * presence into its data.
 */
#include "demo/PeoplePresence.h"

#include "demo/CampusRows.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/PeopleDetailPeer.h"

#include <QDateTime>
#include <QJsonObject>

#include <algorithm>

namespace peers::demo {

void PeoplePresence::noteActive(const QString& code) {
    if (code.isEmpty()) return;
    std::lock_guard lock(_mutex);
    // A new code starts at 0, so the clock wins; a later time already noted is kept.
    _lastActive[code] = std::max(_lastActive[code], now());
}

void PeoplePresence::noteActive(const QString& code, qint64 at) {
    // A time of 0 or less must not create an entry, since any entry takes the place of the answer
    // worked out from the code.
    if (code.isEmpty() || at <= 0) return;
    std::lock_guard lock(_mutex);
    qint64& last = _lastActive[code];
    last = std::max(last, at);
}

void PeoplePresence::noteConnected(const QString& code, bool on, qint64 at) {
    if (code.isEmpty()) return;
    std::lock_guard lock(_mutex);
    if (on)
        _connected.insert(code);
    else
        _connected.erase(code);
    // Online until now, or until the connection ended.
    qint64& last = _lastActive[code];
    // An ended connection counts as being heard from, so the person stays online until
    // kOnlineForMs after it.
    last = std::max(last, at);
}

void PeoplePresence::forgetConnections() {
    std::lock_guard lock(_mutex);
    // The noted times stay, so these people are now judged by their last one.
    _connected.clear();
}

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;
constexpr qint64 kHourMs = 60 * kMinuteMs;

// Whether someone logs in with a client of their own.
bool hasAccount(const QString& code) {
    for (const Account& student : kStudents)
        if (code == QLatin1String(student.userCode)) return true;
    return isCreatedUserCode(code.toStdString());
}

// A person of the demo without a client: online by their code (nullopt), else this many hours ago
// (0: never).
std::optional<qint64> residentHoursAway(const QString& code) {
    bool number = false;
    const qint64 n = code.toLongLong(&number);
    if (!number) return 0;
    // Code "9" divides by 3 and is online; code "7" gives 7 % 5 + 1 = 3 hours away.
    return n % 3 == 0 ? std::optional<qint64>() : std::optional<qint64>(n % 5 + 1);
}

}  // namespace

bool PeoplePresence::isOnline(const QString& code) const {
    if (code.isEmpty()) return false;
    {
        std::lock_guard lock(_mutex);
        if (_connected.count(code)) return true;
        const auto it = _lastActive.find(code);
        if (it != _lastActive.end()) return now() - it->second < kOnlineForMs;
    }
    // This tests for nullopt, not for zero hours: a code that is no number gives 0 and is offline.
    return !hasAccount(code) && !residentHoursAway(code);
}

QString PeoplePresence::lastOnlineText(const QString& code) const {
    qint64 hours = 0;
    {
        std::lock_guard lock(_mutex);
        if (_connected.count(code)) return {};
        const auto it = _lastActive.find(code);
        if (it != _lastActive.end()) {
            const qint64 since = now() - it->second;
            // The same limit as in isOnline, so nobody online gets a text; the minutes below run
            // from 10 to 59.
            if (since < kOnlineForMs) return {};
            // Within the hour in whole minutes, as the application tells an age of minutes.
            if (since < kHourMs) return QString::number(since / kMinuteMs) + QStringLiteral("分钟前在线");
            // Rounded down: 90 minutes, 5400000 ms, give 1 hour.
            hours = since / kHourMs;
        }
    }
    // Still 0 only when no time was noted, as a noted one has returned or given at least 1.
    if (hours == 0) {
        if (code.isEmpty() || hasAccount(code)) return {};
        const std::optional<qint64> away = residentHoursAway(code);
        if (!away || *away == 0) return {};
        hours = *away;
    }
    return QString::number(hours) + QStringLiteral("小时前在线");
}

void PeoplePresence::forget() {
    // The clock that was set stays in use.
    std::lock_guard lock(_mutex);
    _lastActive.clear();
    _connected.clear();
}

void PeoplePresence::setClock(std::function<qint64()> now) {
    std::lock_guard lock(_mutex);
    _clock = std::move(now);
}

// Callers already hold _mutex, which guards _clock; locking it again here would deadlock, and so
// would a clock that calls back into this object.
qint64 PeoplePresence::now() const { return _clock ? _clock() : QDateTime::currentMSecsSinceEpoch(); }

PeoplePresence& peoplePresence() {
    // Built on the first call, so static objects can use it whatever their order of
    // initialization.
    static PeoplePresence presence;
    return presence;
}

namespace {

const DemoModule::Forgetting kForgetPresence([] { peoplePresence().forget(); });

// A person's page tells whether they are online, or since when they are not, as the presence has
// it when the page is asked.
const DemoModule::Registration kPagePresence("online on a person's page", [](DemoPeers& peers) {
    wrapHandler(peers.http, "POST", QString::fromLatin1(PeopleDetailPeer::kUserInfo),
                [](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
                    const QString code = request.field("codeUser");
                    return withData(before(request), [&](QJsonValue& data) {
                        if (!data.isObject()) return;
                        QJsonObject page = data.toObject();
                        const PeoplePresence& presence = peoplePresence();
                        page.insert("isOnline", presence.isOnline(code) ? 1 : 0);
                        // With no text the key is removed, so one the wrapped handler wrote cannot
                        // contradict isOnline.
                        if (const QString since = presence.lastOnlineText(code); !since.isEmpty())
                            page.insert("onlineTimeStr", since);
                        else
                            page.remove("onlineTimeStr");
                        data = page;
                    });
                });
});

}  // namespace

}  // namespace peers::demo
