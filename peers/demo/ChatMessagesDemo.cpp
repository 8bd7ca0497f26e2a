// The private chat's side of the community service and the file server: the chat history of two
// demo students (a greeting, texts, a picture and a voice note), the friends' feed news, the login
// points, conversation deletion, chat-media uploads (kept in the campus record) and their downloads,
// and one system card of every kind waiting for each student on the chat server.
#include "ChatRelayBot.h"
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/ChatDemo.h"
#include "demo/CommentMedia.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QUrlQuery>

#include <atomic>

namespace peers {
namespace {

QString& chatMediaFolder() {
    static QString folder;
    return folder;
}

// "http://<host>/" as the client addressed us.
QString chatHostOf(const HttpTestServer::Request& request) {
    const QByteArray host = request.header("host");
    return QStringLiteral("http://%1/").arg(QString::fromLatin1(host.isEmpty() ? "127.0.0.1:18080" : host));
}

QString chatMediaAddress(const QString& host, const QString& name) {
    return host + QStringLiteral("fileserver/file/?filePath=/chat/") + name;
}

// A file name of the media folder from a "filePath" value; empty for anything that is not one.
QString chatMediaName(const QString& filePath) {
    const QString name = QFileInfo(filePath).fileName();
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\')) return {};
    return name;
}

// A conversation's messages, oldest first, the same from both sides: what the campus record keeps
// of the pair (the demo's seeded conversation and every message the chat server took since). The
// feedback account's begins with its welcome.
HttpTestServer::Reply chatHistory(const HttpTestServer::Request& request) {
    const QString me = demo::callerCode(request);
    const QString other = request.field("codeUser");
    const QString host = chatHostOf(request);
    const auto entry = [&](qint64 at, const QString& sender, const QString& type, const QString& content,
                           const QString& audio = {}, const QString& extension = {}) {
        return QJsonObject{{"type", type},         {"content", content}, {"timeSend", QString::number(at)},
                           {"codeSender", sender}, {"audioTime", audio}, {"extensionType", extension}};
    };
    QJsonArray list;
    if (other == QLatin1String(demo::kFeedbackUser.userCode)) {
        const qint64 begin = demo::campusRecord().chatsBegin();
        list.append(entry(begin > 0 ? begin : QDateTime::currentMSecsSinceEpoch() - 3600 * 1000, other, "1",
                          QString::fromUtf8("你好，这里是意见反馈，有问题请留言。")));
    }
    if (!me.isEmpty() && other != me) {
        demo::foldChatMessages();
        for (const demo::CampusRecord::ChatMessage& m : demo::campusRecord().chatBetween(me, other)) {
            // The demo's own media are named by their path on this server.
            const bool here =
                m.type != QLatin1String("1") && m.content.startsWith(QLatin1String("fileserver/"));
            list.append(entry(m.at, m.from, m.type, here ? host + m.content : m.content, m.audioTime,
                              m.extensionType));
        }
    }
    return HttpTestServer::Reply::ok(QJsonObject{{"list", list}});
}

// A picture or voice note for a chat message: kept in the campus record under a name of its own, so
// the message that carries it opens it after a restart of the peers as before.
HttpTestServer::Reply chatUpload(const HttpTestServer::Request& request) {
    static std::atomic<int> serial{0};
    const HttpTestServer::Part* part = request.part("photo");
    const bool picture = part != nullptr;
    if (!part) part = request.part("audio");
    if (!part || part->data.isEmpty())
        return HttpTestServer::Reply::envelope(0, 1, QString::fromUtf8("上传失败"));
    demo::CampusRecord& record = demo::campusRecord();
    QString name;
    do {
        name = QStringLiteral("%1-%2.%3")
                   .arg(QDateTime::currentMSecsSinceEpoch())
                   .arg(++serial)
                   .arg(picture ? "jpg" : "caf");
    } while (record.hasChatUpload(name));
    record.setChatUpload(name, part->data);
    return HttpTestServer::Reply::ok(
        QJsonArray{QJsonObject{{"filePath", chatMediaAddress(chatHostOf(request), name)}}});
}

// A chat upload the record keeps, or one of the demo's own media in the folder; empty for none.
QByteArray chatMedia(const QString& name) {
    if (name.isEmpty()) return {};
    if (const QByteArray kept = demo::campusRecord().chatUpload(name); !kept.isEmpty()) return kept;
    QFile file(chatMediaFolder() + "/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

HttpTestServer::Reply chatDownload(const HttpTestServer::Request& request) {
    const QString name = chatMediaName(request.queryItem("filePath"));
    const QByteArray bytes = chatMedia(name);
    if (bytes.isEmpty()) return HttpTestServer::Reply::notFound();
    return HttpTestServer::Reply::raw(bytes,
                                      name.endsWith(".jpg") ? "image/jpeg" : "application/octet-stream");
}

void chatSeedMedia(const QString& folder) {
    QDir().mkpath(folder);
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(0x4a, 0x90, 0xd9));
    QPainter painter(&photo);
    painter.fillRect(60, 60, 180, 120, QColor(0xf5, 0xa6, 0x23));
    painter.end();
    saveDemoPicture(photo, folder + "/demo-photo.jpg", "JPG");
    QFile voice(folder + "/demo-voice.caf");
    if (voice.open(QIODevice::WriteOnly)) voice.write("campus-voice 4000");
}

// The setting of a student that names the system cards sent to them ("1,2,…": by their place in
// chatCards).
constexpr char kCardsSent[] = "systemCardsSent";

// One card of every kind from the system user "100", each naming something the demo holds (a feed
// post, an activity, one of the circle pages, a student).
QList<QVariantMap> chatCards(const QString& host) {
    const auto card = [&](const char* text, int type, const char* title, const char* content, const char* url,
                          const QString& image = {}, const char* posts = "0") {
        return QVariantMap{{"type", "1"},
                           {"message", QString::fromUtf8(text)},
                           {"extension", QVariantMap{{"type", QString::number(type)},
                                                     {"parseType", QString::number(type * 100 + 1)},
                                                     {"title", QString::fromUtf8(title)},
                                                     {"content", QString::fromUtf8(content)},
                                                     {"image", image},
                                                     {"fans", "36"},
                                                     {"members", "128"},
                                                     {"posts", posts},
                                                     {"url", QString::fromUtf8(url)}}}};
    };
    const QString photo = chatMediaAddress(host, "demo-photo.jpg");
    // The web page card names a page of this file server, on the port the client reached.
    QVariantMap webPage = card("推荐一个网页", 9, "", "", "");
    QVariantMap webExtension = webPage.value("extension").toMap();
    webExtension.insert("content", host + "fs/sys-message/1");
    webPage.insert("extension", webExtension);
    return {
        card("你的帖子被推荐了", 1, "社团招新视频", "欢迎大家来看看", "p1", photo),
        card("新活动开始报名", 2, "校园十佳歌手", "", "a1", photo),
        card("本周专题", 3, "毕业季", "", "41", photo),
        card("精选相册更新", 4, "秋日校园", "", "52"),
        card("你关注的圈子有新动态", 5, "摄影协会", "", "32"),
        card("有人关注了你", 6, "小红", "", "10002"),
        card("直播即将开始", 7, "迎新晚会直播", "", "1", photo),
        // The takeaway's goods, shop and order of the business demo data.
        card("你收藏的商品降价了", 8, "珍珠奶茶", "经典奶茶加Q弹珍珠", "3004", photo, "11"),
        webPage,
        card("新店开张", 10, "校园鲜果铺", "当季水果，切好送到寝室", "2003", photo),
        card("订单已送达", 11, "订单 5403", "精选果切拼盘 ×1", "5403", photo, "22.00"),
        card("成绩已公布，点击查询", 12, "", "", ""),
    };
}

// The newest news of the caller's friends, as the chat tab teases it ("小红：加入了圈子"): the first
// row of their 好友动态, as the feed answers it to them now, that tells of someone else. The teaser and
// the list it opens tell one thing, and what the record no longer holds (a circle left) leaves both.
HttpTestServer::Reply friendsNews(const HttpTestServer& server, const HttpTestServer::Request& request) {
    const QString list = QStringLiteral("/sid/feedService/vid/sevenFeedList");
    const HttpTestServer::Handler feed = server.handlerFor("*", list);
    if (!feed) return HttpTestServer::Reply::ok(QJsonObject{{"hasNew", 0}});
    HttpTestServer::Request newest = request;
    newest.path = list;
    newest.queryItems.clear();
    newest.formFields = {{"scope", "1"}, {"timestamp", "0"}};
    const HttpTestServer::Reply answer = feed(newest);
    const QJsonObject envelope = QJsonDocument::fromJson(answer.body).object().value("json").toObject();
    // A refusal (a session gone) is the teaser's too.
    if (answer.status != 200 || envelope.value("state").toInt() != 1) return answer;
    const QString me = demo::callerCode(request);
    for (const QJsonValue& row : envelope.value("data").toObject().value("list").toArray())
        if (row.toObject().value("codeUser").toVariant().toString() != me)
            return HttpTestServer::Reply::ok(QJsonObject{{"hasNew", 1}, {"feed", row.toObject()}});
    return HttpTestServer::Reply::ok(QJsonObject{{"hasNew", 0}});
}

const DemoModule::Registration kChatMessages("chat history, media and system cards", [](DemoPeers& peers) {
    chatMediaFolder() = peers.dataFolder + "/chat-media";
    chatSeedMedia(chatMediaFolder());
    demo::seedConversations();
    peers.http.handle("*", "/sid/imService/vid/chatRecords", chatHistory);
    // A conversation let go leaves the caller's chat friends (the campus record keeps it so).
    peers.http.handle("*", "/sid/imService/vid/delChatFriend", [](const HttpTestServer::Request& request) {
        const QString me = demo::callerCode(request);
        if (me.isEmpty()) return HttpTestServer::Reply::envelope(1, 0, QStringLiteral("请先登录"));
        const QString other = request.field("codeUser");
        if (other.isEmpty()) return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("参数错误"));
        // What the chat server took before goes in first: only a later message brings them back.
        demo::foldChatMessages();
        demo::campusRecord().dropChatFriend(me, other);
        return HttpTestServer::Reply::ok();
    });
    HttpTestServer* feedServer = &peers.http;
    peers.http.handle(
        "*", "/sid/feedService/vid/getNewFriendFeedRemind",
        [feedServer](const HttpTestServer::Request& request) { return friendsNews(*feedServer, request); });
    // The daily-login score: five points once a day per student, which their home (我的家) counts,
    // with its tip ("每日登录 积分+5"); later the same day, no tip and nothing earned. It greets a
    // launch with the launch notices: without them (--no-notices, for screenshots) there is no tip
    // and no score.
    const bool notices = peers.notices;
    peers.http.handle("*", "/sid/feedService/vid/score/", [notices](const HttpTestServer::Request& request) {
        const QString me = demo::callerCode(request);
        if (me.isEmpty()) return HttpTestServer::Reply::envelope(1, 0, QStringLiteral("请先登录"));
        constexpr int kDailyPoints = 5;
        if (!notices || !demo::campusRecord().scoreDailyLogin(me, QDate::currentDate().toString(Qt::ISODate),
                                                              kDailyPoints))
            return HttpTestServer::Reply::ok(QJsonObject{{"point", 0}});
        return HttpTestServer::Reply::ok(
            QJsonObject{{"pointState", QString::fromUtf8("每日登录 积分+5")}, {"point", kDailyPoints}});
    });
    peers.http.handle("POST", "/file/sid/message/flagTemp/0/", chatUpload);
    peers.http.handle("GET", "/fileserver/file/", chatDownload);

    // The system cards wait on the chat server (offline delivery) until each student logs in. Each
    // card goes to a student once: the cards sent are kept with the student's settings in the
    // campus record (and its state file), so a later start sends only a card not sent before.
    HttpTestServer* http = &peers.http;
    DemoModule::whenRelayOnline("100", [http](ChatRelayBot& bot) {
        // The file server's address once it listens.
        const QString host = http->baseUrl() + "/";
        const QList<QVariantMap> cards = chatCards(host);
        demo::CampusRecord& record = demo::campusRecord();
        const QString key = QString::fromLatin1(kCardsSent);
        for (const auto& student : demo::kStudents) {
            const QString code = QString::fromLatin1(student.userCode);
            QStringList sent = record.settingsOf(code).value(key).split(',', Qt::SkipEmptyParts);
            const qsizetype before = sent.size();
            for (int i = 0; i < cards.size(); ++i) {
                const QString card = QString::number(i + 1);
                if (sent.contains(card)) continue;
                bot.send(code, cards.at(i));
                sent << card;
            }
            if (sent.size() != before) record.setSetting(code, key, sent.join(','));
        }
    });
});

}  // namespace

QString demo::chatVoiceLength(const QString& address) {
    const QUrl url(address);
    if (url.path() != QLatin1String("/fileserver/file/")) return {};
    return demo::CommentMedia::lengthOf(chatMedia(chatMediaName(QUrlQuery(url).queryItemValue("filePath"))));
}

}  // namespace peers
