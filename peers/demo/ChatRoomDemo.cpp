// The circle chat rooms of the demo: the room relay "103" follows the circles' rules as the campus
// record has them when a line comes (CircleRules: a room's lines go to its members, a muted or
// blacklisted member's lines to no one, each line with its sender's role now) and tells a member
// what the managers did to them; circle 31's short history is sent once to each student (the
// campus record keeps that it was, and its times), waiting on the chat server until their first
// login; and the room notice of every circle (loaded, and saved by the circle's owner or a
// vice-owner into the campus record).
#include "ChatRelayBot.h"
#include "demo/CampusRecord.h"
#include "demo/ChatDemo.h"
#include "demo/CircleCounts.h"
#include "demo/CircleRules.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/RoomNotices.h"
#include "demo/UserCenterDemo.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>

#include <iterator>
#include <mutex>

namespace peers {
namespace {

const QString kRoom = QStringLiteral("31");

// Only a circle's managers change its notice; the editor shows this refusal to anyone else.
const QString kNotManager = QStringLiteral("只有圈主和副圈主可以修改聊天室公告");

HttpTestServer::Reply loadNotice(const HttpTestServer::Request& request) {
    const QString circle = request.field("idCircle");
    if (circle.isEmpty()) return HttpTestServer::Reply::envelope(0, 1, QString::fromUtf8("该圈子不存在"));
    const demo::CampusRecord::RoomNotice notice = demo::roomNotice(circle);
    // A circle without a notice answers without data.
    if (notice.content.isEmpty() && notice.begin == 0 && notice.end == 0)
        return HttpTestServer::Reply::envelope(1, 1);
    QJsonObject data{{"content", notice.content}, {"isShowNotice", notice.show ? 1 : 0}};
    if (notice.begin > 0) data.insert("timeBegin", QString::number(notice.begin));
    if (notice.end > 0) data.insert("timeEnd", QString::number(notice.end));
    return HttpTestServer::Reply::ok(data);
}

// The owner or a vice-owner saves the notice in the campus record; anyone else is refused and
// nothing changes.
HttpTestServer::Reply saveNotice(const HttpTestServer::Request& request) {
    const QString circle = request.field("idCircle");
    const QStringList managers = circle.isEmpty() ? QStringList() : demo::circleManagers(circle);
    if (managers.isEmpty()) return HttpTestServer::Reply::envelope(0, 1, QString::fromUtf8("该圈子不存在"));
    const QString code = demo::callerCode(request);
    if (code.isEmpty()) return HttpTestServer::Reply::envelope(1, 0, QStringLiteral("请先登录"));
    if (!managers.contains(code)) return HttpTestServer::Reply::envelope(0, 1, kNotManager);
    demo::CampusRecord::RoomNotice notice;
    notice.content = request.field("content");
    notice.show = request.field("isShowNotice") == QLatin1String("1");
    notice.begin = request.field("timeBegin").toLongLong();
    notice.end = request.field("timeEnd").toLongLong();
    demo::campusRecord().setRoomNotice(circle, notice);
    return HttpTestServer::Reply::ok();
}

// The room relay once it is online, for tellInRoom from any thread.
std::mutex& relayMutex() {
    static std::mutex mutex;
    return mutex;
}
QPointer<ChatRelayBot>& roomRelay() {
    static QPointer<ChatRelayBot> relay;
    return relay;
}

// The rooms' rules are the circles' as the record has them now: who hears a room, whether a line
// goes to it (the packet a withheld line is answered with comes from there too), the role it
// carries of its sender, and the sender's name, head and certification badge; a voice note's
// length is read from the file it names, as a comment's is.
ChatRelayBot::RoomRules circleRoomRules(const QString& base) {
    using demo::CircleRules;
    return {[](const QString& circle) { return CircleRules::roomListeners(circle); },
            [](const QString& circle, const QString& code, const QString& type) {
                return CircleRules::roomRefusal(circle, code, type);
            },
            [](const QString& circle, const QString& code) { return CircleRules::roomRole(circle, code); },
            [base](const QString& code) -> ChatRelayBot::Sender {
                const std::optional<demo::Person> person = demo::campusPerson(code);
                if (!person) return {};
                const QString badge = demo::certificationBadge(code);
                return {person->name, person->photo.isEmpty() ? QString() : base + person->photo,
                        badge.isEmpty() ? QString() : base + badge};
            },
            demo::chatVoiceLength};
}

struct Line {
    const char* from;
    const char* text;
};

// A minute between the history's lines.
constexpr qint64 kHistoryGap = 60000;

const Line kHistory[] = {
    {"20101", "大家好，今晚有人下棋吗？"},
    {"20103", "八点老地方，欢迎新同学"},
    {"10002", "我来！带上我的象棋"},
    {"10001", "好的，记得准时"},
    {"20101", "上周的残局我研究出来了，等会儿摆给大家看"},
    {"20103", "厉害，到时候讲讲"},
};

const DemoModule::Registration kChatRoom("circle chat room", [](DemoPeers& peers) {
    peers.http.handle("POST", kCircleService + "/getCircleNotice", loadNotice);
    peers.http.handle("POST", kCircleService + "/modifyCircleNotice", saveNotice);
    HttpTestServer& http = peers.http;
    DemoModule::whenRelayOnline("103", [&http](ChatRelayBot& bot) {
        bot.setRoomRules(circleRoomRules(http.baseUrl()));
        {
            std::lock_guard lock(relayMutex());
            roomRelay() = &bot;
        }
        // The history waits on the chat server (offline delivery) until each student logs in. Both
        // students read the same lines at the same times, their own lines among them. It is sent
        // to each once, at the times the campus gave it first: a start of the peers after that sends
        // nothing, so a room holds its lines once and the students' own lines after them.
        demo::CampusRecord& record = demo::campusRecord();
        const qint64 start = record.roomHistoryStart(
            kRoom, QDateTime::currentMSecsSinceEpoch() - qint64(std::size(kHistory)) * kHistoryGap);
        for (const auto& student : demo::kStudents) {
            if (!record.takeRoomHistory(kRoom, QString::fromLatin1(student.userCode))) continue;
            qint64 at = start;
            for (const Line& line : kHistory) {
                bot.send(
                    QString::fromLatin1(student.userCode),
                    bot.roomMessage(
                        kRoom, QString::fromUtf8(line.from),
                        {{"type", "1"}, {"message", QString::fromUtf8(line.text)}, {"codeProduct", "102"}},
                        at += kHistoryGap));
            }
        }
    });
});

}  // namespace

void demo::tellInRoom(const QString& circleId, const QString& code, const QString& type) {
    std::lock_guard lock(relayMutex());
    ChatRelayBot* relay = roomRelay();
    if (!relay) return;
    QMetaObject::invokeMethod(
        relay,
        [relay, circleId, code, type] {
            relay->send(code, {{"type", type}, {"idCircle", circleId}});
        },
        Qt::QueuedConnection);
}

}  // namespace peers
