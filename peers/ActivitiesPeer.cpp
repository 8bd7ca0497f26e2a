/*
 * Answers the activity, comment, sign-up, favourite and live-event requests from state held in
 * memory. install() sends every request through one wrapper that finds the caller, takes the lock,
 * records the form, and then returns a set fault or runs the route's handler. Sign-ups and
 * favourites go through an ActivityJoins object; comments, sign-up answers, votes and circle
 * standing go through a Ledger of callbacks. Both start out local and can be swapped with
 * useJoins() and useLedger(), which carry over no earlier records. The public methods take the
 * same lock, so tests can set up and inspect the state while the server runs.
 */
#include "peers/ActivitiesPeer.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <mutex>

namespace peers {

namespace {

using ActivityReply = HttpTestServer::Reply;

// Quit and favourite answer their own envelope: "state" as the service writes it.
ActivityReply activityRawState(const QJsonValue& state, const QString& msg) {
    // The state is a JSON value and not an int because the callers send both kinds: a refusal
    // sends the number 0, a successful quit the text "1".
    return ActivityReply::json(
        QJsonObject{{"json", QJsonObject{{"state", state}, {"status", 1}, {"msg", msg}}}});
}

}  // namespace

// The first field of that name wins. An absent field gives a null string, which compares equal to
// an empty one, so use has() to tell the two apart.
QString ActivitiesPeer::Request::field(const QString& name) const {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return {};
}

bool ActivitiesPeer::Request::has(const QString& name) const {
    return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
}

// All members are guarded by the mutex, and the helpers expect the caller to hold it. It is not
// recursive, so nothing here, nor any callback run from here, may call the peer's public methods.
// The default ledger's callbacks capture this, so a State has to stay at one address; the shared
// pointer sees to that.
struct ActivitiesPeer::State {
    mutable std::mutex mutex;
    PersonHead personHead;
    JoinRule joinRule;
    // The order matters to the list handler, whose paging takes the last shown timestamp as its
    // mark.
    QList<Activity> activities;  // newest first after sort
    QList<QJsonObject> posters;
    std::shared_ptr<ActivityJoins> joins = std::make_shared<ActivityJoins>();
    QMap<QString, Live> lives;
    // The peer's own comments, sign-up answers and votes, kept unless a ledger keeps them.
    struct Own {
        QList<Comment> comments;
        // Numbers the comments added without an id: "ac1", "ac2" and so on.
        int nextComment = 1;
        QMap<QString, QJsonObject> answers;                   // user + "/" + activity
        QMap<QString, QList<QPair<QString, QString>>> votes;  // live → (item, user)
        QMap<QString, int> circleStates;                      // user + "/" + circle
    } own;
    // The callbacks are given by position, so their order must follow the Ledger's members. This
    // set works on own; a ledger passed to useLedger() replaces all of them at once.
    Ledger ledger{
        [this] { return own.comments; },
        [this](Comment comment) {
            if (comment.id.isEmpty()) comment.id = QStringLiteral("ac%1").arg(own.nextComment++);
            // Adding a comment under an id already present replaces the old one instead of leaving
            // two.
            own.comments.removeIf([&](const Comment& c) { return c.id == comment.id; });
            own.comments.append(comment);
            return comment.id;
        },
        [this](const QString& id, const QString& author) {
            // Both must match, so asking to remove another person's comment does nothing.
            own.comments.removeIf([&](const Comment& c) { return c.id == id && c.author == author; });
        },
        [this](const QString& user, const QString& id) { return own.answers.value(user + "/" + id); },
        [this](const QString& user, const QString& id, const QJsonObject& answers) {
            // An empty object means forget: the key is removed, which is how quit() clears the
            // answers.
            if (answers.isEmpty())
                own.answers.remove(user + "/" + id);
            else
                own.answers.insert(user + "/" + id, answers);
        },
        [this](const QString& live) { return own.votes.value(live); },
        [this](const QString& live, const QString& item, const QString& user) {
            // One pair is stored for each vote, so a person who votes three times for an item
            // appears three times and counts as three.
            own.votes[live].append({item, user});
        },
        [this](const QString& user, const QString& circle) {
            // Gives 0 where nothing was recorded, which memberStateOf() takes as a sign to use the
            // event's own value.
            return own.circleStates.value(user + "/" + circle);
        },
        [this](const QString& user, const QString& circle) {
            own.circleStates.insert(user + "/" + circle, 2);
        }};

    // Records the membership only when some live event names this circle in its detail. For
    // another circle it returns false and the ledger is not touched.
    bool joinLiveCircle(const QString& user, const QString& circle) {
        const bool found = std::any_of(lives.begin(), lives.end(), [&](const Live& live) {
            return live.detail.value("idCircle").toString() == circle;
        });
        if (found) ledger.joinCircle(user, circle);
        return found;
    }
    // The caller's standing in a live event's circle.
    int memberStateOf(const QString& user, const Live& live) const {
        // A standing in the ledger wins over the one the event was set up with; only 0 falls back
        // to live.memberState.
        const int state = ledger.circleState(user, live.detail.value("idCircle").toString());
        return state != 0 ? state : live.memberState;
    }
    QMap<QString, QPair<int, int>> circlePosts;  // circle -> (posts, page size)
    QList<Request> requests;
    QMap<QString, ActivityReply> faults;
    // Milliseconds since the epoch. It is called with the lock held, so a replacement from
    // setServerTime() must not call back into the peer.
    std::function<qint64()> now = [] { return QDateTime::currentMSecsSinceEpoch(); };

    // The pointer leads into the list and is good only while the lock is held and no activity is
    // added. Null for an unknown id.
    const Activity* activity(const QString& id) const {
        for (const Activity& a : activities)
            if (a.id == id) return &a;
        return nullptr;
    }
    // The activity as the user centre's lists show it (the time stamp: now).
    ActivityEntry entryOf(const QString& id) const {
        // An unknown id still gives an entry, with an empty title, state "1" and a joined count of
        // -1, so joins and favourites can be recorded for activities this peer does not hold.
        const Activity* a = activity(id);
        return ActivityEntry{id, a ? a->title : QString(), now(), a ? a->state : QStringLiteral("1"),
                             {}, a ? a->joined : -1};
    }
    int joinedCount(const QString& id) const { return joins->count(id); }
    void join(const QString& user, const QString& id) { joins->join(user, entryOf(id)); }
    // A participant who quits takes their sign-up answers along: a page read after it asks its form
    // anew.
    void quit(const QString& user, const QString& id) {
        // The answers go only when the person really was signed up; otherwise the ledger is left
        // alone.
        if (joins->quit(user, id)) ledger.setAnswers(user, id, {});
    }
    // The votes of a live event's item, and those of one person among them.
    int votesFor(const QString& live, const QString& item, const QString& user = {}) const {
        // An empty user counts everybody. With the votes (a, u1), (a, u1) and (a, u2), item a has
        // 3 votes, and 2 of them are from u1.
        int count = 0;
        for (const auto& [voted, by] : ledger.votes(live))
            if (voted == item && (user.isEmpty() || by == user)) ++count;
        return count;
    }
    // How many votes a person may give an item: as many as the shake item allows when it is
    // that item, else one.
    static int voteLimit(const Live& live, const QString& item) {
        // Going through a variant lets numMax be a number or a text: "3" gives 3. A missing,
        // unreadable or zero value becomes 0 and is raised to 1, so one vote is possible in any
        // case.
        if (live.shake && live.shake->value("idLiveCell").toString() == item)
            return std::max(1, live.shake->value("numMax").toVariant().toInt());
        return 1;
    }
    // An item of a live event as the caller sees it: its votes, and "voted" once they gave one.
    QJsonObject voteItem(QJsonObject item, const QString& live, const QString& me) const {
        // The item is a copy, so the stored one keeps its own numbers and the count is worked out
        // anew for each reply.
        const QString id = item.value("idLiveCell").toString();
        item.insert("numPull", votesFor(live, id));
        // An item whose isPull is 0 stays 0 even for somebody who voted. The check on me is needed
        // because votesFor() takes an empty user as everybody, which would mark the item as voted
        // for a caller who is not signed in.
        if (item.value("isPull").toInt() != 0 && !me.isEmpty() && votesFor(live, id, me) > 0)
            item.insert("isPull", 2);
        return item;
    }
    QJsonObject listEntry(const Activity& a) const {
        // The number of participants is the activity's set figure plus the sign-ups recorded in
        // joins: 12 set and 2 signed up show as 14. The official flag follows the id's last
        // character, so "a1" is official and "a2" is not.
        QJsonObject entry{{"idActivity", a.id},
                          {"titleActivity", a.title},
                          {"timestamp", QString::number(a.timestamp)},
                          {"state", a.state},
                          {"timeBeginShow", "12-01 09:00"},
                          {"timeEndShow", "12-31 18:00"},
                          {"codeActivityType", a.typeCode},
                          {"nameActivitytype", a.typeName},
                          {"nameLocation", a.location},
                          {"flagOfficial", a.id.endsWith('1') ? "1" : "0"},
                          {"numParticipant", a.joined + joinedCount(a.id)}};
        // Without a poster the key is left out altogether instead of being sent empty.
        if (!a.poster.isEmpty()) entry.insert("imagePoster", a.poster);
        return entry;
    }
    QJsonObject commentEntry(const Comment& c) const {
        QJsonObject entry{{"idComment", c.id},
                          {"codeUser", c.author},
                          {"nameUser", c.authorName},
                          {"commContent", c.content},
                          {"timestamp", QString::number(c.timestamp)}};
        // An answer names whom it answers ("回复…").
        if (!c.replyTo.isEmpty()) {
            entry.insert("replyCodeUser", c.replyTo);
            entry.insert("replyNameUser", c.replyToName);
        }
        if (personHead) {
            const QJsonObject head = personHead(c.author);
            // insert() overwrites, so the order counts: the person's head may replace fields set
            // above, such as nameUser, and the comment's media may replace both.
            for (auto it = head.begin(); it != head.end(); ++it) entry.insert(it.key(), it.value());
        }
        for (auto it = c.media.begin(); it != c.media.end(); ++it) entry.insert(it.key(), it.value());
        return entry;
    }
    // The comments of an activity in the asked order: 0 oldest first, 1 newest first.
    QList<Comment> commentsOf(const QString& id, int mode) const {
        QList<Comment> list;
        for (const Comment& c : ledger.comments())
            if (c.activityId == id) list.append(c);
        // A stable sort keeps comments with equal timestamps in the ledger's order, so pages do
        // not shuffle between requests. Any mode other than 1 gives oldest first.
        std::stable_sort(list.begin(), list.end(), [mode](const Comment& a, const Comment& b) {
            return mode == 1 ? a.timestamp > b.timestamp : a.timestamp < b.timestamp;
        });
        return list;
    }
    QJsonArray commentPage(const QString& id, int mode, const QString& after) const {
        QJsonArray page;
        // The mark is the timestamp of the last comment already shown. Everything up to and
        // including the first match is skipped: with stamps 10, 20, 30 and a mark of "20" the page
        // holds 30. A mark that matches no comment gives an empty page, and an empty mark starts
        // from the top.
        bool started = after.isEmpty();
        for (const Comment& c : commentsOf(id, mode)) {
            if (!started) {
                if (QString::number(c.timestamp) == after) started = true;
                continue;
            }
            // A full page ends the walk; what remains is fetched with the last stamp as the next
            // mark.
            if (page.size() == kCommentPage) break;
            page.append(commentEntry(c));
        }
        return page;
    }
};

ActivitiesPeer::ActivitiesPeer() : _state(std::make_shared<State>()) {}
ActivitiesPeer::~ActivitiesPeer() = default;

void ActivitiesPeer::addActivity(const Activity& activity) {
    std::lock_guard lock(_state->mutex);
    _state->activities.append(activity);
    // Must come after the append: entryOf() looks the activity up by id and would otherwise
    // describe it with an empty title.
    _state->joins->describe(_state->entryOf(activity.id));
    // Newest first. The sort is not stable, so activities with the same timestamp may end up in
    // either order.
    std::sort(_state->activities.begin(), _state->activities.end(),
              [](const Activity& a, const Activity& b) { return a.timestamp > b.timestamp; });
}

void ActivitiesPeer::setPosters(const QList<QJsonObject>& posters) {
    std::lock_guard lock(_state->mutex);
    _state->posters = posters;
}

QString ActivitiesPeer::addComment(const Comment& comment) {
    std::lock_guard lock(_state->mutex);
    // Returns the id the ledger gave, which for the default one is the comment's own id or the
    // next "ac" number.
    return _state->ledger.addComment(comment);
}

void ActivitiesPeer::setJoined(const QString& user, const QString& activityId, bool joined) {
    std::lock_guard lock(_state->mutex);
    if (joined)
        _state->join(user, activityId);
    else
        _state->quit(user, activityId);
}

void ActivitiesPeer::setFavorite(const QString& user, const QString& activityId, bool favorite) {
    std::lock_guard lock(_state->mutex);
    // Sets the given value even when it is already so, where the routes refuse a repeated
    // favourite.
    _state->joins->setFavourite(user, _state->entryOf(activityId), favorite);
}

bool ActivitiesPeer::isJoined(const QString& user, const QString& activityId) const {
    std::lock_guard lock(_state->mutex);
    return _state->joins->has(user, activityId);
}

bool ActivitiesPeer::isFavorite(const QString& user, const QString& activityId) const {
    std::lock_guard lock(_state->mutex);
    return _state->joins->isFavourite(user, activityId);
}

int ActivitiesPeer::commentCount(const QString& activityId) const {
    std::lock_guard lock(_state->mutex);
    // The order makes no difference to the count. It covers all comments, not just one page.
    return int(_state->commentsOf(activityId, 0).size());
}

void ActivitiesPeer::addLive(const Live& live) {
    std::lock_guard lock(_state->mutex);
    // A live event with the same id is replaced; the votes stay, since they are kept in the ledger
    // by the event's id.
    _state->lives.insert(live.id, live);
}

QList<ActivitiesPeer::Activity> ActivitiesPeer::activities() const {
    std::lock_guard lock(_state->mutex);
    return _state->activities;
}

QList<ActivitiesPeer::Live> ActivitiesPeer::lives() const {
    std::lock_guard lock(_state->mutex);
    // Sorted by id, since the map keeps its keys in order, and not by when they were added.
    return _state->lives.values();
}

void ActivitiesPeer::setCirclePosts(const QString& circleId, int posts, int pageSize) {
    std::lock_guard lock(_state->mutex);
    // Only the numbers are kept; the posts themselves are made up when the circle's page is asked
    // for.
    _state->circlePosts.insert(circleId, {posts, pageSize});
}

int ActivitiesPeer::votesOf(const QString& liveId, const QString& itemId) const {
    std::lock_guard lock(_state->mutex);
    return _state->votesFor(liveId, itemId);
}

bool ActivitiesPeer::joinLiveCircle(const QString& user, const QString& circleId) {
    std::lock_guard lock(_state->mutex);
    return _state->joinLiveCircle(user, circleId);
}

int ActivitiesPeer::memberStateOf(const QString& user, const QString& liveId) const {
    std::lock_guard lock(_state->mutex);
    // An unknown event is read as a default Live, without adding it to the map.
    return _state->memberStateOf(user, _state->lives.value(liveId));
}

void ActivitiesPeer::setServerTime(std::function<qint64()> now) {
    std::lock_guard lock(_state->mutex);
    _state->now = std::move(now);
}

void ActivitiesPeer::useJoins(std::shared_ptr<ActivityJoins> joins) {
    std::lock_guard lock(_state->mutex);
    _state->joins = std::move(joins);
    // The new joins have not heard of the activities added so far, so each is described again.
    // Sign-ups and favourites held by the former object are not copied. The pointer must not be
    // null, as it is used from here on without a check.
    for (const Activity& a : _state->activities) _state->joins->describe(_state->entryOf(a.id));
}

void ActivitiesPeer::useLedger(Ledger ledger) {
    std::lock_guard lock(_state->mutex);
    // From now on comments, answers, votes and standings are read from the new callbacks only;
    // what was kept in own no longer shows. They run with the lock held, so they must not call
    // this peer's methods.
    _state->ledger = std::move(ledger);
}

QList<ActivitiesPeer::Request> ActivitiesPeer::requests() const {
    std::lock_guard lock(_state->mutex);
    return _state->requests;
}

QList<ActivitiesPeer::Request> ActivitiesPeer::requestsTo(const QString& path) const {
    QList<Request> chosen;
    // requests() locks and returns a copy, so the filter works on a snapshot. Taking the lock here
    // as well would deadlock.
    for (const Request& r : requests())
        if (r.path == path) chosen.append(r);
    return chosen;
}

void ActivitiesPeer::clearRequests() {
    std::lock_guard lock(_state->mutex);
    _state->requests.clear();
}

void ActivitiesPeer::setFault(const QString& path, std::optional<HttpTestServer::Reply> fault) {
    std::lock_guard lock(_state->mutex);
    // An empty optional removes the fault, and the path answers through its handler again.
    if (fault)
        _state->faults.insert(path, *fault);
    else
        _state->faults.remove(path);
}

void ActivitiesPeer::setPersonHead(PersonHead head) {
    std::lock_guard lock(_state->mutex);
    // Called for each comment entry with the lock held, so it must not call back into this peer.
    // While unset, entries carry only the comment's own fields.
    _state->personHead = std::move(head);
}

void ActivitiesPeer::setJoinRule(JoinRule rule) {
    std::lock_guard lock(_state->mutex);
    _state->joinRule = std::move(rule);
}

// The last three routes are added only when shared is true. The handlers keep the state alive by
// shared pointer, but they hold the server as a plain pointer, so they must not run after it is
// gone.
void ActivitiesPeer::install(HttpTestServer& server, Caller caller, bool shared) {
    std::shared_ptr<State> state = _state;
    // Records the request, answers a fault when one is set, else runs the handler under the lock.
    auto route = [state, caller, &server](
                     const char* method, const QString& path,
                     std::function<ActivityReply(const HttpTestServer::Request&, const QString&)> fn) {
        server.handle(method, path,
                      [state, caller, path, fn](const HttpTestServer::Request& request) -> ActivityReply {
                          // Found before the lock is taken, so the caller callback is free to use
                          // this peer. An empty code means nobody is signed in; each handler
                          // decides what that means for it.
                          const QString me = caller(request);
                          std::lock_guard lock(state->mutex);
                          // Only the form fields are kept; a query item, such as the page of the
                          // circle posts, does not show up in requests().
                          Request record{path, {}};
                          for (const auto& [key, value] : request.formFields)
                              record.fields.append({key, value});
                          // Recorded before the fault check, so a test also sees the requests that
                          // were answered with a fault.
                          state->requests.append(record);
                          if (state->faults.contains(path)) return state->faults.value(path);
                          return fn(request, me);
                      });
    };
    // True when nobody is signed in, which is when the handler has to refuse.
    auto needsUser = [](const QString& me) { return me.isEmpty(); };
    const Reply notSignedIn = ActivityReply::envelope(1, 0, QStringLiteral("请先登录"));
    // Pictures may be stored as paths starting with '/'. The handlers put the server's base
    // address in front when they reply and leave full addresses as they are.
    HttpTestServer* http = &server;

    route("POST", kList, [state, http](const HttpTestServer::Request& request, const QString&) {
        const bool more = request.field("pageType") == QLatin1String("more");
        const qint64 stamp = request.field("timestamp").toLongLong();
        const QString type = request.field("codeActivityType");
        QList<Activity> chosen;
        bool hasMore = false;
        for (const Activity& a : state->activities) {
            // An empty type and "00" both mean all types.
            if (!type.isEmpty() && type != QLatin1String("00") && a.typeCode != type) continue;
            // Follow-up pages hold only activities strictly older than the mark. A missing or
            // unreadable timestamp reads as 0 and starts from the newest again.
            if (more && stamp != 0 && a.timestamp >= stamp) continue;
            // The list is already full and one more activity fits, so there is another page. When
            // exactly kPageSize match, the loop ends first and no next page is announced.
            if (chosen.size() == kPageSize) {
                hasMore = true;
                break;
            }
            chosen.append(a);
        }
        QJsonArray list;
        for (const Activity& a : chosen) {
            QJsonObject entry = state->listEntry(a);
            if (entry.value("imagePoster").toString().startsWith('/'))
                entry.insert("imagePoster", http->baseUrl() + entry.value("imagePoster").toString());
            list.append(entry);
        }
        QJsonObject data{{"activityList", list}};
        // Built from the last entry shown: with a timestamp of 5000 the address ends in
        // "?after=5000".
        if (hasMore && !chosen.isEmpty())
            data.insert("nextPage", QString("%1?after=%2").arg(kList).arg(chosen.last().timestamp));
        // Posters go with the first page only, and the key is left out when there are none.
        if (!more && !state->posters.isEmpty()) {
            QJsonArray posters;
            // Taken by value, so the base address goes into the reply and not into the stored
            // poster.
            for (QJsonObject poster : state->posters) {
                if (poster.value("fileUrl").toString().startsWith('/'))
                    poster.insert("fileUrl", http->baseUrl() + poster.value("fileUrl").toString());
                posters.append(poster);
            }
            data.insert("posters", posters);
        }
        return ActivityReply::ok(data);
    });
    // The codes are those the list route filters by. The name key is spelled nameActivityType here
    // but nameActivitytype in list entries and details, so the two cannot be exchanged.
    route("GET", kTypeList, [](const HttpTestServer::Request&, const QString&) {
        return ActivityReply::ok(
            QJsonObject{{"activityTypeList",
                         QJsonArray{QJsonObject{{"codeActivityType", "01"}, {"nameActivityType", "讲座"}},
                                    QJsonObject{{"codeActivityType", "02"}, {"nameActivityType", "比赛"}},
                                    QJsonObject{{"codeActivityType", "03"}, {"nameActivityType", "演出"}}}}});
    });
    route("POST", kDetail,
          [state, http, notSignedIn, needsUser](const HttpTestServer::Request& request,
                                                const QString& me) -> ActivityReply {
              if (needsUser(me)) return notSignedIn;
              // The pointer stays good for the whole handler, since the wrapper holds the lock
              // until the reply is made.
              const Activity* a = state->activity(request.field("idActivity"));
              if (!a) return ActivityReply::envelope(0, 1, QStringLiteral("活动不存在"));
              const QList<Comment> comments = state->commentsOf(a->id, 0);
              const bool commented = std::any_of(comments.begin(), comments.end(),
                                                 [&](const Comment& c) { return c.author == me; });
              auto address = [http](const QString& path) {
                  return path.startsWith('/') ? http->baseUrl() + path : path;
              };
              // A bare activity answers its title alone, to show how a page copes when all other
              // fields are missing.
              if (a->bare) return ActivityReply::ok(QJsonObject{{"titleActivity", a->title}});
              // Joined and favourite are the caller's own view, while the totals add recorded
              // sign-ups to the set figure. Only the first page of comments is included, oldest
              // first; commentSize counts them all.
              QJsonObject data{{"titleActivity", a->title},
                               {"flagOfficial", "1"},
                               {"codeCreator", kCreatorCode},
                               {"nameCreator", "校团委"},
                               {"timeCreateShow", "2026-11-20"},
                               {"timeBeginShow", "12-01 09:00"},
                               {"timeEndShow", "12-31 18:00"},
                               {"nameLocation", a->location},
                               {"latitude", "32.06"},
                               {"longitude", "118.79"},
                               {"codeActivitytype", a->typeCode},
                               {"nameActivitytype", a->typeName},
                               {"organizer", a->organizer},
                               {"cost", a->cost},
                               {"state", a->state},
                               {"range", a->range},
                               {"photoSize", a->photos},
                               {"isMyFavorite", state->joins->isFavourite(me, a->id) ? 1 : 0},
                               {"statActivity", a->statActivity},
                               {"methodJoin", a->methodJoin},
                               {"isJoin", state->joins->has(me, a->id) ? 1 : 0},
                               {"numJoin", a->joined + state->joinedCount(a->id)},
                               {"isComment", commented ? 1 : 0},
                               {"commentSize", int(comments.size())},
                               {"comments", state->commentPage(a->id, 0, {})}};
              if (!a->poster.isEmpty()) {
                  data.insert("imagePoster", address(a->poster));
                  data.insert("bigImagePoster", address(a->poster));
              }
              if (!a->descUrl.isEmpty()) data.insert("descUrl", address(a->descUrl));
              if (!a->circleId.isEmpty()) {
                  data.insert("idCircle", a->circleId);
                  data.insert("nameCircle", a->circleName);
              }
              QJsonArray photos;
              // Four pictures are used in turn: i = 0 to 3 give photo1 to photo4, and i = 4 gives
              // photo1 again.
              for (int i = 0; i < a->photos; ++i)
                  photos.append(
                      QJsonObject{{"minUrl", address(QString("/fs/activities/photo%1.png").arg(i % 4 + 1))},
                                  {"midUrl", address(QString("/fs/activities/photo%1.png").arg(i % 4 + 1))}});
              data.insert("photos", photos);
              const QJsonObject answers = state->ledger.answers(me, a->id);
              // Without saved answers both keys are still sent, empty, so the form has its fields.
              data.insert("personalData",
                          answers.isEmpty() ? QJsonObject{{"realName", ""}, {"tel", ""}} : answers);
              return ActivityReply::ok(data);
          });
    route("POST", kComments, [state](const HttpTestServer::Request& request, const QString&) {
        const QString id = request.field("idActivity");
        const bool more = request.field("pageType") == QLatin1String("more");
        // A missing or unreadable modeView becomes 0, oldest first.
        const int mode = request.field("modeView").toInt();
        // The total covers all the activity's comments, while the list is one page. The timestamp
        // is used as a mark only for "more"; otherwise the first page is sent.
        return ActivityReply::ok(
            QJsonObject{{"totalCount", int(state->commentsOf(id, mode).size())},
                        {"list", state->commentPage(id, mode, more ? request.field("timestamp") : "")}});
    });
    route("POST", kJoin,
          [state, notSignedIn, needsUser](const HttpTestServer::Request& request,
                                          const QString& me) -> ActivityReply {
              if (needsUser(me)) return notSignedIn;
              const Activity* a = state->activity(request.field("idActivity"));
              if (!a) return ActivityReply::envelope(0, 1, QStringLiteral("活动不存在"));
              // The order of the checks decides which message the caller gets when several apply:
              // already joined, then taken down, then ended, then the extra rule, then the form.
              if (state->joins->has(me, a->id))
                  return ActivityReply::envelope(0, 1, QStringLiteral("您已参加该活动"));
              if (a->statActivity == QLatin1String("1"))
                  return ActivityReply::envelope(0, 1, QStringLiteral("活动已下架"));
              if (a->state == QLatin1String("2"))
                  return ActivityReply::envelope(0, 1, QStringLiteral("活动已结束"));
              // With no rule set the refusal is empty and the sign-up goes on. The rule runs under
              // the lock, so it must not call this peer's methods.
              if (const QString refusal = state->joinRule ? state->joinRule(*a, me) : QString();
                  !refusal.isEmpty())
                  return ActivityReply::envelope(0, 1, refusal);
              // Only method "1" joins without a form. For the others name and telephone are
              // required, while the address may be empty.
              if (a->methodJoin != QLatin1String("1")) {
                  if (request.field("realName").isEmpty() || request.field("tel").isEmpty())
                      return ActivityReply::envelope(0, 1, QStringLiteral("请填写报名信息"));
                  // Written only after every refusal has been passed, so a failed sign-up leaves
                  // no answers behind.
                  state->ledger.setAnswers(me, a->id,
                                           QJsonObject{{"realName", request.field("realName")},
                                                       {"tel", request.field("tel")},
                                                       {"address", request.field("address")}});
              }
              state->join(me, a->id);
              return ActivityReply::ok();
          });
    route("POST", kQuit, [state](const HttpTestServer::Request& request, const QString& me) -> ActivityReply {
        if (me.isEmpty() || !state->joins->has(me, request.field("idActivity")))
            return activityRawState(0, QStringLiteral("您未参加该活动"));
        // May be null, as a sign-up can exist for an activity this peer does not hold; the cost
        // check is then skipped and quitting is allowed.
        const Activity* a = state->activity(request.field("idActivity"));
        // The cost is a text, and one that is not a number reads as 0. So "20" blocks quitting,
        // while "0" or plain words do not.
        if (a && a->cost.toDouble() > 0) return activityRawState(0, QStringLiteral("收费活动请联系客服退出"));
        state->quit(me, request.field("idActivity"));
        return activityRawState(QStringLiteral("1"), {});  // this service writes its state as text
    });
    // Makes both handlers: on is the value to set. A request that would change nothing is refused
    // with state 0, so favouriting twice answers "已收藏" the second time.
    auto favourite = [state](bool on) {
        return [state, on](const HttpTestServer::Request& request, const QString& me) -> ActivityReply {
            const QString id = request.field("idActivity");
            if (me.isEmpty()) return activityRawState(0, QStringLiteral("请先登录"));
            if (on == state->joins->isFavourite(me, id))
                return activityRawState(0, on ? QStringLiteral("已收藏") : QStringLiteral("未收藏"));
            // The activity's existence is not checked; an unknown id is stored with the default
            // entry from entryOf().
            state->joins->setFavourite(me, state->entryOf(id), on);
            return activityRawState(1, {});
        };
    };
    route("POST", kFavorite, favourite(true));
    route("POST", kUnFavorite, favourite(false));
    route("POST", kDeleteComment,
          [state](const HttpTestServer::Request& request, const QString& me) -> ActivityReply {
              const QString id = request.field("idActcomment");
              // The comment is looked up first so that a missing one and somebody else's get
              // different messages; removeComment() is not asked for a result.
              for (const Comment& c : state->ledger.comments()) {
                  if (c.id != id) continue;
                  if (c.author != me)
                      return ActivityReply::envelope(0, 1, QStringLiteral("只能删除自己的评论"));
                  state->ledger.removeComment(id, me);
                  return ActivityReply::ok();
              }
              return ActivityReply::envelope(0, 1, QStringLiteral("评论不存在"));
          });
    route("POST", kViewAct,
          [](const HttpTestServer::Request&, const QString&) { return ActivityReply::ok(); });

    // Live events.
    route("POST", kLiveDetails,
          [state, http](const HttpTestServer::Request& request, const QString& me) -> ActivityReply {
              const QString id = request.field("idLive");
              // Checked before the lookup below because operator[] on a map that is not const
              // would add an empty event for an unknown id.
              if (!state->lives.contains(id))
                  return ActivityReply::envelope(0, 1, QStringLiteral("直播不存在"));
              const Live& live = state->lives[id];
              // A copy, so the time, address and standing added below stay out of the stored
              // detail.
              QJsonObject data = live.detail;
              // Read through now, so a clock given to setServerTime() shows here. A double holds
              // whole milliseconds exactly up to 2^53, far beyond present dates.
              data.insert("timestamp", double(state->now()));
              if (data.value("posterLive").toString().startsWith('/'))
                  data.insert("posterLive", http->baseUrl() + data.value("posterLive").toString());
              // Only events tied to a circle report a standing.
              if (data.contains("idCircle")) data.insert("memberState", state->memberStateOf(me, live));
              return ActivityReply::ok(data);
          });
    route("POST", kLiveVoteList,
          [state, http](const HttpTestServer::Request& request, const QString& me) -> ActivityReply {
              const QString id = request.field("idLive");
              if (!state->lives.contains(id))
                  return ActivityReply::envelope(0, 1, QStringLiteral("直播不存在"));
              const Live& live = state->lives[id];
              QJsonArray list;
              for (const QJsonObject& given : live.items) {
                  // Gives each item its present vote count and the caller's voted mark, so two
                  // callers can get different lists.
                  QJsonObject item = state->voteItem(given, id, me);
                  if (item.value("posterLiveCell").toString().startsWith('/'))
                      item.insert("posterLiveCell",
                                  http->baseUrl() + item.value("posterLiveCell").toString());
                  list.append(item);
              }
              QJsonObject data{{"list", list}};
              if (!live.descPoll.isEmpty()) data.insert("descPoll", live.descPoll);
              return ActivityReply::ok(data);
          });
    route("POST", kLiveShake,
          [state, http](const HttpTestServer::Request& request, const QString& me) -> ActivityReply {
              const QString id = request.field("idLive");
              // The order keeps operator[] from being reached for an unknown id. An event without
              // a shake item gets the same answer as one that does not exist.
              if (!state->lives.contains(id) || !state->lives[id].shake)
                  return ActivityReply::envelope(0, 1, QStringLiteral("当前没有可投票的节目"));
              QJsonObject item = state->voteItem(*state->lives[id].shake, id, me);
              // The shake reply sends the count as text, whereas the vote list sends it as a
              // number.
              item.insert("numPull", QString::number(item.value("numPull").toInt()));
              if (item.value("posterLiveCell").toString().startsWith('/'))
                  item.insert("posterLiveCell", http->baseUrl() + item.value("posterLiveCell").toString());
              return ActivityReply::ok(item);
          });
    route("POST", kLiveVote,
          [state](const HttpTestServer::Request& request, const QString& me) -> ActivityReply {
              if (me.isEmpty()) return ActivityReply::envelope(1, 0, QStringLiteral("请先登录"));
              const QString live = request.field("idLive");
              const QString item = request.field("idLiveCell");
              if (item.isEmpty()) return ActivityReply::envelope(0, 1, QStringLiteral("请选择节目"));
              // An unknown event reads as a default Live, which brings no shake item and so a
              // limit of one vote.
              if (state->lives.value(live).refusedItems.contains(item))
                  return ActivityReply::envelope(0, 1, QStringLiteral("该节目暂未开放投票"));
              const int limit = State::voteLimit(state->lives.value(live), item);
              // Counts the votes this person has already given the item: with a limit of 3 and 2
              // given, another is accepted; with 3 given it is refused. The wording changes when
              // only one vote is allowed.
              if (state->votesFor(live, item, me) >= limit)
                  return ActivityReply::envelope(0, 1,
                                                 limit == 1 ? QStringLiteral("您已投过票了")
                                                            : QStringLiteral("每个用户限投%1票").arg(limit));
              // Recorded before the reply is built, so the count sent back includes this vote: 5
              // before gives "6".
              state->ledger.vote(live, item, me);
              return ActivityReply::envelope(
                  1, 1, QStringLiteral("投票成功"),
                  QJsonObject{{"numPull", QString::number(state->votesFor(live, item))}});
          });
    route("POST", kCirclePosts,
          [state](const HttpTestServer::Request& request, const QString&) -> ActivityReply {
              const QString circle = request.field("idCircle");
              // A circle nobody set up has 0 posts, which gives an empty list and no next page.
              const auto [total, size] = state->circlePosts.value(circle, {0, 10});
              // Read from the query, not the form, because nextPage carries the number in its
              // address.
              const int page = request.queryItem("page").toInt();  // 0 for the first
              QJsonArray list;
              // With 25 posts and a page size of 10, page 2 runs from 20 to 24, cut short by the
              // total.
              for (int i = page * size; i < std::min(total, (page + 1) * size); ++i) {
                  // Counted from a fixed moment, one minute earlier for each post, so the list is
                  // newest first and the same on every request.
                  const qint64 time = 1790000000000LL - i * 60000LL;
                  list.append(QJsonObject{{"feedType", 107},
                                          {"timestamp", time},
                                          {"timeLastspeak", time},
                                          {"codeCreator", QString::number(20001 + i % 30)},
                                          {"nameCreator", QStringLiteral("同学%1").arg(i % 30)},
                                          {"idPost", QStringLiteral("%1-live-%2").arg(circle).arg(i)},
                                          {"titlePost", QStringLiteral("现场互动 %1").arg(i + 1)},
                                          {"contentPost", QStringLiteral("第 %1 条现场互动").arg(i + 1)},
                                          {"countComments", i % 4}});
              }
              QJsonObject data{{"list", list}};
              // True while posts remain after this page. With 25 posts of 10 a page, page 1 gives
              // 20 < 25 and names page 2; page 2 gives 30 and names none.
              if ((page + 1) * size < total)
                  data.insert("nextPage", QString("%1?page=%2").arg(kCirclePosts).arg(page + 1));
              return ActivityReply::ok(data);
          });
    if (!shared) return;
    route("POST", kHitPoster,
          [](const HttpTestServer::Request&, const QString&) { return ActivityReply::ok(); });
    route("POST", kAddBound,
          [](const HttpTestServer::Request&, const QString&) { return ActivityReply::ok(); });
    route("POST", kJoinCircle,
          [state](const HttpTestServer::Request& request, const QString& me) -> ActivityReply {
              // The result is not used: the reply is the same whether or not a live event has this
              // circle, but only in the first case is a standing recorded.
              state->joinLiveCircle(me, request.field("idCircle"));
              return ActivityReply::envelope(1, 1, QStringLiteral("加入成功"));
          });
}

}  // namespace peers
