#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace peers {
class PostDetailPeer;
}  // namespace peers

namespace peers::demo {

// The post details of the demo peers: every post a list hands out opens here.
PostDetailPeer& postDetailDemoPeer();

// A post the composers took (kept in the campus record, so with a state file it outlives a restart
// of the peers): the lists show it as this feed item (its pictures' addresses complete), newest
// first.
struct PublishedPost {
    QString id;
    QString author;    // user code
    QString circleId;  // "" none
    qint64 timestamp = 0;
    QJsonObject item;
};
// A post the composers took is named "np<n>": the record keeps it, and a list shows it only while
// the record has it.
inline constexpr char kPublishedPostPrefix[] = "np";
inline bool isPublishedPostId(const QString& id) {
    return id.startsWith(QLatin1String(kPublishedPostPrefix));
}
// Whether the record keeps the published post of that id.
bool isKeptPublishedPost(const QString& id);
// The posts taken so far that keep holds for, newest first.
QList<PublishedPost> publishedPosts(const std::function<bool(const PublishedPost&)>& keep = {});

// An upload the composers' endpoint took that no post or comment has named yet (its file ids start
// again with every run of the peers): its bytes and the name it is kept under, below
// CampusRecord::kPicturePrefix; nullopt for a file id these peers hold nothing of.
struct HeldUpload {
    QString name;  // "published-….jpg"
    QByteArray bytes;
};
std::optional<HeldUpload> heldUpload(const QString& fileId);
// The upload kept in the campus record from now on: its path on the demo's servers ("/fs/campus/…").
QString keepUpload(const HeldUpload& upload);

// The people a text mentions ("@" and a name of a demo person or an account made on the spot), as
// user dictionaries ("codeUser", "nameUser", "codeSex"), each once, in the order of the text.
QJsonArray mentionsIn(const QString& text);

}  // namespace peers::demo
