// Every person is the same person on every screen: one found by a search has a page, is followed
// and written to; the demo students are found by their names.
#include "AccountRoads.h"
#include "CampusRecordReads.h"
#include "support/TourFixture.h"

#include "kit/GXSearchBar.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/Button.h"
#include "platform/TextField.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class PeopleRecordTour : public TourTest {
protected:
    // The search of 找人 for a name.
    void search(const QString& name) {
        ASSERT_TRUE(driver().tap(QStringLiteral("找人"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendSearch3Controller"; }))
            << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(QStringLiteral("请输入昵称搜索"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().type(name));
        auto* bar = driver().find<GXSearchBar>();
        ASSERT_TRUE(bar) << driver().describe().toStdString();
        bar->txfield()->returnForTesting();
    }
    GXUserDetailsViewController* page() {
        return qobject_cast<GXUserDetailsViewController*>(driver().screen());
    }
    // The person's page opened: their name shows, nothing covering it (the page's loading indicator
    // covers it until the person's data arrives), and no refusal was told.
    void waitForPage(const QString& name) {
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserDetailsViewController"; }))
            << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return page()->headerCell() != nullptr && driver().find(name); }))
            << driver().describe().toStdString();
        EXPECT_FALSE(driver().toasts().contains(QStringLiteral("用户不存在")))
            << driver().toasts().join(' ').toStdString();
    }
    // The page's follow button tapped: it follows the person.
    void follow() {
        pf::Button* button = page()->headerCell()->btnFollowing();
        ASSERT_EQ(button->title(), QStringLiteral("关注"));
        ASSERT_TRUE(driver().isVisible(button)) << driver().describe().toStdString();
        driver().tap(button);
        EXPECT_TRUE(driver().waitFor([&] { return button->title() == QStringLiteral("取消关注"); }))
            << driver().describe().toStdString();
    }
};

// A person found by name: the row opens their page, which follows and opens the chat with them.
TEST_F(PeopleRecordTour, FoundByASearchThenThePageThenFollowThenChat) {
    const QString name = QStringLiteral("马佳琪");
    search(name);
    if (HasFatalFailure()) return;
    // The row under the field, on the person's department.
    ASSERT_TRUE(driver().waitForText(QStringLiteral("外国语学院"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("外国语学院")));
    waitForPage(name);
    if (HasFatalFailure()) return;
    follow();
    if (HasFatalFailure()) return;

    driver().tap(page()->headerCell()->btnChat());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(name)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("请在此输入内容"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("你好，在找人里看到你")));
    ASSERT_TRUE(driver().tap(QStringLiteral("发送"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("你好，在找人里看到你"), true))
        << driver().describe().toStdString();
}

// The demo students are people of the campus like the others: a search by name finds them and
// their page opens.
TEST_F(PeopleRecordTour, ADemoStudentIsFoundByName) {
    search(QStringLiteral("小红"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().waitForText(QStringLiteral("外国语学院"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("外国语学院")));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserDetailsViewController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("外国语学院"), true))
        << driver().describe().toStdString();
}

// An account registered on the spot follows 小明: his fans list opens its page as any person's, with
// the name and department it registered with, and he follows it back. Before, its page answered
// "用户不存在" to everyone but itself.
TEST_F(PeopleRecordTour, AnAccountRegisteredOnTheSpotOpensFromTheFansList) {
    QNetworkAccessManager manager;
    const QString name = QStringLiteral("小新同学");
    const QByteArray code = campus_record_reads::registerOnTheSpot(testing_support::tourPeers()->http, name);
    ASSERT_FALSE(code.isEmpty());
    const auto ask = [&](const QByteArray& as, const QString& path, const QUrlQuery& fields) {
        return campus_record_reads::envelopeOf(manager, testing_support::tourPeers()->http, "POST", path, as,
                                               fields);
    };
    ASSERT_EQ(ask(code, QStringLiteral("/sid/userCenterService/vid/addAttention"), {{"codeUser", "10001"}})
                  .value("state")
                  .toInt(),
              1);

    ASSERT_TRUE(driver().waitFor([&] { return driver().find(QStringLiteral("我")) != nullptr; }, 15000))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("我")));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserCenterRootViewController"; }))
        << driver().describe().toStdString();
    account_roads::ignoreProfileAlert(driver(), 600);
    CellUserHome* home = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        home = driver().find<CellUserHome>();
        return home && !home->btnFan()->labNumber()->text().isEmpty();
    })) << driver().describe().toStdString();
    driver().tap(home->btnFan()->button());
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screenClass() == "GXUserCenterPersonsViewController";
    })) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(name)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().scrollTo(name)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(name));
    waitForPage(name);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(driver().waitForText(QStringLiteral("机械工程学院"), true))
        << driver().describe().toStdString();
    follow();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
