// The campus record's comments are read through indexes (each thread, each person's comments by
// time, every comment by its id) kept as comments come, are replaced and go: each read gives what a
// walk over every kept comment gives, after every change and after the record is read back from its
// state file. And the students' lists that read them a page at a time (好友动态, the chat tab's
// teaser, the user centre's counts) tell every comment once, in the order of its time, across the
// ends of pages and before and after a restart of the peers.
#include "CampusRecordReads.h"

#include "demo/PublishedPosts.h"
#include "demo/RelatedRows.h"
#include "peers/PostDetailPeer.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;
using peers::demo::CampusRecord;

// The comments as the state file keeps them, in the order they came in: the truth the indexed
// reads are held against.
QList<CampusRecord::Comment> everyComment(const CampusRecord& record) {
    QList<CampusRecord::Comment> all;
    for (const QJsonValue& v : record.toJson().value("comments").toArray()) {
        const QJsonObject o = v.toObject();
        CampusRecord::Comment c;
        c.id = o.value("id").toString();
        c.kind = o.value("kind").toString();
        c.targetId = o.value("target").toString();
        c.author = o.value("author").toString();
        c.content = o.value("content").toString();
        c.timestamp = o.value("at").toString().toLongLong();
        c.replyTo = o.value("replyTo").toString();
        all.append(c);
    }
    return all;
}

std::string ids(const QList<CampusRecord::Comment>& comments) {
    std::string out;
    for (const CampusRecord::Comment& c : comments)
        out += c.id.toStdString() + "(" + c.content.toStdString() + ") ";
    return out;
}

// Every indexed read of the record against a walk over every comment.
void expectReadsOfTheWalk(const CampusRecord& record, const std::string& when) {
    SCOPED_TRACE(when);
    const QList<CampusRecord::Comment> all = everyComment(record);
    QSet<QString> removed;
    for (const CampusRecord::RemovedPost& p : record.removedPosts()) removed.insert(p.id);
    for (const QString code : {"a", "b", "c"}) {
        QList<CampusRecord::Comment> theirs;
        for (const CampusRecord::Comment& c : all)
            if (c.author == code && !(c.kind == "1" && removed.contains(c.targetId))) theirs.append(c);
        std::stable_sort(theirs.begin(), theirs.end(),
                         [](const auto& x, const auto& y) { return x.timestamp > y.timestamp; });
        EXPECT_EQ(ids(record.commentsBy(code)), ids(theirs)) << "the comments of " << code.toStdString();
        EXPECT_EQ(record.commentCountBy(code), theirs.size()) << "the count of " << code.toStdString();
        // Read a few at a time from a time on, as the friends' feed reads them: every one once.
        for (const int few : {1, 2, 3}) {
            QList<CampusRecord::Comment> walked;
            qint64 before = std::numeric_limits<qint64>::max();
            for (int reads = 0; reads < 100; ++reads) {
                const QList<CampusRecord::Comment> batch = record.commentsBy(code, before, few);
                if (batch.isEmpty()) break;
                walked += batch;
                before = batch.last().timestamp;
            }
            EXPECT_EQ(ids(walked), ids(theirs)) << code.toStdString() << " read " << few << " at a time";
        }
    }
    for (const auto& [kind, target] : {std::pair{"1", "p1"}, {"1", "p2"}, {"3", "p1"}, {"2", "p9"}}) {
        QList<CampusRecord::Comment> thread;
        for (const CampusRecord::Comment& c : all)
            if (c.kind == kind && c.targetId == target) thread.append(c);
        std::stable_sort(thread.begin(), thread.end(),
                         [](const auto& x, const auto& y) { return x.timestamp < y.timestamp; });
        EXPECT_EQ(ids(record.commentsOn(kind, target)), ids(thread))
            << "the thread " << kind << " " << target;
        EXPECT_EQ(record.commentCountOn(kind, target), thread.size())
            << "the count of " << kind << " " << target;
    }
    // A page of a thread (of one author or all), either way, from any place: the walk's thread
    // sliced, each comment with its place in the whole thread.
    for (const auto& [kind, target] : {std::pair{"1", "p1"}, {"1", "p2"}, {"3", "p1"}}) {
        QList<CampusRecord::Comment> thread;
        for (const CampusRecord::Comment& c : all)
            if (c.kind == kind && c.targetId == target) thread.append(c);
        std::stable_sort(thread.begin(), thread.end(),
                         [](const auto& x, const auto& y) { return x.timestamp < y.timestamp; });
        for (const QString author : {"", "a", "b", "c", "nobody"}) {
            QList<QPair<qsizetype, CampusRecord::Comment>> theirs;
            for (qsizetype i = 0; i < thread.size(); ++i)
                if (author.isEmpty() || thread[i].author == author) theirs.append({i, thread[i]});
            EXPECT_EQ(record.hasCommentOn(kind, target, author), !author.isEmpty() && !theirs.isEmpty())
                << kind << " " << target << " " << author.toStdString();
            for (const bool newestFirst : {false, true}) {
                QList<QPair<qsizetype, CampusRecord::Comment>> ordered = theirs;
                if (newestFirst) std::reverse(ordered.begin(), ordered.end());
                for (const auto& [from, count] : {std::pair{0, 2}, {1, 3}, {0, 100}, {4, 2}, {9, 5}}) {
                    const CampusRecord::ThreadPage page =
                        record.threadPage(kind, target, author, newestFirst, from, count);
                    std::string expected, got;
                    for (qsizetype k = from; k < std::min<qsizetype>(ordered.size(), from + count); ++k)
                        expected +=
                            std::to_string(ordered[k].first) + ":" + ordered[k].second.id.toStdString() + " ";
                    for (const auto& [place, c] : page.comments)
                        got += std::to_string(place) + ":" + c.id.toStdString() + " ";
                    EXPECT_EQ(got, expected) << kind << " " << target << " by '" << author.toStdString()
                                             << "' newest first " << newestFirst << " from " << from;
                    EXPECT_EQ(page.total, ordered.size());
                }
            }
        }
    }
    // What others said to a person or on their posts, a few at a time from a time on: the walk's,
    // newest first (of one time: on posts, activities, subjects, each as they came in), less the
    // told ones.
    QSet<QString> posts;
    for (const CampusRecord::Comment& c : all)
        if (c.kind == "1") posts.insert(c.targetId);
    const QStringList commented = record.commentedPosts();
    EXPECT_EQ(QSet<QString>(commented.begin(), commented.end()), posts);
    const auto rank = [](const QString& kind) { return kind == "1" ? 0 : kind == "2" ? 1 : 2; };
    for (const QString code : {"a", "b", "c"})
        for (const QStringList& theirPosts :
             {QStringList{}, QStringList{"p1"}, QStringList{"p1", "p2", "p3"}})
            for (const QSet<QString>& told : {QSet<QString>{}, QSet<QString>{"rc3", "rc4", "given"}}) {
                QList<CampusRecord::Comment> expected;
                for (const CampusRecord::Comment& c : all)
                    if (c.author != code && !told.contains(c.id) &&
                        (c.replyTo == code || (c.kind == "1" && theirPosts.contains(c.targetId))))
                        expected.append(c);
                std::stable_sort(expected.begin(), expected.end(), [&](const auto& x, const auto& y) {
                    return x.timestamp != y.timestamp ? x.timestamp > y.timestamp
                                                      : rank(x.kind) < rank(y.kind);
                });
                for (const int few : {1, 2, 50}) {
                    QList<CampusRecord::Comment> walked;
                    qint64 before = std::numeric_limits<qint64>::max();
                    for (int reads = 0; reads < 100; ++reads) {
                        const QList<CampusRecord::Comment> batch =
                            record.commentsFor(code, theirPosts, told, before, few);
                        if (batch.isEmpty()) break;
                        walked += batch;
                        before = batch.last().timestamp;
                    }
                    EXPECT_EQ(ids(walked), ids(expected))
                        << "for " << code.toStdString() << " on " << theirPosts.join(',').toStdString()
                        << ", " << told.size() << " told, " << few << " at a time";
                }
            }
    for (const CampusRecord::Comment& c : all) {
        const auto found = record.comment(c.id);
        ASSERT_TRUE(found.has_value()) << c.id.toStdString();
        EXPECT_EQ(found->content, c.content);
    }
    EXPECT_FALSE(record.comment("gone").has_value());
}

CampusRecord::Comment made(const QString& id, const QString& author, const QString& kind,
                           const QString& target, qint64 at, const QString& content,
                           const QString& replyTo = {}) {
    CampusRecord::Comment c;
    c.replyTo = replyTo;
    c.id = id;
    c.author = author;
    c.kind = kind;
    c.targetId = target;
    c.timestamp = at;
    c.content = content;
    return c;
}

TEST(CampusRecord, IndexedCommentReadsGiveWhatAWalkOverEveryCommentGives) {
    CampusRecord record;
    // Each step a change, then every read held against the walk; then the record read back from
    // what the state file keeps.
    struct Step {
        const char* what;
        std::function<void(CampusRecord&)> change;
    };
    const Step steps[] = {
        {"comments of one time by two people, on a post and a subject of the same id",
         [](CampusRecord& r) {
             for (int i = 0; i < 9; ++i)
                 r.addComment(made({}, i % 2 ? "a" : "b", i % 3 == 0 ? "3" : "1", "p1", 1000 + i / 4,
                                   QStringLiteral("c%1").arg(i)));
             r.addComment(made({}, "a", "2", "p9", 900, "on an activity"));
             r.addComment(made("given", "c", "1", "p2", 1001, "given its id"));
         }},
        {"a comment given a kept id: replaced in its place, moved to another thread, author and time",
         [](CampusRecord& r) { r.addComment(made("given", "a", "1", "p1", 999, "replaced")); }},
        {"the same id again, back on its first thread",
         [](CampusRecord& r) { r.addComment(made("given", "c", "1", "p2", 1002, "again")); }},
        {"a comment removed by someone else: refused",
         [](CampusRecord& r) { EXPECT_FALSE(r.removeComment("rc1", "a")); }},
        {"comments removed by their authors, one of them in a run of one time",
         [](CampusRecord& r) {
             EXPECT_TRUE(r.removeComment("rc2", "a"));
             EXPECT_TRUE(r.removeComment("rc5", "b"));
             EXPECT_FALSE(r.removeComment("rc5", "b"));
         }},
        {"a post removed: its comments leave their authors' comments and counts, not its thread",
         [](CampusRecord& r) {
             r.removePost({"p2", "z", {}, 5000});
         }},
        {"a comment after the removals",
         [](CampusRecord& r) { r.addComment(made({}, "b", "1", "p1", 1001, "late")); }},
        {"answers to people on posts, an activity and a subject, some of one time, one to oneself",
         [](CampusRecord& r) {
             r.addComment(made({}, "b", "1", "p3", 1001, "answer on a post", "a"));
             r.addComment(made({}, "c", "3", "s1", 1001, "answer on a subject", "a"));
             r.addComment(made({}, "b", "2", "p9", 1001, "answer on an activity", "a"));
             r.addComment(made({}, "a", "1", "p1", 1000, "answer to oneself", "a"));
             r.addComment(made({}, "c", "1", "p1", 998, "answer to b", "b"));
         }},
        {"a kept id given an answer: an answer to the one it answers now",
         [](CampusRecord& r) { r.addComment(made("given", "c", "1", "p2", 1003, "now an answer", "a")); }},
        {"the same id again without: no longer an answer",
         [](CampusRecord& r) { r.addComment(made("given", "c", "1", "p2", 1004, "no answer again")); }},
    };
    for (const Step& step : steps) {
        step.change(record);
        expectReadsOfTheWalk(record, step.what);
        CampusRecord read;
        read.fromJson(record.toJson());
        expectReadsOfTheWalk(read, std::string("read back after: ") + step.what);
        EXPECT_EQ(ids(read.commentsBy("b")), ids(record.commentsBy("b"))) << step.what;
        // The next comment's id is no kept one's, read back or not.
        EXPECT_EQ(read.addComment(made({}, "c", "1", "p3", 1, "next")),
                  record.addComment(made({}, "c", "1", "p3", 1, "next")));
    }
}

// 小明's and 小红's comments of runs of one time, longer than a page, some taken back: 好友动态 read
// page after page tells each left once, newest first (of one time, the reader's before the others',
// then in the order they were made), the teaser is the first row of someone else's on its first page,
// and the user centre counts each student's; the same after a restart of the peers on their state
// file.
TEST(CampusRecord, TheFriendsFeedTellsEveryCommentOnceAcrossPagesAndARestart) {
    StateFilePeers peers("comment-index");
    QNetworkAccessManager manager;
    // The envelope of the running peers' answer to a student's request.
    const auto ask = [&](peers::HttpTestServer& http, const QString& path, const char* student,
                         const QUrlQuery& fields = {}) {
        return envelopeOf(manager, http, "POST", path, student, fields);
    };
    // The comments of the test as the feed tells them: (person, text), in the feed's order.
    const auto commentRows = [&](peers::HttpTestServer& http) {
        std::vector<std::string> told;
        for (const QJsonObject& row : friendsFeedOf(manager, http, kMing)) {
            const QString said = row.value("shareComments").toString();
            if (said.startsWith(QStringLiteral("一页又一页")))
                told.push_back(text(row.value("codeUser")).toStdString() + ":" + said.toStdString());
        }
        return told;
    };
    const auto commentCount = [&](peers::HttpTestServer& http, const char* student) {
        return envelopeOf(manager, http, "GET", kIndex, student, {})
            .value("data")
            .toObject()
            .value("commentCount")
            .toInt();
    };
    const auto teaser = [&](peers::HttpTestServer& http) {
        const QJsonObject first =
            ask(http, "/sid/feedService/vid/getNewFriendFeedRemind", kMing).value("data").toObject();
        const QJsonArray page = ask(http, kFeed, kMing, {{"scope", "1"}, {"timestamp", "0"}})
                                    .value("data")
                                    .toObject()
                                    .value("list")
                                    .toArray();
        QJsonObject other;
        for (const QJsonValue& row : page)
            if (text(row.toObject().value("codeUser")) != kMing) {
                other = row.toObject();
                break;
            }
        return std::pair{first.value("feed").toObject(), other};
    };
    std::vector<std::string> expected;
    std::vector<std::string> before;
    int mingCount = 0;
    int hongCount = 0;
    peers.run([&](peers::HttpTestServer& http) {
        // 小明 reads what 小红 does.
        if (!peers::demo::campusRecord().follows(kMing, kHong))
            ASSERT_EQ(ask(http, "/sid/userCenterService/vid/addAttention", kMing, {{"codeUser", kHong}})
                          .value("state")
                          .toInt(),
                      1);
        const int mingBefore = commentCount(http, kMing);
        const int hongBefore = commentCount(http, kHong);
        // Runs of five comments of one time (two runs by both), 65 in all: the ends of the feed's
        // pages (20 rows and the rest of the last one's time) and of the record's reads fall inside
        // runs.
        CampusRecord& record = peers::demo::campusRecord();
        const qint64 at = record.factTime() + 1000;
        struct Made {
            qint64 at;
            int person;  // 0 the reader, 1 小红
            int order;
            std::string row;
            QString id;
        };
        std::vector<Made> made;
        for (int i = 0; i < 65; ++i) {
            const bool ming = i % 3 == 0;
            CampusRecord::Comment c;
            c.kind = QStringLiteral("1");
            c.targetId = i % 2 ? QStringLiteral("p1") : QStringLiteral("p2");
            c.author = ming ? kMing : kHong;
            c.content = QStringLiteral("一页又一页%1").arg(i);
            c.timestamp = at + i / 5;
            const QString id = record.addComment(c);
            made.push_back(
                {c.timestamp, ming ? 0 : 1, i, (ming ? "10001:" : "10002:") + c.content.toStdString(), id});
        }
        // Some taken back by their authors, as the post's page takes them back.
        for (const int i : {0, 1, 7, 33, 64}) {
            const char* author = made[std::size_t(i)].person == 0 ? kMing : kHong;
            ASSERT_EQ(ask(http, "/sid/postService/vid/delComment", author,
                          {{"idPostcomment", made[std::size_t(i)].id}})
                          .value("state")
                          .toInt(),
                      1)
                << i;
            made[std::size_t(i)].row.clear();
        }
        std::stable_sort(made.begin(), made.end(), [](const Made& x, const Made& y) {
            if (x.at != y.at) return x.at > y.at;
            if (x.person != y.person) return x.person < y.person;
            return x.order < y.order;
        });
        for (const Made& m : made) {
            if (m.row.empty()) continue;
            expected.push_back(m.row);
            (m.person == 0 ? mingCount : hongCount) += 1;
        }
        mingCount += mingBefore;
        hongCount += hongBefore;
        before = commentRows(http);
        EXPECT_EQ(before, expected);
        EXPECT_EQ(commentCount(http, kMing), mingCount);
        EXPECT_EQ(commentCount(http, kHong), hongCount);
        const auto [told, first] = teaser(http);
        EXPECT_FALSE(told.isEmpty());
        EXPECT_EQ(told, first);
    });
    peers.run([&](peers::HttpTestServer& http) {
        EXPECT_EQ(commentRows(http), expected) << "after a restart";
        EXPECT_EQ(commentCount(http, kMing), mingCount) << "after a restart";
        EXPECT_EQ(commentCount(http, kHong), hongCount) << "after a restart";
        const auto [told, first] = teaser(http);
        EXPECT_EQ(told, first) << "after a restart";
    });
}

// A post's page and its further pages, in each order the client asks (newest first, oldest first,
// the poster's only), and 与我相关 a page at a time, read only what they show: each gives what the
// walk over the whole thread (the post's own comments, then the record's) or the whole list gives,
// with the floors, the count and whether the reader commented; as both students, with runs of one
// time longer than a page.
TEST(CampusRecord, APageOfAThreadOrOf与我相关GivesWhatTheWholeOfItGives) {
    StateFilePeers peers("paged-reads");
    QNetworkAccessManager manager;
    peers.run([&](peers::HttpTestServer& http, peers::ThriftTestServer&) {
        CampusRecord& record = peers::demo::campusRecord();
        const QString post = QStringLiteral("p1");  // 小明's own post
        const qint64 at = record.factTime() + 1000;
        for (int i = 0; i < 57; ++i) {
            CampusRecord::Comment c;
            c.targetId = post;
            c.author = i % 3 == 0 ? kMing : kHong;
            c.replyTo = i % 5 == 0 ? kMing : QString();
            c.content = QStringLiteral("一层又一层%1").arg(i);
            c.timestamp = at + i / 6;
            record.addComment(c);
        }
        // 小红's answers to 小明 elsewhere, some at the times of those on his post.
        for (int i = 0; i < 9; ++i) {
            CampusRecord::Comment c;
            c.targetId = QStringLiteral("p%1").arg(2 + i % 3);
            c.author = kHong;
            c.replyTo = kMing;
            c.content = QStringLiteral("回你一句%1").arg(i);
            c.timestamp = at + i;
            record.addComment(c);
        }
        const std::optional<peers::PostDetailPeer::Post> whole = peers::demo::postDetailDemoPeer().post(post);
        ASSERT_TRUE(whole.has_value());
        const QString creator = whole->fields.value("codeCreator").toString();
        ASSERT_EQ(creator, kMing);
        for (const char* reader : {kMing, kHong})
            for (const QString mode : {"0", "1", "2"}) {
                SCOPED_TRACE(std::string(reader) + " in mode " + mode.toStdString());
                // The walk: the whole thread in the mode's order, each comment's floor its place + 1.
                QStringList expected;
                for (qsizetype i = 0; i < whole->comments.size(); ++i)
                    if (mode != "2" || whole->comments[i].codeUser == creator)
                        expected.append(whole->comments[i].id + "@" + QString::number(i + 1));
                if (mode == "0") std::reverse(expected.begin(), expected.end());
                const bool commented = std::any_of(whole->comments.begin(), whole->comments.end(),
                                                   [&](const auto& c) { return c.codeUser == reader; });
                QJsonObject page = envelopeOf(manager, http, "POST", peers::PostDetailPeer::kDetail, reader,
                                              {{"idPost", post}, {"modeView", mode}})
                                       .value("data")
                                       .toObject();
                EXPECT_EQ(page.value("countComments").toInt(), whole->comments.size());
                EXPECT_EQ(page.value("isComment").toInt(), commented ? 1 : 0);
                QStringList read;
                const char* list = "commentsList";
                for (int pages = 0; pages < 20 && !page.isEmpty(); ++pages) {
                    const QJsonArray rows = page.value(QLatin1String(list)).toArray();
                    EXPECT_LE(rows.size(), peers::PostDetailPeer::kCommentPage);
                    for (const QJsonValue& row : rows)
                        read.append(row.toObject().value("idComment").toString() + "@" +
                                    QString::number(row.toObject().value("floor").toInt()));
                    const QUrl next(page.value("moreComments").toString());
                    if (next.isEmpty()) break;
                    page = envelopeOf(manager, http, "GET",
                                      next.path() + "?" + next.query(QUrl::FullyEncoded), reader, {})
                               .value("data")
                               .toObject();
                    list = "list";
                }
                EXPECT_EQ(read, expected);
            }
        // 与我相关 a page at a time against the whole of it, cut as a page is cut: up to 20 rows older
        // than the last page's last, then every further one of the last one's time.
        for (const char* reader : {kMing, kHong}) {
            SCOPED_TRACE(reader);
            const QJsonArray all = peers::demo::relatedTo(reader, {}, http.baseUrl(),
                                                          std::numeric_limits<qint64>::max(), 1 << 30);
            ASSERT_GT(all.size(), 20);
            const auto timeOf = [](const QJsonValue& row) {
                return row.toObject().value("timestamp").toInteger();
            };
            EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                                       [&](const auto& x, const auto& y) { return timeOf(x) > timeOf(y); }));
            qint64 before = std::numeric_limits<qint64>::max();
            qsizetype next = 0;
            for (int pages = 0; pages < 100; ++pages) {
                const QJsonArray page = peers::demo::relatedTo(reader, {}, http.baseUrl(), before, 20);
                QJsonArray cut;
                while (next < all.size() && (cut.size() < 20 || timeOf(all[next]) == timeOf(cut.last())))
                    cut.append(all[next++]);
                ASSERT_EQ(page, cut) << "page " << pages;
                if (page.isEmpty()) break;
                before = timeOf(page.last());
            }
            EXPECT_EQ(next, all.size());
        }
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
