#pragma once

// The circles of the demo campus as their endpoints read them (CirclesDemo.cpp): each circle as it
// is now, a person's standing in it, its members, its lists of posts and its face. The endpoints
// are in CircleEndpoints.cpp (the circle's page, its lists, joining, making and editing) and
// CircleManagersEndpoints.cpp (what its owner and vice-owners read and do).
#include "demo/CampusRecord.h"
#include "peers/HttpTestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace peers::circles_demo {

using Standing = demo::CampusRecord::Standing;

struct DemoCircle {
    QString id;
    QString name;
    int range;
    bool room;
    int memberState;  // of the current user
    int isJoin;
    QString owner;
    QString colour;
    bool made = false;  // made by a student while the peers ran: no rows, posts or seeds of the demo
};

// A circle as it is now: the demo's, or one a student made, with the face its owner last saved.
std::optional<DemoCircle> demoCircle(const QString& id);
// The circle pages' four and the tab's, as the demo starts them.
QList<DemoCircle> seededCircles();
// Gives the campus record the circles' seeds (where it starts from them), the placement of the
// authors of the demo's posts of other lists, and writes the circles' icons under dataFolder.
void seedCircles(const QString& dataFolder);

// What a person may do in a circle, after what its managers and the person did: "memberState2",
// "isJoin", "canJoin" and "canOperate" of the circle's page.
struct Standings {
    int memberState;
    int isJoin;
    int canJoin;
    int canOperate;
};
Standings standingOf(const DemoCircle& c, const QString& code);

// The circle's object of its page as the caller reads it (its files on the server at base).
QJsonObject circleObject(const DemoCircle& c, const QString& caller, const QString& base);
// A post of one of a circle's lists: one published in it (its row as published), one a moderator
// marked essence (its row as its page tells it) or one of the demo's own (n: its number).
struct CircleListPost {
    QString id;
    qint64 time = 0;
    QJsonObject row;  // a published post's
    int n = -1;       // the demo's own
};
// Every post of a circle's list in an order ("best": its essence), newest first, less those removed.
QList<CircleListPost> circleListPosts(const QString& circleId, const QString& order);
// A page of a circle's list: ten posts older than before (the newest ten for none).
QJsonArray circlePostsPage(const QString& circleId, const QString& order, qint64 before, const QString& base);
// The pinned posts of a circle.
QJsonArray stickPosts(const QString& circleId);

// A circle's members as its lists give them now; vice-owners and muted members marked.
QList<QJsonObject> currentMembers(const DemoCircle& c);
// A row of a person (code and name) for the black list and the applications.
QJsonObject personRow(const QString& code, const QString& name);
// A person's row with their head as their page shows it ("imageUser"), a file of the server at base.
QJsonObject withHead(QJsonObject row, const QString& base);
// The name an applicant or someone on the black list goes by.
QString applicantName(const QString& code);
// The row of an application to the circle as its managers read it.
QJsonObject applicationRow(const QString& circleId, const QString& code);

// A circle's face as the create and edit forms send it, and what is wrong with it (empty: nothing).
demo::CampusRecord::CircleFacts formFacts(const HttpTestServer::Request& request);
QString faceProblem(const demo::CampusRecord::CircleFacts& facts);
// The uploaded circle icons: where they are served from, the largest kept, and one written there.
QString iconsFolder(const QString& dataFolder);
inline constexpr qsizetype kIconLimit = 2 * 1024 * 1024;
void writeIconFile(const QString& folder, const QString& fileId, const QByteArray& png);

// The endpoints of the circles' owners and vice-owners (CircleManagersEndpoints.cpp): their lists
// of the black list, the muted members and the applications, the moderation acts and 同意/忽略.
void handleManagersEndpoints(HttpTestServer& http);

}  // namespace peers::circles_demo
