#pragma once

#include "peers/HttpTestServer.h"

#include <QJsonArray>
#include <QString>

#include <optional>

namespace peers {

// The level page's neighbours on an HttpTestServer: the medal and certification description lists
// of the community service and the two help pages on the level and on earning points.
class GradePeer final {
public:
    static constexpr char kMedalIntro[] = "/sid/medalService/vid/medalIntro";
    static constexpr char kCertifyIntro[] = "/sid/certifyService/vid/certifyIntro";
    static constexpr char kGradeHelp[] = "/help/grade.html";
    static constexpr char kPointHelp[] = "/help/point.html";

    // A medal or certification entry as the lists send it; empty texts are left out.
    static QJsonObject entry(const QString& name, const QString& desc, const QString& obtain = {},
                             const QString& url = {});

    // Five medals and three kinds of certification unless replaced.
    GradePeer();
    void setMedals(const QJsonArray& medals) { _medals = medals; }
    void setCertifications(const QJsonArray& kinds) { _certifications = kinds; }
    // While set, both lists answer this reply instead.
    void setFault(std::optional<HttpTestServer::Reply> fault) { _fault = std::move(fault); }

    // Scripts the server; later changes of the lists or the fault are seen by the next request
    // only when made before install (the lists are copied into the handlers).
    void install(HttpTestServer& server) const;

private:
    QJsonArray _medals;
    QJsonArray _certifications;
    std::optional<HttpTestServer::Reply> _fault;
};

}  // namespace peers
