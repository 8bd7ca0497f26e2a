// What the demo peers' state file keeps beside the campus's facts: the pictures and voice notes
// sent in chats (a message opens them after a restart), and the mark that the authors of the posts
// placed in circles joined them (a file written before the mark is given those memberships once),
// and what an older file kept of someone who has since quit an activity.
#include "CampusRecordReads.h"
#include "demo/ChatDemo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

// A file uploaded as the chat's composer uploads it (one part, named field); the address the
// answer gives it, empty when refused.
QString uploadChatMedia(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                        const QByteArray& student, const QString& field, const QString& file,
                        const QByteArray& bytes) {
    return uploadFile(manager, server, student, QStringLiteral("/file/sid/message/flagTemp/0/"), field, file,
                      QStringLiteral("application/octet-stream"), bytes, QStringLiteral("filePath"));
}

// The bytes at an address of the peers as a student fetches them, on the port the peers answer on
// now (the run command's peers answer on the same port at every start; these on a new one).
QByteArray fetchedAs(QNetworkAccessManager& manager, peers::HttpTestServer& server, const QString& address,
                     const QByteArray& student) {
    QUrl url(address);
    const QUrl now = server.url(QStringLiteral("/"));
    url.setHost(now.host());
    url.setPort(now.port());
    QNetworkRequest request(url);
    request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student);
    QNetworkReply* reply = manager.get(request);
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QByteArray body =
        reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray("not found");
    reply->deleteLater();
    return body;
}

// A picture and a voice note 小明 sends in a chat open for 小红 after the peers start again from their
// state file on a new scratch folder, as the run command's next start does; what is sent after the
// restart is a file of its own. Failed before: the uploads lived in the scratch folder only, and
// their addresses answered "not found" after the restart.
TEST(CampusRecord, AChatsPictureAndVoiceNoteOpenAfterARestart) {
    StateFilePeers peersOnFile("chat-uploads");
    QNetworkAccessManager manager;
    struct Sent {
        const char* what;
        const char* field;
        const char* file;
        QByteArray bytes;
        QString address = {};
    };
    Sent sent[] = {
        {"a picture", "photo", "image.jpg", pngOf(QColor("#3070a0"))},
        {"a voice note", "audio", "voice.caf", QByteArray("campus-voice 3200 ").repeated(40)},
    };
    peersOnFile.run([&](peers::HttpTestServer& http) {
        for (Sent& s : sent) {
            SCOPED_TRACE(s.what);
            s.address = uploadChatMedia(manager, http, kMing, QString::fromLatin1(s.field),
                                        QString::fromLatin1(s.file), s.bytes);
            ASSERT_FALSE(s.address.isEmpty());
            EXPECT_EQ(fetchedAs(manager, http, s.address, kHong), s.bytes);
        }
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        for (const Sent& s : sent) {
            SCOPED_TRACE(s.what);
            EXPECT_EQ(fetchedAs(manager, http, s.address, kHong), s.bytes) << "after the restart";
        }
        const QByteArray later = pngOf(QColor("#a07030"));
        const QString address = uploadChatMedia(manager, http, kMing, "photo", "image.jpg", later);
        ASSERT_FALSE(address.isEmpty());
        EXPECT_NE(address, sent[0].address);
        EXPECT_EQ(fetchedAs(manager, http, address, kHong), later);
        EXPECT_EQ(fetchedAs(manager, http, sent[0].address, kHong), sent[0].bytes)
            << "the first picture after another was sent";
    });
}

// The state file as a JSON object, changed by edit and written back.
void editStateFile(const QString& path, const std::function<void(QJsonObject& campus)>& edit) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject campus = state.value("campus").toObject();
    ASSERT_FALSE(campus.isEmpty()) << "no campus in the state file";
    edit(campus);
    state.insert("campus", campus);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(state).toJson());
}

// A person's standing taken out of a circle of the file's campus, as a file that never had it (or
// whose person left) has it.
void dropStanding(QJsonObject& campus, const QString& circleId, const QString& code) {
    QJsonObject circles = campus.value("circles").toObject();
    QJsonObject circle = circles.value(circleId).toObject();
    QJsonArray people;
    for (const QJsonValue& p : circle.value("people").toArray())
        if (p.toObject().value("code").toString() != code) people.append(p);
    EXPECT_LT(people.size(), circle.value("people").toArray().size())
        << code.toStdString() << " has no standing in " << circleId.toStdString();
    circle.insert("people", people);
    circles.insert(circleId, circle);
    campus.insert("circles", circles);
}

// A state file written before the peers placed the authors of the demo's posts in their circles
// (no mark, none of those memberships) loads with them: the author of 读书会's post p4 is its member
// again, in its count and in their circle list. The author of 摄影协会's p0, put on its black list
// meanwhile, stays there. Once placed (the mark written back), an author who left stays out.
// Failed before: a file without the memberships never had them.
TEST(CampusRecord, AnOlderStateFileIsGivenThePlacedAuthorsMemberships) {
    StateFilePeers peersOnFile("placed-authors");
    QNetworkAccessManager manager;
    const auto authorOf = [&](peers::HttpTestServer& http, const char* postId) {
        return text(envelopeOf(manager, http, "POST", kDetail, kHong, {{"idPost", postId}})
                        .value("data")
                        .toObject()
                        .value("codeCreator"));
    };
    const auto members = [&](peers::HttpTestServer& http, const QString& circle) {
        return number(
            rowWith(
                envelopeOf(manager, http, "POST", kCircleInfo, kHong, {{"idCircle", circle}}).value("data"),
                "idCircle", circle),
            "numMember");
    };
    const auto inCircle = [&](peers::HttpTestServer& http, const QString& code, const QString& circle) {
        const QJsonValue circles = envelopeOf(manager, http, "POST", kCircles + "/getCreateCircleList4New",
                                              kHong, {{"codeUser", code}})
                                       .value("data");
        return !rowWith(circles, "idCircle", circle).isEmpty();
    };
    const auto blacklisted = [&](peers::HttpTestServer& http, const QString& code, const QString& circle) {
        const QJsonValue list =
            envelopeOf(manager, http, "POST", kCircles + "/getCircleBlackList", kMing, {{"idCircle", circle}})
                .value("data");
        return !rowWith(list, "codeUser", code).isEmpty();
    };
    QString reader;        // p4's author, in 读书会 (34)
    QString photographer;  // p0's author, in 摄影协会 (32)
    int readers = 0;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        reader = authorOf(http, "p4");
        photographer = authorOf(http, "p0");
        ASSERT_FALSE(reader.isEmpty());
        ASSERT_FALSE(photographer.isEmpty());
        ASSERT_TRUE(inCircle(http, reader, "34")) << reader.toStdString();
        readers = members(http, "34");
        // 小明, 摄影协会's vice-owner, puts p0's author on its black list.
        ASSERT_EQ(envelopeOf(manager, http, "POST", kCircles + "/postCircleMemberState", kMing,
                             {{"idCircle", "32"}, {"codeUser", photographer}, {"state", "1"}})
                      .value("state")
                      .toInt(),
                  1);
        ASSERT_TRUE(blacklisted(http, photographer, "32"));
    });
    // As older peers wrote it: no mark, and 读书会 without the author of its placed post.
    editStateFile(peersOnFile.stateFile(), [&](QJsonObject& campus) {
        EXPECT_TRUE(campus.value("authorsPlaced").toBool()) << "the file has no mark of the placement";
        campus.remove("authorsPlaced");
        dropStanding(campus, "34", reader);
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        EXPECT_TRUE(inCircle(http, reader, "34")) << "p4's author is not in 读书会";
        EXPECT_EQ(members(http, "34"), readers);
        EXPECT_TRUE(blacklisted(http, photographer, "32")) << "p0's author came off 摄影协会's black list";
        EXPECT_FALSE(inCircle(http, photographer, "32"));
    });
    // Placed once, and written so: the author leaving 读书会 since is not put back.
    editStateFile(peersOnFile.stateFile(), [&](QJsonObject& campus) {
        EXPECT_TRUE(campus.value("authorsPlaced").toBool()) << "the placement was not written";
        dropStanding(campus, "34", reader);
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        EXPECT_FALSE(inCircle(http, reader, "34")) << "p4's author came back to 读书会";
        EXPECT_EQ(members(http, "34"), readers - 1);
    });
}

// The threads of the posts the lists make up are the record's from the first start; a state file of
// older peers without them is given them once (no comment twice), and a seeded comment deleted after
// that stays deleted.
// Failed before: those threads were the post pages' own, in nobody's 我的评论.
TEST(CampusRecord, AnOlderStateFileIsGivenTheMadeUpThreadsOnce) {
    StateFilePeers peersOnFile("made-up-threads");
    QNetworkAccessManager manager;
    const QString post = QStringLiteral("up10001-4");
    const QString his = post + "-c4";
    const QString hisOnAnother = QStringLiteral("up10001-9-c4");
    // 小明's 我的评论 read to its end, and the ids of the post's thread as 小红 reads it, oldest first.
    const auto hisComments = [&](peers::HttpTestServer& http) {
        QStringList ids;
        QUrlQuery asked;
        for (int pages = 0; pages < 50; ++pages) {
            const QJsonArray page = envelopeOf(manager, http, "POST", kMyComments, kMing, asked)
                                        .value("data")
                                        .toObject()
                                        .value("list")
                                        .toArray();
            if (page.isEmpty()) break;
            for (const QJsonValue& row : page) ids << text(row.toObject().value("cmtid"));
            asked = {{"pageType", "more"}, {"timestamp", text(page.last().toObject().value("timestamp"))}};
        }
        return ids;
    };
    const auto thread = [&](peers::HttpTestServer& http) {
        QStringList ids;
        const QJsonValue page =
            envelopeOf(manager, http, "POST", kDetail, kHong, {{"idPost", post}, {"modeView", "1"}})
                .value("data");
        for (const QJsonValue& c : page.toObject().value("commentsList").toArray())
            ids << text(c.toObject().value("idComment"));
        return ids;
    };
    QStringList seeded;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        seeded = thread(http);
        EXPECT_EQ(seeded.size(), 4) << seeded.join(' ').toStdString();
        EXPECT_EQ(hisComments(http).count(his), 1);
    });
    // As older peers wrote it: no mark, and the post's thread not in the record.
    editStateFile(peersOnFile.stateFile(), [&](QJsonObject& campus) {
        EXPECT_TRUE(campus.value("threadsMadeUp").toBool()) << "the file has no mark of the made-up threads";
        campus.remove("threadsMadeUp");
        QJsonArray kept;
        for (const QJsonValue& c : campus.value("comments").toArray())
            if (!c.toObject().value("id").toString().startsWith(post + "-")) kept.append(c);
        campus["comments"] = kept;
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        EXPECT_EQ(thread(http), seeded);
        const QStringList comments = hisComments(http);
        EXPECT_EQ(comments.count(his), 1);
        EXPECT_EQ(comments.count(hisOnAnother), 1);
        ASSERT_EQ(envelopeOf(manager, http, "POST", "/sid/postService/vid/delComment", kMing,
                             {{"idPostcomment", his}})
                      .value("state")
                      .toInt(),
                  1);
    });
    // Given once, and written so: the comment he deleted is not given back.
    peersOnFile.run([&](peers::HttpTestServer& http) {
        EXPECT_EQ(thread(http).size(), seeded.size() - 1);
        EXPECT_EQ(hisComments(http).count(his), 0);
    });
}

// A state file written before a quit took the form's answers along still holds those of 小红, who
// quit: her page asks her form anew, and a new sign-up's answers are the ones it gives.
// Failed before: the page gave her old name and number to prefill the form.
TEST(CampusRecord, AnOlderStateFilesAnswersOfAQuitterAreNotGivenBack) {
    StateFilePeers peersOnFile("quit-answers");
    QNetworkAccessManager manager;
    const QString join = QString::fromLatin1(kActivities) + "/postJoinActivity";
    const QString quit = QString::fromLatin1(kActivities) + "/postQuitActivity";
    const auto form = [&](peers::HttpTestServer& http) {
        return envelopeOf(manager, http, "POST", kActivityPage, kHong, {{"idActivity", "a10"}})
            .value("data")
            .toObject()
            .value("personalData")
            .toObject();
    };
    const auto state = [&](peers::HttpTestServer& http, const QString& path, const QUrlQuery& fields) {
        // The activity service writes its state as a number or as text.
        return envelopeOf(manager, http, "POST", path, kHong, fields).value("state").toVariant().toInt();
    };
    QJsonObject answers;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        ASSERT_EQ(state(http, join, {{"idActivity", "a10"}, {"realName", "王小红"}, {"tel", "13900000002"}}),
                  1);
        answers = form(http);
        ASSERT_EQ(text(answers.value("realName")), QStringLiteral("王小红"));
        ASSERT_EQ(state(http, quit, {{"idActivity", "a10"}}), 1);
    });
    // As older peers wrote it: the quitter's answers kept.
    editStateFile(peersOnFile.stateFile(), [&](QJsonObject& campus) {
        QJsonObject kept = campus.value("activityAnswers").toObject();
        kept.insert(QString::fromLatin1(kHong), QJsonObject{{"a10", answers}});
        campus.insert("activityAnswers", kept);
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        EXPECT_TRUE(text(form(http).value("realName")).isEmpty()) << "the page gives her old answers";
        ASSERT_EQ(state(http, join, {{"idActivity", "a10"}, {"realName", "小红"}, {"tel", "13900000003"}}),
                  1);
        EXPECT_EQ(text(form(http).value("realName")), QStringLiteral("小红"));
        EXPECT_EQ(text(form(http).value("tel")), QStringLiteral("13900000003"));
    });
}

// A state file that does not read (cut in half by a full disk or a crash, or written by other
// peers) is set aside beside it under a name of its own, byte for byte, and the peers say so in
// words that name what happened; the campus starts from the seeds and is written to a new file,
// never over the old one. Failed before: the cut file was "ignored (unknown version)" and the first
// change wrote the seeds over it, the account made on the spot and every comment gone.
TEST(CampusRecord, AStateFileThatDoesNotReadIsKeptBesideAndTold) {
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray&)> spoil;
        const char* told;
    };
    const Case cases[] = {
        {"cut in half", [](const QByteArray& whole) { return whole.left(whole.size() / 2); }, "damaged"},
        {"of another version",
         [](const QByteArray& whole) {
             QJsonObject state = QJsonDocument::fromJson(whole).object();
             state.insert("version", 99);
             return QJsonDocument(state).toJson();
         },
         "version 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StateFilePeers peersOnFile("spoilt-state");
        QNetworkAccessManager manager;
        peersOnFile.run([&](peers::HttpTestServer& http) {
            ASSERT_FALSE(registerOnTheSpot(http).isEmpty());
            EXPECT_EQ(text(envelopeOf(manager, http, "POST", "/sid/postService/vid/commentPost", kMing,
                                      {{"idPost", "p0"}, {"comments", "留个脚印"}})
                               .value("state")),
                      QStringLiteral("1"));
        });
        QFile file(peersOnFile.stateFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        ASSERT_TRUE(whole.contains("留个脚印"));
        const QByteArray spoilt = c.spoil(whole);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(spoilt);
        file.close();

        peersOnFile.run([&](peers::HttpTestServer& http) {
            // A change of the new campus is written, and not over the file that did not read.
            EXPECT_EQ(text(envelopeOf(manager, http, "POST", "/sid/postService/vid/commentPost", kHong,
                                      {{"idPost", "p0"}, {"comments", "新的开始"}})
                               .value("state")),
                      QStringLiteral("1"));
        });
        const QString notice = peersOnFile.notice();
        EXPECT_TRUE(notice.contains(QStringLiteral("does not read")) && notice.contains(c.told))
            << notice.toStdString();
        const QFileInfoList aside =
            QFileInfo(peersOnFile.stateFile())
                .dir()
                .entryInfoList({QFileInfo(peersOnFile.stateFile()).fileName() + ".unreadable-*"});
        ASSERT_EQ(aside.size(), 1) << notice.toStdString();
        EXPECT_TRUE(notice.contains(aside.first().absoluteFilePath())) << notice.toStdString();
        QFile kept(aside.first().absoluteFilePath());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), spoilt) << "the file set aside is not the one that did not read";
        QFile now(peersOnFile.stateFile());
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        const QByteArray written = now.readAll();
        EXPECT_TRUE(QJsonDocument::fromJson(written).isObject());
        EXPECT_TRUE(written.contains("新的开始"));
    }
}

// Every message the chat server kept since the last fold goes into the campus as one change: a
// burst of thousands is one write of the state file, where it was a whole file per message (about
// 12,000 messages held every answer of the peers for minutes).
TEST(CampusRecord, ABatchOfFoldedChatMessagesIsOneWriteOfTheStateFile) {
    StateFilePeers peersOnFile("folded-chats");
    QTemporaryDir serverFiles;
    ASSERT_TRUE(serverFiles.isValid());
    const QString log = serverFiles.path() + "/messages.jsonl";
    QFile lines(log);
    ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
    constexpr int kMessages = 3000;
    for (int i = 0; i < kMessages; ++i) {
        const QByteArray body =
            QJsonDocument(QJsonObject{{"type", "1"}, {"message", QStringLiteral("第%1条").arg(i)}})
                .toJson(QJsonDocument::Compact);
        lines.write(QJsonDocument(
                        QJsonObject{{"from", i % 2 ? QString::fromLatin1(kMing) : QString::fromLatin1(kHong)},
                                    {"to", i % 2 ? QString::fromLatin1(kHong) : QString::fromLatin1(kMing)},
                                    {"id", QStringLiteral("burst-%1").arg(i)},
                                    {"at", QString::number(1700000000000LL + i)},
                                    {"body", QString::fromUtf8(body)}})
                        .toJson(QJsonDocument::Compact) +
                    "\n");
    }
    lines.close();
    int writes = -1;
    peersOnFile.run([&](peers::HttpTestServer&) {
        ASSERT_TRUE(peers::demo::flushCampusState());
        const int before = peers::demo::campusStateWrites();
        peers::demo::readChatMessagesFrom(log);
        peers::demo::foldChatMessages();
        // Folded again: nothing new, no change.
        peers::demo::foldChatMessages();
        ASSERT_TRUE(peers::demo::flushCampusState());
        writes = peers::demo::campusStateWrites() - before;
    });
    EXPECT_EQ(writes, 1);
    QFile state(peersOnFile.stateFile());
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    const QByteArray saved = state.readAll();
    EXPECT_TRUE(saved.contains("burst-0") && saved.contains("burst-2999"));
}

// Messages the chat server kept without a stanza id: two of one sender in one millisecond are two
// messages, a third of that millisecond folded later a third; the next peers read the server's file
// again from its start and keep none of them twice.
TEST(CampusRecord, ChatMessagesWithoutAnIdInOneMillisecondAreEachKeptOnce) {
    StateFilePeers peersOnFile("idless-chats");
    QTemporaryDir serverFiles;
    ASSERT_TRUE(serverFiles.isValid());
    const QString log = serverFiles.path() + "/messages.jsonl";
    constexpr qint64 kAt = 1700000000000LL;
    const auto append = [&](const char* from, const char* to, const QString& id, const QString& text) {
        QFile lines(log);
        ASSERT_TRUE(lines.open(QIODevice::Append));
        const QByteArray body =
            QJsonDocument(QJsonObject{{"type", "1"}, {"message", text}}).toJson(QJsonDocument::Compact);
        QJsonObject line{
            {"from", from}, {"to", to}, {"at", QString::number(kAt)}, {"body", QString::fromUtf8(body)}};
        if (!id.isEmpty()) line.insert("id", id);
        lines.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + "\n");
    };
    // The texts of the two students' messages of that millisecond, in the order kept.
    const auto kept = [] {
        QStringList texts;
        for (const auto& m : peers::demo::campusRecord().chatBetween(kMing, kHong))
            if (m.at == kAt) texts << m.content;
        return texts;
    };
    append(kMing, kHong, {}, QStringLiteral("甲"));
    append(kMing, kHong, {}, QStringLiteral("乙"));
    append(kHong, kMing, {}, QStringLiteral("丙"));
    append(kMing, kHong, QStringLiteral("with-id"), QStringLiteral("丁"));
    const QStringList all{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                          QStringLiteral("丁"), QStringLiteral("戊")};
    peersOnFile.run([&](peers::HttpTestServer&) {
        peers::demo::readChatMessagesFrom(log);
        peers::demo::foldChatMessages();
        append(kMing, kHong, {}, QStringLiteral("戊"));
        peers::demo::foldChatMessages();
        peers::demo::foldChatMessages();
        EXPECT_EQ(kept(), all);
        ASSERT_TRUE(peers::demo::flushCampusState());
        peers::demo::readChatMessagesFrom({});
    });
    peersOnFile.run([&](peers::HttpTestServer&) {
        EXPECT_EQ(kept(), all) << "read back from the state file";
        peers::demo::readChatMessagesFrom(log);
        peers::demo::foldChatMessages();
        EXPECT_EQ(kept(), all) << "the server's file read again from its start";
        peers::demo::readChatMessagesFrom({});
    });
}

// What people wrote comes back from the state file character for character, whatever it holds:
// quotes, backslashes, line breaks and other control characters, text of every script and
// emoji, in a comment (with the people it answers and mentions) and a chat message. The file reads
// as strict JSON, and a restart finds each as it was written.
TEST(CampusRecord, TheStateFileKeepsEveryCharacterOfWhatPeopleWrote) {
    const QString texts[] = {
        QStringLiteral("他说：\"明天见\""),
        QStringLiteral("C:\\课表\\第1周.txt \\"),
        QStringLiteral("第一行\n第二行\r\n\t缩进"),
        QString(QChar(0x01)) + QStringLiteral("控制") + QChar(0x1f) + QChar(0x08) + QChar(0x0c),
        QStringLiteral("emoji 😀👍🏽 and ünïcödé ≠ ascii / </script>"),
        QString(),
        QStringLiteral("\\\""),
    };
    StateFilePeers peersOnFile("every-character");
    peers::demo::CampusRecord& record = peers::demo::campusRecord();
    QStringList ids;
    peersOnFile.run([&](peers::HttpTestServer&) {
        int n = 0;
        for (const QString& t : texts) {
            peers::demo::CampusRecord::Comment comment;
            comment.targetId = QStringLiteral("p0");
            comment.author = QString::fromLatin1(kMing);
            comment.content = t;
            comment.replyTo = QString::fromLatin1(kHong);
            comment.mentions = {QString::fromLatin1(kHong), t};
            comment.timestamp = 1700000000000LL + n;
            ids << record.addComment(comment);
            peers::demo::CampusRecord::ChatMessage message;
            message.from = QString::fromLatin1(kMing);
            message.to = QString::fromLatin1(kHong);
            message.id = QStringLiteral("every-character-%1").arg(n++);
            message.at = 1700000000000LL + n;
            message.content = t;
            message.audioTime = t;
            ASSERT_TRUE(record.addChatMessage(message));
        }
        ASSERT_TRUE(peers::demo::flushCampusState());
    });
    QFile file(peersOnFile.stateFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Compact JSON, and strict: a control character in a string is escaped (Qt's reader takes it
    // raw; others do not).
    EXPECT_FALSE(std::any_of(written.begin(), written.end(), [](char c) { return uchar(c) < 0x20; }))
        << "a control character written as it is";
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(written, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " at " << error.offset;
    EXPECT_EQ(document.object().value("version").toInt(), 1);
    peersOnFile.run([&](peers::HttpTestServer&) {
        QMap<QString, peers::demo::CampusRecord::Comment> comments;
        for (const auto& c : record.commentsOn(QStringLiteral("1"), QStringLiteral("p0")))
            comments.insert(c.id, c);
        QMap<QString, peers::demo::CampusRecord::ChatMessage> messages;
        for (const auto& m : record.chatBetween(QString::fromLatin1(kMing), QString::fromLatin1(kHong)))
            messages.insert(m.id, m);
        for (int n = 0; n < int(std::size(texts)); ++n) {
            SCOPED_TRACE(texts[n].toStdString());
            ASSERT_TRUE(comments.contains(ids[n])) << ids[n].toStdString();
            const auto& c = comments[ids[n]];
            EXPECT_EQ(c.content, texts[n]);
            EXPECT_EQ(c.author, QString::fromLatin1(kMing));
            EXPECT_EQ(c.replyTo, QString::fromLatin1(kHong));
            EXPECT_EQ(c.mentions, QStringList({QString::fromLatin1(kHong), texts[n]}));
            EXPECT_EQ(c.timestamp, 1700000000000LL + n);
            const QString id = QStringLiteral("every-character-%1").arg(n);
            ASSERT_TRUE(messages.contains(id));
            EXPECT_EQ(messages[id].content, texts[n]);
            EXPECT_EQ(messages[id].audioTime, texts[n]);
            EXPECT_EQ(messages[id].at, 1700000000001LL + n);
        }
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
