#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A circle's counts as its lists have them now, for every module that tells a circle: its members
// (the demo's, less the blacklisted, with those who joined or were let in while the peers run) and
// its posts (the demo's with those published in it while the peers run).
namespace peers::demo {

int circleMemberCount(const QString& circleId);

// A person's place in a circle as every list tells it: "isJoin" (4 the owner, 0 a member or
// vice-owner, 2 applying, 3 on its black list, 1 none), whether they manage it (owner or
// vice-owner) and how many applications wait for its managers.
struct CircleRelation {
    int isJoin = 1;
    bool manages = false;
    int applications = 0;
};
CircleRelation circleRelation(const QString& circleId, const QString& code);
// The circles a person is in (owner, vice-owner or member) or whose black list has them: the
// circle pages' four, then the tab's, then those the students made.
QStringList circlesOf(const QString& code);
// A person's circles as their page counts and lists them for anyone: those they made, newest first,
// then the others they are in (owner, vice-owner or member; a member row of the demo's own too).
QStringList userCircles(const QString& code);
// The posts a circle's lists show: the demo's and those published in it, less those removed.
int circlePostCount(const QString& circleId);
// The posts of a circle's essence list: the demo's, less those whose mark a moderator took back,
// with those a moderator marked.
int circleEssenceCount(const QString& circleId);
// Who moderates a circle's posts: its owner, then its vice-owners; none for an unknown circle.
QStringList circleManagers(const QString& circleId);
// Whether a person is in a circle (its owner, a vice-owner or a member, one of the demo's member
// rows too): the circles they may post in. An applicant, someone on its black list, anyone else and
// any circle the campus does not know are not.
bool isCircleMember(const QString& circleId, const QString& code);
// Why a person may not post in a circle, as the composer shows it; empty when they may.
QString postRefusal(const QString& circleId, const QString& code);

// What the rules of a circle (CircleRules) read of it as it is now: its name, its owner, who may
// join it ("rangeCircle": 1 public, 2 by application, 4 the owner's mutual follows only) and
// whether only certified students may ("flagSchcertify"). nullopt for a circle the campus does not
// know.
struct CircleFrame {
    QString name;
    QString owner;
    int range = 1;
    bool certifiedOnly = false;
};
std::optional<CircleFrame> circleFrame(const QString& circleId);

// Every row of a circle's member list as its members read it (their heads files of the server at
// base), for the checks of a circle's members where nobody asking may read the list.
QList<QJsonObject> circleMemberRows(const QString& circleId, const QString& base);

// What every row of a circle shows of it, as its owner last saved it ("nameCircle", "descCircle",
// "imageCircle", "idImage", "rangeCircle", "codeCirclecat", "nameCirclecat"), its files on the
// server at base; empty for an unknown circle.
QJsonObject circleFace(const QString& circleId, const QString& base);
// How many circles a student may still make (the circle tab's "num").
inline constexpr int kCirclesToMake = 2;
int circlesLeftToMake(const QString& code);
// What a student is told of that limit: the circle tab's description of it and the refusal of a
// circle past it say the figure the rule has.
QString circleLimitText();

}  // namespace peers::demo
