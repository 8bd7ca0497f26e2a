/*
 * Plays several campus web services on an HttpTestServer from one block of state that tests can
 * change while the server runs. The constructor fills that state with a demo week, loans and
 * cards, the setters replace parts of it, and install() registers one handler per endpoint. A
 * handler takes the lock, returns a fault reply if one is set, and otherwise builds its answer
 * from the state as it is at that moment. The binding reply is the exception: install() reads it
 * once, so it has to be set before.
 */
#include "peers/CampusPeer.h"

#include <QUrl>

namespace peers {

// Shared by the peer and the handlers it installs. The lock guards every field except accessKey,
// which is written only in the constructor and read without the lock in install().
struct CampusPeer::State {
    std::mutex lock;
    QString accessKey;
    QHash<QString, QJsonObject> days;
    QJsonArray loans;
    QHash<QString, Card> cards;
    // An empty optional means the normal answer. A set one is copied into each reply, so the fault
    // lasts until a setter clears it.
    std::optional<HttpTestServer::Reply> timetableFault;
    std::optional<HttpTestServer::Reply> bookFault;
    std::optional<HttpTestServer::Reply> runningFault;
    std::optional<HttpTestServer::Reply> shareFault;
    std::optional<HttpTestServer::Reply> binding;
    QByteArray sharePicture;
};

namespace {

// Builds one day's object by position: courses[i] goes under keys[i]. In Monday's list, for
// example, the entries at index 6 and 7 land under "Six" and "Seven".
QJsonObject day(const QStringList& courses, bool noonAdd) {
    static const QStringList keys{"One", "Two",    "Three",  "Four",    "Five",   "NoonAdd",
                                  "Six", "Seven",  "Eight",  "Nine",    "Addone", "AddTwo",
                                  "Ten", "Eleven", "Twelve", "Thirteen"};
    QJsonObject object;
    for (int i = 0; i < keys.size(); ++i) {
        // The index moves on even when this key is left out, so position 5 of a list belongs to
        // "NoonAdd" in both cases and later courses do not shift.
        if (keys[i] == QLatin1String("NoonAdd") && !noonAdd) continue;
        // A list shorter than the keys is filled up with empty strings, so a free period is a
        // present key with no text, not a missing one.
        object.insert(keys[i], i < courses.size() ? courses[i] : QString());
    }
    return object;
}

QJsonObject loan(const QString& name, const QString& borrowed, const QString& due) {
    QJsonObject object{{"Name", name}, {"BDate", borrowed}};
    // A loan without a due date has no "RDate" key at all, which a reader must tell apart from an
    // empty value.
    if (!due.isEmpty()) object.insert("RDate", due);
    return object;
}

}  // namespace

// Fills the state without taking the lock, as no handler or other caller can hold it yet.
CampusPeer::CampusPeer(QString accessKey) : _state(std::make_shared<State>()) {
    _state->accessKey = std::move(accessKey);
    const QString se = QStringLiteral("软件工程\n教1-201"), os = QStringLiteral("操作系统\n教2-305"),
                  en = QStringLiteral("大学英语\n外语楼112"), pe = QStringLiteral("体育\n东操场");
    // The keys are compared exactly with the "Week" field of a request, so "TUSEDAY" and "FIRDAY"
    // are found only in this spelling.
    _state->days = {
        {"SUNDAY", day({QString(), QString(), QString(), QStringLiteral("社团活动\n学生活动中心")}, true)},
        {"MONDAY", day({se, se, QString(), os, os, QString(), en, en}, true)},
        {"TUSEDAY", day({os, os, QString(), se, QString(), QString(), pe, pe}, true)},
        {"WEDNESDAY", day({en, en, QString(), QString(), se, se}, false)},
        {"THURSDAY", day({se, se, QString(), os, os, QString(), QString(), QString(), en}, true)},
        {"FIRDAY", day({pe, pe, QString(), en, en}, true)},
        {"SATURDAY", day({QString(), QString(), QString(), QStringLiteral("选修：摄影基础\n艺术楼")}, true)},
    };
    _state->loans = QJsonArray{
        loan("深入理解计算机系统", "2026-11-02", "2026-12-02"),
        loan("算法导论（第3版）", "2026-11-10", "2026-12-10"),
        loan("编译原理", "2026-11-15", "2026-12-15"),
        loan("设计模式：可复用面向对象软件的基础", "2026-11-20", "2026-12-20"),
        loan("百年孤独", "2026-12-01", QString()),
        loan("数据库系统概念", "2026-12-05", "2027-01-05"),
    };
    for (const Card& card : demoCards()) _state->cards.insert(card.number, card);
}

// The answers are plain text sent back unchanged: ordinary counts, a negative number and a line
// that is no number, so that a client's parsing can be tried on each.
QList<CampusPeer::Card> CampusPeer::demoCards() {
    return {
        {"213120012", "213120012", "12"},           {"213120045", "213120045", "45"},
        {"213120060", "213120060", "60"},           {"213120003", "213120003", "-3"},
        {"213120099", "213120099", "Server Error"},
    };
}

// A card whose number is already known is replaced, password and answer together.
void CampusPeer::addCard(const Card& card) {
    std::lock_guard guard(_state->lock);
    _state->cards.insert(card.number, card);
}

void CampusPeer::setDay(const QString& week, const QJsonObject& value) {
    std::lock_guard guard(_state->lock);
    _state->days.insert(week, value);
}

void CampusPeer::setLoans(const QJsonArray& loans) {
    std::lock_guard guard(_state->lock);
    _state->loans = loans;
}

// Sets both faults in one step, so passing an empty optional for one endpoint clears its earlier
// fault.
void CampusPeer::setAcademicFault(std::optional<HttpTestServer::Reply> timetable,
                                  std::optional<HttpTestServer::Reply> book) {
    std::lock_guard guard(_state->lock);
    _state->timetableFault = std::move(timetable);
    _state->bookFault = std::move(book);
}

void CampusPeer::setRunningFault(std::optional<HttpTestServer::Reply> fault) {
    std::lock_guard guard(_state->lock);
    _state->runningFault = std::move(fault);
}

void CampusPeer::setShareFault(std::optional<HttpTestServer::Reply> fault) {
    std::lock_guard guard(_state->lock);
    _state->shareFault = std::move(fault);
}

void CampusPeer::setSharePicture(const QByteArray& png) {
    std::lock_guard guard(_state->lock);
    _state->sharePicture = png;
}

void CampusPeer::setBinding(std::optional<HttpTestServer::Reply> reply) {
    std::lock_guard guard(_state->lock);
    _state->binding = std::move(reply);
}

// The handlers hold their own reference to the state, so they keep working after this object is
// gone and see every later change made through the setters.
void CampusPeer::install(HttpTestServer& server) {
    const auto state = _state;
    server.handle("POST", kTimetable, [state](const HttpTestServer::Request& request) {
        std::lock_guard guard(state->lock);
        if (state->timetableFault) return *state->timetableFault;
        const QString week = request.formField(QStringLiteral("Week"));
        // An unknown week gets an empty object with a normal status, not an error.
        return HttpTestServer::Reply::json(state->days.value(week, QJsonObject()));
    });
    server.handle("POST", kBook, [state](const HttpTestServer::Request&) {
        std::lock_guard guard(state->lock);
        if (state->bookFault) return *state->bookFault;
        return HttpTestServer::Reply::json(state->loans);
    });
    // "/<key>/tyx/<card>/<password>/": the segments are read from the encoded target, so a password
    // holding "/", "?" or "#" arrives whole.
    server.handlePrefix("GET", QStringLiteral("/%1/tyx/").arg(_state->accessKey),
                        [state](const HttpTestServer::Request& request) {
                            std::lock_guard guard(state->lock);
                            if (state->runningFault) return *state->runningFault;
                            // Splitting comes before decoding, so an encoded slash cannot add a
                            // segment. "/key/tyx/213120012/213120012/" gives six parts, the first
                            // and last empty; without the closing slash there are five and the
                            // request is refused.
                            const QList<QByteArray> segments = request.target.split('/');
                            // "", key, "tyx", card, password, ""
                            if (segments.size() != 6 || !segments.last().isEmpty())
                                return HttpTestServer::Reply::raw("Account Error", "text/plain");
                            const QString card = QUrl::fromPercentEncoding(segments[3]);
                            const QString password = QUrl::fromPercentEncoding(segments[4]);
                            const auto it = state->cards.constFind(card);
                            // An unknown card and a wrong password get the same text.
                            if (it == state->cards.constEnd() || it->password != password)
                                return HttpTestServer::Reply::raw("Account Error", "text/plain");
                            return HttpTestServer::Reply::raw(it->answer, "text/plain");
                        });
    // The server is captured by reference and asked for its base address on each request, so it
    // must outlive this handler. A count of 12 gives an address ending in
    // "/running/share/count-12.png".
    server.handle("POST", kShareImage, [state, &server](const HttpTestServer::Request& request) {
        std::lock_guard guard(state->lock);
        if (state->shareFault) return *state->shareFault;
        const QString count = request.formField(QStringLiteral("count"));
        return HttpTestServer::Reply::ok(
            QJsonObject{{"shareImage", server.baseUrl() + QString::fromLatin1(kSharePictures) + "count-" +
                                           count + ".png"}});
    });
    server.handlePrefix("GET", QString::fromLatin1(kSharePictures), [state](const HttpTestServer::Request&) {
        std::lock_guard guard(state->lock);
        // Until a picture is set, the addresses handed out above answer as not found.
        if (state->sharePicture.isEmpty()) return HttpTestServer::Reply::notFound();
        return HttpTestServer::Reply::raw(state->sharePicture, "image/png");
    });
    // Taken only here because the registrations above merely store the handlers, which lock for
    // themselves when they run.
    std::lock_guard guard(_state->lock);
    if (_state->binding) server.reply("*", kBoundList, *_state->binding);
}

}  // namespace peers
