// What the composers send stays: a plain or vote post the composers' endpoints accept becomes a post
// with its pictures, vote, place, circle and mentions, and the pictures and voice note it names are
// kept in the campus record and served with the pictures people put up (CampusRecord::kPicturePrefix).
// Its detail opens like any other; the circle tab's recent posts, its circle's page (and the older list
// of a live event's 互动) and its author's post list show it first (PublishedPosts.h). A post goes only
// into a circle its author is in: any other is refused, and nothing of it is kept.
#include "demo/CampusNotices.h"
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CircleCounts.h"
#include "demo/CircleTabData.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/PublishedPosts.h"
#include "demo/UserCenterDemo.h"
#include "peers/PostComposerPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <optional>

namespace peers::demo {

namespace {

// What the composers uploaded while these peers run, until a post names it; the posts themselves
// and the files they name are in the campus record, with the address of the server that took them.
struct Published {
    using Upload = HeldUpload;
    QMutex lock;
    QMap<QString, Upload> files;  // by file id
    QStringList order;            // the file ids held, oldest first
    qsizetype held = 0;           // the bytes held
    QString base;                 // the address the server answers on now

    void forget() {
        files.clear();
        order.clear();
        held = 0;
    }
    // Holds an upload, letting the oldest go while more than kHeldBytes wait for a post.
    void hold(const QString& id, Upload upload) {
        static constexpr qsizetype kHeldBytes = 64 * 1024 * 1024;
        if (const auto old = files.constFind(id); old != files.cend()) {
            held -= old->bytes.size();
            order.removeOne(id);
        }
        held += upload.bytes.size();
        files.insert(id, std::move(upload));
        order.append(id);
        while (held > kHeldBytes && order.size() > 1) {
            held -= files.take(order.takeFirst()).bytes.size();
        }
    }
};

Published& published() {
    static Published s;
    return s;
}

// The uploads are the process's: peers started again find the published posts' files through the
// campus record.
const DemoModule::Forgetting kForgetUploads([] {
    Published& s = published();
    QMutexLocker lock(&s.lock);
    s.forget();
});

// A value with every address that starts with `from` made to start with `to` (a post kept by
// peers that answered on another port).
QJsonValue rebased(const QJsonValue& value, const QString& from, const QString& to) {
    if (from.isEmpty() || from == to) return value;
    if (value.isString()) {
        const QString text = value.toString();
        return text.startsWith(from) ? QJsonValue(to + text.mid(from.size())) : value;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray()) out.append(rebased(v, from, to));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it) it.value() = rebased(it.value(), from, to);
        return out;
    }
    return value;
}

// A kept post as the record holds it, its addresses made those of the running server.
QJsonObject currentForm(const QJsonObject& kept) {
    QString base;
    {
        Published& s = published();
        QMutexLocker locker(&s.lock);
        base = s.base;
    }
    return base.isEmpty() ? kept : rebased(kept, kept.value("base").toString(), base).toObject();
}

QJsonObject detailJson(const PostDetailPeer::Post& post) {
    QJsonArray options;
    for (const auto& [option, text] : post.voteOptions) options.append(QJsonArray{option, text});
    return QJsonObject{{"fields", post.fields},     {"posters", post.posters},
                       {"voteType", post.voteType}, {"voteOptions", options},
                       {"circleId", post.circleId}, {"members", QJsonArray::fromStringList(post.members)}};
}

PostDetailPeer::Post detailOf(const QJsonObject& json) {
    PostDetailPeer::Post post;
    post.fields = json.value("fields").toObject();
    post.posters = json.value("posters").toArray();
    post.voteType = json.value("voteType").toInt();
    for (const QJsonValue& option : json.value("voteOptions").toArray())
        post.voteOptions.append({option.toArray().at(0).toString(), option.toArray().at(1).toString()});
    post.circleId = json.value("circleId").toString();
    // The circle's managers moderate it, as the circle's standings are whenever it is asked (the post
    // details' ledger tells them).
    for (const QJsonValue& member : json.value("members").toArray()) post.members.append(member.toString());
    return post;
}

// The author's own list (我的帖子, their page's posts and counts) shows the post as the lists'
// item tells it.
void addToOwnList(const QString& id, const QString& author, const QJsonObject& item) {
    const bool vote = item.contains("voteList");
    UserCenterPeer::Post own{id,
                             author,
                             item.value("titlePost").toString(),
                             item.value("contentPost").toString(),
                             item.value("timestamp").toInteger(),
                             vote ? 106 : 107,
                             {}};
    for (const QString& key :
         {QStringLiteral("idCircle"), QStringLiteral("nameCircle"), QStringLiteral("posterMinURI"),
          QStringLiteral("posterNum"), QStringLiteral("nameLocation"), QStringLiteral("voteList"),
          QStringLiteral("atList"), QStringLiteral("audioPost")})
        if (item.contains(key)) own.extra.insert(key, item.value(key));
    userCenterDemoPeer().addPost(own);
}

// The id of the next post: one past the highest the record keeps.
QString nextPostId() {
    int highest = 0;
    for (const QJsonObject& post : campusRecord().posts())
        highest = std::max(highest, post.value("id").toString().mid(2).toInt());
    return QString::fromLatin1(kPublishedPostPrefix) + QString::number(highest + 1);
}

QString extensionFor(const QByteArray& contentType, const QByteArray& fileName) {
    const int dot = fileName.lastIndexOf('.');
    const QByteArray given = dot >= 0 ? fileName.mid(dot + 1).toLower() : QByteArray();
    const bool plain = !given.isEmpty() && given.size() <= 4 &&
                       std::all_of(given.begin(), given.end(),
                                   [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
    if (plain) return QLatin1Char('.') + QString::fromLatin1(given);
    if (contentType.contains("png")) return QStringLiteral(".png");
    if (contentType.contains("jpeg") || contentType.contains("jpg")) return QStringLiteral(".jpg");
    return QStringLiteral(".bin");
}

// The file ids an accepted upload answered, in the order of its non-empty parts.
QStringList answeredFileIds(const HttpTestServer::Reply& reply) {
    const QJsonObject envelope = QJsonDocument::fromJson(reply.body).object().value("json").toObject();
    QStringList ids;
    if (envelope.value("state").toInt() != 1) return ids;
    for (const QJsonValue& file : envelope.value("data").toArray())
        ids.append(file.toObject().value("fileId").toString());
    return ids;
}

bool accepted(const HttpTestServer::Reply& reply) {
    return reply.status == 200 &&
           QJsonDocument::fromJson(reply.body).object().value("json").toObject().value("state").toInt() == 1;
}

// A vote post's options as the composer sends them (a JSON array of their texts), the blank ones
// left out; none when the field does not read.
QStringList voteOptionsOf(const HttpTestServer::Request& request) {
    const QJsonDocument sent = QJsonDocument::fromJson(request.field("voteItem").toUtf8());
    QStringList texts;
    for (const QJsonValue& text : sent.array())
        if (text.isString() && !text.toString().trimmed().isEmpty()) texts << text.toString();
    return texts;
}

// The post a composer's accepted request describes.
void publish(const HttpTestServer::Request& request, const QString& author, const QString& base, bool vote) {
    const std::optional<UserCenterPeer::Person> person = userCenterDemoPeer().personOf(author);
    const QString name = person ? person->name : author;
    const int sex = person ? person->sex : 1;
    const QString icon = person && !person->avatarPath.isEmpty() ? base + person->avatarPath : QString();
    const std::optional<Person> record = demoPerson(author);
    const QString title = request.field("title");
    const QString content = request.field("content");
    const QString circleId = request.field("idCircle");
    const qint64 now = QDateTime::currentMSecsSinceEpoch();

    const QString id = nextPostId();
    // The uploads it names: its pictures and its voice note.
    QList<Published::Upload> pictures;
    std::optional<Published::Upload> voice;
    {
        Published& s = published();
        QMutexLocker locker(&s.lock);
        for (const QString& file : request.field("posters").split(',', Qt::SkipEmptyParts))
            if (const auto found = s.files.constFind(file.trimmed()); found != s.files.cend())
                pictures.append(found.value());
        if (const auto found = s.files.constFind(request.field("audio")); found != s.files.cend())
            voice = found.value();
    }
    // The record keeps them from now on, under their own names.
    const auto keep = [](const Published::Upload& upload) { return keepUpload(upload); };
    QJsonArray posters;
    for (const Published::Upload& picture : pictures) {
        const QString path = keep(picture);
        posters.append(QJsonObject{
            {"posterMinURI", base + path}, {"posterMidURI", base + path}, {"posterMaxURI", base + path}});
    }
    const QString audio = voice ? keep(*voice) : QString();
    const QJsonArray mentions = mentionsIn(title + QLatin1Char(' ') + content);
    QList<std::pair<QString, QString>> options;
    for (const QString& text : voteOptionsOf(request))
        options.append({QString::number(options.size() + 1), text});

    // The detail.
    PostDetailPeer::Post post;
    post.fields = QJsonObject{{"codeCreator", author},
                              {"nameCreator", name},
                              {"codeSex", sex},
                              {"grade", record ? record->gradeText() : QString()},
                              {"nameDepartment", record ? record->department : QString()},
                              {"timestamp", now},
                              {"source", "Android客户端"},
                              {"typePost", 1},
                              {"titlePost", title},
                              {"contentPost", content},
                              {"atList", mentions}};
    if (!icon.isEmpty()) post.fields["iconCreator"] = icon;
    if (!audio.isEmpty()) post.fields["audioPost"] = base + audio;
    const QString place = request.field("nameLocation");
    if (!place.isEmpty()) post.fields["nameLocation"] = place;
    if (!request.field("longitude").isEmpty()) {
        post.fields["longitude"] = request.field("longitude").toDouble();
        post.fields["latitude"] = request.field("latitude").toDouble();
    }
    if (!circleId.isEmpty()) {
        // Its circle's name is not kept with it: its page and rows name the circle as it is then.
        post.circleId = circleId;
        post.members = {author};
    }
    post.posters = posters;
    if (vote) {
        post.voteType = request.field("voteType") == QLatin1String("1") ? 1 : 2;
        post.voteOptions = options;
    }
    postDetailDemoPeer().addPost(id, post);
    const QJsonObject detail = detailJson(post);

    // The lists' item: the making of a post (a vote post too, its options with it), as every list of
    // posts tells it.
    QJsonObject item{{"feedType", 107},
                     {"timestamp", now},
                     {"timeLastspeak", now},
                     {"codeUser", author},
                     {"nameUser", name},
                     {"codeCreator", author},
                     {"nameCreator", name},
                     {"codeSex", sex},
                     {"nameSchool", record ? record->school : QString()},
                     {"nameDepartment", record ? record->department : QString()},
                     {"source", "Android客户端"},
                     {"idPost", id},
                     {"titlePost", title},
                     {"contentPost", content},
                     {"countComments", 0},
                     {"atList", mentions}};
    if (!icon.isEmpty()) {
        item["iconUser"] = icon;
        item["iconCreator"] = icon;
    }
    if (!circleId.isEmpty()) item["idCircle"] = circleId;
    if (!posters.isEmpty()) {
        item["posterMinURI"] = posters.first().toObject().value("posterMinURI");
        item["posterNum"] = int(posters.size());
    }
    if (!place.isEmpty()) item["nameLocation"] = place;
    if (!audio.isEmpty()) item["audioPost"] = base + audio;
    if (vote) {
        QJsonArray list;
        for (const auto& [option, text] : options)
            list.append(
                QJsonObject{{"idVoteItem", option}, {"voteItem", text}, {"votePercent", 0}, {"voteNum", 0}});
        item["voteList"] = list;
        item["idVote"] = QString();
        item["joinNum"] = 0;
        item["joinList"] = QJsonArray();
    }
    campusRecord().addPost(QJsonObject{{"id", id},
                                       {"author", author},
                                       {"circleId", circleId},
                                       {"timestamp", QString::number(now)},
                                       {"base", base},
                                       {"item", item},
                                       {"detail", detail}});
    // Everyone it names finds it in their 与我相关 and is told; so is everyone in its circle.
    const QString said = title + QLatin1Char(' ') + content;
    demo::noticeMentions(author, demo::recordMentions(author, id, {}, said, now), QStringLiteral("1"), id,
                         said);
    demo::noticeCirclePost(author, circleId, id, title.isEmpty() ? content : title);

    addToOwnList(id, author, item);
}

const DemoModule::Registration kPublishing("publishing", [](DemoPeers& peers) {
    // Peers that start again (a test process starts a set for each of its tours) start with no
    // uploads of their own; the posts are the record's (none unless a state file kept them).
    {
        Published& s = published();
        QMutexLocker lock(&s.lock);
        s.forget();
        s.base.clear();
    }
    // The posts kept from earlier peers open on their pages, with this server's addresses.
    DemoModule::whenServersStarted([server = &peers.http] {
        {
            Published& s = published();
            QMutexLocker lock(&s.lock);
            s.base = server->baseUrl();
        }
        for (const QJsonObject& kept : campusRecord().posts()) {
            const QJsonObject post = currentForm(kept);
            postDetailDemoPeer().addPost(post.value("id").toString(),
                                         detailOf(post.value("detail").toObject()));
            addToOwnList(post.value("id").toString(), post.value("author").toString(),
                         post.value("item").toObject());
        }
    });
    DemoModule::whenAllInstalled([server = &peers.http] {
        // Uploads: the bytes of every part the composers' endpoint gave a file id, under a name of
        // their own, which the record keeps once a post names them (the endpoint's file ids start
        // again with every run, and the posts that show them outlive it).
        const QString upload = QString::fromLatin1(PostComposerPeer::kUpload);
        const HttpTestServer::Handler taking = server->handlerFor("POST", upload);
        server->handle("POST", upload, [taking](const HttpTestServer::Request& request) {
            if (!taking) return HttpTestServer::Reply::notFound();
            const HttpTestServer::Reply reply = taking(request);
            const QStringList ids = answeredFileIds(reply);
            qsizetype next = 0;
            for (const HttpTestServer::Part& part : request.parts) {
                if (part.data.isEmpty() || next >= ids.size()) continue;
                const QString id = ids.at(next++);
                if (id.isEmpty()) continue;
                static std::atomic<int> kept{0};
                const QString file = QStringLiteral("published-%1-%2%3")
                                         .arg(QDateTime::currentMSecsSinceEpoch())
                                         .arg(kept.fetch_add(1))
                                         .arg(extensionFor(part.contentType, part.fileName));
                // Held until a post names it: a refused post, or none, leaves nothing in the record.
                Published& s = published();
                QMutexLocker locker(&s.lock);
                s.hold(id, {file, part.data});
            }
            return reply;
        });
        // The older list of a circle's posts (a live event's 互动): the circle's published posts
        // first on its first page.
        const QString older = kCircleService + QStringLiteral("/getCirclePostList");
        if (const HttpTestServer::Handler listing = server->handlerFor("POST", older))
            server->handle("POST", older, [listing](const HttpTestServer::Request& request) {
                HttpTestServer::Reply reply = listing(request);
                const QString circle = request.field("idCircle");
                if (!accepted(reply) || request.queryItem("page").toInt() != 0) return reply;
                const QList<PublishedPost> posts =
                    publishedPosts([&](const PublishedPost& p) { return p.circleId == circle; });
                if (posts.isEmpty()) return reply;
                QJsonObject root = QJsonDocument::fromJson(reply.body).object();
                QJsonObject envelope = root.value("json").toObject();
                QJsonObject data = envelope.value("data").toObject();
                QJsonArray list;
                for (const PublishedPost& post : posts) list.append(post.item);
                for (const QJsonValue& item : data.value("list").toArray()) list.append(item);
                data.insert("list", list);
                envelope.insert("data", data);
                root.insert("json", envelope);
                reply.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
                return reply;
            });
        // Posts: kept once the composers' endpoint accepted them from a signed-in author. A post
        // into a circle its author is not in (an applicant, someone on its black list, anyone else)
        // is refused before the endpoint takes it: the composer shows why. So is a vote post with
        // fewer than two options that read, which nobody could vote in (the composer's own words).
        for (const char* path : {PostComposerPeer::kPost, PostComposerPeer::kVotePost}) {
            const bool vote = QByteArray(path) == PostComposerPeer::kVotePost;
            const HttpTestServer::Handler taking = server->handlerFor("POST", QString::fromLatin1(path));
            server->handle("POST", QString::fromLatin1(path),
                           [taking, vote, server](const HttpTestServer::Request& request) {
                               const QString author = callerCode(request);
                               const QString circle = request.field("idCircle");
                               if (!author.isEmpty() && !circle.isEmpty())
                                   if (const QString refusal = postRefusal(circle, author);
                                       !refusal.isEmpty())
                                       return HttpTestServer::Reply::envelope(0, 1, refusal);
                               if (vote && voteOptionsOf(request).size() < 2)
                                   return HttpTestServer::Reply::envelope(
                                       0, 1, QStringLiteral("请至少编辑两个投票选项"));
                               const HttpTestServer::Reply reply =
                                   taking ? taking(request) : HttpTestServer::Reply::envelope(1, 1);
                               if (accepted(reply) && !author.isEmpty())
                                   publish(request, author, server->baseUrl(), vote);
                               return reply;
                           });
        }
    });
});

}  // namespace

QList<PublishedPost> publishedPosts(const std::function<bool(const PublishedPost&)>& keep) {
    QList<PublishedPost> out;
    const QList<QJsonObject> kept = campusRecord().posts();
    for (auto it = kept.crbegin(); it != kept.crend(); ++it) {
        const QJsonObject post = currentForm(*it);
        const PublishedPost published{
            post.value("id").toString(), post.value("author").toString(), post.value("circleId").toString(),
            post.value("timestamp").toString().toLongLong(), post.value("item").toObject()};
        // A post a moderator removed is in no list.
        if (campusRecord().isRemoved(published.id)) continue;
        if (!keep || keep(published)) out.append(published);
    }
    return out;
}

std::optional<HeldUpload> heldUpload(const QString& fileId) {
    Published& s = published();
    QMutexLocker locker(&s.lock);
    const auto found = s.files.constFind(fileId);
    if (found == s.files.cend()) return std::nullopt;
    return found.value();
}

QString keepUpload(const HeldUpload& upload) {
    campusRecord().setPicture(upload.name, upload.bytes);
    return QString::fromLatin1(CampusRecord::kPicturePrefix) + upload.name;
}

bool isKeptPublishedPost(const QString& id) {
    const QList<QJsonObject> kept = campusRecord().posts();
    return std::any_of(kept.begin(), kept.end(),
                       [&](const QJsonObject& post) { return post.value("id").toString() == id; });
}

QJsonArray mentionsIn(const QString& text) {
    // Nobody to look for (most texts): the people are not gathered.
    if (!text.contains(QLatin1Char('@'))) return {};
    // The user centre's people (the accounts made on the spot among them), then every other demo
    // person: the circles' members too.
    QList<UserCenterPeer::Person> people = userCenterDemoPeer().people();
    QSet<QString> known;
    for (const UserCenterPeer::Person& person : people) known.insert(person.code);
    for (const Person& person : demoPeople())
        if (!known.contains(person.code))
            people.append({.code = person.code,
                           .name = person.name,
                           .department = person.department,
                           .sex = person.sex,
                           .introduction = {},
                           .avatarPath = {}});
    QJsonArray found;
    QStringList codes;
    for (qsizetype at = text.indexOf(QLatin1Char('@')); at >= 0;
         at = text.indexOf(QLatin1Char('@'), at + 1)) {
        // The longest name the text goes on with; the first person of that name.
        const UserCenterPeer::Person* best = nullptr;
        for (const UserCenterPeer::Person& person : people)
            if (!person.name.isEmpty() && text.mid(at + 1, person.name.size()) == person.name &&
                (!best || person.name.size() > best->name.size()))
                best = &person;
        if (!best || codes.contains(best->code)) continue;
        codes.append(best->code);
        found.append(QJsonObject{{"codeUser", best->code}, {"nameUser", best->name}, {"codeSex", best->sex}});
    }
    return found;
}

}  // namespace peers::demo
