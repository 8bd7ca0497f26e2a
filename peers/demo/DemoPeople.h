#pragma once

#include <QString>

#include <optional>

namespace peers::demo {

// One demo person as every module of the demo peers tells them: their user page, their posts and
// comments, the feed, the circles, the user centre's lists and the chat give these facts from this
// one record, so no two screens can disagree.
struct Person {
    QString code;  // "codeUser"
    QString name;
    int sex = 1;  // "codeSex": 1 male, 2 female
    QString school;
    QString department;
    QString departmentCode;
    QString schoolYear;  // "2012"
    QString photo;       // the head picture's path on the demo file server; its large copy beside it
    QString largePhoto;
    // "2012级": the year as post headers show it.
    QString gradeText() const { return schoolYear + QStringLiteral("级"); }
};

// The demo students, the schoolmates (the user centre's and the further ones of the user pages) and
// the circles' members; nullopt for anyone else.
std::optional<Person> demoPerson(const QString& code);

}  // namespace peers::demo
