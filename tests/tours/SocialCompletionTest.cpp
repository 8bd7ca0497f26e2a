// A social account's completion as the client sends it: the head the completion uploaded first (the
// social platform's picture, the part "photo" of the head upload) and then names by its file id is
// the person's head on their home and their page, as they and the other student read it, and
// still after a restart of the peers on their state file.
#include "CampusRecordReads.h"

#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QNetworkAccessManager>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::bytesAt;
using campus_record_reads::data;
using campus_record_reads::envelope;
using campus_record_reads::kAvatarUpload;
using campus_record_reads::kHong;
using campus_record_reads::kIndex;
using campus_record_reads::kMing;
using campus_record_reads::kPersonDetails;
using campus_record_reads::kPersonPage;
using campus_record_reads::pngOf;
using campus_record_reads::text;
using campus_record_reads::uploadPng;
using testing_support::tourPeers;

// Where a screen reads 小红's head: the endpoint, its reader and its fields.
struct HeadRead {
    const char* what;
    QString path;
    const char* reader;
    QUrlQuery fields;
    QByteArray method;
};

TEST(SocialCompletion, TheHeadItUploadedIsThePersonsHeadOnTheirHomeAndPageAfterARestart) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const HeadRead reads[] = {
        {"我的家", kIndex, kHong, {}, "GET"},
        {"her page as hers", kPersonPage, kHong, {{"codeUser", kHong}}, "POST"},
        {"her page as his", kPersonPage, kMing, {{"codeUser", kHong}}, "POST"},
        {"her details as his", kPersonDetails, kMing, {{"codeUser", kHong}}, "POST"},
    };
    // The picture her social account brings, uploaded as the completion uploads it (a Sina head:
    // PNG bytes under the name the client gives them), with her session.
    const QByteArray picture = pngOf(QColor("#c0306a"));
    const QString fileId = uploadPng(manager, tourPeers()->http, kHong, kAvatarUpload,
                                     QStringLiteral("photo"), QStringLiteral("sina_icon.jpg"), picture);
    ASSERT_FALSE(fileId.isEmpty()) << "the head upload gave no file id";
    const QJsonObject completed = envelope(manager, QStringLiteral("/sns/oauth/updateUser"), kHong,
                                           {{"nickBound", "微博小红"},
                                            {"sex", "2"},
                                            {"accountId", "weibo-2"},
                                            {"source", "01"},
                                            {"fileId", fileId}});
    ASSERT_EQ(completed.value("state").toInt(), 1) << text(completed.value("msg")).toStdString();

    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart of the peers" : "at once");
        if (restarted) {
            ASSERT_TRUE(testing_support::restartTourPeers());
        }
        for (const HeadRead& read : reads) {
            SCOPED_TRACE(read.what);
            const QString head =
                text(data(manager, read.path, read.reader, read.fields, read.method).value("photoUser"));
            ASSERT_FALSE(head.isEmpty());
            EXPECT_TRUE(bytesAt(manager, head) == picture) << "the head drawn is " << head.toStdString();
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
