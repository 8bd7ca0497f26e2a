// A row of someone's comments (我的评论, and a person page's comments) is drawn "评论<them>的帖子",
// "…的活动" or "…的专题": the person it names is whoever owns what the comment is on, as that
// post's, activity's or subject's own page names its owner.
#include "CampusRecordReads.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSet>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

const QString kPersonComments = QStringLiteral("/sid/userDetailService/vid/getUserCommentList");
const QString kSubjectPage = QStringLiteral("/sid/subjectService/vid/details");

// The owner of what a comment row is on, as its own page names them ("" when no page answers).
QString ownerByPage(QNetworkAccessManager& manager, const QByteArray& reader, const QJsonObject& row) {
    const QString type = text(row.value("type"));
    const QString link = text(row.value("linkId"));
    if (type == "1") return text(data(manager, kDetail, reader, {{"idPost", link}}).value("codeCreator"));
    if (type == "2")
        return text(data(manager, kActivityPage, reader, {{"idActivity", link}}).value("codeCreator"));
    if (type == "3") {
        const QJsonArray authors =
            data(manager, kSubjectPage, reader, {{"idSubject", link}}).value("authorList").toArray();
        return authors.isEmpty() ? QString() : text(authors.first().toObject().value("codeUser"));
    }
    return {};
}

// Every row of a list of comments, page after page (each further page older than the last row).
QList<QJsonObject> everyRow(QNetworkAccessManager& manager, const QString& path, const QByteArray& reader,
                            QUrlQuery fields) {
    QList<QJsonObject> rows;
    QSet<QString> seen;
    for (int page = 0; page < 20; ++page) {
        const QJsonArray list = data(manager, path, reader, fields).value("list").toArray();
        int fresh = 0;
        for (const QJsonValue& value : list) {
            const QJsonObject row = value.toObject();
            if (seen.contains(text(row.value("cmtid")))) continue;
            seen.insert(text(row.value("cmtid")));
            rows.append(row);
            ++fresh;
        }
        if (fresh == 0) break;
        fields.removeAllQueryItems("pageType");
        fields.removeAllQueryItems("timestamp");
        fields.addQueryItem("pageType", "more");
        fields.addQueryItem("timestamp", text(rows.last().value("timestamp")));
    }
    return rows;
}

// Each student's 我的评论 and the comments on a person's page, as either student reads them: every
// row names the owner of the post, activity or subject it is on. Failed before: the rows of comments
// on posts and activities named the commenter ("评论小明的帖子" under 小明's own comment on 王子涵's
// post).
TEST(MyCommentRows, EachRowNamesTheOwnerOfWhatItComments) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    struct List {
        QByteArray reader;
        QString path;
        QString person;  // the person whose comments they are ("" for the reader's own)
    };
    const QList<List> lists{{kMing, kMyComments, {}},
                            {kHong, kMyComments, {}},
                            {kHong, kPersonComments, kMing},
                            {kMing, kPersonComments, kHong},
                            {kMing, kPersonComments, "20002"}};
    QStringList differences;
    QSet<QString> typesSeen;
    int rowsRead = 0;
    for (const List& list : lists) {
        QUrlQuery fields;
        if (!list.person.isEmpty()) fields.addQueryItem("codeUser", list.person);
        for (const QJsonObject& row : everyRow(manager, list.path, list.reader, fields)) {
            ++rowsRead;
            typesSeen.insert(text(row.value("type")));
            const QString owner = ownerByPage(manager, list.reader, row);
            if (text(row.value("codeUser")) != owner || owner.isEmpty())
                differences << QStringLiteral(
                                   "%1 reads %2 %3: %4 on %5 %6 names %7 (%8), its page's owner \"%9\"")
                                   .arg(QString::fromLatin1(list.reader), list.path.section('/', -1),
                                        list.person, text(row.value("cmtid")), text(row.value("type")),
                                        text(row.value("linkId")), text(row.value("codeUser")),
                                        text(row.value("nameUser")), owner);
        }
    }
    EXPECT_GT(rowsRead, 20);
    EXPECT_TRUE(typesSeen.contains("1") && typesSeen.contains("2") && typesSeen.contains("3"))
        << QStringList(typesSeen.begin(), typesSeen.end()).join(',').toStdString();
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " of " << rowsRead << " rows differ:\n"
                                       << differences.mid(0, 12).join('\n').toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
