/*
 * Answers four endpoints about one user from the profiles given to setProfile, and records the
 * greetings sent between users. Each handler learns the caller, takes the lock, passes the shared
 * refusal checks and builds its JSON from the stored profile and the UserCenterPeer copy. The
 * handlers hold the state by shared_ptr, so it outlives the peer while they exist, and what the
 * setters change shows from the next request on. A greeting with a courier takes more than one
 * locked step: it is marked as carrying, handed over unlocked, and settled when the courier
 * reports back.
 */
#include "peers/PeopleDetailPeer.h"

#include "peers/UserCenterPeer.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <mutex>

namespace peers {

using Reply = HttpTestServer::Reply;

// The mutex guards all the other fields. A key sits in carrying while a courier has the greeting
// and enters greeted once it is said; greetingOrder repeats the greeted keys because a QSet keeps
// no order.
struct PeopleDetailPeer::State {
    mutable std::mutex mutex;
    QHash<QString, Profile> profiles;
    QSet<QString> greeted;   // "from>to"
    QSet<QString> carrying;  // greetings on their way, "from>to"
    QStringList greetingOrder;
    QJsonValue greetingData =
        QJsonObject{{"greetContent", QString::fromUtf8(PeopleDetailPeer::kGreetingWords)}};
    QHash<QString, Reply> faults;
    Courier courier;
};

namespace {

// An empty path stays empty instead of becoming the bare base address, which lets put leave the
// key out.
QString absolute(const QString& base, const QString& path) {
    return path.isEmpty() ? QString() : base + path;
}

// Going through QVariant reads a stamp stored as a JSON string or as a number alike; a missing one
// counts as 0.
qint64 stampOf(const QJsonObject& feed) { return feed.value("timestamp").toVariant().toLongLong(); }

// An entry of the page's person carries their head as the page shows it (the post rows read
// "iconCreator", the other kinds "iconUser"), with their sex and department.
QJsonObject withHead(QJsonObject feed, const PeopleDetailPeer::Profile& p, const QString& base) {
    // Entries by somebody else pass unchanged, since this person's head would be wrong on them.
    // feed is a copy, so the stored profile never gains the server's address, and keys an entry
    // already has win.
    if (feed.value("codeUser").toString() != p.code) return feed;
    if (!p.avatar.isEmpty())
        for (const char* key : {"iconUser", "iconCreator"})
            if (!feed.contains(QLatin1String(key))) feed.insert(QLatin1String(key), base + p.avatar);
    if (!feed.contains(QLatin1String("codeSex"))) feed.insert("codeSex", p.sex);
    if (!feed.contains(QLatin1String("nameDepartment")) && !p.department.isEmpty())
        feed.insert("nameDepartment", p.department);
    return feed;
}

}  // namespace

PeopleDetailPeer::PeopleDetailPeer() : _state(std::make_shared<State>()) {}
PeopleDetailPeer::~PeopleDetailPeer() = default;

// Replaces the whole profile of the same code; greetings already recorded for that user stay.
void PeopleDetailPeer::setProfile(const Profile& profile) {
    std::lock_guard lock(_state->mutex);
    _state->profiles.insert(profile.code, profile);
}

// Gives a copy made under the lock. A change to it reaches the replies only through setProfile.
std::optional<PeopleDetailPeer::Profile> PeopleDetailPeer::profileOf(const QString& code) const {
    std::lock_guard lock(_state->mutex);
    const auto it = _state->profiles.constFind(code);
    if (it == _state->profiles.constEnd()) return std::nullopt;
    return *it;
}

void PeopleDetailPeer::setGreetingData(const QJsonValue& data) {
    std::lock_guard lock(_state->mutex);
    _state->greetingData = data;
}

// A greeting already being handled keeps the courier it copied; the new one serves later
// greetings.
void PeopleDetailPeer::setCourier(Courier courier) {
    std::lock_guard lock(_state->mutex);
    _state->courier = std::move(courier);
}

QStringList PeopleDetailPeer::greetings() const {
    std::lock_guard lock(_state->mutex);
    return _state->greetingOrder;
}

// The path must be spelled as the endpoint constants are, because refusal looks the fault up by
// them. An empty optional lifts the fault.
void PeopleDetailPeer::setFault(const QString& path, std::optional<Reply> fault) {
    std::lock_guard lock(_state->mutex);
    if (fault)
        _state->faults.insert(path, *fault);
    else
        _state->faults.remove(path);
}

void PeopleDetailPeer::install(HttpTestServer& server, Caller caller, const UserCenterPeer& relations) {
    const auto state = _state;
    const UserCenterPeer people = relations;
    // A plain pointer, so the server must be alive whenever a handler runs. It is asked for its
    // base address at each request, not here.
    HttpTestServer* http = &server;
    // Common checks: a fault, a caller, a known user. Returns the refusal, or nothing.
    auto refusal = [state](const QString& path, const QString& me,
                           const QString& code) -> std::optional<Reply> {
        // Reads the state without locking, so the handler must already hold the lock; std::mutex
        // is not recursive, and locking here too would hang. The fault comes first and is answered
        // even to a caller who is not signed in.
        if (const auto fault = state->faults.constFind(path); fault != state->faults.constEnd())
            return *fault;
        if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        // The handlers rely on this check before they use profiles[code]: on an unknown code,
        // operator[] would add an empty profile.
        if (!state->profiles.contains(code)) return Reply::envelope(0, 1, QStringLiteral("用户不存在"));
        return std::nullopt;
    };

    server.handle("POST", kUserInfo, [=](const HttpTestServer::Request& request) {
        const QString me = caller(request);
        const QString code = request.field("codeUser");
        std::lock_guard lock(state->mutex);
        if (auto refused = refusal(kUserInfo, me, code)) return *refused;
        const Profile& p = state->profiles[code];
        const QString base = http->baseUrl();
        QJsonArray photos;
        for (const auto& [small, large] : p.photos)
            photos.append(QJsonObject{{"photoUrl", base + small}, {"largePhotoUrl", base + large}});
        QJsonArray medals;
        for (const QString& medal : p.medals) medals.append(QJsonObject{{"url", base + medal}});
        QJsonArray comments;
        for (const QJsonObject& comment : p.comments) comments.append(comment);
        QJsonArray feeds;
        // Takes the entries in stored order, so the newest must come first in the profile. With
        // stamps 70, 60, 50, 40, 30, 20, 10 this reply carries 70 to 30, and kUserFeeds asked with
        // 30 then gives 20 and 10.
        for (int i = 0; i < p.feeds.size() && i < kFirstFeeds; ++i)
            feeds.append(withHead(p.feeds.at(i), p, base));
        const bool followed = people.follows(me, code);
        // Value types differ between the replies: "isAttention" is the string "1" or "0" here and
        // a number in the kUserDetail reply.
        QJsonObject data{{"nameUser", p.name},
                         {"codeSex", p.sex},
                         {"nameSchool", p.school},
                         {"introduce", p.signature},
                         {"numFuns", int(people.fansOf(code).size())},
                         {"numAttention", int(people.followsOf(code).size())},
                         {"numPost", people.countsOf(code).value("postCount").toInt()},
                         {"numCircle", p.circles},
                         {"flagMessage", p.acceptsMessages ? 1 : 0},
                         {"isAttention", followed ? "1" : "0"},
                         {"isOnline", p.online ? 1 : 0},
                         {"canSayHello", p.canSayHello && !state->greeted.contains(me + ">" + code) ? 1 : 0},
                         {"isPullBlacked", people.blacklistOf(me).contains(code) ? 1 : 0},
                         {"photoList", photos},
                         {"medalList", medals},
                         {"sharedFeedCmtList", comments},
                         {"feedList", feeds}};
        auto put = [&data](const char* key, const QString& value) {
            if (!value.isEmpty()) data.insert(key, value);
        };
        put("photoUser", absolute(base, p.avatar));
        put("maxPhotoUser", absolute(base, p.maxAvatar));
        put("bgImg", absolute(base, p.background));
        put("userCertifyUrl", absolute(base, p.certifyUrl));
        put("usercertifyinfo", p.certifyInfo);
        put("grade", p.grade);
        put("onlineTimeStr", p.onlineDesc);
        put("nameDepartment", p.department);
        put("codeDepartment", p.departmentCode);
        put("schoolYear", p.schoolYear);
        put("aliasAttention", people.aliasOf(me, code));
        return Reply::ok(data);
    });

    // Older entries than the time stamp, kFeedPage at a time.
    server.handle("POST", kUserFeeds, [=](const HttpTestServer::Request& request) {
        const QString me = caller(request);
        const QString code = request.field("codeUser");
        // A missing or unreadable stamp becomes 0, which leaves out entries with positive stamps.
        // The comparison below is strict, so the entry whose stamp was sent is not repeated.
        const qint64 before = request.field("timestamp").toLongLong();
        std::lock_guard lock(state->mutex);
        if (auto refused = refusal(kUserFeeds, me, code)) return *refused;
        const Profile& p = state->profiles[code];
        QJsonArray feeds;
        for (const QJsonObject& feed : p.feeds)
            if (stampOf(feed) < before && feeds.size() < kFeedPage)
                feeds.append(withHead(feed, p, http->baseUrl()));
        return Reply::ok(QJsonObject{{"feedList", feeds}});
    });

    server.handle("POST", kUserDetail, [=](const HttpTestServer::Request& request) {
        const QString me = caller(request);
        const QString code = request.field("codeUser");
        std::lock_guard lock(state->mutex);
        if (auto refused = refusal(kUserDetail, me, code)) return *refused;
        const Profile& p = state->profiles[code];
        const QString base = http->baseUrl();
        // The keys listed here are sent even when their value is empty; those added by put below
        // appear only with a value.
        QJsonObject data{{"codeUser", code},
                         {"nameUser", p.name},
                         {"codeSex", p.sex},
                         {"nameSchool", p.school},
                         {"introduce", p.signature},
                         {"schoolYear", p.schoolYear},
                         {"nameDepartment", p.department},
                         {"isAttention", people.follows(me, code) ? 1 : 0}};
        auto put = [&data](const char* key, const QString& value) {
            if (!value.isEmpty()) data.insert(key, value);
        };
        put("codeDepartment", p.departmentCode);
        put("photoUser", absolute(base, p.avatar));
        put("userCertifyUrl", absolute(base, p.certifyUrl));
        put("usercertifyinfo", p.certifyInfo);
        put("nameHometown", p.hometown);
        put("dateBirth", p.birthday);
        put("special", p.special);
        put("email", p.email);
        put("mobile", p.mobile);
        put("aliasAttention", people.aliasOf(me, code));
        // Text that is no number goes out as 0.
        if (!p.qq.isEmpty()) data.insert("qq", p.qq.toLongLong());  // a number, as the service sends it
        return Reply::ok(data);
    });

    server.handle("POST", kSayHello, [=](const HttpTestServer::Request& request) {
        const QString me = caller(request);
        const QString code = request.field("codeUser");
        // The key has a direction: "a>b" and "b>a" are two greetings, and each can be said once.
        const QString key = me + ">" + code;
        Courier courier;
        QString words;
        {
            std::lock_guard lock(state->mutex);
            if (auto refused = refusal(kSayHello, me, code)) return *refused;
            // One on its way counts as said until it is answered.
            if (!state->profiles[code].canSayHello || state->greeted.contains(key) ||
                state->carrying.contains(key))
                return Reply::envelope(0, 1, QStringLiteral("你已经打过招呼了"));
            courier = state->courier;
            words = state->greetingData.toObject().value("greetContent").toString();
            // Marked only when there is a courier, because only its done callback takes the mark
            // away again.
            if (courier) state->carrying.insert(key);
        }
        // Takes the lock itself, so it must be called without it. The lock was released after the
        // first check, which is why greeted is looked at once more before the greeting is
        // recorded.
        const auto said = [state, key, code]() {
            std::lock_guard lock(state->mutex);
            if (state->greeted.contains(key))
                return Reply::envelope(0, 1, QStringLiteral("你已经打过招呼了"));
            state->greeted.insert(key);
            state->greetingOrder.append(key);
            // A copy, so "codeUser" goes into this answer and not into the stored greeting data.
            QJsonValue data = state->greetingData;
            if (data.isObject()) {
                QJsonObject object = data.toObject();
                object.insert("codeUser", code);
                data = object;
            }
            return Reply::envelope(1, 1, QStringLiteral("打招呼成功"), data);
        };
        if (!courier) return said();
        // Carried without the lock and off the server's thread (the courier waits for the chat
        // server): a greeting it could not carry is refused with its words, and not said.
        if (words.isEmpty()) words = QString::fromUtf8(kGreetingWords);
        // The key stays in carrying until the courier calls done, and further greetings to the
        // same user are refused until then.
        return Reply::deferred([=](const Reply::Answer& answer) {
            courier(me, code, words, [state, key, said, answer](const QString& why) {
                {
                    // The inner block ends the lock before said takes it again. After a refusal
                    // the key is in neither set, so the caller may greet again.
                    std::lock_guard lock(state->mutex);
                    state->carrying.remove(key);
                }
                answer(why.isEmpty() ? said() : Reply::envelope(0, 1, why));
            });
        });
    });
}

}  // namespace peers
