#pragma once

#include "demo/CampusRecord.h"
#include "peers/HttpTestServer.h"
#include "peers/PostDetailPeer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>

// How the demo modules read the campus record into their answers: the post details' ledger, a
// list's post rows with what their pages say, a person's counts, the mentions of a text.
namespace peers::demo {

// The post details keep their favourites, votes, new comments and moderation in the campus record,
// and read who moderates a post from its circle's standings there each time they are asked.
PostDetailPeer::Ledger campusLedger();

// A person's name as the lists give it (an account made on the spot too); the code for no one known.
QString personName(const QString& code);

// Whose post, activity or subject a comment is on, as a row of someone's comments names them
// ("评论<them>的帖子/活动/专题"): their code; empty when the commented thing is gone.
QString ownerOfCommented(const CampusRecord::Comment& comment);

// A comment of the record as a post's thread shows it.
PostDetailPeer::Comment threadComment(const CampusRecord::Comment& comment);

// The people who voted on a post, as its page's participants and its rows show them (their heads'
// addresses completed with base), in the order of their codes.
QJsonArray voterRows(const QString& postId, const QString& base);

// A post row of a list given what the post's page says now for the caller: its circle's name,
// its comment count, its vote (options, counts, percentages, how many voted, and, given the
// server's base, who voted where the row lists them) and whether it is the caller's favourite. A
// row of no known post keeps all but its circle's name.
QJsonObject withPageFacts(QJsonObject row, const QString& caller, const QString& base = {});
// A row that names a circle ("idCircle") gives the name the circle's owner last saved, whatever name
// the row was made with, and the icon its page shows where the row shows one; a circle the campus
// does not know keeps the row's own.
void putCircleName(QJsonObject& row);
// Every post row of a reply's data (at any depth) given withPageFacts.
HttpTestServer::Reply withPageFacts(HttpTestServer::Reply reply, const QString& caller,
                                    const QString& base = {});

// A post as a list row (a favourite, a mention): its page's facts and its author's, addresses
// completed with base. Empty for an unknown or removed post. Its "feedType" is feedType where
// given (107: the making of the post, as a circle's lists tell each post), else 105 (106 a vote).
QJsonObject postRow(const QString& postId, const QString& caller, const QString& base, int feedType = 0);

// A post row with the post's own pictures as its page gives them: the first one's address (completed
// with base) and how many there are, or none. A row of a post with no page keeps its own.
QJsonObject withPagePictures(QJsonObject row, const QString& base);

// The data of a community answer changed by change; an answer that is not a success is left.
HttpTestServer::Reply withData(HttpTestServer::Reply reply, const std::function<void(QJsonValue&)>& change);

// The lengths of a person's own lists under the home's keys ("attentionCount", "fanCount",
// "postCount", "commentCount", "favoriteCount", "activityCount"), from the record and the user
// centre.
QJsonObject campusCounts(const QString& code);

// Keeps the mentions of a post or comment text in the record: each person named once, never the
// author, and none whom the rules between people keep the author from reaching (their 与我相关
// shows no row of it, and they are told nothing). The people named and reached.
QStringList recordMentions(const QString& from, const QString& postId, const QString& commentId,
                           const QString& text, qint64 at);

// A page of (id, time) pairs, newest first: "more" older than the stamp, otherwise newer than it
// (the first page for stamp 0).
QList<QPair<QString, qint64>> pageByStamp(QList<QPair<QString, qint64>> all, bool more, qint64 stamp,
                                          int size);

// Runs work once every module is installed, replacing the handler of method and path with one that
// is given the handler there before (nullptr: none).
void wrapHandler(HttpTestServer& server, const QByteArray& method, const QString& path,
                 std::function<HttpTestServer::Reply(const HttpTestServer::Handler& before,
                                                     const HttpTestServer::Request& request)>
                     handler);

}  // namespace peers::demo
