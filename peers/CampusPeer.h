#pragma once

#include "peers/HttpTestServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace peers {

// The campus services outside the community on an HttpTestServer: the university's academic web
// service (timetable and loans under kAcademicPrefix), the outside running-exercise count
// (GET "/<access key>/tyx/<card>/<password>/", each segment percent-encoded), the community's
// share picture of a count and, for tests, the campus binding check.
//
// Fault switches replace an endpoint's answer (a status, an HTML page, a dropped connection).
// State sits behind one lock; handlers run on the server's thread.
class CampusPeer final {
public:
    static constexpr char kAcademicPrefix[] = "/academic/";
    static constexpr char kTimetable[] = "/academic/timetable.aspx";
    static constexpr char kBook[] = "/academic/book.aspx";
    static constexpr char kShareImage[] = "/running/image";
    static constexpr char kSharePictures[] = "/running/share/";
    static constexpr char kBoundList[] = "/sid/postService/vid/boundList";

    // The demo week (seven days, Wednesday without "NoonAdd"), six loans (one without "RDate") and
    // the running cards of `cards()`.
    explicit CampusPeer(QString accessKey);

    // A card of the running service: its password and the text the service answers for it.
    struct Card {
        QString number;
        QString password;
        QByteArray answer;
    };
    static QList<Card> demoCards();
    void addCard(const Card& card);

    // The day answered for a "Week" value, and the loans; replaced by tests.
    void setDay(const QString& week, const QJsonObject& day);
    void setLoans(const QJsonArray& loans);
    // While set, the endpoint answers this instead.
    void setAcademicFault(std::optional<HttpTestServer::Reply> fault) { setAcademicFault(fault, fault); }
    void setAcademicFault(std::optional<HttpTestServer::Reply> timetable,
                          std::optional<HttpTestServer::Reply> book);
    void setRunningFault(std::optional<HttpTestServer::Reply> fault);
    void setShareFault(std::optional<HttpTestServer::Reply> fault);
    // The picture served for every share address (PNG bytes).
    void setSharePicture(const QByteArray& png);
    // Installs the binding check too (the demo's shell module answers it already).
    void setBinding(std::optional<HttpTestServer::Reply> reply);

    void install(HttpTestServer& server);

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace peers
