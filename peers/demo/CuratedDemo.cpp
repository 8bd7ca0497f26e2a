// The curated selection of the circle tab and the selection pages: three headline pages with
// three posters, two pages of the curated list, albums with every row layout, and their pictures
// under "/fs/culling/". A post's tile names the post's author and circle as its page does.
#include "demo/CampusRows.h"
#include "demo/DemoModule.h"
#include "demo/PublishedPosts.h"
#include "peers/CuratedPeer.h"
#include "peers/PostDetailPeer.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <memory>
#include <utility>

namespace peers {
namespace {

void writeCuratedPicture(const QString& path, int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(0, height * 2 / 5, width, height / 5), colour.darker(160));
    painter.end();
    saveDemoPicture(image, path, "PNG");
}

// The tiles of posts (item type 1, opening the post its "url" names) at any depth of value, with
// the author and circle the post's page tells: no circle for a post in none.
void tellPosts(QJsonValue& value) {
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (QJsonValueRef entry : array) {
            QJsonValue v = entry;
            tellPosts(v);
            entry = v;
        }
        value = array;
        return;
    }
    if (!value.isObject()) return;
    QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        QJsonValue v = it.value();
        tellPosts(v);
        it.value() = v;
    }
    if (o.value("itemType").toInt() == 1) {
        if (const auto post = demo::postDetailDemoPeer().post(o.value("url").toString())) {
            o["nameUser"] = post->fields.value("nameCreator");
            o.remove("nameCircle");
            if (!post->circleId.isEmpty()) {
                QJsonObject circle{{"idCircle", post->circleId}};
                demo::putCircleName(circle);
                if (circle.contains("nameCircle")) o["nameCircle"] = circle.value("nameCircle");
            }
        }
    }
    value = o;
}

const DemoModule::Registration kCurated("curated", [](DemoPeers& peers) {
    const QString folder = peers.dataFolder + "/fs/culling";
    QDir().mkpath(folder);
    const QColor posters[] = {QColor(0x2f, 0x7f, 0xc1), QColor(0xd9, 0x6b, 0x2b), QColor(0x4c, 0xa6, 0x5a)};
    for (int i = 0; i < 3; ++i)
        writeCuratedPicture(folder + QString("/poster%1.png").arg(i + 1), 640, 448, posters[i]);
    const QColor tiles[] = {QColor(0x7a, 0x85, 0xaa), QColor(0x9e, 0xbb, 0xad), QColor(0xc3, 0xae, 0x84),
                            QColor(0x88, 0xb1, 0xc0)};
    for (int i = 0; i < 4; ++i)
        writeCuratedPicture(folder + QString("/tile%1.png").arg(i + 1), 320, 240, tiles[i]);
    static std::unique_ptr<CuratedPeer> peer;
    HttpTestServer& http = peers.http;
    peer = std::make_unique<CuratedPeer>([&http] { return http.baseUrl() + "/fs/culling"; });
    // Tiles, album items and posters open objects the other demo modules hold: the posts of the
    // post pages (not the removed one), the activities, subject 1 and 2, albums, the demo circles,
    // the students and schoolmates, and the campus web page these peers serve (on their own port).
    CuratedPeer::Links links;
    links.objects = {{1, {"p0", "p1", "p2", "p3", "p6", "p7", "p8"}},
                     {2, {"a1", "a2", "a3", "s1", "s2"}},
                     {3, {"1", "2"}},
                     {4, {"1", "2", "3"}},
                     {5, {"31", "32", "33", "34"}},
                     {6, {"10002", "20001", "20002", "20003"}}};
    links.webPage = "/web/about.html";
    peer->setLinks(links);
    peer->install(peers.http);
    for (const auto& [method, path] :
         {std::pair{"POST", CuratedPeer::kHeadline}, std::pair{"GET", CuratedPeer::kHeadlineMore},
          std::pair{"GET", CuratedPeer::kBestIndex}, std::pair{"GET", CuratedPeer::kBestIndexMore},
          std::pair{"POST", CuratedPeer::kAlbum}, std::pair{"GET", CuratedPeer::kAlbumMore}})
        demo::wrapHandler(peers.http, method, QString::fromLatin1(path),
                          [](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
                              return demo::withData(before(request),
                                                    [](QJsonValue& data) { tellPosts(data); });
                          });
});

}  // namespace
}  // namespace peers
