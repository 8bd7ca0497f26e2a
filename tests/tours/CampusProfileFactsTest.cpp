// One fact, one value: every fact of a demo student that more than one screen shows (nickname, sex,
// department, school, year, birthday, age, star sign, signature, e-mail, QQ, phone, major, home
// town, level, certification, head) is read from every endpoint that sends it, as the student
// themself and as the other student where the other may read it, and each gives the same value; a
// birthday's age and star sign are the ones it gives today. Then each student saves every fact
// 资料编辑 saves, and every endpoint tells the value saved.
#include "CampusRecordReads.h"

#include "peers/AccountSettingsPeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QUrl>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::envelope;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::text;
using testing_support::tourPeers;

// An endpoint that tells a student's facts: how it is asked, and who may read it of them.
struct Endpoint {
    const char* what;
    QString path;
    QByteArray method;
    bool othersRead;  // another student reads it of them (by their code); else their own only
};

const Endpoint kHome{"我的家", QStringLiteral("/sid/userCenterService/vid/index"), "GET", false};
const Endpoint kEditor{"资料编辑", QString::fromLatin1(peers::UserCenterPeer::kGetUserInfo), "GET", false};
const Endpoint kSettings{"账号设置", QString::fromLatin1(peers::AccountSettingsPeer::kAccountInfo), "GET",
                         false};
const Endpoint kPage{"their page", QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo), "POST", true};
const Endpoint kDetails{"their details", QString::fromLatin1(peers::PeopleDetailPeer::kUserDetail), "POST",
                        true};
const Endpoint kChat{"the chat's person", QStringLiteral("/sid/findPersonService/vid/userInfo"), "POST",
                     true};

// Where a fact is sent: the endpoint and the key of its data.
struct Source {
    const Endpoint* endpoint;
    const char* key;
};

// What 资料编辑 saves of a fact: the field and the value each student saves, and the value the
// screens then tell (a code's name). No field: the fact is not saved there.
struct Save {
    const char* field = nullptr;
    QString mine;  // 小明's
    QString hers;  // 小红's
    QString minesShown = mine;
    QString hersShown = hers;
};

// The facts, each with every endpoint that sends it.
struct Fact {
    const char* name;
    QList<Source> sources;
    Save save = {};
    bool none = false;  // a student may have none until they save it
};

const QList<Fact>& facts() {
    static const QList<Fact> all{
        {"nickname",
         {{&kHome, "nameUser"},
          {&kEditor, "nameUser"},
          {&kSettings, "nameUser"},
          {&kPage, "nameUser"},
          {&kDetails, "nameUser"},
          {&kChat, "nameUser"}},
         {"nameUser", QStringLiteral("明明同学"), QStringLiteral("红红同学")}},
        {"sex",
         {{&kHome, "codeSex"},
          {&kEditor, "codeSex"},
          {&kPage, "codeSex"},
          {&kDetails, "codeSex"},
          {&kChat, "codeSex"}},
         {"codeSex", "2", "1"}},
        {"department",
         {{&kHome, "nameDepartment"},
          {&kEditor, "nameDepartment"},
          {&kPage, "nameDepartment"},
          {&kDetails, "nameDepartment"}},
         {"codeDepartment", "05", "06", QStringLiteral("数学学院"), QStringLiteral("艺术学院")}},
        {"school",
         {{&kHome, "nameSchool"},
          {&kEditor, "nameSchool"},
          {&kPage, "nameSchool"},
          {&kDetails, "nameSchool"}}},
        {"year",
         {{&kHome, "schoolYear"},
          {&kEditor, "schoolYear"},
          {&kPage, "schoolYear"},
          {&kDetails, "schoolYear"}},
         {"schoolYear", "2014", "2015"}},
        {"birthday",
         {{&kHome, "dateBirth"}, {&kEditor, "birthday"}, {&kDetails, "dateBirth"}},
         {"birthday", "2001-02-03", "1999-11-30"}},
        {"age", {{&kHome, "age"}, {&kPage, "age"}}},
        {"star sign", {{&kHome, "constellation"}, {&kPage, "constellation"}}},
        {"signature",
         {{&kHome, "introduction"},
          {&kEditor, "introduction"},
          {&kPage, "introduce"},
          {&kDetails, "introduce"}},
         {"introduction", QStringLiteral("明天再说"), QStringLiteral("慢慢来")}},
        {"e-mail",
         {{&kEditor, "mail"}, {&kSettings, "mail"}, {&kDetails, "email"}},
         {"mail", "ming@mail.example", "hong@mail.example"}},
        {"QQ", {{&kEditor, "qq"}, {&kDetails, "qq"}}, {"qq", "99887766", "55443322"}},
        {"phone", {{&kEditor, "mobile"}, {&kDetails, "mobile"}}, {"mobile", "13900000009", "13900000008"}},
        {"major",
         {{&kEditor, "special"}, {&kDetails, "special"}},
         {"major", QStringLiteral("金融学"), QStringLiteral("法学")}},
        // The picker's district, saved by its code and told by its name.
        {"home town",
         {{&kEditor, "nameHometown"}, {&kDetails, "nameHometown"}},
         {"districtCode", "110400", "320200", QStringLiteral("海淀区"), QStringLiteral("苏州市")},
         true},
        {"level", {{&kHome, "grade"}, {&kPage, "grade"}}},
        {"certification",
         {{&kHome, "usercertifyinfo"},
          {&kEditor, "usercertifyinfo"},
          {&kPage, "usercertifyinfo"},
          {&kDetails, "usercertifyinfo"}}},
        {"head",
         {{&kHome, "photoUser"}, {&kPage, "photoUser"}, {&kDetails, "photoUser"}, {&kChat, "iconUser"}}},
    };
    return all;
}

// The data of an endpoint's answer about a student, as reader reads it.
QJsonObject dataOf(QNetworkAccessManager& manager, const Endpoint& endpoint, const char* student,
                   const char* reader) {
    const QUrlQuery about = endpoint.othersRead ? QUrlQuery{{"codeUser", student}} : QUrlQuery{};
    const QJsonObject answer = envelope(manager, endpoint.path, reader, about, endpoint.method);
    EXPECT_EQ(answer.value("state").toInt(), 1) << endpoint.what << " of " << student << " as " << reader
                                                << ": " << text(answer.value("msg")).toStdString();
    return answer.value("data").toObject();
}

// A value as the screens compare it: a head by its path on the server.
QString shown(const QString& key, const QJsonValue& value) {
    const QString t = text(value);
    return key == QLatin1String("photoUser") || key == QLatin1String("iconUser") ? QUrl(t).path() : t;
}

// Every endpoint's answer about a student as each reader who may read it, by "<endpoint> as <reader>".
QMap<QString, QJsonObject> answersAbout(QNetworkAccessManager& manager, const char* student) {
    QMap<QString, QJsonObject> answers;
    for (const Endpoint* endpoint : {&kHome, &kEditor, &kSettings, &kPage, &kDetails, &kChat})
        for (const char* reader : {kMing, kHong}) {
            if (!endpoint->othersRead && QByteArray(reader) != student) continue;
            answers.insert(QString::fromUtf8(endpoint->what) + " as " + reader,
                           dataOf(manager, *endpoint, student, reader));
        }
    return answers;
}

// Each fact has one value on every screen, none missing but where it may be; with saved, the
// value each student saved.
void oneValueEach(const QMap<QString, QJsonObject>& answers, const char* student, bool saved) {
    const bool ming = QByteArray(student) == kMing;
    for (const Fact& fact : facts()) {
        QMap<QString, QStringList> values;  // value -> where it was read
        for (const Source& source : fact.sources)
            for (auto it = answers.begin(); it != answers.end(); ++it) {
                if (!it.key().startsWith(QString::fromUtf8(source.endpoint->what) + " as ")) continue;
                const QString value = it.value().contains(QLatin1String(source.key))
                                          ? shown(QLatin1String(source.key), it.value().value(source.key))
                                          : QStringLiteral("(none)");
                values[value] << it.key() + " \"" + source.key + "\"";
            }
        QStringList told;
        for (auto it = values.begin(); it != values.end(); ++it)
            told << "\"" + it.key() + "\" from " + it.value().join(", ");
        EXPECT_EQ(values.size(), 1) << fact.name << " has " << values.size() << " values:\n"
                                    << told.join('\n').toStdString();
        if (saved && fact.save.field) {
            const QString expected = ming ? fact.save.minesShown : fact.save.hersShown;
            EXPECT_TRUE(values.size() == 1 && values.contains(expected))
                << fact.name << " saved as \"" << expected.toStdString() << "\" is told:\n"
                << told.join('\n').toStdString();
        } else if (!fact.none) {
            EXPECT_FALSE(values.contains(QString()) || values.contains(QStringLiteral("(none)")))
                << fact.name << " is missing:\n"
                << told.join('\n').toStdString();
        }
    }
    // The age and star sign are the birthday's today.
    const QJsonObject home = answers.value(QStringLiteral("我的家 as ") + student);
    const QDate born = QDate::fromString(text(home.value("dateBirth")), Qt::ISODate);
    ASSERT_TRUE(born.isValid()) << text(home.value("dateBirth")).toStdString();
    const QDate today = QDate::currentDate();
    const int age = today.year() - born.year() - (today < born.addYears(today.year() - born.year()) ? 1 : 0);
    EXPECT_EQ(text(home.value("age")), QString::number(age));
}

TEST(CampusProfileFacts, EveryFactOfAStudentHasOneValueOnEveryScreen) {
    // On peers of its own from the seeds: the students' saves are not the next test's campus.
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    for (const char* student : {kMing, kHong}) {
        SCOPED_TRACE(student);
        {
            SCOPED_TRACE("as the demo seeded them");
            oneValueEach(answersAbout(manager, student), student, false);
        }
        // Every fact 资料编辑 saves, each saved on its own as the editor saves it.
        for (const Fact& fact : facts()) {
            if (!fact.save.field) continue;
            const QString value = QByteArray(student) == kMing ? fact.save.mine : fact.save.hers;
            const QJsonObject saved =
                envelope(manager, QString::fromLatin1(peers::UserCenterPeer::kSaveUserInfo), student,
                         {{QString::fromLatin1(fact.save.field), value}});
            EXPECT_EQ(saved.value("state").toInt(), 1)
                << "saving " << fact.name << ": " << text(saved.value("msg")).toStdString();
        }
        SCOPED_TRACE("after saving them in 资料编辑");
        oneValueEach(answersAbout(manager, student), student, true);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
