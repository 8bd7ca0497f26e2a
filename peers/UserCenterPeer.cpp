/*
 * Plays the user side of the platform from memory: follow lists, blacklists, remarks, posts,
 * favourites, activities, profiles and comments. The public methods seed and read one State, and
 * install() registers HTTP handlers that share it, so what a request changes shows in the
 * accessors and the other way round. State's mutex guards its fields. A handler works out the
 * caller's code before it locks, then gives a forced fault where one is set, then refuses a caller
 * without a session, and only then builds its answer. Paged lists run newest first, and a client
 * moves through them by sending back a row's time stamp.
 */
#include "peers/UserCenterPeer.h"

#include "users/Nickname.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <algorithm>
#include <mutex>

namespace peers {

namespace {

// A page of a list by time stamp, newest first: "more" older than the stamp, otherwise newer
// than it (the first page for stamp 0).
template <class T, class Stamp>
QList<T> pageByStamp(QList<T> all, Stamp stampOf, bool more, qint64 stamp, int size) {
    // The list was taken by value, so sorting leaves the source in its own order. Both loops below
    // rely on descending stamps; entries with equal stamps may come out in either order.
    std::sort(all.begin(), all.end(), [&](const T& a, const T& b) { return stampOf(a) > stampOf(b); });
    QList<T> chosen;
    if (!more && stamp != 0) {
        // Walking from the oldest end picks the entries nearest above the stamp instead of the
        // newest ones. With stamps 50, 40, 30, 20, 10, stamp 20 and size 2, it skips 10 and 20,
        // prepends 30, then 40, and is full before 50: the page is 40, 30.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (stampOf(*it) > stamp && chosen.size() < size) chosen.prepend(*it);
    } else {
        // Stamp 0 lets each entry through, so "more" without a stamp also yields the first page.
        // The comparison is strict, so the row whose stamp the client sent is not repeated: stamp
        // 40 and size 2 over 50, 40, 30, 20, 10 give 30, 20.
        for (const T& item : all)
            if ((stamp == 0 || stampOf(item) < stamp) && chosen.size() < size) chosen.append(item);
    }
    return chosen;
}

// `joins`: the peers' users who joined it. An activity the activity service knows counts its
// participants as that service's lists do.
QJsonObject activityEntry(const UserCenterPeer::Activity& a, int joins) {
    // A negative joinedBesides means no count is known and the fixed 12 is shown. Otherwise the
    // two add up: joinedBesides 5 with 2 joined users gives 7, and 0 with none gives 0.
    const int participants = a.joinedBesides >= 0 ? a.joinedBesides + joins : 12;
    QJsonObject entry{{"idActivity", a.id},
                      {"titleActivity", a.title},
                      {"timestamp", QString::number(a.timestamp)},
                      {"state", a.state},
                      {"timeBeginShow", "12-01"},
                      {"timeEndShow", "12-31"},
                      {"nameActivitytype", "讲座"},
                      {"numParticipant", participants}};
    // The key is left out, not sent empty, when there is no poster.
    if (!a.poster.isEmpty()) entry.insert("imagePoster", a.poster);
    return entry;
}

}  // namespace

// Everything the handlers and the public methods share. The methods in here do not lock: whoever
// calls them holds the mutex already, and since std::mutex is not recursive, locking again inside
// would hang or worse.
struct UserCenterPeer::State {
    // Inside State, not in the unnamed namespace: State has the linkage of the peer's class, so the
    // types of its fields should not be private to this file.
    struct Edge {
        // The edge reads "from follows to", so the fans of a user are the edges whose `to` is that
        // user.
        QString from;
        QString to;
        qint64 timestamp = 0;
    };
    // Held while postShown and the graph are called, so neither may call back into a locking
    // method of this peer. The name keeper is the exception: it is called with the mutex released.
    mutable std::mutex mutex;
    QMap<QString, Person> people;
    QList<Edge> edges;
    // The latest stamp known to follow(). New follows without a stamp of their own take the next
    // value, which keeps them distinct and in order without reading the real time.
    qint64 clock = 1700000000000LL;
    // Answers the fan list, both attention lists and the name list at once, whatever path was
    // asked; the faults map below is keyed by path instead.
    std::optional<HttpTestServer::Reply> listFault;
    // Covers both reading the blacklist and changing it; a change met by this fault is not carried
    // out.
    std::optional<HttpTestServer::Reply> blackListFault;
    // Blacklists per user, oldest entry first.
    QMap<QString, QStringList> blocked;
    // Remarks per user: whose remark → (for whom → the remark).
    QMap<QString, QMap<QString, QString>> aliases;
    QList<Post> posts;
    // Decides by post id whether postsOf() lists a post. While it is empty, no post is held back.
    std::function<bool(const QString&)> postShown;
    // Keyed by the request path as text. The handlers of posts, favourites, activities, profile
    // and comments look here; those of follows, blacklist and remarks do not.
    QMap<QString, HttpTestServer::Reply> faults;
    QMap<QString, QList<QPair<QString, qint64>>> favoritePosts;  // user → (post, time)
    QMap<QString, QList<Subject>> favoriteSubjects;
    // The pointer is const and set from the start, so reading it needs no lock; the mutex does not
    // guard the object behind it against those who hold it through joins().
    const std::shared_ptr<ActivityJoins> joins = std::make_shared<ActivityJoins>();
    QList<Activity> recommended;
    // Kept under the keys of the profile reply, not under the field names a save sends;
    // profileReplyKeys() translates between them.
    QMap<QString, QJsonObject> profiles;
    QMap<QString, QList<QJsonObject>> comments;  // author → comments
    const HttpTestServer* server = nullptr;      // the installed one: its files are the photos
    // Once set, it stands in for `edges` and `blocked`: the follow and blacklist methods below go
    // to it and leave those two fields alone.
    std::optional<Graph> graph;
    NameKeeper nameKeeper;

    // The posts of author, newest first.
    QList<Post> postsOf(const QString& author) const {
        // Both the post lists and postCount come from here, so a post that postShown holds back is
        // missing from both. postOf(), postIds() and the favourites list read `posts` directly and
        // still find it.
        QList<Post> out;
        for (const Post& p : posts)
            if (p.author == author && (!postShown || postShown(p.id))) out.append(p);
        std::sort(out.begin(), out.end(),
                  [](const Post& a, const Post& b) { return a.timestamp > b.timestamp; });
        return out;
    }
    // A post row carries its author's head as their page shows it (a file of the server).
    QJsonObject postEntry(const Post& post) const {
        // value() gives a default Person for a code nobody added, so a post by an unknown author
        // still makes a row, with that person's default fields.
        const Person author = people.value(post.author);
        QJsonObject entry{{"feedType", post.type},
                          {"timestamp", post.timestamp},
                          {"codeUser", author.code},
                          {"nameUser", author.name},
                          {"codeCreator", author.code},
                          {"nameCreator", author.name},
                          {"codeSex", author.sex},
                          {"nameDepartment", author.department},
                          {"idPost", post.id},
                          {"titlePost", post.title},
                          {"contentPost", post.content},
                          {"countComments", 0},
                          {"isTop", 1},
                          {"isEssence", 1}};
        // The address needs the server's base, so before install() has run a row goes out without
        // a head. Both keys get the same picture.
        if (!author.avatarPath.isEmpty() && server)
            for (const char* key : {"iconCreator", "iconUser"})
                entry.insert(key, server->baseUrl() + author.avatarPath);
        // Inserted last, because insert() replaces a value already there: a key in extra overrides
        // the standard one, such as "isTop" or "countComments".
        for (auto it = post.extra.begin(); it != post.extra.end(); ++it) entry.insert(it.key(), it.value());
        return entry;
    }

    bool follows(const QString& from, const QString& to) const {
        if (graph) return graph->follows(from, to);
        return std::any_of(edges.begin(), edges.end(),
                           [&](const Edge& e) { return e.from == from && e.to == to; });
    }
    void follow(const QString& from, const QString& to, std::optional<qint64> timestamp) {
        // A repeated follow keeps the first edge and its stamp, so the row does not move to the
        // top of the lists, and the clock stands still.
        if (follows(from, to)) return;
        const qint64 at = timestamp ? *timestamp : ++clock;
        // Never runs backwards. From 1700000000000, a follow without a stamp gets 1700000000001;
        // one given 1700000005000 moves the clock there, so the next gets 1700000005001; an older
        // given stamp is stored but leaves the clock as it is.
        clock = std::max(clock, at);
        if (graph)
            graph->follow(from, to, at);
        else
            edges.append({from, to, at});
    }
    void unfollow(const QString& from, const QString& to) {
        if (graph) return graph->unfollow(from, to);
        edges.removeIf([&](const Edge& e) { return e.from == from && e.to == to; });
    }
    QStringList blacklist(const QString& code) const {
        return graph ? graph->blacklist(code) : blocked.value(code);
    }
    // Blocking also ends the follows between the two in both directions, and lifting the block
    // does not bring them back. With a graph set, the whole change is left to it.
    void setBlocked(const QString& from, const QString& to, bool on) {
        if (graph) return graph->setBlocked(from, to, on);
        QStringList& list = blocked[from];
        // Removing first keeps a code in the list once and serves both cases: blocking again moves
        // the entry to the end, as the newest, and lifting the block stops right after this line.
        list.removeAll(to);
        if (!on) return;
        list.append(to);
        edges.removeIf(
            [&](const Edge& e) { return (e.from == from && e.to == to) || (e.from == to && e.to == from); });
    }
    // The edges of a list, newest first: fans of code (edges to it) or its follows (edges from it).
    QList<Edge> list(const QString& code, bool fans) const {
        QList<Edge> out;
        // The graph's order is passed on without sorting. The paging in install() counts on newest
        // first, so the graph must deliver its edges that way.
        if (graph) {
            for (const FollowEdge& e : graph->list(code, fans)) out.append({e.from, e.to, e.timestamp});
            return out;
        }
        for (const Edge& e : edges)
            if ((fans ? e.to : e.from) == code) out.append(e);
        std::sort(out.begin(), out.end(),
                  [](const Edge& a, const Edge& b) { return a.timestamp > b.timestamp; });
        return out;
    }
};

// Shared, not owned alone, because the handlers made by install() keep copies of the pointer and
// may still run when the peer itself is gone.
UserCenterPeer::UserCenterPeer() : _state(std::make_shared<State>()) {}
UserCenterPeer::~UserCenterPeer() = default;

// A person with the same code is replaced whole, including a name changed by a profile save.
// Profiles and past comments are not touched.
void UserCenterPeer::addPerson(const Person& person) {
    std::lock_guard lock(_state->mutex);
    _state->people.insert(person.code, person);
}

std::optional<UserCenterPeer::Person> UserCenterPeer::personOf(const QString& code) const {
    std::lock_guard lock(_state->mutex);
    const auto found = _state->people.constFind(code);
    if (found == _state->people.constEnd()) return std::nullopt;
    return *found;
}

// Ordered by code, as QMap keeps its keys sorted, not by the order of adding.
QList<UserCenterPeer::Person> UserCenterPeer::people() const {
    std::lock_guard lock(_state->mutex);
    return _state->people.values();
}

void UserCenterPeer::follow(const QString& from, const QString& to, std::optional<qint64> timestamp) {
    std::lock_guard lock(_state->mutex);
    _state->follow(from, to, timestamp);
}

bool UserCenterPeer::follows(const QString& from, const QString& to) const {
    std::lock_guard lock(_state->mutex);
    return _state->follows(from, to);
}

QStringList UserCenterPeer::fansOf(const QString& code) const {
    std::lock_guard lock(_state->mutex);
    QStringList codes;
    for (const State::Edge& e : _state->list(code, true)) codes << e.from;
    return codes;
}

QStringList UserCenterPeer::followsOf(const QString& code) const {
    std::lock_guard lock(_state->mutex);
    QStringList codes;
    for (const State::Edge& e : _state->list(code, false)) codes << e.to;
    return codes;
}

// Follows and blocks made before this call are not copied into the graph, so they no longer show
// once it is set. Its functions run with the state locked.
void UserCenterPeer::useGraph(Graph graph) {
    std::lock_guard lock(_state->mutex);
    _state->graph = std::move(graph);
}

void UserCenterPeer::setBlocked(const QString& from, const QString& to, bool blocked) {
    std::lock_guard lock(_state->mutex);
    _state->setBlocked(from, to, blocked);
}

QStringList UserCenterPeer::blacklistOf(const QString& code) const {
    std::lock_guard lock(_state->mutex);
    return _state->blacklist(code);
}

// Counted under one lock, so the numbers fit together. Follow counts go through list(), and so
// follow the graph when one is set. favoriteCount adds up three kinds: 2 posts, 1 activity and 3
// subjects give 6.
QJsonObject UserCenterPeer::countsOf(const QString& code) const {
    std::lock_guard lock(_state->mutex);
    const State& s = *_state;
    return QJsonObject{
        {"attentionCount", int(s.list(code, false).size())},
        {"fanCount", int(s.list(code, true).size())},
        {"postCount", int(s.postsOf(code).size())},
        {"commentCount", int(s.comments.value(code).size())},
        {"favoriteCount", int(s.favoritePosts.value(code).size() + s.joins->favouritesOf(code).size() +
                              s.favoriteSubjects.value(code).size())},
        {"activityCount", int(s.joins->of(code).size())}};
}

void UserCenterPeer::addPost(const Post& post) {
    std::lock_guard lock(_state->mutex);
    // A post is kept once: the same id again (the demo installed anew) replaces it.
    _state->posts.removeIf([&](const Post& p) { return p.id == post.id; });
    _state->posts.append(post);
}

// Finds a post whether or not postShown lets it be listed.
std::optional<UserCenterPeer::Post> UserCenterPeer::postOf(const QString& id) const {
    std::lock_guard lock(_state->mutex);
    for (const Post& p : _state->posts)
        if (p.id == id) return p;
    return std::nullopt;
}

QStringList UserCenterPeer::postIds() const {
    std::lock_guard lock(_state->mutex);
    QStringList ids;
    for (const Post& p : _state->posts) ids << p.id;
    return ids;
}

// Takes effect from the next request, since the filter is asked at each listing and its answers
// are not stored. An empty function lifts it.
void UserCenterPeer::setPostShown(std::function<bool(const QString& id)> shown) {
    std::lock_guard lock(_state->mutex);
    _state->postShown = std::move(shown);
}

void UserCenterPeer::addComment(const QString& author, const QString& cmtid, const QString& type,
                                const QString& linkid, const QString& content, qint64 timestamp) {
    std::lock_guard lock(_state->mutex);
    // The same cmtid by the same author replaces the earlier comment, so seeding twice does not
    // double it. The id is looked for among this author's comments alone.
    _state->comments[author].removeIf(
        [&](const QJsonObject& c) { return c.value("cmtid").toString() == cmtid; });
    // The row is stored ready to send. The author's name is copied in now, so a later change of
    // nickname does not reach it, and an author not yet added gets a default name. The stamp is
    // stored as text and parsed back when the comments are paged.
    _state->comments[author].append(QJsonObject{{"cmtid", cmtid},
                                                {"codeUser", author},
                                                {"nameUser", _state->people.value(author).name},
                                                {"content", content},
                                                {"timestamp", QString::number(timestamp)},
                                                {"type", type},
                                                {"linkId", linkid}});
}

void UserCenterPeer::setNameKeeper(NameKeeper keeper) {
    std::lock_guard lock(_state->mutex);
    _state->nameKeeper = std::move(keeper);
}

// Replaces the whole profile, unlike a save over HTTP, which changes single fields. The keys are
// expected to be those of the reply.
void UserCenterPeer::setProfile(const QString& code, const QJsonObject& profile) {
    std::lock_guard lock(_state->mutex);
    _state->profiles.insert(code, profile);
}

// Gives what is stored, without the code and name that the profile request fills in when they are
// missing; empty for a user without a profile.
QJsonObject UserCenterPeer::profileOf(const QString& code) const {
    std::lock_guard lock(_state->mutex);
    return _state->profiles.value(code);
}

void UserCenterPeer::addFavoritePost(const QString& user, const QString& postId, qint64 timeFavorite) {
    std::lock_guard lock(_state->mutex);
    // Removing first means that marking a post again gives it the new time, and with it a new
    // place in the list. Only the id is stored; the post is looked up when the list is answered.
    _state->favoritePosts[user].removeIf([&](const QPair<QString, qint64>& f) { return f.first == postId; });
    _state->favoritePosts[user].append({postId, timeFavorite});
}

void UserCenterPeer::addFavoriteActivity(const QString& user, const Activity& activity) {
    // Goes to the shared joins object without taking the state's mutex, as does
    // addJoinedActivity().
    _state->joins->setFavourite(user, activity, true);
}

void UserCenterPeer::addFavoriteSubject(const QString& user, const Subject& subject) {
    std::lock_guard lock(_state->mutex);
    _state->favoriteSubjects[user].removeIf([&](const Subject& f) { return f.id == subject.id; });
    _state->favoriteSubjects[user].append(subject);
}

void UserCenterPeer::addJoinedActivity(const QString& user, const Activity& activity) {
    _state->joins->join(user, activity);
}

// Hands out the very object that countsOf() and the activity lists read, so a join made through it
// shows in the next answer.
std::shared_ptr<ActivityJoins> UserCenterPeer::joins() const { return _state->joins; }

void UserCenterPeer::setRecommendedActivities(const QList<Activity>& activities) {
    std::lock_guard lock(_state->mutex);
    _state->recommended = activities;
}

// The path must equal the one the handler registers with, for example kPostList. The fault stays
// until it is set to nullopt; answering does not use it up.
void UserCenterPeer::setFault(const QString& path, std::optional<HttpTestServer::Reply> fault) {
    std::lock_guard lock(_state->mutex);
    if (fault)
        _state->faults.insert(path, *fault);
    else
        _state->faults.remove(path);
}

// Reading through value() leaves the maps as they are when there is no remark; the answer is then
// empty.
QString UserCenterPeer::aliasOf(const QString& from, const QString& to) const {
    std::lock_guard lock(_state->mutex);
    return _state->aliases.value(from).value(to);
}

void UserCenterPeer::setBlackListFault(std::optional<HttpTestServer::Reply> fault) {
    std::lock_guard lock(_state->mutex);
    _state->blackListFault = std::move(fault);
}

void UserCenterPeer::setListFault(std::optional<HttpTestServer::Reply> fault) {
    std::lock_guard lock(_state->mutex);
    _state->listFault = std::move(fault);
}

// Registers one handler per path. `caller` turns a request into the user's code, empty without a
// session; it runs before the state is locked, so it may use this peer's own methods. The handlers
// capture no `this`, only copies of the state pointer, the caller and, for pictures, the server.
void UserCenterPeer::install(HttpTestServer& server, Caller caller) {
    using Reply = HttpTestServer::Reply;
    std::shared_ptr<State> state = _state;
    // A plain pointer: the server must still exist whenever one of these handlers runs or a post
    // row is built.
    HttpTestServer* http = &server;
    {
        std::lock_guard lock(_state->mutex);
        // Read by postEntry() for heads in post rows, while the lists of people use the captured
        // pointer. Installing on a second server turns the post rows of both towards the second.
        _state->server = http;
    }

    // Makes the handler of one list: true for the fans of a user, false for those they follow. The
    // reading of fields, paging and row format are shared.
    auto page = [state, caller, http](bool fans) {
        return [state, caller, http, fans](const HttpTestServer::Request& request) -> Reply {
            const QString me = caller(request);
            std::lock_guard lock(state->mutex);
            if (state->listFault) return *state->listFault;
            // Anybody's lists are public; one's own needs a session.
            const QString owner = request.field("codeUser").isEmpty() ? me : request.field("codeUser");
            // Empty only when the request names nobody and has no session, so a visitor can read a
            // named user's list but not "their own".
            if (owner.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
            const bool older = request.field("pageType") == QLatin1String("more");
            const qint64 stamp = request.field("timestamp").toLongLong();
            const QList<State::Edge> all = state->list(owner, fans);
            QList<State::Edge> chosen;
            // Zero is also what toLongLong() gives for a missing or unreadable field, so such a
            // request gets the first page.
            if (stamp == 0) {
                chosen = all.mid(0, kPageSize);
            } else if (older) {
                // The list is newest first, so the first matches are the ones right below the
                // stamp and the page joins on to the one before it.
                for (const State::Edge& e : all)
                    if (e.timestamp < stamp && chosen.size() < kPageSize) chosen.append(e);
            } else {
                // The newer ones just above the stamp, newest first.
                for (auto it = all.rbegin(); it != all.rend(); ++it)
                    if (it->timestamp > stamp && chosen.size() < kPageSize) chosen.prepend(*it);
            }
            QJsonArray list;
            for (const State::Edge& e : chosen) {
                // The person at the other end of the edge: the follower in a fan list, the
                // followed one otherwise.
                const Person person = state->people.value(fans ? e.from : e.to);
                QJsonObject entry{{"codeUser", person.code},
                                  {"nameUser", person.name},
                                  {"nameDepartment", person.department},
                                  {"codeSex", person.sex},
                                  {"introduction", person.introduction},
                                  {"isAttention", state->follows(me, person.code) ? "1" : "0"},
                                  {"timestamp", QString::number(e.timestamp)}};
                if (!person.avatarPath.isEmpty())
                    entry.insert("iconUser", http->baseUrl() + person.avatarPath);
                list.append(entry);
            }
            return Reply::ok(QJsonObject{{"list", list}});
        };
    };
    server.handle("POST", kFanList, page(true));
    server.handle("POST", kAttentionList, page(false));
    // The caller's follows whatever "codeUser" says.
    server.handle("POST", kMyAttentionList, [page, caller](const HttpTestServer::Request& request) -> Reply {
        // Checked here, ahead of the shared handler, so a missing session is refused even while
        // listFault is set; the other follow lists give the fault first.
        if (caller(request).isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        HttpTestServer::Request own = request;
        // Works on a copy because the request is const. Without the field, the shared handler
        // falls back to the caller as owner.
        own.formFields.removeIf([](const auto& field) { return field.first == QLatin1String("codeUser"); });
        return page(false)(own);
    });
    server.handle("GET", kAttentionNameList,
                  [state, caller, http](const HttpTestServer::Request& request) -> Reply {
                      const QString me = caller(request);
                      std::lock_guard lock(state->mutex);
                      if (state->listFault) return *state->listFault;
                      if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
                      QJsonArray list;
                      // The whole list in one answer, without paging, and with fewer fields per
                      // row than the paged lists.
                      for (const State::Edge& e : state->list(me, false)) {
                          const Person person = state->people.value(e.to);
                          QJsonObject entry{
                              {"codeUser", person.code}, {"nameUser", person.name}, {"codeSex", person.sex}};
                          if (!person.avatarPath.isEmpty())
                              entry.insert("iconUser", http->baseUrl() + person.avatarPath);
                          list.append(entry);
                      }
                      return Reply::ok(QJsonObject{{"list", list}});
                  });

    server.handle("POST", kAddAttention, [state, caller](const HttpTestServer::Request& request) {
        const QString me = caller(request);
        const QString other = request.field("codeUser");
        std::lock_guard lock(state->mutex);
        if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        // Checked in this order: a code nobody added is refused before the test for following
        // oneself. Following somebody a second time still answers success, as follow() then
        // changes nothing.
        if (!state->people.contains(other)) return Reply::envelope(0, 1, QStringLiteral("用户不存在"));
        if (other == me) return Reply::envelope(0, 1, QStringLiteral("不能关注自己"));
        state->follow(me, other, std::nullopt);
        return Reply::envelope(1, 1, QStringLiteral("关注成功"));
    });
    server.handle("POST", kRemoveAttention, [state, caller](const HttpTestServer::Request& request) {
        const QString me = caller(request);
        const QString other = request.field("codeUser");
        std::lock_guard lock(state->mutex);
        if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        // Neither the user nor the edge has to exist: taking away a follow that is not there
        // answers success as well.
        state->unfollow(me, other);
        return Reply::envelope(1, 1, QStringLiteral("已取消关注"));
    });

    // The caller's blacklist, oldest first, and its changes ("state" 1 puts on, 0 takes off).
    server.handle("GET", kUserBlackList, [state, caller, http](const HttpTestServer::Request& request) {
        const QString me = caller(request);
        std::lock_guard lock(state->mutex);
        if (state->blackListFault) return *state->blackListFault;
        if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        QJsonArray list;
        for (const QString& code : state->blacklist(me)) {
            const Person person = state->people.value(code);
            QJsonObject entry{{"codeUser", person.code},
                              {"nameUser", person.name},
                              {"codeSex", person.sex},
                              {"introduction", person.introduction},
                              {"isPullBlack", 1}};
            // The head under the key the rows of people are read by.
            if (!person.avatarPath.isEmpty()) entry.insert("iconUser", http->baseUrl() + person.avatarPath);
            list.append(entry);
        }
        // Here the data is the array itself, not an object with a "list" key as in the follow
        // lists.
        return Reply::ok(list);
    });
    server.handle("POST", kPullBlack, [state, caller](const HttpTestServer::Request& request) {
        const QString me = caller(request);
        const QString other = request.field("codeUser");
        const QString on = request.field("state");
        std::lock_guard lock(state->mutex);
        if (state->blackListFault) return *state->blackListFault;
        if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        if (!state->people.contains(other) || other == me)
            return Reply::envelope(0, 1, QStringLiteral("用户不存在"));
        // Refused before the change, so that a missing or odd value is not taken for 0 and does
        // not lift a block.
        if (on != QLatin1String("0") && on != QLatin1String("1"))
            return Reply::envelope(0, 1, QStringLiteral("参数错误"));
        state->setBlocked(me, other, on == QLatin1String("1"));
        return Reply::envelope(
            1, 1, on == QLatin1String("1") ? QStringLiteral("已拉入黑名单") : QStringLiteral("已解除黑名单"));
    });

    // A remark of at most 10 counted units (two for a character beyond Latin-1); empty clears it.
    server.handle("POST", kModifyAlias, [state, caller](const HttpTestServer::Request& request) {
        const QString me = caller(request);
        const QString other = request.field("codeUser");
        const QString alias = request.formField("aliasAttention");
        std::lock_guard lock(state->mutex);
        if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        if (!state->people.contains(other)) return Reply::envelope(0, 1, QStringLiteral("用户不存在"));
        // Five Chinese characters make 10 and pass; six make 12 and are refused, while ten ASCII
        // letters still pass. The loop goes over UTF-16 units, so a character stored as a
        // surrogate pair, such as an emoji, counts 4.
        int units = 0;
        for (const QChar c : alias) units += c.unicode() <= 0xFF ? 1 : 2;
        if (units > 10) return Reply::envelope(0, 1, QStringLiteral("备注过长"));
        // An empty remark removes the entry, so clearing leaves nothing stored for that person.
        if (alias.isEmpty())
            state->aliases[me].remove(other);
        else
            state->aliases[me][other] = alias;
        return Reply::ok();
    });

    // A user's posts, newest first: one's own by "pageType" ("pre" newer than the stamp, "more"
    // older, 20 a page, under "list"), another user's older than the stamp (10 a page, under
    // "postList").
    auto posts = [state, caller](bool own) {
        return [state, caller, own](const HttpTestServer::Request& request) -> Reply {
            const QString me = caller(request);
            std::lock_guard lock(state->mutex);
            // The registered path doubles as the key of the fault, so one's own list and another
            // user's list can fail separately.
            const QString path = QString::fromLatin1(own ? kPostList : kUserPost);
            if (state->faults.contains(path)) return state->faults.value(path);
            if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
            const QString author = own ? me : request.field("codeUser");
            const qint64 stamp = request.field("timestamp").toLongLong();
            // True only for one's own list with a stamp and a "pageType" other than "more".
            // Another user's list ignores "pageType" and goes to older posts; stamp 0 gives the
            // first page in both.
            const bool newer = own && request.field("pageType") != QLatin1String("more") && stamp != 0;
            const int size = own ? kOwnPostPage : kOtherPostPage;
            const QList<Post> all = state->postsOf(author);
            QList<Post> chosen;
            if (newer) {
                for (auto it = all.rbegin(); it != all.rend(); ++it)
                    if (it->timestamp > stamp && chosen.size() < size) chosen.prepend(*it);
            } else {
                for (const Post& p : all)
                    if ((stamp == 0 || p.timestamp < stamp) && chosen.size() < size) chosen.append(p);
            }
            QJsonArray list;
            for (const Post& p : chosen) list.append(state->postEntry(p));
            return Reply::ok(QJsonObject{{own ? "list" : "postList", list}});
        };
    };
    server.handle("POST", kPostList, posts(true));
    server.handle("POST", kUserPost, posts(false));

    // Favourites and activities, 20 a page by time stamp.
    server.handle("POST", kFavoriteList, [state, caller](const HttpTestServer::Request& request) -> Reply {
        const QString me = caller(request);
        std::lock_guard lock(state->mutex);
        if (state->faults.contains(kFavoriteList)) return state->faults.value(kFavoriteList);
        if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        // The whole list is kept beside the page, because the counts below tell totals: with 25
        // favourites the page holds at most 20 rows, but numFavoritePost is 25.
        const auto favorites = state->favoritePosts.value(me);
        // Pages by the time of marking, not by the post's own stamp, so the client has to send
        // back "timeFavorite" of a row as its "timestamp".
        const auto page = pageByStamp(
            favorites, [](const QPair<QString, qint64>& f) { return f.second; },
            request.field("pageType") == QLatin1String("more"), request.field("timestamp").toLongLong(),
            kListPage);
        QJsonArray list;
        for (const auto& [id, time] : page) {
            for (const Post& p : state->posts) {
                // A favourite whose post is not among `posts` yields no row, though it still
                // counts towards the page and numFavoritePost.
                if (p.id != id) continue;
                QJsonObject entry = state->postEntry(p);
                entry.insert("timeFavorite", QString::number(time));
                list.append(entry);
            }
        }
        return Reply::ok(
            QJsonObject{{"list", list},
                        {"numFavoritePost", int(favorites.size())},
                        {"activityCount", int(state->joins->favouritesOf(me).size())},
                        {"numFavoriteSubject", QString::number(state->favoriteSubjects.value(me).size())}});
    });
    auto activities = [state, caller](bool favorites) {
        return [state, caller, favorites](const HttpTestServer::Request& request) -> Reply {
            const QString me = caller(request);
            std::lock_guard lock(state->mutex);
            const QString path = QString::fromLatin1(favorites ? kFavoriteActivityList : kUserActivityList);
            if (state->faults.contains(path)) return state->faults.value(path);
            if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
            // Another user's activities may be read by naming them, but unlike the follow lists
            // this needs a session.
            const QString owner = request.field("codeUser").isEmpty() ? me : request.field("codeUser");
            const QList<Activity> source =
                favorites ? state->joins->favouritesOf(owner) : state->joins->of(owner);
            const auto page = pageByStamp(
                source, [](const Activity& a) { return a.timestamp; },
                request.field("pageType") == QLatin1String("more"), request.field("timestamp").toLongLong(),
                kListPage);
            QJsonArray list;
            for (const Activity& a : page) list.append(activityEntry(a, state->joins->count(a.id)));
            QJsonObject data{{"list", list}};
            // Recommendations go with the joined list alone. They are the same for each user and
            // are sent whole with each page, with their details passed through described().
            if (!favorites) {
                QJsonArray recommend;
                for (const Activity& a : state->recommended)
                    recommend.append(activityEntry(state->joins->described(a), state->joins->count(a.id)));
                data.insert("recommendList", recommend);
            }
            return Reply::ok(data);
        };
    };
    server.handle("POST", kFavoriteActivityList, activities(true));
    server.handle("POST", kUserActivityList, activities(false));
    server.handle("POST", kFavoriteSubjectList,
                  [state, caller](const HttpTestServer::Request& request) -> Reply {
                      const QString me = caller(request);
                      std::lock_guard lock(state->mutex);
                      if (state->faults.contains(kFavoriteSubjectList))
                          return state->faults.value(kFavoriteSubjectList);
                      if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
                      // This list names its paging fields differently: "action" and "timeFavorite"
                      // in place of "pageType" and "timestamp".
                      const auto page = pageByStamp(
                          state->favoriteSubjects.value(me), [](const Subject& s) { return s.timeFavorite; },
                          request.field("action") == QLatin1String("more"),
                          request.field("timeFavorite").toLongLong(), kListPage);
                      QJsonArray list;
                      for (const Subject& s : page)
                          list.append(QJsonObject{{"idSubject", s.id},
                                                  {"titleSubject", s.title},
                                                  {"descSubject", s.desc},
                                                  {"numCommet", s.comments},
                                                  {"timeFavorite", QString::number(s.timeFavorite)}});
                      return Reply::ok(QJsonObject{{"subjectList", list}});
                  });

    // The caller's profile, and its saves: each sent field goes under its reply key; the nickname
    // keeps the rule the profile editor checks (users/Nickname.h), refused with the editor's words.
    server.handle("GET", kGetUserInfo, [state, caller](const HttpTestServer::Request& request) -> Reply {
        const QString me = caller(request);
        std::lock_guard lock(state->mutex);
        if (state->faults.contains(kGetUserInfo)) return state->faults.value(kGetUserInfo);
        if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        // A copy, so the code and name filled in below go into this answer and are not stored. A
        // "nameUser" in the profile wins over the person's name.
        QJsonObject profile = state->profiles.value(me);
        if (!profile.contains("codeUser")) profile.insert("codeUser", me);
        if (!profile.contains("nameUser")) profile.insert("nameUser", state->people.value(me).name);
        return Reply::ok(profile);
    });
    // A save is checked whole, its nickname kept, and only then applied: a refused save changes
    // nothing.
    server.handle("POST", kSaveUserInfo, [state, caller](const HttpTestServer::Request& request) -> Reply {
        const QString me = caller(request);
        // A unique_lock, because the mutex has to be given up in the middle while the name keeper
        // runs.
        std::unique_lock lock(state->mutex);
        if (state->faults.contains(kSaveUserInfo)) return state->faults.value(kSaveUserInfo);
        if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
        const QMap<QString, QString>& replyKeys = profileReplyKeys();
        std::optional<QString> nickname;
        // Goes through all the sent fields before anything is stored. If "nameUser" comes more
        // than once, each value must pass and the last one is handed to the keeper. Other fields
        // are not checked.
        for (const auto& [name, value] : request.formFields) {
            if (name != QLatin1String("nameUser")) continue;
            if (const QString refusal = Nickname::refusal(value, Nickname::Road::Settings);
                !refusal.isEmpty())
                return Reply::envelope(0, 1, refusal);
            nickname = value;
        }
        // The keeper is copied while the lock is held, since setNameKeeper() could replace the
        // stored one as soon as it is released. Without a sent nickname or a keeper, the step is
        // skipped.
        if (const NameKeeper keeper = state->nameKeeper; nickname && keeper) {
            // Released so the keeper may call this peer's locking methods, and other requests are
            // not held up. On a refusal the handler returns unlocked, which unique_lock allows
            // for.
            lock.unlock();
            if (!keeper(me, *nickname)) return Reply::envelope(0, 1, QStringLiteral("修改失败，请稍后再试"));
            lock.lock();
        }
        // Taken only after locking again: other requests may have changed the map meanwhile, and a
        // reference from before could point to an entry that is gone.
        QJsonObject& profile = state->profiles[me];
        for (const auto& [name, value] : request.formFields) {
            // Fields without a reply key are passed over silently; the save still succeeds.
            if (!replyKeys.contains(name)) continue;
            // The name lives in two places: the person, read by the lists of people and post rows,
            // and the profile, read by the profile request. Both must change together or the pages
            // would disagree.
            if (name == QLatin1String("nameUser")) state->people[me].name = value;
            profile.insert(replyKeys.value(name), value);
        }
        return Reply::ok();
    });

    // A user's comments by time stamp: one's own 20 a page, another user's 10.
    auto comments = [state, caller](bool own) {
        return [state, caller, own](const HttpTestServer::Request& request) -> Reply {
            const QString me = caller(request);
            std::lock_guard lock(state->mutex);
            const QString path = QString::fromLatin1(own ? kCommentList : kUserCommentList);
            if (state->faults.contains(path)) return state->faults.value(path);
            if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
            const QString author = own ? me : request.field("codeUser");
            // Stamps are stored as text, so they are parsed to order by number: as text, "9" would
            // sort above "10".
            const auto page = pageByStamp(
                state->comments.value(author),
                [](const QJsonObject& c) { return c.value("timestamp").toString().toLongLong(); },
                request.field("pageType") == QLatin1String("more"), request.field("timestamp").toLongLong(),
                own ? kListPage : kOtherPostPage);
            QJsonArray list;
            for (const QJsonObject& c : page) list.append(c);
            return Reply::ok(QJsonObject{{"list", list}});
        };
    };
    server.handle("POST", kCommentList, comments(true));
    server.handle("POST", kUserCommentList, comments(false));
}

// Maps a field sent in a save to the key the profile reply shows it under. Most are equal, but
// "major" is read back as "special" and "districtCode" as "codeHometown". It is also the list of
// what can be saved: a new field must be added here or the save drops it. The map is built once,
// on first use, and the reference stays valid.
const QMap<QString, QString>& UserCenterPeer::profileReplyKeys() {
    static const QMap<QString, QString> keys{{"nameUser", "nameUser"},
                                             {"introduction", "introduction"},
                                             {"codeDepartment", "codeDepartment"},
                                             {"schoolYear", "schoolYear"},
                                             {"major", "special"},
                                             {"districtCode", "codeHometown"},
                                             {"birthday", "birthday"},
                                             {"codeSex", "codeSex"},
                                             {"qq", "qq"},
                                             {"mail", "mail"},
                                             {"mobile", "mobile"}};
    return keys;
}

}  // namespace peers
