/*
 * Serves lists of people (search, schoolmates, possible acquaintances, nearby, townsmen, ranking,
 * recommendations, online) and takes follow requests, from people added beforehand. install wraps
 * each handler in serve, which finds the caller, takes the one lock and answers faults and missing
 * callers before the handler runs. Handlers pick from the people as they are now for the caller,
 * turn each into JSON with entry, and most cut the result into pages with pagedReply. The
 * callbacks for current data, places, hometowns and follows run with that lock held, so they must
 * not call this peer's own methods.
 */
#include "peers/PeopleFindPeer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace peers {

using Reply = HttpTestServer::Reply;
using Request = HttpTestServer::Request;

// The member functions here take no lock: whoever calls them must hold the mutex, as the public
// methods and serve do.
struct PeopleFindPeer::State {
    mutable std::mutex mutex;
    QList<Person> people;
    // Follows of each user, oldest first, with their time stamps.
    QMap<QString, QList<QPair<QString, qint64>>> follows;
    // Read only when install was given no Hometown function.
    QMap<QString, QString> hometowns;
    QStringList recommended;
    QMap<QString, Reply> faults;
    // The server the peer is installed on: its address is known once it listens.
    const HttpTestServer* server = nullptr;
    unsigned online = 0;  // moves the random batches along

    // The pointer leads into the people list, so it is good only until that list changes or the
    // lock is released.
    const Person* person(const QString& code) const {
        for (const Person& p : people)
            if (p.code == code) return &p;
        return nullptr;
    }
    std::optional<FollowGraph> graph;
    Now now;
    Placed placed;

    // Everybody as they are now for the caller, in the order added.
    QList<Person> current(const QString& me) const {
        // Without a now callback the stored people are used as they are; with one, each person
        // passes through it together with the caller's code.
        if (!now) return people;
        QList<Person> all;
        all.reserve(people.size());
        for (const Person& p : people) all.append(now(p, me));
        return all;
    }
    // Whether a code is known depends on the stored people alone; now only refreshes somebody
    // already found.
    std::optional<Person> currentPerson(const QString& code, const QString& me) const {
        const Person* p = person(code);
        if (!p) return std::nullopt;
        return now ? now(*p, me) : *p;
    }

    // A graph, once set, decides alone, and the follows kept here are not asked.
    bool follows_(const QString& from, const QString& to) const {
        if (graph) return graph->follows(from, to);
        for (const auto& [code, at] : follows.value(from))
            if (code == to) return true;
        return false;
    }
    // Flags go out as the strings "1" and "0", and empty optional values are left out. certify
    // only decides whether the fixed badge picture is named; its text is not part of this entry.
    QJsonObject entry(const Person& p, const QString& me) const {
        QJsonObject o{{"codeUser", p.code},
                      {"nameUser", p.name},
                      {"nameDepartment", p.department},
                      {"codeSex", p.sex},
                      {"isOnline", p.online ? "1" : "0"},
                      {"isAttention", follows_(me, p.code) ? "1" : "0"}};
        if (!p.introduction.isEmpty()) o.insert("introduction", p.introduction);
        const QString base = server ? server->baseUrl() : QString();
        if (!p.avatarPath.isEmpty()) o.insert("iconUser", base + p.avatarPath);
        if (!p.certify.isEmpty()) o.insert("userCertifyUrl", base + "/fs/people/certify.png");
        return o;
    }
};

namespace {

// A missing, unreadable, zero or negative page counts as page 1, so the offset computed in
// pagedReply does not fall below 0.
int pageOf(const Request& request) { return std::max(1, request.queryItem("page").toInt()); }

// A page of entries and the path of the next one ("more"), absent on the last page.
Reply pagedReply(const QJsonArray& all, int page, int size, const QString& path, QUrlQuery query) {
    // With 25 entries and a size of 10, page 2 takes indexes 10 to 19 and names page 3, as 20 <
    // 25. Page 3 takes 20 to 24 and leaves "more" empty, as 30 is not below 25. A page past the
    // end has an empty list.
    QJsonArray list;
    const int from = (page - 1) * size;
    for (int i = from; i < std::min<int>(all.size(), from + size); ++i) list.append(all.at(i));
    // The last page says so with an empty "more".
    QJsonObject data{{"list", list}, {"more", ""}};
    if (from + size < all.size()) {
        // The old page number goes first, so that the path carries just one.
        query.removeAllQueryItems("page");
        query.addQueryItem("page", QString::number(page + 1));
        data.insert("more", path + "?" + query.toString(QUrl::FullyEncoded));
    }
    return Reply::ok(data);
}

// How far apart two places are on the earth, in metres.
double metresBetween(double latitude1, double longitude1, double latitude2, double longitude2) {
    constexpr double kEarthMetres = 6371000.0;
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    const double dLatitude = (latitude2 - latitude1) * kRadians;
    const double dLongitude = (longitude2 - longitude1) * kRadians;
    // The haversine formula: a is the squared half chord between the places on a unit sphere. One
    // degree of latitude comes out at about 111195 metres.
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(latitude1 * kRadians) * std::cos(latitude2 * kRadians) *
                         std::sin(dLongitude / 2) * std::sin(dLongitude / 2);
    // Rounding can push the root slightly above 1 for places on opposite sides of the earth, where
    // asin would give NaN; min holds it at 1.
    return 2 * kEarthMetres * std::asin(std::min(1.0, std::sqrt(a)));
}

// A distance as the nearby list tells it: metres below a kilometre, else kilometres.
QString distanceText(int metres) {
    if (metres < 1000) return QString::number(metres) + QStringLiteral("米");
    return QString::number(metres / 1000.0, 'f', 1) + QStringLiteral("公里");
}

// The sex filter of "action": "1" men, "2" women, anything else everybody.
bool passesFilter(const PeopleFindPeer::Person& p, const QString& action) {
    // Only 2 counts as a woman, so a person with any other value of sex is listed among the men.
    if (action == QLatin1String("1")) return p.sex != 2;
    if (action == QLatin1String("2")) return p.sex == 2;
    return true;
}

}  // namespace

PeopleFindPeer::PeopleFindPeer() : _state(std::make_shared<State>()) {}
PeopleFindPeer::~PeopleFindPeer() = default;

// A known code is replaced in place, so the person keeps their position in the lists that follow
// the order of adding.
void PeopleFindPeer::addPerson(const Person& person) {
    std::lock_guard lock(_state->mutex);
    for (Person& known : _state->people)
        if (known.code == person.code) {
            known = person;
            return;
        }
    _state->people.append(person);
}

// A second follow of the same user changes nothing, and the first time stamp stays. Follows are
// appended without sorting, so they must be added oldest first for the followed list to come out
// newest first.
void PeopleFindPeer::follow(const QString& from, const QString& to, qint64 timestamp) {
    std::lock_guard lock(_state->mutex);
    if (!_state->follows_(from, to)) _state->follows[from].append({to, timestamp});
}

// From here on follows_ asks the graph, and kAttention hands new follows to it. followsOf and the
// two followed-user endpoints still read the follows kept here.
void PeopleFindPeer::useFollowGraph(FollowGraph graph) {
    std::lock_guard lock(_state->mutex);
    _state->graph = std::move(graph);
}

QStringList PeopleFindPeer::followsOf(const QString& code) const {
    std::lock_guard lock(_state->mutex);
    QStringList codes;
    for (const auto& [to, at] : _state->follows.value(code)) codes << to;
    return codes;
}

void PeopleFindPeer::setHometown(const QString& code, const QString& district) {
    std::lock_guard lock(_state->mutex);
    _state->hometowns[code] = district;
}

void PeopleFindPeer::useNow(Now now) {
    std::lock_guard lock(_state->mutex);
    _state->now = std::move(now);
}

void PeopleFindPeer::usePlaced(Placed placed) {
    std::lock_guard lock(_state->mutex);
    _state->placed = std::move(placed);
}

void PeopleFindPeer::setRecommended(const QStringList& codes) {
    std::lock_guard lock(_state->mutex);
    _state->recommended = codes;
}

// The path must equal an endpoint's constant, because serve looks the fault up by its route.
void PeopleFindPeer::setFault(const QString& path, std::optional<Reply> fault) {
    std::lock_guard lock(_state->mutex);
    if (fault) {
        _state->faults[path] = *fault;
    } else {
        _state->faults.remove(path);
    }
}

// The server must outlive the use of its stored address, which entry needs for picture links.
// followedUsers decides whether the last two endpoints are registered at all.
void PeopleFindPeer::install(HttpTestServer& server, Caller caller, Hometown hometown, bool followedUsers) {
    auto state = _state;
    {
        std::lock_guard lock(state->mutex);
        state->server = &server;
    }
    // Every endpoint: the fault while one is set, "请先登录" without a caller, else the handler.
    auto serve = [&server, state, caller](const char* path,
                                          std::function<Reply(const Request&, const QString& me)> handler) {
        const QString route = QString::fromLatin1(path);
        server.handle("*", route, [state, caller, route, handler](const Request& request) -> Reply {
            // The caller is found before the lock is taken; the handler then runs entirely under
            // it. A handler must therefore use the state's functions, as the peer's public methods
            // would wait for the same lock forever.
            const QString me = caller(request);
            std::lock_guard lock(state->mutex);
            if (state->faults.contains(route)) return state->faults.value(route);
            if (me.isEmpty()) return Reply::envelope(0, 0, QStringLiteral("请先登录"));
            return handler(request, me);
        });
    };
    // A people list of the kinds, filtered by sex, paged by path.
    auto kindList = [state](const char* path, std::function<bool(const Person&, const QString& me)> keep,
                            std::function<void(QJsonObject&, const Person&)> extra) {
        // Builds the handler from two functions: keep chooses the people, extra adds keys to their
        // entries and may be empty. path is kept as a bare pointer, so it must be a constant that
        // lives on. The whole filtered list is built on each request and then cut, so page numbers
        // count the people left by the filter.
        return [state, path, keep, extra](const Request& request, const QString& me) {
            QJsonArray all;
            const QString action = request.field("action");
            for (const Person& p : state->current(me)) {
                if (p.code == me || !keep(p, me) || !passesFilter(p, action)) continue;
                QJsonObject o = state->entry(p, me);
                if (extra) extra(o, p);
                all.append(o);
            }
            return pagedReply(all, pageOf(request), kListPage, QString::fromLatin1(path), QUrlQuery());
        };
    };

    serve(kFindPerson, [state](const Request& request, const QString& me) {
        // The key of a first page, or of the page's path.
        const QString key = request.field("key");
        QJsonArray all;
        // A blank key finds nobody. Without this check an empty one would match everybody, since
        // contains is true for an empty string.
        if (!key.trimmed().isEmpty()) {
            // By the names and departments people go by now.
            for (const Person& p : state->current(me))
                if (p.name.contains(key) || p.department.contains(key)) all.append(state->entry(p, me));
        }
        QUrlQuery query;
        // QUrlQuery takes percent sequences in a value as already encoded, so the key is encoded
        // first. "a+b" travels as "a%2Bb" and is read back unchanged, where a bare plus would come
        // back as a space.
        query.addQueryItem("key", QString::fromUtf8(QUrl::toPercentEncoding(key)));
        return pagedReply(all, pageOf(request), kListPage, QString::fromLatin1(kFindPerson), query);
    });
    serve(kSchoolfellow,
          kindList(kSchoolfellow, [](const Person& p, const QString&) { return p.schoolmate; }, {}));
    serve(kMaybeKnow, kindList(
                          kMaybeKnow, [](const Person& p, const QString&) { return p.commonFriends > 0; },
                          [](QJsonObject& o, const Person& p) {
                              if (p.schoolmate) o.insert("sameSchool", "1");
                              o.insert("sameFriend", p.commonFriends);
                          }));
    serve(kNearby, [state](const Request& request, const QString& me) -> Reply {
        bool latitudeRead = false;
        bool longitudeRead = false;
        const double latitude = request.field("latitude").toDouble(&latitudeRead);
        const double longitude = request.field("longitude").toDouble(&longitudeRead);
        if (!latitudeRead || !longitudeRead || std::abs(latitude) > 90 || std::abs(longitude) > 180)
            return Reply::envelope(0, 1, QStringLiteral("无法获取你的位置"));
        // The caller is where they say, for the others' lists too.
        if (state->placed) state->placed(me, latitude, longitude);
        // Everyone within reach of the caller's place, nearest first.
        QList<QPair<int, Person>> near;
        const QString action = request.field("action");
        for (const Person& p : state->current(me)) {
            if (p.code == me || !passesFilter(p, action)) continue;
            const int metres =
                p.placed ? int(std::lround(metresBetween(latitude, longitude, p.latitude, p.longitude)))
                         : p.distanceMetres;
            // A person with a place is measured, and 0 metres is a real distance for them. Without
            // a place the stored distance counts, and 0 there keeps the person out of the list.
            if ((p.placed || metres > 0) && metres <= kNearbyMetres) near.append({metres, p});
        }
        // Sorting is stable, so people at the same rounded distance keep the order in which they
        // were added.
        std::stable_sort(near.begin(), near.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QJsonArray all;
        for (const auto& [metres, p] : near) {
            QJsonObject o = state->entry(p, me);
            o.insert("distance", distanceText(metres));
            all.append(o);
        }
        return pagedReply(all, pageOf(request), kListPage, QString::fromLatin1(kNearby), QUrlQuery());
    });
    serve(kTownsman, [state, hometown](const Request& request, const QString& me) -> Reply {
        // The Hometown function, when given, replaces the stored hometowns completely, even where
        // it returns an empty string.
        const QString home = hometown ? hometown(me) : state->hometowns.value(me);
        if (home.isEmpty()) return Reply::envelope(1, 1, QString::fromUtf8(kNoHometown), QJsonObject{});
        QJsonArray all;
        const QString action = request.field("action");
        for (const Person& p : state->current(me)) {
            if (p.code == me || p.hometown != home || !passesFilter(p, action)) continue;
            QJsonObject o = state->entry(p, me);
            if (!p.hometownName.isEmpty()) o.insert("nameDistrict", p.hometownName);
            all.append(o);
        }
        return pagedReply(all, pageOf(request), kListPage, QString::fromLatin1(kTownsman), QUrlQuery());
    });
    serve(kHotPerson, [state](const Request&, const QString& me) {
        // ranked holds pointers into this list, so it must stay alive and unchanged until the
        // entries are built.
        const QList<Person> people = state->current(me);
        QList<const Person*> ranked;
        // An index of 0 or less means not ranked. The highest index comes first, and equal ones
        // keep the order of adding.
        for (const Person& p : people)
            if (p.topIndex > 0) ranked.append(&p);
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const Person* a, const Person* b) { return a->topIndex > b->topIndex; });
        QJsonArray list;
        for (const Person* p : ranked) {
            QJsonObject o = state->entry(*p, me);
            o.insert("topIndex", QString::number(p->topIndex));
            o.insert("topTrend", p->topTrend);
            if (!p->certify.isEmpty()) o.insert("descUserCertify", p->certify);
            list.append(o);
        }
        return Reply::ok(QJsonObject{{"list", list}});
    });
    serve(kRecommend, [state](const Request&, const QString& me) {
        QJsonArray list;
        // The reply keeps the order given to setRecommended. Unknown codes are passed over, and so
        // is anybody the caller already follows, so a person leaves the list once followed.
        for (const QString& code : state->recommended)
            if (const auto p = state->currentPerson(code, me); p && !state->follows_(me, code))
                list.append(state->entry(*p, me));
        return Reply::ok(QJsonObject{{"list", list}});
    });
    serve(kAttention, [state](const Request& request, const QString& me) -> Reply {
        if (request.field("action") != QLatin1String("1"))
            return Reply::envelope(0, 1, QStringLiteral("参数错误"));
        // Each new follow gets the next number, so the order of following is kept: with two
        // follows stored, the next one is stamped 1800000000003.
        qint64 at = 1800000000000LL + state->follows.value(me).size();
        // Everyone named is followed at once, or no one.
        QList<QPair<QString, qint64>> toAt;
        QSet<QString> named;
        // Unknown, already followed and repeated codes are dropped silently. follows_ cannot see
        // what is still waiting in toAt, so named catches repeats: "a,a,b" with b already followed
        // leaves one a.
        for (const QString& code : request.field("codeUsers").split(',', Qt::SkipEmptyParts))
            if (state->person(code) && !state->follows_(me, code) && !named.contains(code)) {
                named.insert(code);
                toAt.append({code, ++at});
            }
        if (state->graph) {
            // An empty list is not passed to the graph; the request then succeeds with nothing to
            // do.
            if (!toAt.isEmpty() && !state->graph->followAll(me, toAt))
                return Reply::envelope(0, 1, QString::fromUtf8(kNotFollowed));
        } else {
            state->follows[me].append(toAt);
        }
        return Reply::ok();
    });
    serve(kRandomOnline, [state](const Request& request, const QString& me) {
        const QList<Person> people = state->current(me);
        QList<const Person*> online;
        const QString action = request.field("action");
        for (const Person& p : people)
            if (p.code != me && p.online && passesFilter(p, action)) online.append(&p);
        // Each batch starts further along the online people.
        QJsonArray list;
        // The counter is shared by all callers and moves on only when somebody is online. With 12
        // people online the batches start at 0, 5, 10 and then 15 % 12 = 3. The check for an empty
        // list also avoids a division by zero.
        const int start = online.isEmpty() ? 0 : int(state->online++ * 5 % online.size());
        // The index wraps round the end of the list, and the limit on its size keeps a person from
        // appearing twice in one batch.
        for (int i = 0; i < std::min<int>(online.size(), kOnlineBatch); ++i) {
            QJsonObject o = state->entry(*online.at((start + i) % online.size()), me);
            o.insert("isOnline", "0");  // the batch is online by definition; the flag is not kept up
            list.append(o);
        }
        return Reply::ok(QJsonObject{{"list", list}});
    });
    if (!followedUsers) return;
    serve(kAttentionNameList, [state](const Request&, const QString& me) {
        QJsonArray list;
        // Oldest follow first, as stored; codes without a known person are passed over.
        for (const auto& [code, at] : state->follows.value(me))
            if (const auto p = state->currentPerson(code, me))
                list.append(QJsonObject{{"nameUser", p->name}, {"codeUser", p->code}});
        return Reply::ok(QJsonObject{{"list", list}});
    });
    serve(kMyAttentionList, [state](const Request& request, const QString& me) {
        // Newest first; "more" pages are older than the time stamp.
        QList<QPair<QString, qint64>> follows = state->follows.value(me);
        std::reverse(follows.begin(), follows.end());
        const bool older = request.field("pageType") == QLatin1String("more");
        const qint64 stamp = request.field("timestamp").toLongLong();
        QJsonArray list;
        for (const auto& [code, at] : follows) {
            // The stamp sent is that of the last entry received, and >= leaves that entry out:
            // after 1800000000003 the next page starts at 1800000000002. Without a positive stamp
            // a "more" request gets the first page.
            if (older && stamp > 0 && at >= stamp) continue;
            const auto p = state->currentPerson(code, me);
            if (!p) continue;
            QJsonObject o = state->entry(*p, me);
            o.insert("timestamp", QString::number(at));
            list.append(o);
            // Counts the entries listed, not the follows looked at, so unknown people do not
            // shorten a page.
            if (list.size() == kAttentionPage) break;
        }
        return Reply::ok(QJsonObject{{"list", list}});
    });
}

}  // namespace peers
