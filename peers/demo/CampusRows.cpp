/*
 * Turns what the campus record, the post pages and the user centre hold into ledger answers and
 * list rows. campusLedger hands the post details a set of functions that go to the record at each
 * call. For lists, withData opens a reply's envelope, patchRows walks the data inside, and
 * withPageFacts overwrites each post row it finds with what the post's page says now. postRow
 * builds a row from a post id alone and sends it through the same steps, so both kinds of row
 * agree. Addresses stay behind a marker until a caller's base takes its place.
 */
#include "demo/CampusRows.h"

#include "demo/CircleCounts.h"
#include "demo/CommentMedia.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/FeedClaims.h"
#include "demo/PersonRules.h"
#include "demo/PublishedPosts.h"
#include "demo/UserCenterDemo.h"
#include "peers/UserCenterPeer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace peers::demo {

namespace {

// Texts that start with the post details' link marker get the base in front.
QJsonValue linked(const QJsonValue& value, const QString& base) {
    // Only a marker at the very start counts: marker + "/a.png" becomes base + "/a.png", while a
    // marker further inside a text stays. Arrays and objects are gone through at any depth, and
    // other values come back as they are.
    const QString marker = QString::fromLatin1(PostDetailPeer::kLinkBaseMarker);
    if (value.isString() && value.toString().startsWith(marker))
        return base + value.toString().mid(marker.size());
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& entry : value.toArray()) array.append(linked(entry, base));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) it.value() = linked(it.value(), base);
        return object;
    }
    return value;
}

// The vote of a post as list rows give it: each option with its count and share of the choices.
QJsonArray voteRows(const PostDetailPeer::Post& post, const QMap<QString, QStringList>& votes) {
    // The total is of choices, not of voters. If one person chose a and b and another only a, it
    // is 3: a has 2 votes and 66.7 percent, b has 1 and 33.3. With no votes the share is 0, which
    // avoids dividing by zero.
    int total = 0;
    for (const QStringList& ids : votes) total += int(ids.size());
    QJsonArray list;
    for (const auto& [id, desc] : post.voteOptions) {
        int count = 0;
        for (const QStringList& ids : votes) count += ids.contains(id) ? 1 : 0;
        list.append(QJsonObject{{"idVoteItem", id},
                                {"voteItem", desc},
                                {"voteNum", count},
                                {"votePercent", total ? count * 100.0 / total : 0.0}});
    }
    return list;
}

// A row of a removed post: no list shows it any more.
bool ofRemovedPost(const QJsonValue& entry) {
    // An entry that is no object or names no post gives an empty id and is kept.
    const QString id = entry.toObject().value("idPost").toString();
    return !id.isEmpty() && campusRecord().isRemoved(id);
}

// Changes value in place. Arrays are built anew because rows of removed posts fall out of them; an
// object that is not an array's entry is never dropped.
void patchRows(QJsonValue& value, const QString& caller, const QString& base) {
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& given : value.toArray()) {
            if (ofRemovedPost(given)) continue;
            QJsonValue entry = given;
            patchRows(entry, caller, base);
            array.append(entry);
        }
        value = array;
    } else if (value.isObject()) {
        QJsonObject object = value.toObject();
        // An idPost alone does not make a post row, since other rows may merely point at a post;
        // one of these fields must be there too. What lies inside a post row is not walked any
        // further.
        if (object.contains("idPost") && (object.contains("countComments") || object.contains("voteList") ||
                                          object.contains("isTop") || object.contains("isEssence"))) {
            object = withPageFacts(object, caller, base);
        } else {
            putCircleName(object);
            for (auto it = object.begin(); it != object.end(); ++it) {
                // The iterator gives a reference proxy, not a QJsonValue, so the value is copied
                // out, patched and put back.
                QJsonValue entry = it.value();
                patchRows(entry, caller, base);
                it.value() = entry;
            }
        }
        value = object;
    }
}

}  // namespace

// The user centre is asked first, so its name wins where both know the person.
QString personName(const QString& code) {
    if (const auto person = userCenterDemoPeer().personOf(code)) return person->name;
    if (const auto person = demoPerson(code)) return person->name;
    return code;
}

namespace {

// A comment's voice note and picture as a post's thread shows them, on the address the post's page
// answers on.
QJsonObject threadMedia(const CampusRecord::Comment& comment) {
    QJsonObject media;
    CommentMedia::addThreadKeys(media, comment, QString::fromLatin1(PostDetailPeer::kLinkBaseMarker));
    return media;
}

}  // namespace

// Names and mentions are worked out at each call, not stored with the comment. That costs up to
// two name lookups and a scan of the text for each one, which bareComment spares.
PostDetailPeer::Comment threadComment(const CampusRecord::Comment& comment) {
    PostDetailPeer::Comment c;
    c.id = comment.id;
    c.codeUser = comment.author;
    c.nameUser = personName(comment.author);
    c.content = comment.content;
    c.timestamp = comment.timestamp;
    if (!comment.replyTo.isEmpty()) {
        c.replyCodeUser = comment.replyTo;
        c.replyNameUser = personName(comment.replyTo);
    }
    c.atList = mentionsIn(comment.content);
    c.media = threadMedia(comment);
    return c;
}

namespace {

// A comment of the record as a post's thread holds it, bare: without its author's name and the
// people it mentions (the ledger's complete makes it whole).
PostDetailPeer::Comment bareComment(const CampusRecord::Comment& c) {
    PostDetailPeer::Comment bare;
    bare.id = c.id;
    bare.codeUser = c.author;
    bare.content = c.content;
    bare.timestamp = c.timestamp;
    // The code is kept though its name is not: complete needs it to find the name.
    bare.replyCodeUser = c.replyTo;
    bare.media = threadMedia(c);
    return bare;
}

}  // namespace

// None of these functions captures anything; each asks campusRecord() when it runs, so the ledger
// can be made before the record is filled and still answers with its present state.
PostDetailPeer::Ledger campusLedger() {
    PostDetailPeer::Ledger ledger;
    ledger.isFavorite = [](const QString& postid, const QString& code) {
        // The ledger names the post first and the person second, the record the other way round.
        // Both are strings, so the compiler would not notice a swap.
        return campusRecord().isFavourite(code, postid);
    };
    ledger.setFavorite = [](const QString& postid, const QString& code, bool on) {
        campusRecord().setFavourite(code, postid, on, QDateTime::currentMSecsSinceEpoch());
    };
    ledger.votes = [](const QString& postid) { return campusRecord().votesOn(postid); };
    ledger.vote = [](const QString& postid, const QString& code, const QStringList& ids) {
        return campusRecord().vote(postid, code, ids);
    };
    ledger.comments = [](const QString& postid) {
        QList<PostDetailPeer::Comment> thread;
        // The record holds comments on several kinds of things; "1" is the kind used for posts
        // throughout this ledger.
        for (const CampusRecord::Comment& c : campusRecord().commentsOn(QStringLiteral("1"), postid))
            thread.append(threadComment(c));
        return thread;
    };
    ledger.bareComments = [](const QString& postid) {
        QList<PostDetailPeer::Comment> thread;
        for (const CampusRecord::Comment& c : campusRecord().commentsOn(QStringLiteral("1"), postid))
            thread.append(bareComment(c));
        return thread;
    };
    // Gives the comments bare, each with the place the record gave it, so that only those really
    // shown need complete.
    ledger.threadPage = [](const QString& postid, const QString& author, bool newestFirst, qsizetype from,
                           qsizetype count) {
        const CampusRecord::ThreadPage read =
            campusRecord().threadPage(QStringLiteral("1"), postid, author, newestFirst, from, count);
        PostDetailPeer::Ledger::ThreadPage page;
        page.total = read.total;
        for (const auto& [place, c] : read.comments) page.comments.append({place, bareComment(c)});
        return page;
    };
    ledger.commented = [](const QString& postid, const QString& code) {
        return campusRecord().hasCommentOn(QStringLiteral("1"), postid, code);
    };
    // Goes back through the record's form of a comment so that threadComment does the work and
    // both ways give the same names and mentions.
    ledger.complete = [](const PostDetailPeer::Comment& bare) {
        CampusRecord::Comment c;
        c.id = bare.id;
        c.author = bare.codeUser;
        c.content = bare.content;
        c.timestamp = bare.timestamp;
        c.replyTo = bare.replyCodeUser;
        PostDetailPeer::Comment whole = threadComment(c);
        // The rebuilt comment carries no voice note or picture, so the media threadComment made
        // from it is replaced with what the bare one had.
        whole.media = bare.media;
        return whole;
    };
    ledger.commentCount = [](const QString& postid) {
        return campusRecord().commentCountOn(QStringLiteral("1"), postid);
    };
    ledger.commentAuthor = [](const QString& postid, const QString& commentId) {
        const std::optional<CampusRecord::Comment> c = campusRecord().comment(commentId);
        // The id alone is not enough: a comment of another kind or on another post gives an empty
        // code, just like one that does not exist.
        return c && c->kind == QLatin1String("1") && c->targetId == postid ? c->author : QString();
    };
    ledger.removeComment = [](const QString& id, const QString& code) {
        return campusRecord().removeComment(id, code);
    };
    ledger.isRemoved = [](const QString& postid) { return campusRecord().isRemoved(postid); };
    // The author and circle are taken from the post and kept with the removal. From then on
    // patchRows leaves the post out of lists.
    ledger.removePost = [](const QString& postid, const PostDetailPeer::Post& post) {
        campusRecord().removePost({postid, post.fields.value("codeCreator").toString(), post.circleId,
                                   QDateTime::currentMSecsSinceEpoch()});
    };
    // One flag picks between the two marks, true for Essence and false for Top; setMark below has
    // to map it the same way.
    ledger.mark = [](const QString& postid, bool essence) {
        return campusRecord().postMark(
            postid, essence ? CampusRecord::PostMark::Essence : CampusRecord::PostMark::Top);
    };
    ledger.setMark = [](const QString& postid, bool essence, bool on) {
        campusRecord().setPostMark(
            postid, essence ? CampusRecord::PostMark::Essence : CampusRecord::PostMark::Top, on);
    };
    // A vote post's participants are those who voted, as the record has them when the page is read.
    ledger.participants = [](const QString& postid,
                             const PostDetailPeer::Post& post) -> std::optional<QJsonArray> {
        // No value says that the post has no vote at all, while an empty array says that nobody
        // has voted yet.
        if (post.voteType == 0) return std::nullopt;
        return voterRows(postid, QString::fromLatin1(PostDetailPeer::kLinkBaseMarker));
    };
    // A circle's moderators are its standings as they are now: the circle's owner (none for a circle
    // the campus does not know), then those its owner made vice-owners and who are still.
    ledger.moderators = [](const QString& circleId) -> std::optional<QStringList> {
        const QStringList managers = circleManagers(circleId);
        if (managers.isEmpty()) return std::nullopt;
        return managers;
    };
    return ledger;
}

void putCircleName(QJsonObject& row) {
    // Read through QVariant so that an id given as a number works as well as one given as text.
    const QString circleId = row.value("idCircle").toVariant().toString();
    if (circleId.isEmpty()) return;
    const QJsonObject face = circleFace(circleId, {});
    const QString name = face.value("nameCircle").toString();
    // Without a name from circleFace the row is left whole, icon included.
    if (name.isEmpty()) return;
    row["nameCircle"] = name;
    // A row that shows the circle's icon shows the one its page shows, from the row's own server.
    for (const char* key : {"iconCircle", "imageCircle"}) {
        if (!row.contains(QLatin1String(key))) continue;
        QUrl icon(row.value(QLatin1String(key)).toString());
        // Only the path is exchanged; scheme, host and port stay those of the row's own address.
        icon.setPath(face.value("imageCircle").toString());
        row[QLatin1String(key)] = icon.toString();
    }
}

// votesOn gives a map, so its keys come sorted and each voter appears once.
QJsonArray voterRows(const QString& postId, const QString& base) {
    QJsonArray rows;
    for (const QString& code : campusRecord().votesOn(postId).keys()) {
        QJsonObject row{{"codeUser", code}, {"nameUser", personName(code)}};
        // Someone known to neither source still gets a row, with the code and whatever personName
        // finds.
        if (const auto person = campusPerson(code)) {
            putHead(row, *person, base, "iconUser");
        } else if (const auto known = userCenterDemoPeer().personOf(code)) {
            row["codeSex"] = known->sex;
            // Without a picture the key is left out, since base alone would be an address that
            // leads to no picture.
            if (!known->avatarPath.isEmpty()) row["iconUser"] = base + known->avatarPath;
        }
        rows.append(row);
    }
    return rows;
}

// The circle's name is put in before the post is looked up, so a row whose post has no page still
// gets it. An empty caller or base leaves out the parts that need them.
QJsonObject withPageFacts(QJsonObject row, const QString& caller, const QString& base) {
    const QString id = row.value("idPost").toString();
    if (id.isEmpty()) return row;
    putCircleName(row);
    const std::optional<PostDetailPeer::Facts> facts = postDetailDemoPeer().postFacts(id);
    if (!facts) return row;
    const PostDetailPeer::Post* post = &facts->post;
    row["countComments"] = facts->commentCount;
    // The client it was sent from, as its page tells it.
    if (row.contains("source") && post->fields.contains("source"))
        row["source"] = post->fields.value("source");
    row["isTop"] = post->top ? 1 : 0;
    row["isEssence"] = post->essence ? 1 : 0;
    if (post->voteType != 0) {
        const QMap<QString, QStringList> votes = postDetailDemoPeer().votesOn(id);
        row["voteList"] = voteRows(*post, votes);
        // Counts people, where voteRows counts choices: the two voters of its example give 2 here.
        row["joinNum"] = int(votes.size());
        // The caller's own choices; on a row telling someone voted (106, 206), theirs.
        const int type = row.value("feedType").toInt();
        // If A looks at a row of type 106 whose codeUser is B, idVote holds B's choices; on a row
        // of another type it holds A's.
        const QString voter =
            type == 106 || type == 206 ? row.value("codeUser").toVariant().toString() : caller;
        // Several choices are joined as "a,b"; someone who has not voted gets an empty text.
        row["idVote"] = votes.value(voter).join(',');
        // A row that shows who voted shows them all, as the page does.
        if (row.contains("joinList") && !base.isEmpty()) row["joinList"] = voterRows(id, base);
    } else {
        // A post with no vote shows none on its rows either.
        row.remove("voteList");
        row.remove("idVote");
    }
    // The people it mentions, as their pages show them now.
    if (row.contains("atList") && !base.isEmpty())
        row["atList"] = personEntries(row.value("atList").toArray(), base);
    // With no caller the row keeps the isMyFavorite it came with, if any.
    if (!caller.isEmpty()) row["isMyFavorite"] = campusRecord().isFavourite(caller, id) ? 1 : 0;
    return row;
}

HttpTestServer::Reply withPageFacts(HttpTestServer::Reply reply, const QString& caller, const QString& base) {
    return withData(std::move(reply), [&](QJsonValue& data) { patchRows(data, caller, base); });
}

// The order matters: addresses are completed first, and idCircle is set before withPageFacts,
// which looks up the circle's name by it.
QJsonObject postRow(const QString& postId, const QString& caller, const QString& base, int feedType) {
    const std::optional<PostDetailPeer::Facts> facts = postDetailDemoPeer().postFacts(postId);
    if (!facts) return {};
    const PostDetailPeer::Post* post = &facts->post;
    QJsonObject row = linked(post->fields, base).toObject();
    row["idPost"] = postId;
    // With no feedType given, a post without a vote gets 105 and one with a vote 106; a given 107
    // stays 107 for both.
    row["feedType"] = feedType ? feedType : post->voteType != 0 ? 106 : 105;
    row["codeUser"] = row.value("codeCreator");
    row["nameUser"] = row.value("nameCreator");
    // Only a start value, which withPageFacts replaces with the page's count.
    row["countComments"] = 0;
    row = withPagePictures(row, base);
    if (!post->circleId.isEmpty()) row["idCircle"] = post->circleId;
    return withPageFacts(row, caller, base);
}

QJsonObject withPagePictures(QJsonObject row, const QString& base) {
    const QString id = row.value("idPost").toVariant().toString();
    if (id.isEmpty()) return row;
    const std::optional<PostDetailPeer::Facts> facts = postDetailDemoPeer().postFacts(id);
    if (!facts) return row;
    const PostDetailPeer::Post* post = &facts->post;
    // A page without pictures takes both keys off the row, so pictures the row was made with do
    // not linger.
    if (post->posters.isEmpty()) {
        row.remove("posterMinURI");
        row.remove("posterNum");
        return row;
    }
    const QJsonObject first = linked(post->posters.first(), base).toObject();
    // The middle size stands in only where the small one is missing or not a string; an empty
    // string is taken as it is.
    row["posterMinURI"] = first.value("posterSmallURI").toString(first.value("posterMidURI").toString());
    row["posterNum"] = int(post->posters.size());
    return row;
}

// Only status 200 with state 1 in the envelope is touched; anything else goes back byte for byte.
// A body that is not a JSON object reads as state 0 and so is left alone too.
HttpTestServer::Reply withData(HttpTestServer::Reply reply, const std::function<void(QJsonValue&)>& change) {
    if (reply.status != 200) return reply;
    QJsonObject root = QJsonDocument::fromJson(reply.body).object();
    QJsonObject envelope = root.value("json").toObject();
    if (envelope.value("state").toInt() != 1) return reply;
    QJsonValue data = envelope.value("data");
    change(data);
    // data and envelope are copies, so each has to be put back into its parent before the body is
    // written again.
    envelope.insert("data", data);
    root.insert("json", envelope);
    reply.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    return reply;
}

// commentCount is replaced by the record's number, but favoriteCount is added to: 2 from the user
// centre, 3 posts and 1 subject in the record make 6.
QJsonObject campusCounts(const QString& code) {
    QJsonObject counts = userCenterDemoPeer().countsOf(code);
    const CampusRecord& record = campusRecord();
    counts["commentCount"] = record.commentCountBy(code);
    counts["favoriteCount"] = counts.value("favoriteCount").toInt() + int(record.favouritesOf(code).size()) +
                              int(record.favouriteSubjectsOf(code).size());
    return counts;
}

QStringList recordMentions(const QString& from, const QString& postId, const QString& commentId,
                           const QString& text, qint64 at) {
    QStringList named;
    // The demo's seeds are the campus as it starts, not anyone's deed: each is kept as written.
    const bool seeds = campusRecord().seeding();
    // Fetched once, so all mentions of a text are judged by the same rules; they are not asked
    // while seeding.
    const PersonRules rules = personRules();
    for (const QJsonValue& user : mentionsIn(text)) {
        const QString to = user.toObject().value("codeUser").toString();
        if (to.isEmpty() || to == from) continue;
        if (!seeds && !rules.may(PersonRules::Act::Mention, from, to)) continue;
        campusRecord().addMention({to, from, postId, commentId, text, at});
        named.append(to);
    }
    return named;
}

// Take times 50, 40, 30, 20, 10 and size 2. Stamp 0 gives 50, 40; "more" with stamp 40 gives 30,
// 20; not "more" with stamp 20 gives 40, 30. An item with exactly the stamp's time is in neither
// direction's page.
QList<QPair<QString, qint64>> pageByStamp(QList<QPair<QString, qint64>> all, bool more, qint64 stamp,
                                          int size) {
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QList<QPair<QString, qint64>> chosen;
    if (!more && stamp != 0) {
        // Walks from the oldest up, so the page holds the items next to the stamp and not the
        // newest of all; prepend turns them back to newest first.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->second > stamp && chosen.size() < size) chosen.prepend(*it);
    } else {
        for (const auto& item : all)
            if ((stamp == 0 || item.second < stamp) && chosen.size() < size) chosen.append(item);
    }
    return chosen;
}

// Nothing is replaced during the call itself unless whenAllInstalled runs the work at once. The
// server is kept as a pointer and so must still be alive when the work runs.
void wrapHandler(HttpTestServer& server, const QByteArray& method, const QString& path,
                 std::function<HttpTestServer::Reply(const HttpTestServer::Handler& before,
                                                     const HttpTestServer::Request& request)>
                     handler) {
    DemoModule::whenAllInstalled([server = &server, method, path, handler = std::move(handler)] {
        // Read just before it is replaced, so wrappers of the same path nest: the one that runs
        // later is given the earlier one as before.
        const HttpTestServer::Handler before = server->handlerFor(method, path);
        server->handle(method, path, [before, handler](const HttpTestServer::Request& request) {
            return handler(before, request);
        });
    });
}

}  // namespace peers::demo
