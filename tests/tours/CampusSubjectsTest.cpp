// The subjects (专题) of the demo campus: every subject a screen links to opens a page of its own,
// and a subject the campus does not know is missing wherever it is asked for.
#include "CampusRecordReads.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

const QString kSubject = QStringLiteral("/sid/subjectService/vid");

// Every subject the campus links to (the home's posters, the subjects each page offers to read on,
// 小明's 我的收藏) opens its own page: its own title, poster and body, read as 小红; his 我的收藏 names
// each as its page does, with its page's count of comments. An id the campus does not know is
// refused as a missing subject ("专题不存在", the words the subject's page shows) by the page, its
// further comments, a comment and a favourite, and nobody's counts move. Failed before: every id
// opened the one page of 新生入学指南, an unknown one too, and took comments and favourites for it.
TEST(CampusSubjects, EachSubjectOpensItsOwnPageAndAnUnknownOneIsMissing) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const char* student, const QString& path, const QUrlQuery& fields = {},
                         const QByteArray& method = "POST") {
        return envelopeOf(manager, tourPeers()->http, method, path, student, fields);
    };

    // The ids the screens link to.
    QStringList ids;
    const auto linked = [&ids](const QString& id) {
        if (!id.isEmpty() && !ids.contains(id)) ids << id;
    };
    const QString prefix = QStringLiteral("sns://campus/subject/");
    for (const QJsonValue& poster : ask(kHong, "/sid/kivHomeService/vid/index", {}, "GET")
                                        .value("data")
                                        .toObject()
                                        .value("posters")
                                        .toArray())
        if (const QString url = text(poster.toObject().value("url")); url.startsWith(prefix))
            linked(url.mid(prefix.size()));
    const QJsonArray favourites =
        ask(kMing, kSubject + "/myFavoriteList").value("data").toObject().value("subjectList").toArray();
    for (const QJsonValue& row : favourites) linked(text(row.toObject().value("idSubject")));
    ASSERT_FALSE(ids.isEmpty()) << "no screen links to a subject";

    // Each page, and the subjects it offers to read on.
    QMap<QString, QJsonObject> pages;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString id = ids.at(i);
        SCOPED_TRACE(id.toStdString());
        const QJsonObject answer = ask(kHong, kSubject + "/details", {{"idSubject", id}});
        ASSERT_EQ(answer.value("state").toInt(), 1) << text(answer.value("msg")).toStdString();
        const QJsonObject page = answer.value("data").toObject();
        EXPECT_FALSE(text(page.value("subjectTitle")).isEmpty());
        pages.insert(id, page);
        for (const QJsonValue& other : page.value("wonderfulList").toArray())
            linked(text(other.toObject().value("idSubject")));
    }
    EXPECT_GE(pages.size(), 3) << "too few subjects to tell them apart";
    QSet<QString> titles, posters, bodies;
    for (const QJsonObject& page : pages) {
        titles << text(page.value("subjectTitle"));
        posters << text(page.value("subjectPoster"));
        bodies << QString::fromUtf8(QJsonDocument(page.value("contentList").toArray()).toJson());
    }
    EXPECT_EQ(titles.size(), pages.size()) << QStringList(titles.values()).join(", ").toStdString();
    EXPECT_EQ(posters.size(), pages.size());
    EXPECT_EQ(bodies.size(), pages.size());
    for (const QJsonValue& value : favourites) {
        const QJsonObject row = value.toObject();
        const QJsonObject page = pages.value(text(row.value("idSubject")));
        SCOPED_TRACE(text(row.value("idSubject")).toStdString());
        EXPECT_EQ(text(row.value("titleSubject")), text(page.value("subjectTitle")));
        EXPECT_EQ(number(row, "numCommet"), number(page.value("comment"), "numComment"));
    }

    // A subject nobody made.
    const QJsonValue hisCounts = ask(kMing, kIndex, {}, "GET").value("data");
    const QUrlQuery unknown{{"idSubject", "no-such-subject"}};
    QUrlQuery comment = unknown;
    comment.addQueryItem("comments", QStringLiteral("这个专题在哪里"));
    QUrlQuery favourite = unknown;
    favourite.addQueryItem("action", "1");
    for (const auto& [path, fields] :
         {std::pair{kSubject + "/details", unknown}, std::pair{kSubject + "/moreComments", unknown},
          std::pair{kSubject + "/comment", comment}, std::pair{kSubject + "/favorite", favourite}}) {
        SCOPED_TRACE(path.toStdString());
        const QJsonObject answer = ask(kMing, path, fields);
        EXPECT_EQ(answer.value("state").toInt(), 0);
        EXPECT_EQ(text(answer.value("msg")), QStringLiteral("专题不存在"));
    }
    const QJsonValue after = ask(kMing, kIndex, {}, "GET").value("data");
    for (const char* count : {"commentCount", "favoriteCount"})
        EXPECT_EQ(number(after, count), number(hisCounts, count)) << count;
}

// A subject's comments in the order the page asks for ("modeView" "0" newest first, "1" oldest
// first), page after page as the subject's page reads them (the next page's address, with the order
// and the stamp of the last comment it holds), are every comment of the record once, in that order:
// comments of the same time that a page ends between are not lost, and a comment written while
// someone pages is not read twice (oldest first it comes last). Failed before: the comments came
// newest first whatever was asked, and a page after a comment skipped those of its time.
TEST(CampusSubjects, ASubjectsCommentsComeInTheOrderAskedOnEveryPage) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString kId = QStringLiteral("1");
    peers::demo::CampusRecord& record = peers::demo::campusRecord();
    // Subject 1's 22 comments each get a twin of the same time, so that every page ends between
    // comments of one time somewhere; and both students write a few, through the service.
    for (const auto& c : record.commentsOn(QStringLiteral("3"), kId))
        record.addComment({c.id + QStringLiteral("-twin"),
                           c.kind,
                           c.targetId,
                           kHong,
                           c.content + QStringLiteral("（又一条）"),
                           c.timestamp,
                           {},
                           {}});
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(envelopeOf(manager, tourPeers()->http, "POST", kSubject + "/comment", i % 2 ? kHong : kMing,
                             {{"idSubject", kId}, {"comments", QStringLiteral("按顺序看第%1条").arg(i + 1)}})
                      .value("state")
                      .toInt(),
                  1);

    const auto idsOf = [](const QJsonArray& rows) {
        QStringList ids;
        for (const QJsonValue& row : rows) ids << text(row.toObject().value("idComment"));
        return ids;
    };
    // Every page in one order, as 小红 reads them; between the first and the second page 小明 writes
    // a comment. The pages and the record's comments when the first page was read.
    const auto readAll = [&](const char* modeView, const QString& writtenMeanwhile) {
        std::pair<QList<QStringList>, QStringList> out;
        for (const auto& c : record.commentsOn(QStringLiteral("3"), kId)) out.second << c.id;
        const QJsonObject first =
            envelopeOf(manager, tourPeers()->http, "POST", kSubject + "/details", kHong,
                       {{"idSubject", kId}, {"modeView", modeView}, {"forwardFlag", "1"}})
                .value("data")
                .toObject()
                .value("comment")
                .toObject();
        QJsonArray rows = first.value("commentList").toArray();
        QString next = text(first.value("nextPage"));
        out.first << idsOf(rows);
        EXPECT_EQ(envelopeOf(manager, tourPeers()->http, "POST", kSubject + "/comment", kMing,
                             {{"idSubject", kId}, {"comments", writtenMeanwhile}})
                      .value("state")
                      .toInt(),
                  1);
        for (int page = 0; !next.isEmpty() && !rows.isEmpty() && page < 10; ++page) {
            const QString last = text(rows.last().toObject().value("timestamp"));
            const QJsonObject more =
                envelopeOf(manager, tourPeers()->http, "POST", next, kHong,
                           {{"idSubject", kId}, {"modeView", modeView}, {"timestamp", last}})
                    .value("data")
                    .toObject();
            rows = more.value("commentList").toArray();
            next = text(more.value("nextPage"));
            out.first << idsOf(rows);
        }
        EXPECT_TRUE(next.isEmpty()) << "the pages did not end";
        return out;
    };

    for (const char* modeView : {"0", "1"}) {
        SCOPED_TRACE(modeView);
        const bool oldestFirst = QByteArray(modeView) == "1";
        const QString meanwhile =
            QStringLiteral("翻页的时候写的评论（%1）").arg(QString::fromLatin1(modeView));
        const auto [pages, atFirst] = readAll(modeView, meanwhile);
        ASSERT_GE(pages.size(), 3) << "too few pages to tell the order of the pages";
        for (qsizetype i = 0; i + 1 < pages.size(); ++i) EXPECT_EQ(pages.at(i).size(), 15) << "page " << i;
        QStringList expected = atFirst;
        if (!oldestFirst) std::reverse(expected.begin(), expected.end());
        // Oldest first, the comment written meanwhile is the last.
        if (oldestFirst)
            for (const auto& c : record.commentsOn(QStringLiteral("3"), kId))
                if (c.content == meanwhile) expected << c.id;
        QStringList read;
        for (const QStringList& page : pages) read << page;
        EXPECT_EQ(read.join(' ').toStdString(), expected.join(' ').toStdString());
    }
}

// Peers started from a state file kept before the record held the subjects (a campus with none)
// still open every subject the campus links to, as the demo made it; what people did, kept in the
// file, stays theirs (a subject comment of 小红's kept there is on its page and in her 我的评论).
TEST(CampusSubjects, AStateFileFromBeforeTheSubjectsStillOpensEverySubject) {
    StateFilePeers peersOnFile("campus-subjects");
    const QJsonObject kept{{"id", "kept1"},
                           {"kind", "3"},
                           {"target", "41"},
                           {"author", kHong},
                           {"content", "留在文件里的评论"},
                           {"timestamp", "1700000000000"}};
    const QJsonObject campus{{"version", 1}, {"comments", QJsonArray{kept}}};
    QDir().mkpath(QFileInfo(peersOnFile.stateFile()).path());
    QFile file(peersOnFile.stateFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << peersOnFile.stateFile().toStdString();
    file.write(
        QJsonDocument(QJsonObject{{"version", 1}, {"accounts", QJsonArray{}}, {"campus", campus}}).toJson());
    file.close();
    peersOnFile.run([&](peers::HttpTestServer& http, peers::ThriftTestServer&) {
        QNetworkAccessManager manager;
        for (const char* id : {"1", "2", "3", "41"}) {
            SCOPED_TRACE(id);
            const QJsonObject answer =
                envelopeOf(manager, http, "POST", kSubject + "/details", kMing, {{"idSubject", id}});
            EXPECT_EQ(answer.value("state").toInt(), 1) << text(answer.value("msg")).toStdString();
            EXPECT_FALSE(text(answer.value("data").toObject().value("subjectTitle")).isEmpty());
        }
        const QJsonValue page =
            envelopeOf(manager, http, "POST", kSubject + "/details", kMing, {{"idSubject", "41"}})
                .value("data");
        EXPECT_FALSE(rowWith(page, "idComment", "kept1").isEmpty());
        const QJsonValue hers = envelopeOf(manager, http, "POST", kMyComments, kHong, {}).value("data");
        EXPECT_FALSE(rowWith(hers, "cmtid", "kept1").isEmpty());
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
