// The private conversations of the campus: the demo's seeded one between the two demo students, and
// every message the chat server took between two people since, read from the file the server
// keeps them in and folded into the campus record as the server writes them.
#include "demo/CampusRecord.h"
#include "demo/ChatDemo.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/PeoplePresence.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <mutex>

namespace peers::demo {
namespace {

// How far the server's file was read (complete lines only), and how many messages without an id
// each sender had in each millisecond so far ("from\nat").
struct Reading {
    std::mutex mutex;
    QString path;
    qint64 offset = 0;
    QHash<QString, int> idless;
};

Reading& reading() {
    static Reading state;
    return state;
}

// What tells the peers the server kept a line: its file (and its folder, until the first line makes
// the file). It lives on the thread that started the chat, whose loop runs its folds.
std::unique_ptr<QFileSystemWatcher>& watcher() {
    static std::unique_ptr<QFileSystemWatcher> watching;
    return watching;
}

// The peers that ran read their server's file; the next ones read their own.
const DemoModule::Forgetting kForgetReading([] {
    watcher().reset();
    std::lock_guard lock(reading().mutex);
    reading().path.clear();
    reading().offset = 0;
    reading().idless.clear();
});

// Watches the file once it is there (a watch is on a file that exists), and folds what it holds.
void watchAndFold(const QString& path) {
    QFileSystemWatcher* watching = watcher().get();
    if (watching && QFileInfo::exists(path) && !watching->files().contains(path)) watching->addPath(path);
    foldChatMessages();
}

QString textOf(const QJsonValue& value) { return value.toVariant().toString(); }

// A line of the server's file as a message between two people; nullopt for everything else.
std::optional<CampusRecord::ChatMessage> privateMessage(const QJsonObject& line) {
    CampusRecord::ChatMessage message;
    message.from = textOf(line.value("from"));
    message.to = textOf(line.value("to"));
    message.id = textOf(line.value("id"));
    message.at = textOf(line.value("at")).toLongLong();
    if (message.from.isEmpty() || message.to.isEmpty() || message.at <= 0) return std::nullopt;
    // Between people, and what someone writes to the feedback account (its conversation keeps it).
    const bool feedback = message.to == QLatin1String(kFeedbackUser.userCode);
    if (isSystemUser(message.from) || (isSystemUser(message.to) && !feedback)) return std::nullopt;
    const QJsonObject body = QJsonDocument::fromJson(textOf(line.value("body")).toUtf8()).object();
    if (body.contains("idCircle")) return std::nullopt;
    message.type = textOf(body.value("type"));
    if (message.type != QLatin1String("1") && message.type != QLatin1String("2") &&
        message.type != QLatin1String("3"))
        return std::nullopt;
    message.content = textOf(body.value("message"));
    if (message.content.trimmed().isEmpty()) return std::nullopt;
    message.audioTime = textOf(body.value("audioTime"));
    message.extensionType = textOf(body.value("extensionType"));
    return message;
}

}  // namespace

void readChatMessagesFrom(const QString& path) {
    {
        std::lock_guard lock(reading().mutex);
        if (reading().path == path) return;
        reading().path = path;
        reading().offset = 0;
        reading().idless.clear();
    }
    if (path.isEmpty()) {
        watcher().reset();
        return;
    }
    // Folded as the server keeps them: a stop of any kind finds them in the record already.
    watcher() = std::make_unique<QFileSystemWatcher>(QStringList{QFileInfo(path).absolutePath()});
    QObject::connect(watcher().get(), &QFileSystemWatcher::directoryChanged, [path] { watchAndFold(path); });
    QObject::connect(watcher().get(), &QFileSystemWatcher::fileChanged, [path] { watchAndFold(path); });
    // What the file holds from before (a chat folder the peers keep) goes in now.
    watchAndFold(path);
}

void foldChatMessages() {
    std::lock_guard lock(reading().mutex);
    if (reading().path.isEmpty()) return;
    QFile file(reading().path);
    // Nothing kept yet: the server writes the file with its first message.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(reading().offset)) return;
    const QByteArray added = file.readAll();
    // A line the server is still writing is read the next time.
    const qsizetype end = added.lastIndexOf('\n');
    if (end < 0) return;
    reading().offset += end + 1;
    // What the server kept since the last fold is one change of the campus (one write of the file).
    QList<CampusRecord::ChatMessage> messages;
    for (const QByteArray& line : added.left(end).split('\n')) {
        const QJsonObject kept = QJsonDocument::fromJson(line).object();
        // Whose client is connected to the chat server: online while it is.
        if (const QString presence = textOf(kept.value("presence")); !presence.isEmpty()) {
            if (presence == QLatin1String("start"))
                peoplePresence().forgetConnections();
            else if (const QString user = textOf(kept.value("user")); !isSystemUser(user))
                peoplePresence().noteConnected(user, presence == QLatin1String("on"),
                                               textOf(kept.value("at")).toLongLong());
            continue;
        }
        // Whoever writes in a chat (a private one or a room) is on the campus at that time.
        if (const QString from = textOf(kept.value("from")); !isSystemUser(from))
            peoplePresence().noteActive(from, textOf(kept.value("at")).toLongLong());
        auto message = privateMessage(kept);
        if (!message) continue;
        // A stanza without an id is known by the time the server took it and its place among its
        // sender's of that millisecond: the next peers on the same chat folder read the file again
        // from its start and give each the same id, so none goes in twice, and two of one
        // millisecond stay two.
        if (message->id.isEmpty()) {
            const int earlier = reading().idless[message->from + '\n' + QString::number(message->at)]++;
            message->id = earlier == 0 ? QStringLiteral("at-%1").arg(message->at)
                                       : QStringLiteral("at-%1-%2").arg(message->at).arg(earlier + 1);
        }
        messages.append(*message);
    }
    campusRecord().addChatMessages(messages);
}

QString chatSummary(const CampusRecord::ChatMessage& message) {
    if (message.type == QLatin1String("2")) return QStringLiteral("[图片]");
    if (message.type == QLatin1String("3")) return QStringLiteral("[音频]");
    return message.content;
}

void seedConversations() {
    CampusRecord& record = campusRecord();
    // A state file kept before the record had conversations has no beginning of them either: it is
    // given the demo's conversation once, as a new campus is.
    if (!record.seeding() && record.chatsBegin() > 0) return;
    // An hour before the campus was seeded, at times that stay what they were.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
    record.setChatsBegin(start);
    // One conversation, the same from both sides: the second student greets and asks, the first
    // answers. The media are this file server's (the answer names them on the address asked).
    const QString asker = QString::fromLatin1(kStudents[1].userCode);
    const QString answerer = QString::fromLatin1(kStudents[0].userCode);
    const auto add = [&](int minute, bool asks, const char* type, const QString& content,
                         const char* audio = "", const char* extension = "") {
        record.addChatMessage({asks ? asker : answerer, asks ? answerer : asker,
                               QStringLiteral("seed-%1").arg(minute), start + minute * 60 * 1000,
                               QString::fromLatin1(type), content, QString::fromLatin1(audio),
                               QString::fromLatin1(extension)});
    };
    add(0, true, "1", QStringLiteral("你好，我们在摄影社见过！"), "", "2");
    add(5, true, "1", QStringLiteral("明天的社团活动你去吗？"));
    add(7, false, "1", QStringLiteral("去的，几点集合？"));
    add(9, true, "2", QStringLiteral("fileserver/file/?filePath=/chat/demo-photo.jpg"));
    add(12, false, "3", QStringLiteral("fileserver/file/?filePath=/chat/demo-voice.caf"), "00:04");
}

}  // namespace peers::demo
