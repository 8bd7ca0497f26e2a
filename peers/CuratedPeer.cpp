/*
 * Builds made-up pages, posters, albums and recommended posts as JSON and answers them through
 * handlers put on an HttpTestServer. Free functions derive the tiles from page, row and index
 * numbers, so the same numbers and settings give the same content again. The settings sit in a
 * State that the setters write and the handlers read under one mutex, so a change shows at the
 * next request even after install(). A handler first looks for a fault on its path, then takes the
 * lock, asks for the picture base and builds its data.
 */
#include "peers/CuratedPeer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QUrl>

#include <mutex>

namespace peers {

namespace {

// Object types that tiles link to, in turn: post, activity, subject, album, circle, user, web page.
constexpr int kTileTypes[] = {1, 2, 3, 4, 5, 6, 9};
// Tile widths of the rows of a page, in quarters of a row.
const QList<QList<int>> kRowWidths = {{2, 2}, {1, 1, 2}, {4}};

// The object a tile of that type and serial number links to; a web page given as a path is on the
// server of the pictures.
QString linkFor(const CuratedPeer::Links& links, const QString& pictures, int type, int serial) {
    // All web tiles share one address, so the serial number matters just for the fallback.
    // Resolving against the picture base leaves a full address as it is, while "/web/a.html" takes
    // the scheme, host and port of the base and drops the base's own path.
    if (type == 9) {
        if (links.webPage.isEmpty()) return QString("http://127.0.0.1/web/%1.html").arg(serial);
        return QUrl(pictures).resolved(QUrl(links.webPage)).toString();
    }
    // A type without objects gives an empty list, which has to be caught before the modulo, or it
    // would divide by zero. With three posts, serial 112 links to the one at 112 % 3 = 1.
    const QStringList objects = links.objects.value(type);
    return objects.isEmpty() ? QString::number(serial) : objects.at(serial % objects.size());
}

QJsonObject tile(const CuratedPeer::Links& links, const QString& pictures, int page, int row, int index,
                 int width) {
    // Page, row and index have their own decimal places, which keeps serials distinct while rows
    // and indexes stay below ten. Page 1, row 1, index 2 gives 112, and 112 % 7 = 0 picks type 1.
    // The six tiles of page 1 (100, 101, 110, 111, 112, 120) get types 3, 4, 6, 9, 1 and 2; type 5
    // first comes with serial 200 on page 2.
    const int serial = page * 100 + row * 10 + index;
    const int type = kTileTypes[serial % std::size(kTileTypes)];
    QJsonObject item{{"itemType", type},
                     {"itemWide", width},
                     {"idItem", QString("i%1").arg(serial)},
                     {"url", linkFor(links, pictures, type, serial)},
                     {"itemTitle", QString("第%1页 精选%2").arg(page).arg(row * 10 + index)}};
    // Every wide tile of the first row shows a picture; the others are text tiles.
    if (row == 0 && width >= 2)
        item.insert("itemImage", QString("%1/tile%2.png").arg(pictures).arg(serial % 4 + 1));
    // The comma puts both inserts under the one condition; as two statements, the second would add
    // the circle name to tiles of other types too.
    if (type == 1) item.insert("nameUser", "小明"), item.insert("nameCircle", "摄影圈");
    if (type == 2) item.insert("itemTime", "12月20日 19:00");
    if (type != 1 && type != 2) item.insert("itemDesc", "编辑推荐");
    if (index == 0 && row == 1) item.insert("label", "热");
    return item;
}

QJsonArray curatedRows(const CuratedPeer::Links& links, const QString& pictures, int page) {
    QJsonArray rows;
    // The number of rows comes from kRowWidths, while kRowsPerPage in the header states it
    // separately, so the two have to change together.
    for (int r = 0; r < kRowWidths.size(); ++r) {
        QJsonArray items;
        for (int i = 0; i < kRowWidths[r].size(); ++i)
            items.append(tile(links, pictures, page, r, i, kRowWidths[r][i]));
        rows.append(QJsonObject{{"itemList", items}});
    }
    return rows;
}

QJsonArray posters(const CuratedPeer::Links& links, const QString& pictures, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        // Types alternate between 3 and 4, and the pictures repeat after three. The fourth poster
        // (i = 3) has type 4 and poster1.png, and links to "4" when no albums are set.
        const int type = i % 2 ? 4 : 3;
        const QStringList objects = links.objects.value(type);
        list.append(QJsonObject{
            {"idPoster", QString("p%1").arg(i + 1)},
            {"posterType", type},
            {"posterImgUrl", QString("%1/poster%2.png").arg(pictures).arg(i % 3 + 1)},
            {"posterTitle", QString("海报%1").arg(i + 1)},
            {"url", objects.isEmpty() ? QString::number(i + 1) : objects.at(i % objects.size())}});
    }
    return list;
}

QJsonObject albumItem(const CuratedPeer::Links& links, const QString& pictures, int row, int index) {
    const int serial = row * 10 + index;
    // Indexes 2, 5, 8 and so on are pictures, the rest texts; a row of eight has pictures at 2 and
    // 5.
    const bool picture = index % 3 == 2;
    const int type = kTileTypes[serial % std::size(kTileTypes)];
    // A web item without a web page is kept away from linkFor(), whose fallback would be a whole
    // address; here it gets a plain number like other unlinked items. That number is serial + 1,
    // so the first item of an album links to "1" and not "0".
    const bool linked = type == 9 ? !links.webPage.isEmpty() : links.objects.contains(type);
    return QJsonObject{
        {"itemObjectType", type},
        {"itemType", picture ? 2 : 1},
        {"itemObject", linked ? linkFor(links, pictures, type, serial + 1) : QString::number(serial + 1)},
        {"itemValue", picture ? QString("%1/tile%2.png").arg(pictures).arg(serial % 4 + 1)
                              : QString("影集%1").arg(serial)},
        {"idItem", QString("a%1").arg(serial)}};
}

// The layout type is passed on as given and does not set the number of items, so the caller has to
// pair the two, such as type 1 with 8 items.
QJsonObject albumRow(const CuratedPeer::Links& links, const QString& pictures, int row, int type, int items) {
    QJsonArray list;
    for (int i = 0; i < items; ++i) list.append(albumItem(links, pictures, row, i));
    return QJsonObject{{"albumRowType", type}, {"albumItemList", list}};
}

// The time goes out as text; the recommend handler parses such a text back when a request names it
// as its "timestamp".
QJsonObject recommendedPost(const QString& id, qint64 timestamp) {
    return QJsonObject{{"feedType", 105},
                       {"timestamp", QString::number(timestamp)},
                       {"idPost", id},
                       {"titlePost", QString("推荐 %1").arg(id)},
                       {"contentPost", "今天的校园很美。"},
                       {"codeCreator", "10002"},
                       {"nameCreator", "小红"},
                       {"countComments", 3},
                       {"isEssence", 1},
                       {"isTop", 1}};
}

}  // namespace

// Owned jointly by the peer and the handlers it installed, so a request that comes after the peer
// is gone still finds its settings.
struct CuratedPeer::State {
    std::mutex mutex;
    std::function<QString()> pictureBase;
    // Set by a handler under the lock before it calls page(), which reads it from here.
    QString pictures;  // the base for the request being answered
    int headlinePages = 3;
    int posterCount = 3;
    int bestPages = 2;
    QMap<QString, HttpTestServer::Reply> faults;
    int recommendCount = 45;
    int newer = 0;  // posts added on top since the start, numbered "n1", "n2", ...
    CuratedPeer::Links links;

    // Takes the lock itself, so a handler has to call it before locking: std::mutex is not
    // recursive. The reply is returned as a copy and stays valid if setFault() changes the map
    // meanwhile.
    std::optional<HttpTestServer::Reply> fault(const QString& path) {
        std::lock_guard lock(mutex);
        const auto found = faults.constFind(path);
        if (found == faults.constEnd()) return std::nullopt;
        return *found;
    }
    // Does not lock; the caller holds the mutex and has refreshed pictures. Page 1 of 3 names
    // "<more>?page=2", and page 3 of 3 carries an empty nextPage, which ends the chain.
    QJsonObject page(int number, int pages, const char* more) {
        QJsonObject data{{"bestList", curatedRows(links, pictures, number)}};
        data.insert("nextPage", number < pages ? QString("%1?page=%2").arg(more).arg(number + 1) : QString());
        return data;
    }
};

// Wraps the fixed base in a function, so the handlers have one way of asking for it.
CuratedPeer::CuratedPeer(const QString& pictureBase) : CuratedPeer([pictureBase] { return pictureBase; }) {}

// The function is called on the server's thread while the state's mutex is held, so it must not
// call a setter of this peer, which would wait for the same mutex.
CuratedPeer::CuratedPeer(std::function<QString()> pictureBase) : _state(std::make_shared<State>()) {
    _state->pictureBase = std::move(pictureBase);
}
CuratedPeer::~CuratedPeer() = default;

void CuratedPeer::setHeadlinePages(int pages) {
    std::lock_guard lock(_state->mutex);
    _state->headlinePages = pages;
}

void CuratedPeer::setPosterCount(int posters) {
    std::lock_guard lock(_state->mutex);
    _state->posterCount = posters;
}

void CuratedPeer::setBestPages(int pages) {
    std::lock_guard lock(_state->mutex);
    _state->bestPages = pages;
}

void CuratedPeer::setRecommendCount(int count) {
    std::lock_guard lock(_state->mutex);
    _state->recommendCount = count;
}

// Adds to earlier calls: 2 and then 3 give "n1" to "n5", with "n5" on top.
void CuratedPeer::addNewerPosts(int count) {
    std::lock_guard lock(_state->mutex);
    _state->newer += count;
}

void CuratedPeer::setLinks(const Links& links) {
    std::lock_guard lock(_state->mutex);
    _state->links = links;
}

// An empty optional takes the fault away again. The path has to equal one of the path constants,
// as the handlers look it up by exactly that text.
void CuratedPeer::setFault(const QString& path, std::optional<HttpTestServer::Reply> fault) {
    std::lock_guard lock(_state->mutex);
    if (fault)
        _state->faults.insert(path, *fault);
    else
        _state->faults.remove(path);
}

void CuratedPeer::install(HttpTestServer& server) {
    // The handlers capture this pointer and not the peer itself, which may be destroyed before the
    // server.
    const std::shared_ptr<State> state = _state;
    using Request = HttpTestServer::Request;
    using Reply = HttpTestServer::Reply;
    server.handle("POST", kHeadline, [state](const Request&) {
        if (auto fault = state->fault(kHeadline)) return *fault;
        std::lock_guard lock(state->mutex);
        state->pictures = state->pictureBase();
        QJsonObject data = state->page(1, state->headlinePages, kHeadlineMore);
        data.insert("posterList", posters(state->links, state->pictures, state->posterCount));
        return Reply::ok(data);
    });
    // The first page has its own address, so numbers from 2 on are valid here. A missing or
    // unreadable "page" turns into 0 and, like a number past the last page, gets an empty list
    // without a nextPage.
    server.handle("GET", kHeadlineMore, [state](const Request& request) {
        if (auto fault = state->fault(kHeadlineMore)) return *fault;
        std::lock_guard lock(state->mutex);
        state->pictures = state->pictureBase();
        const int number = request.field("page").toInt();
        if (number < 2 || number > state->headlinePages)
            return Reply::ok(QJsonObject{{"bestList", QJsonArray()}});
        return Reply::ok(state->page(number, state->headlinePages, kHeadlineMore));
    });
    // One handler for both addresses of the curated list; the request's path picks the fault to
    // look for and whether the page is fixed at 1 or read from the request. Unlike the headline's
    // further pages, page 1 is accepted at the "more" address too.
    auto best = [state](const Request& request) {
        const QString path = request.path;
        if (auto fault = state->fault(path)) return *fault;
        std::lock_guard lock(state->mutex);
        state->pictures = state->pictureBase();
        const int number = path == kBestIndex ? 1 : request.field("page").toInt();
        if (number < 1 || number > state->bestPages)
            return Reply::ok(QJsonObject{{"bestList", QJsonArray()}});
        return Reply::ok(state->page(number, state->bestPages, kBestIndexMore));
    };
    server.handle("GET", kBestIndex, best);
    server.handle("GET", kBestIndexMore, best);
    // An album: the cover, then rows of the 8-, 6-, (ignored) and 7-tile layouts; a second page of
    // one 8-tile row.
    server.handle("POST", kAlbum, [state](const Request& request) {
        if (auto fault = state->fault(kAlbum)) return *fault;
        std::lock_guard lock(state->mutex);
        state->pictures = state->pictureBase();
        const QString id = request.field("idAlbum");
        const QString pictures = state->pictures;
        // The third argument of albumRow() is the row number that the item ids are built from, the
        // fourth its layout type. The next address repeats the album's id; arg() with two texts
        // fills both places in one pass, so a "%1" inside the id is left alone.
        const QJsonObject data{{"albumTitle", QString("校园影集%1").arg(id)},
                               {"albumCover", QJsonObject{{"coverType", 3},
                                                          {"coverMethodDisplay", 2},
                                                          {"coverIdObject", "1"},
                                                          {"coverUrl", pictures + "/poster1.png"}}},
                               {"albumList", QJsonArray{albumRow(state->links, pictures, 0, 1, 8),
                                                        albumRow(state->links, pictures, 1, 2, 6),
                                                        albumRow(state->links, pictures, 2, 4, 2),
                                                        albumRow(state->links, pictures, 3, 3, 7)}},
                               {"nextPage", QString("%1?idAlbum=%2&page=2").arg(kAlbumMore, id)}};
        return Reply::ok(data);
    });
    // Recommended posts, newest first: "refresh" from the top (timestamp "0") or newer than the
    // timestamp; "more" older than it; 20 a page.
    server.handle("POST", kRecommend, [state](const Request& request) {
        if (auto fault = state->fault(kRecommend)) return *fault;
        std::lock_guard lock(state->mutex);
        state->pictures = state->pictureBase();
        // Built anew for each request in falling order of time: "n<newer>" down to "n1", then "p1"
        // at kNewestPost and the older ones. The loop below relies on this order when it stops at
        // a full page.
        QList<QPair<QString, qint64>> all;
        for (int i = state->newer; i >= 1; --i)
            all.append({QString("n%1").arg(i), kNewestPost + i * 60000LL});
        for (int i = 1; i <= state->recommendCount; ++i)
            all.append({QString("p%1").arg(i), kNewestPost - (i - 1) * 60000LL});
        // A missing or unreadable timestamp becomes 0, which selects from the top whatever the
        // action is.
        const qint64 stamp = request.field("timestamp").toLongLong();
        const bool more = request.field("action") == "more";
        QJsonArray list;
        for (const auto& [id, time] : all) {
            if (list.size() == kRecommendPage) break;
            // Both comparisons are strict, so the post whose time the client sends does not come
            // twice. With 45 posts, "more" with the time of "p20" gives "p21" to "p40", and with
            // the time of "p40" the last five.
            if (stamp == 0 || (more ? time < stamp : time > stamp)) list.append(recommendedPost(id, time));
        }
        return Reply::ok(QJsonObject{{"hotList", list}});
    });
    // The same page for any album. Row number 4 carries on after rows 0 to 3 of the first page, so
    // the ids "a40" to "a47" do not repeat earlier ones.
    server.handle("GET", kAlbumMore, [state](const Request&) {
        if (auto fault = state->fault(kAlbumMore)) return *fault;
        std::lock_guard lock(state->mutex);
        state->pictures = state->pictureBase();
        return Reply::ok(
            QJsonObject{{"albumList", QJsonArray{albumRow(state->links, state->pictures, 4, 1, 8)}}});
    });
}

}  // namespace peers
