// People's facts as the students meet them, each after a relaunch of the application and of the
// peers: a birthday 小红 saved is her home's with its age and star sign; 黑名单管理 draws each person's
// head as their page does; a person's page names whose post each comment of theirs is on; 好友动态
// tells each student the doings of those they follow and their own, no one else's.
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "demo/CampusRecord.h"
#include "demo/DemoPeople.h"
#include "feeditems/GXDCell.h"
#include "kit/GXCachedImageView.h"
#include "kit/GXNavigationBar.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "router/GXScreenRegistry.h"
#include "session/GXUserCenterModel.h"
#include "userrows/BlackListCell.h"
#include "userrows/CellUserHome.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::askTourPeers;
using testing_support::TourTest;

constexpr char kMing[] = "10001";
constexpr char kHong[] = "10002";

QJsonObject envelopeOf(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object().value("json").toObject();
}

class ProfileRoadsTour : public TourTest {
protected:
    std::string describe() { return driver().describe().toStdString(); }
    bool waitForScreen(const char* name) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(name); });
    }
    // 我 and its home, past the editor's offer of a profile not complete yet.
    void openHome() {
        ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << describe();
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().find<CellUserHome>() || driver().describe().contains(QStringLiteral("忽略"));
        })) << describe();
        if (driver().describe().contains(QStringLiteral("忽略"))) {
            ASSERT_TRUE(driver().tap(QStringLiteral("忽略"))) << describe();
        }
        ASSERT_TRUE(driver().waitFor([&] { return driver().find<CellUserHome>() != nullptr; })) << describe();
    }
    // The rows of 黑名单管理 from the settings: each row's person and the head address it draws.
    QMap<QString, QString> blackListHeads() {
        QMap<QString, QString> heads;
        openHome();
        if (HasFatalFailure()) return heads;
        auto* bar = driver().find<GXNavigationBar>();
        EXPECT_TRUE(bar && bar->righView()) << describe();
        if (!bar || !bar->righView()) return heads;
        driver().tap(bar->righView());
        EXPECT_TRUE(waitForScreen("GXUserCenterSettingsViewController")) << describe();
        EXPECT_TRUE(driver().scrollTo(QStringLiteral("黑名单管理"))) << describe();
        EXPECT_TRUE(driver().tap(QStringLiteral("黑名单管理"))) << describe();
        EXPECT_TRUE(waitForScreen("GXBlackListController")) << describe();
        EXPECT_TRUE(driver().waitFor([&] { return !driver().findAll("BlackListCell").isEmpty(); }))
            << describe();
        driver().settle(1000);
        for (pf::View* view : driver().findAll("BlackListCell"))
            if (auto* row = qobject_cast<BlackListCell*>(view))
                heads.insert(row->user().code(), row->viewHead()->url().path());
        return heads;
    }
    // The head a person's page shows, as reader reads it: its path on the server.
    QString pageHead(const QByteArray& reader, const QString& code) {
        QNetworkAccessManager manager;
        const QJsonObject page =
            envelopeOf(askTourPeers(manager, "POST", "/sid/userDetailService/vid/getUserInfo4New", reader,
                                    QUrlQuery{{"codeUser", code}}))
                .value("data")
                .toObject();
        return QUrl(page.value("photoUser").toString()).path();
    }
    // The rows of 好友动态 on show that are not the reader's own, by the names they draw; the
    // reader's own rows are drawn "我".
    QStringList othersInFriendsFeed() {
        QStringList names;
        EXPECT_TRUE(driver().tap(QStringLiteral("消息")) && driver().tap(QStringLiteral("好友动态")))
            << describe();
        EXPECT_TRUE(waitForScreen("DynamicController")) << describe();
        driver().waitFor([&] { return !driver().findAll("GXDCell").isEmpty(); }, 5000);
        driver().settle(1000);
        for (pf::View* view : driver().findAll("GXDCell"))
            if (auto* cell = qobject_cast<GXDCell*>(view);
                cell && !cell->isMine() && !cell->labUserName()->text().isEmpty())
                names << cell->labUserName()->text();
        return names;
    }
    // The names of the people reader follows, as the campus has them now.
    static QSet<QString> followedNames(const QString& reader) {
        QSet<QString> names;
        for (const auto& follow : peers::demo::campusRecord().followsOf(reader))
            if (const auto person = peers::demo::campusPerson(follow.to)) names.insert(person->name);
        return names;
    }
};

// 小红 saves a birthday (as her phone does); after a relaunch her home holds it, with the age and
// the star sign it gives. Before, the home kept 1995-06-01, 19 years, 双子座 whatever she saved.
TEST_F(ProfileRoadsTour, ABirthdaySheSavedIsHerHomesWithItsAgeAndStarSign) {
    QNetworkAccessManager manager;
    ASSERT_EQ(envelopeOf(askTourPeers(manager, "POST", "/sid/userCenterService/vid/saveUserInfo", kHong,
                                      QUrlQuery{{"birthday", "2000-01-15"}}))
                  .value("state")
                  .toInt(),
              1);
    relaunchWithPeers(QStringLiteral("student2"));
    openHome();
    if (HasFatalFailure()) return;
    GXUserCenterModel* home = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        home = app()->modelUser();
        return home && !home->mdlBirthday.isEmpty();
    })) << describe();
    const QDate born(2000, 1, 15);
    const QDate today = QDate::currentDate();
    const int age = today.year() - born.year() - (today < born.addYears(today.year() - born.year()) ? 1 : 0);
    EXPECT_EQ(home->mdlBirthday, QStringLiteral("2000-01-15"));
    EXPECT_EQ(home->mdlAge, QString::number(age));
    EXPECT_EQ(home->mdlConstellation, QStringLiteral("摩羯座"));
}

// 黑名单管理 draws each person with the head their page shows, before and after a relaunch. Before,
// every row drew the default head: the rows carried no head under the key rows are read by.
TEST_F(ProfileRoadsTour, TheBlackListDrawsEachPersonsHeadAsTheirPageDoes) {
    for (const bool relaunched : {false, true}) {
        SCOPED_TRACE(relaunched ? "after a relaunch" : "at first");
        if (relaunched) relaunchWithPeers(QStringLiteral("student1"));
        const QMap<QString, QString> heads = blackListHeads();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(heads.isEmpty()) << describe();
        for (auto it = heads.begin(); it != heads.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_FALSE(it.value().isEmpty()) << "the row draws the default head";
            EXPECT_EQ(it.value().toStdString(), pageHead(kMing, it.key()).toStdString());
        }
    }
}

// 小明 comments on 李俊杰's post; after a relaunch, his page as 小红 reads it names 李俊杰 as the one
// commented on, and none of his comments names him. Before, every entry read "评论小明的…".
TEST_F(ProfileRoadsTour, APersonsPageNamesTheAuthorOfEachPostTheyCommentedOn) {
    QNetworkAccessManager manager;
    ASSERT_EQ(envelopeOf(askTourPeers(manager, "POST", "/sid/postService/vid/commentPost", kMing,
                                      QUrlQuery{{"idPost", "up20002-0"}, {"comments", "写得真好，收藏了"}}))
                  .value("state")
                  .toInt(),
              1);
    relaunchWithPeers(QStringLiteral("student2"));
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screen() && driver().screen()->navigationController();
    })) << describe();
    GXScreenRegistry::pushScreen(driver().screen()->navigationController(),
                                 QStringLiteral("GXUserDetailsViewController"),
                                 {{QStringLiteral("userCode"), QString::fromLatin1(kMing)}});
    ASSERT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
    auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
    ASSERT_TRUE(driver().waitFor([&] {
        CellUserHome* header = page ? page->headerCell() : nullptr;
        return header && !header->labName()->text().isEmpty();
    })) << describe();
    driver().settle(1500);
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("写得真好，收藏了"))) << describe();
    EXPECT_TRUE(driver().find(QStringLiteral("评论李俊杰的帖子"))) << describe();
    for (const QString& text : driver().texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("评论小明的"))) << text.toStdString();
}

// Each student's 好友动态 draws the doings of the people they follow and their own ("我"), no one
// else's; 小红 follows 刘雨桐 too, and both read after a relaunch. Before, both students had the
// demo's rows of 王子涵, 李俊杰 and the others, whoever they followed.
TEST_F(ProfileRoadsTour, TheFriendsFeedTellsTheDoingsOfThoseOneFollows) {
    QNetworkAccessManager manager;
    ASSERT_EQ(envelopeOf(askTourPeers(manager, "POST", "/sid/userCenterService/vid/addAttention", kHong,
                                      QUrlQuery{{"codeUser", "20004"}}))
                  .value("state")
                  .toInt(),
              1);
    for (const char* student : {"student2", "student1"}) {
        SCOPED_TRACE(student);
        relaunchWithPeers(QString::fromLatin1(student));
        const QString reader = QString::fromLatin1(QByteArray(student) == "student1" ? kMing : kHong);
        const QStringList others = othersInFriendsFeed();
        if (HasFatalFailure()) return;
        const QSet<QString> followed = followedNames(reader);
        for (const QString& name : others)
            EXPECT_TRUE(followed.contains(name))
                << name.toStdString() << " is followed by no one of " << reader.toStdString();
        if (reader == QLatin1String(kMing)) {
            EXPECT_FALSE(others.isEmpty()) << describe();
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
