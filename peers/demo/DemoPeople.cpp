/*
 * Turns a person's code into their full record and writes the parts a list row needs into JSON. A
 * code is matched against the demo's tables by demoOwnPerson, then withOwnFacts lays over it what
 * the campus record holds for that person, and campusPerson falls back to accounts created at run
 * time. Records are built anew on each call and nothing is cached, so a saved head or profile
 * shows at the next lookup. Department codes and names are converted both ways through the one
 * list of schoolDepartments.
 */
#include "demo/DemoPeople.h"

#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/UserCenterDemo.h"

#include <QStringList>

#include <utility>

namespace peers::demo {

namespace {

// The schoolmates past the user centre's (their user pages only), in the order of their sexes
// (schoolmateSex: a woman, then two men, three times over).
constexpr const char* kMoreSchoolmateNames[] = {"孙悦", "郑凯", "马骁", "朱婷",
                                                "胡杨", "郭睿", "何静", "林晓"};
// The 8 is the length of kMoreSchoolmateNames and comes back as the modulus in demoOwnPerson; all
// three have to change together, or names repeat or are left out.
constexpr int kAllSchoolmates = kKnownSchoolmates + 8;

// The students' school records.
struct StudentRecord {
    const char* department;
    const char* schoolYear;
};
constexpr StudentRecord kStudentRecords[] = {{"计算机学院", "2012"}, {"外国语学院", "2013"}};
// Records are paired with kStudents by position. This catches a differing count, but not a
// differing order.
static_assert(std::size(kStudentRecords) == kStudents.size());

// The department codes the students' records had before they took the department list's: a profile
// saved then may hold one.
constexpr std::pair<const char*, const char*> kFormerDepartmentCodes[] = {{"090", "计算机学院"},
                                                                          {"101", "外国语学院"}};

// The code the department list gives a department's name; empty for a name it does not offer.
QString departmentCodeOf(const QString& name) {
    for (const auto& [code, listed] : schoolDepartments())
        if (listed == name) return code;
    return {};
}

// Only sex 2 gets the second avatar; any other value gets the first. The paths carry no host,
// which putHead puts in front.
Person withPhoto(Person person) {
    const QString head = person.sex == 2 ? QStringLiteral("avatar-2") : QStringLiteral("avatar-1");
    person.photo = "/fs/people/" + head + ".png";
    person.largePhoto = "/fs/people/" + head + "-max.png";
    return person;
}

// A schoolmate or circle member by index: department and year from the tables.
Person fromTables(const QString& code, const QString& name, int sex, int index) {
    // Department and year both cycle by four, so people whose indexes differ by four share both:
    // indexes 1 and 5 each get department 1 and year 2011.
    Person person{.code = code,
                  .name = name,
                  .sex = sex,
                  .school = kUniversity,
                  .department = QString::fromUtf8(kSchoolmateDepartments[index % 4]),
                  .departmentCode = departmentCodeOf(QString::fromUtf8(kSchoolmateDepartments[index % 4])),
                  .schoolYear = QString::number(2010 + index % 4),
                  .photo = {},
                  .largePhoto = {}};
    return withPhoto(person);
}

// The people found by a search: names, departments and years by index.
constexpr const char* kFoundFamilyNames[] = {"孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗", "郑"};
// With ten family names and eight given names picked by the same index, a full name first repeats
// after 40 people.
constexpr const char* kFoundGivenNames[] = {"一鸣", "佳琪", "子墨", "若曦", "俊杰", "梓萱", "文博", "诗涵"};
constexpr const char* kFoundDepartments[] = {"计算机学院", "外国语学院", "机械工程学院", "经济管理学院",
                                             "艺术学院"};

}  // namespace

namespace {

// The demo's own facts of a person, before what they set for themself.
std::optional<Person> demoOwnPerson(const QString& code) {
    // Students are compared as whole strings before any numeric range is tried.
    for (std::size_t s = 0; s < kStudents.size(); ++s) {
        const Account& account = kStudents[s];
        if (code != QLatin1String(account.userCode)) continue;
        const StudentRecord& record = kStudentRecords[s];
        return withPhoto(Person{.code = code,
                                .name = QString::fromUtf8(account.nickname),
                                .sex = account.sex,
                                .school = kUniversity,
                                .department = QString::fromUtf8(record.department),
                                .departmentCode = departmentCodeOf(QString::fromUtf8(record.department)),
                                .schoolYear = QString::fromLatin1(record.schoolYear),
                                .photo = {},
                                .largePhoto = {}});
    }
    // Schoolmates' codes count up from 20001, so "20001" is index 0. A code that isn't a number
    // converts to 0, and ok keeps it out of this range and the one from 40001.
    bool ok = false;
    const int schoolmate = code.toInt(&ok) - 20001;
    if (ok && schoolmate >= 0 && schoolmate < kAllSchoolmates) {
        const QString name =
            schoolmate < kKnownSchoolmates
                ? knownSchoolmateName(schoolmate)
                : QString::fromUtf8(kMoreSchoolmateNames[(schoolmate - kKnownSchoolmates) % 8]);
        return fromTables(code, name, schoolmateSex(schoolmate), schoolmate);
    }
    // A negative index means the code is no circle member's, and the search goes on.
    if (const int member = circleMemberIndex(code); member >= 0)
        return fromTables(code, circleMemberName(member), circleMemberSex(member), member);
    const int found = ok ? code.toInt() - 40001 : -1;
    // For "40012" found is 11: family name 1 and given name 3 make 马若曦, the odd index gives sex 2,
    // department 1 is 外国语学院 and the year is 2014. The fields are filled by position, so their
    // order must stay that of Person.
    if (found >= 0 && found < kFoundPeople) {
        const QString head = "/fs/people/" + code + ".png";
        return Person{
            code,
            QString::fromUtf8(kFoundFamilyNames[found % 10]) + QString::fromUtf8(kFoundGivenNames[found % 8]),
            found % 2 ? 2 : 1,
            kUniversity,
            QString::fromUtf8(kFoundDepartments[found % 5]),
            departmentCodeOf(QString::fromUtf8(kFoundDepartments[found % 5])),
            QString::number(2011 + found % 4),
            head,
            head};
    }
    return std::nullopt;
}

// What a person set for themself: their head, and the profile editor's fields.
Person withOwnFacts(Person person) {
    const CampusRecord& record = campusRecord();
    // An empty or missing value means the person set nothing, so the demo's own fact stays. A
    // saved head serves as both the small and the large photo.
    if (const QString head = record.headOf(person.code); !head.isEmpty()) {
        person.photo = head;
        person.largePhoto = head;
    }
    const QJsonObject profile = record.profileOf(person.code);
    if (const QString name = profile.value("nameUser").toString(); !name.isEmpty()) person.name = name;
    // Going through QVariant accepts the sex as a number or as text; a missing one becomes 0 and
    // is ignored.
    if (const int sex = profile.value("codeSex").toVariant().toInt(); sex == 1 || sex == 2) person.sex = sex;
    if (const QString code = profile.value("codeDepartment").toString(); !code.isEmpty()) {
        // The code is taken to its name and back, so a former "090" becomes 计算机学院 with code "01".
        // An unknown code changes neither field.
        if (const QString name = departmentName(code); !name.isEmpty()) {
            // Coded as the department list codes it (a former code too).
            person.departmentCode = departmentCodeOf(name);
            person.department = name;
        }
    }
    if (const QString year = profile.value("schoolYear").toVariant().toString(); !year.isEmpty())
        person.schoolYear = year;
    return person;
}

}  // namespace

std::optional<Person> demoPerson(const QString& code) {
    if (const auto person = demoOwnPerson(code)) return withOwnFacts(*person);
    return std::nullopt;
}

std::optional<Person> campusPerson(const QString& code) {
    // The demo's people come first, so a created account is looked up only for a code the demo
    // doesn't know.
    if (auto person = demoPerson(code)) return person;
    const std::optional<CreatedAccount> account = createdAccountForCode(code.toStdString());
    if (!account) return std::nullopt;
    // A created account starts with only a code and a name; the rest stays blank until its owner's
    // saved profile fills it in.
    return withOwnFacts(Person{.code = code,
                               .name = createdAccountName(*account),
                               .sex = 0,
                               .school = {},
                               .department = {},
                               .departmentCode = {},
                               .schoolYear = {},
                               .photo = {},
                               .largePhoto = {}});
}

QList<QPair<QString, QString>> schoolDepartments() {
    static const char* const kNames[] = {"计算机学院",   "外国语学院", "机械工程学院",
                                         "经济管理学院", "数学学院",   "艺术学院"};
    QList<QPair<QString, QString>> out;
    // Codes are positions padded to two digits, "01" to "06". Saved profiles hold these codes, so
    // a new department belongs at the end: inserting one earlier would move people to another
    // department.
    for (int i = 0; i < int(std::size(kNames)); ++i)
        out.append({QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), QString::fromUtf8(kNames[i])});
    return out;
}

QString departmentName(const QString& code) {
    for (const auto& [id, name] : schoolDepartments())
        if (id == code) return name;
    for (const auto& [former, name] : kFormerDepartmentCodes)
        if (code == QLatin1String(former)) return QString::fromUtf8(name);
    return {};
}

int schoolmateCount() { return kAllSchoolmates; }

QList<Person> demoPeople() {
    QStringList codes;
    for (const Account& account : kStudents) codes << QString::fromLatin1(account.userCode);
    for (int i = 0; i < kAllSchoolmates; ++i) codes << schoolmateCode(i);
    for (int i = 0; i < kCircleMemberCodes; ++i) codes << circleMemberCode(i);
    for (int i = 0; i < kFoundPeople; ++i) codes << foundPersonCode(i);
    QList<Person> people;
    // Each code goes through demoPerson, so saved changes are included, while created accounts are
    // not listed.
    for (const QString& code : codes)
        if (const auto person = demoPerson(code)) people << *person;
    return people;
}

void putHead(QJsonObject& row, const Person& person, const QString& base, const char* photoKey) {
    // Without a photo the key isn't written, so whatever the row already had under it remains.
    if (!person.photo.isEmpty()) row.insert(QLatin1String(photoKey), base + person.photo);
    row.insert(QStringLiteral("codeSex"), person.sex);
    row.insert(QStringLiteral("nameDepartment"), person.department);
}

void putHead(QJsonObject& row, const QString& code, const QString& base, const char* photoKey) {
    // An unknown code leaves the row untouched.
    if (const auto person = campusPerson(code)) putHead(row, *person, base, photoKey);
}

}  // namespace peers::demo
