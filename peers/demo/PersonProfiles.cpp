// A person's whole profile, kept once: the demo students' own facts from one table, what anyone
// saved in the profile editor over them (the campus record), the signature the record keeps, and
// the facts that follow from them (age and star sign from the birthday, the school's certification
// from the department). Every screen that tells a fact of a person reads it here.
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoPeople.h"

#include <QDate>

#include <iterator>

namespace peers::demo {

namespace {

// The demo students' facts the profile editor shows, in the order of kStudents.
struct StudentProfile {
    const char* schoolName;  // the name registered with the school
    const char* special;
    const char* hometownCode;
    const char* hometownName;
    const char* birthday;
    qint64 qq;
    const char* mobile;
    int points;  // before anything they earn on the campus
};
constexpr StudentProfile kStudentProfiles[] = {
    {"王小明", "软件工程", "320100", "南京市", "1995-06-01", 123456789, "13800000001", 120},
    // No home town until she saves one (the fellow townsmen ask for it first).
    {"李小红", "英语", "", "", "1996-03-15", 234567890, "13800000002", 60},
};

// The points each level starts at, from level 1 on (the level help page tells the same table).
constexpr int kLevelPoints[] = {0, 50, 100, 200, 350, 500, 800, 1200, 1800, 2600, 3600, 5000};
static_assert(std::size(kStudentProfiles) == kStudents.size());

constexpr char kSchoolCode[] = "10286";

// The districts the hometown picker offers: code and name.
struct District {
    const char* code;
    const char* name;
};
constexpr District kDistricts[] = {
#include "demo/DemoDistricts.inc"
};

}  // namespace

QString districtName(const QString& code) {
    for (const District& district : kDistricts)
        if (code == QLatin1String(district.code)) return QString::fromUtf8(district.name);
    return {};
}

QString districtCode(const QString& name) {
    for (const District& district : kDistricts)
        if (name == QString::fromUtf8(district.name)) return QString::fromLatin1(district.code);
    return {};
}

PointsStanding standingFor(int points) {
    PointsStanding standing{points, 1, kLevelPoints[1]};
    for (std::size_t i = 1; i < std::size(kLevelPoints) && points >= kLevelPoints[i]; ++i) {
        standing.level = int(i) + 1;
        standing.nextPoints = i + 1 < std::size(kLevelPoints) ? kLevelPoints[i + 1] : kLevelPoints[i];
    }
    return standing;
}

PointsStanding standingOf(const QString& code) {
    int points = 0;
    for (std::size_t s = 0; s < kStudents.size(); ++s)
        if (code == QLatin1String(kStudents[s].userCode)) points = kStudentProfiles[s].points;
    return standingFor(points + campusRecord().pointsEarned(code));
}

bool profileComplete(const QString& code) {
    const std::optional<Person> person = campusPerson(code);
    return person && !person->name.isEmpty() && (person->sex == 1 || person->sex == 2) &&
           !person->photo.isEmpty();
}

QString studentMail(const QString& code) { return code + QStringLiteral("@school.example"); }

QString ageOn(const QString& birthday, const QDate& today) {
    const QDate born = QDate::fromString(birthday, Qt::ISODate);
    if (!born.isValid() || born > today) return {};
    int age = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day())) --age;
    return QString::number(age);
}

QString constellationOf(const QString& birthday) {
    const QDate born = QDate::fromString(birthday, Qt::ISODate);
    if (!born.isValid()) return {};
    // The first day of each sign in the month it begins, from 摩羯座's end in January.
    static const int kFirstDays[] = {20, 19, 21, 20, 21, 22, 23, 23, 23, 24, 23, 22};
    static const char* const kSigns[] = {"摩羯座", "水瓶座", "双鱼座", "白羊座", "金牛座", "双子座", "巨蟹座",
                                         "狮子座", "处女座", "天秤座", "天蝎座", "射手座", "摩羯座"};
    const int month = born.month();
    return QString::fromUtf8(kSigns[born.day() < kFirstDays[month - 1] ? month - 1 : month]);
}

QJsonObject wholeProfile(const QString& code) {
    const std::optional<Person> person = campusPerson(code);
    if (!person) return {};
    QJsonObject profile{{"codeUser", code},
                        {"nameUser", person->name},
                        {"codeSex", person->sex},
                        {"nameSchool", person->school},
                        {"schoolYear", person->schoolYear},
                        {"nameDepartment", person->department},
                        {"codeDepartment", person->departmentCode}};
    bool student = false;
    for (std::size_t s = 0; s < kStudents.size(); ++s) {
        if (code != QLatin1String(kStudents[s].userCode)) continue;
        student = true;
        const StudentProfile& own = kStudentProfiles[s];
        profile.insert("nameSchUser", QString::fromUtf8(own.schoolName));
        profile.insert("codeSchool", QString::fromLatin1(kSchoolCode));
        profile.insert("special", QString::fromUtf8(own.special));
        profile.insert("codeHometown", QString::fromLatin1(own.hometownCode));
        profile.insert("nameHometown", QString::fromUtf8(own.hometownName));
        profile.insert("birthday", QString::fromLatin1(own.birthday));
        profile.insert("qq", own.qq);
        profile.insert("mail", studentMail(code));
        profile.insert("mobile", QString::fromLatin1(own.mobile));
        profile.insert("grade", QString::number(standingOf(code).level));
    }
    // What they saved over the demo's facts (the nickname, sex, department and year are the
    // person's already).
    const CampusRecord& record = campusRecord();
    const QJsonObject saved = record.profileOf(code);
    for (const char* key : {"special", "codeHometown", "birthday", "qq", "mail", "mobile"})
        if (saved.contains(QLatin1String(key))) profile.insert(QLatin1String(key), saved.value(key));
    // A home town saved is named as the picker names its district.
    if (saved.contains("codeHometown"))
        profile.insert("nameHometown", districtName(saved.value("codeHometown").toVariant().toString()));
    if (const QString signature = record.signatureOf(code); !signature.isNull())
        profile.insert("introduction", signature);
    // The school's word on a student names their department.
    if (student && !person->department.isEmpty())
        profile.insert("usercertifyinfo", "校园认证: " + person->department + "学生");
    const QString birthday = profile.value("birthday").toString();
    profile.insert("age", ageOn(birthday, QDate::currentDate()));
    profile.insert("constellation", constellationOf(birthday));
    return profile;
}

}  // namespace peers::demo
