#pragma once

#include "peers/HttpTestServer.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace peers {

// The curated selection on an HttpTestServer: the headline pages (a first page with its posters by
// POST, further pages by GET of the address each page names, the last naming none), the curated
// list's pages and the albums (a cover and rows of every layout, a second page of rows). Pictures
// are addresses below pictureBase ("<base>/tile1.png", "<base>/poster1.png", ...); the peer does
// not serve them. Handlers run on the server's thread; the settings are behind one lock.
class CuratedPeer final {
public:
    static constexpr char kHeadline[] = "/sid/bestService/vid/headline";
    static constexpr char kHeadlineMore[] = "/sid/bestService/vid/headline/more";
    static constexpr char kBestIndex[] = "/sid/bestService/vid/index";
    static constexpr char kBestIndexMore[] = "/sid/bestService/vid/index/more";
    static constexpr char kAlbum[] = "/sid/albumService/vid/index";
    static constexpr char kAlbumMore[] = "/sid/albumService/vid/index/more";
    static constexpr char kRecommend[] = "/sid/recommendPostService/vid/recommendPost";
    static constexpr int kRowsPerPage = 3;
    static constexpr int kRecommendPage = 20;
    static constexpr qint64 kNewestPost = 1789000000000LL;  // posts are a minute apart, older down

    explicit CuratedPeer(const QString& pictureBase);
    // The base asked at each request (a server's address is known only once it listens).
    explicit CuratedPeer(std::function<QString()> pictureBase);
    ~CuratedPeer();
    CuratedPeer(const CuratedPeer&) = delete;
    CuratedPeer& operator=(const CuratedPeer&) = delete;

    // Pages of the headline (3 by default) and of the curated list (2), posters on the first
    // headline page (3).
    void setHeadlinePages(int pages);
    void setPosterCount(int posters);
    void setBestPages(int pages);
    // Recommended posts ("p1" newest ... "p<count>"; 45 by default); newer ones come on top.
    void setRecommendCount(int count);
    void addNewerPosts(int count);

    // The objects the tiles, album items and posters link to, by object type (1 post, 2 activity,
    // 3 subject, 4 album, 5 circle, 6 user), taken in turn; a web tile links to the web page.
    // Without them a tile links to its serial number and a web tile to "http://127.0.0.1/web/...".
    struct Links {
        QMap<int, QStringList> objects;
        QString webPage;
    };
    void setLinks(const Links& links);

    void install(HttpTestServer& server);
    // While set, every request to that path answers this reply instead.
    void setFault(const QString& path, std::optional<HttpTestServer::Reply> fault);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace peers
