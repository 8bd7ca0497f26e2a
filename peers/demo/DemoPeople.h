#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace peers::demo {

// The demo campus's university: every person's school unless their record says otherwise.
inline const QString kUniversity = QStringLiteral("江屿大学");

// One demo person as every module of the demo peers tells them: their user page, their posts and
// comments, the feed, the circles, the user centre's lists and the chat give these facts from this
// one record, so no two screens can disagree.
struct Person {
    QString code;  // "codeUser"
    QString name;
    int sex = 1;  // "codeSex": 1 male, 2 female (0: not given, an account made on the spot's until it says)
    QString school;
    QString department;
    QString departmentCode;
    QString schoolYear;  // "2012"
    QString photo;       // the head picture's path on the demo file server; its large copy beside it
    QString largePhoto;
    // "2012级": the year as post headers show it.
    QString gradeText() const { return schoolYear + QStringLiteral("级"); }
};

// The students of the campus one finds by searching for people (user codes from 40001 on; their
// heads are their own pictures under "/fs/people/").
inline constexpr int kFoundPeople = 40;
inline QString foundPersonCode(int index) { return QString::number(40001 + index); }

// The demo students, the schoolmates (the user centre's and the further ones of the user pages),
// the circles' members and the people found by a search; nullopt for anyone else. What a person
// set for themself in the campus record wins over the demo's own facts: the head they chose, the
// nickname, sex, department and year of the profile editor.
std::optional<Person> demoPerson(const QString& code);
// Every one of them, in that order.
QList<Person> demoPeople();
// A demo person, or an account made on the spot (registered by e-mail, or made by the campus login)
// as its home (我的家) tells it: the name it goes by, no school, and neither sex, department, year
// nor head until it saves them; what it set for itself as for a demo person. nullopt for anyone
// else.
std::optional<Person> campusPerson(const QString& code);
// How many schoolmates have a page (the user codes from schoolmateCode(0) on).
int schoolmateCount();

// Puts a person's head on a row that names them, as their page shows it: their photo's full
// address on the server at base (under photoKey, the key the client reads for that kind of row),
// their sex ("codeSex") and department ("nameDepartment").
void putHead(QJsonObject& row, const Person& person, const QString& base, const char* photoKey);
// The same for the person of this user code, when they are a person of the campus (campusPerson);
// nothing otherwise.
void putHead(QJsonObject& row, const QString& code, const QString& base, const char* photoKey);

// A person's whole profile as the profile editor (资料编辑) gives it, under its reply keys, for a
// demo person or an account made on the spot (PersonProfiles.cpp): a demo student's own facts
// (school name, major, home town, birthday, QQ, e-mail, phone, level "grade" and the school's
// certification "usercertifyinfo"), what they saved over them, the record's signature
// ("introduction"), and the "age" and "constellation" their birthday gives today. Every screen
// that tells one of these facts of a person reads it here. Empty for anyone else.
QJsonObject wholeProfile(const QString& code);
// The path of a person's certification badge on the demo file server, as their page shows it (the
// room lines they send carry it too); empty when they have none.
QString certificationBadge(const QString& code);
// Whether a person's profile is complete: the name, the sex and the head that the completion of an
// account asks for are all theirs (campusPerson). False for anyone else.
bool profileComplete(const QString& code);
// The name of a home town by its district code, as the hometown picker names it; empty for a code
// it does not offer.
QString districtName(const QString& code);
// The district code of a home town's name, as the hometown picker codes it (the client's district
// list); empty for a name it does not offer.
QString districtCode(const QString& name);
// Where a person stands in the points system now: the points they have (the demo's seeded ones
// and what they earned since), the level those points reach and the points of the next level (the
// top level's own threshold at the top).
struct PointsStanding {
    int points = 0;
    int level = 1;
    int nextPoints = 0;
};
PointsStanding standingOf(const QString& code);
// The level a number of points reaches and the points of the next one.
PointsStanding standingFor(int points);
// The head a person chose, as the record keeps it and their home shows it: taken before a change
// that chooses a head with other facts of theirs, and put back when the rest of it is refused.
struct HeadChoice {
    QString kept;
    QString shown;
};
HeadChoice headChoiceOf(const QString& code);
void putBackHead(const QString& code, const HeadChoice& choice);
// A demo student's e-mail before they change it (the account settings' too).
QString studentMail(const QString& code);
// The age in whole years a birthday ("yyyy-MM-dd") gives on a day, and its star sign; empty for a
// birthday that does not read.
QString ageOn(const QString& birthday, const QDate& today);
QString constellationOf(const QString& birthday);

// The school's departments as the department picker offers them: code and name. Every person's
// department is coded as it codes it.
QList<QPair<QString, QString>> schoolDepartments();
// The name of a department of the picker (or of a code a student's record had before it took the
// picker's); empty for an unknown code.
QString departmentName(const QString& code);

}  // namespace peers::demo
