#pragma once

#include "peers/HttpTestServer.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace peers {

// The endpoints that find people, on an HttpTestServer: the find-person service (nickname search,
// schoolmates, fellow townsmen, people one may know, nearby, the talent ranking), the friend
// service (recommended users, following several at once, random online users) and the current
// user's followed users of the user-centre service (their names, and pages by time stamp).
//
// The lists page by path: data's "more" names the next page ("/sid/...?page=N"), empty on the
// last. Who asks is the caller's business (a session cookie); every caller has its own follows and
// hometown. Handlers run on the server's thread; the state is behind one lock.
class PeopleFindPeer final {
public:
    static constexpr char kFindPerson[] = "/sid/findPersonService/vid/findPerson";
    static constexpr char kSchoolfellow[] = "/sid/findPersonService/vid/findSchoolfellow";
    static constexpr char kTownsman[] = "/sid/findPersonService/vid/findFellowTownsman";
    static constexpr char kMaybeKnow[] = "/sid/findPersonService/vid/findMaybeKnowPerson";
    static constexpr char kNearby[] = "/sid/findPersonService/vid/findNearbyPerson";
    static constexpr char kHotPerson[] = "/sid/findPersonService/vid/hotPerson";
    static constexpr char kRecommend[] = "/sid/friendService/vid/recommendPerson";
    static constexpr char kAttention[] = "/sid/friendService/vid/attention";
    static constexpr char kRandomOnline[] = "/sid/friendService/vid/getRandomOnlineuser";
    static constexpr char kMyAttentionList[] = "/sid/userCenterService/vid/getMyAttentionList";
    static constexpr char kAttentionNameList[] = "/sid/userCenterService/vid/getAttentionNameList";
    static constexpr char kNoHometown[] = "你还没有设置家乡";
    // Following several at once where they are kept refused it.
    static constexpr char kNotFollowed[] = "关注失败，请稍后再试";

    // Page sizes: the people lists and the search, the followed users, online batches.
    static constexpr int kListPage = 15;
    static constexpr int kAttentionPage = 20;
    static constexpr int kOnlineBatch = 12;
    // The nearby list: people within this many metres of the caller, nearest first.
    static constexpr int kNearbyMetres = 5000;

    struct Person {
        QString code;
        QString name;
        QString department;
        int sex = 1;           // 2 female
        QString hometown;      // district code; empty: none
        QString hometownName;  // the district's name
        QString introduction;
        QString avatarPath;  // on the same server; empty: none
        bool online = false;
        bool schoolmate = true;
        int commonFriends = 0;   // with the caller
        int distanceMetres = 0;  // without a place: how far from any caller (0: not nearby)
        bool placed = false;     // where they are is known (latitude, longitude in degrees)
        double latitude = 0;
        double longitude = 0;
        int topIndex = 0;  // the talent index; 0: not ranked
        int topTrend = 0;
        QString certify;  // certification text; empty: none
    };

    // Who a request comes from; an empty code is refused as not signed in.
    using Caller = std::function<QString(const HttpTestServer::Request&)>;
    // The caller's hometown code; empty: none set.
    using Hometown = std::function<QString(const QString& code)>;

    PeopleFindPeer();
    ~PeopleFindPeer();
    PeopleFindPeer(const PeopleFindPeer&) = delete;
    PeopleFindPeer& operator=(const PeopleFindPeer&) = delete;

    // A person added again (the same code) replaces the one added before, in its place.
    void addPerson(const Person& person);
    // from follows to at the time stamp (later ones newer).
    void follow(const QString& from, const QString& to, qint64 timestamp);
    QStringList followsOf(const QString& code) const;
    // Where follows are kept when another peer keeps them (the demo's user centre, whose lists and
    // counts show them): whether from follows to, and the new follows of one request, each with its
    // time stamp, made all at once or none of them (false: refused with kNotFollowed). Called with
    // this peer's state locked. Without it the peer keeps its own.
    struct FollowGraph {
        std::function<bool(const QString& from, const QString& to)> follows;
        std::function<bool(const QString& from, const QList<QPair<QString, qint64>>& toAt)> followAll;
    };
    void useFollowGraph(FollowGraph graph);
    // The hometown of a user when no Hometown hook is given (see install).
    void setHometown(const QString& code, const QString& district);
    // The people as they are now, for a caller: whoever keeps their facts (a campus record) gives a
    // person as added with the name, department, sex, home town, whether online, place and the
    // friends in common with the caller as they are when a list is asked. Called with this peer's
    // state locked. Without it, every person stays as added.
    using Now = std::function<Person(const Person& added, const QString& caller)>;
    void useNow(Now now);
    // Where a caller of the nearby list says they are (kept by whoever keeps the people's places,
    // so the others find them near); called with this peer's state locked.
    using Placed = std::function<void(const QString& caller, double latitude, double longitude)>;
    void usePlaced(Placed placed);
    // The recommended users (codes, in order).
    void setRecommended(const QStringList& codes);

    // hometown: where the fellow-townsman list reads the caller's hometown; none: setHometown().
    // followedUsers: also answer the followed users' names and pages (from follow()); without, the
    // user-centre peer answers them.
    void install(HttpTestServer& server, Caller caller, Hometown hometown = {}, bool followedUsers = true);
    // While set, the endpoint of the path answers this reply instead.
    void setFault(const QString& path, std::optional<HttpTestServer::Reply> fault);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace peers
