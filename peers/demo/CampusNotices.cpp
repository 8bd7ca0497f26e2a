// The notices of the campus: built from the record when the fact happened, sent by the notice
// account "102" of the chat relay (demo/ChatDemo.cpp) on the thread it lives on.
#include "demo/CampusNotices.h"

#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/ChatDemo.h"
#include "demo/CircleCounts.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/PersonRules.h"
#include "peers/ChatRelayBot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <utility>

namespace peers::demo {

namespace {

constexpr char kNoticeAccount[] = "102";
// The longest piece of someone's text a banner repeats.
constexpr int kQuoted = 60;

// Whether a notice to code can be read: someone who signs in (a demo student, an account made on
// the spot); the demo's other people have no chat account.
bool signsIn(const QString& code) {
    for (const auto& account : kStudents)
        if (code == QLatin1String(account.userCode)) return true;
    return isCreatedUserCode(code.toStdString());
}

// Whether code keeps the reminder of this switch on (the default until they save their reminders).
bool wants(const QString& code, const char* flag) {
    return campusRecord().settingsOf(code).value(QLatin1String(flag), QStringLiteral("1")) !=
           QLatin1String("0");
}

QString quoted(const QString& text) {
    const QString simple = text.simplified();
    return simple.size() > kQuoted ? simple.left(kQuoted) + QStringLiteral("…") : simple;
}

// Runs work on the relay's thread (the application's), after everything posted there before it.
void onRelayThread(std::function<void()> work) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

// Notices the notice account could not send yet (it was not logged in): sent once it is, in the
// order they came; past kWaiting of them the oldest goes. The relay's thread only.
constexpr qsizetype kWaiting = 500;
QList<std::pair<QString, QVariantMap>>& waiting() {
    static QList<std::pair<QString, QVariantMap>> notices;
    return notices;
}

void sendWaiting() {
    QList<std::pair<QString, QVariantMap>>& notices = waiting();
    while (!notices.isEmpty() &&
           sendChatFrom(QString::fromLatin1(kNoticeAccount), notices.first().first, notices.first().second))
        notices.removeFirst();
}

// Queues body for to behind the notices still waiting and sends what it can; the relay's thread.
void queue(const QString& to, const QVariantMap& body) {
    QList<std::pair<QString, QVariantMap>>& notices = waiting();
    notices.append({to, body});
    sendWaiting();
    if (notices.size() > kWaiting) {
        qWarning(
            "a notice of type %s to %s was dropped: %lld later ones wait for the notice account to log in",
            qPrintable(notices.first().second.value("type").toString()), qPrintable(notices.first().first),
            static_cast<long long>(kWaiting));
        notices.removeFirst();
    }
}

// Sends the notice now, on the relay's thread (after those still waiting).
void sendNow(const QString& to, const QString& type, const QString& from, const QString& url,
             const QString& message) {
    queue(to, {{"type", type},
               {"message", message},
               {"url", url},
               {"codeUser", from},
               {"nameUser", personName(from)},
               {"timestamp", QString::number(QDateTime::currentMSecsSinceEpoch())}});
}

// The peers that start anew send nothing of the earlier ones'; theirs go once the notice account
// is logged in, and again after each time it connects anew.
const DemoModule::Forgetting kForgetWaiting([] { waiting().clear(); });
const DemoModule::Registration kNotices("notices", [](DemoPeers&) {
    DemoModule::whenRelayOnline(QString::fromLatin1(kNoticeAccount), [](ChatRelayBot& relay) {
        sendWaiting();
        QObject::connect(&relay, &ChatRelayBot::online, &relay, [] { sendWaiting(); });
    });
});

void send(const QString& to, const QString& type, const QString& from, const QString& url,
          const QString& message) {
    onRelayThread([=] { sendNow(to, type, from, url, message); });
}

// Whether a notice of from's deed goes to to at all: someone else who signs in, and whom the rules
// between people let from reach (not when from is on to's black list).
bool concerns(const QString& from, const QString& to) {
    return !to.isEmpty() && to != from && signsIn(to) &&
           personRules().may(PersonRules::Act::Notice, from, to);
}

}  // namespace

void noticeComment(const QString& from, const QString& postId, const QString& text) {
    CampusRecord::Comment comment;
    comment.kind = QStringLiteral("1");
    comment.targetId = postId;
    const QString author = ownerOfCommented(comment);
    if (!concerns(from, author) || !wants(author, "flagComment")) return;
    send(author, QStringLiteral("1"), from, postId,
         QStringLiteral("%1评论了你的帖子：%2").arg(personName(from), quoted(text)));
}

void noticeFan(const QString& from, const QString& to) {
    if (!concerns(from, to)) return;
    // The count as the home tells it once the follow is in, read on the relay's thread (the follow
    // is made under the user centre's lock).
    onRelayThread([from, to] {
        if (!campusRecord().follows(from, to)) return;
        sendNow(to, QStringLiteral("2"), from, from,
                QString::number(campusCounts(to).value(QStringLiteral("fanCount")).toInt()));
    });
}

void noticeMentions(const QString& from, const QStringList& named, const QString& kind,
                    const QString& targetId, const QString& text) {
    const QString type = kind == QLatin1String("2")   ? QStringLiteral("6")
                         : kind == QLatin1String("3") ? QStringLiteral("7")
                                                      : QStringLiteral("5");
    QSet<QString> told;
    for (const QString& to : named) {
        if (told.contains(to) || !concerns(from, to) || !wants(to, "flagAt")) continue;
        told.insert(to);
        send(to, type, from, targetId, QStringLiteral("%1@了你：%2").arg(personName(from), quoted(text)));
    }
}

void noticeVisit(const QString& from, const QString& to) {
    if (!concerns(from, to) || !wants(to, "flagNewVisitor")) return;
    send(to, QStringLiteral("14"), from, from, QStringLiteral("%1访问了你的家").arg(personName(from)));
}

void noticeCirclePost(const QString& from, const QString& circleId, const QString& postId,
                      const QString& title) {
    if (circleId.isEmpty()) return;
    const CampusRecord& record = campusRecord();
    QStringList people = circleManagers(circleId);
    people << record.peopleOf(circleId, CampusRecord::Standing::Member);
    for (const auto& account : kStudents) people << QString::fromLatin1(account.userCode);
    const QString circle = circleFace(circleId, {}).value(QStringLiteral("nameCircle")).toString();
    QSet<QString> told;
    for (const QString& to : people) {
        if (told.contains(to) || !concerns(from, to) || !isCircleMember(circleId, to)) continue;
        told.insert(to);
        if (!wants(to, "flagCircleFeed") || !wants(to, "flagNewPost")) continue;
        send(to, QStringLiteral("9"), from, postId,
             QStringLiteral("%1在「%2」发了新帖：%3").arg(personName(from), circle, quoted(title)));
    }
}

void sendAfterTheNotices(const QString& to, const QVariantMap& body) {
    onRelayThread([=] { queue(to, body); });
}

}  // namespace peers::demo
