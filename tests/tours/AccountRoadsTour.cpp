// The roads to an account made on the spot: the registration by e-mail and a campus account's new
// community account, each on to the recommended users and the student's own centre; the account
// logs in again with its e-mail and password and stays logged in across a restart.
#include "AccountRoads.h"
#include "support/TourFixture.h"

#include "account/GXCommunityLoginController.h"
#include "kit/NSBundleGXExtend.h"
#include "peers/PeopleFindPeer.h"

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace account_roads;
using testing_support::TourTest;

class AccountRoadsTour : public TourTest {
protected:
    QString student() const override { return {}; }

    // The recommended users show the people the peers recommended, then the student enters.
    void recommendedThenIn() {
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXRecommendController"; }))
            << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] {
            return !answeredTexts(QString::fromLatin1(peers::PeopleFindPeer::kRecommend), "nameUser")
                        .isEmpty();
        })) << driver().describe().toStdString();
        const QStringList recommended =
            answeredTexts(QString::fromLatin1(peers::PeopleFindPeer::kRecommend), "nameUser");
        // The peer's record of its answer comes before the answer reaches the screen.
        driver().waitFor([&] {
            return std::all_of(recommended.begin(), recommended.end(),
                               [&](const QString& name) { return driver().find(name, true) != nullptr; });
        });
        for (const QString& name : recommended)
            EXPECT_TRUE(driver().find(name, true)) << name.toStdString() << "\n"
                                                   << driver().describe().toStdString();
        pf::View* enter = button(driver(), QStringLiteral("进入%1").arg(NSBundleGXExtend::appName()));
        ASSERT_TRUE(enter) << driver().describe().toStdString();
        driver().tap(enter);
    }
};

TEST_F(AccountRoadsTour, RegisterByMailThenRecommendedThenOwnCentreAndStillInAfterARestart) {
    const QString mail = QStringLiteral("newcomer@school.edu");
    const QString password = QStringLiteral("fresh2026");
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "loginViewController"; }))
        << driver().describe().toStdString();
    dismissLateNotices(driver());
    ASSERT_TRUE(driver().tap(QStringLiteral("社区账号登录"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCommunityLoginController"; }));
    // No control of the login screens opens the form: its operation does.
    auto* login = qobject_cast<GXCommunityLoginController*>(driver().screen());
    ASSERT_TRUE(login);
    login->registerButtonClicked();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXRegisterController"; }))
        << driver().describe().toStdString();

    ASSERT_TRUE(driver().tap(QStringLiteral("注册邮箱"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(mail));
    ASSERT_TRUE(driver().tap(QStringLiteral("6-12位"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(password));
    ASSERT_TRUE(driver().tap(QStringLiteral("请选择你的学院"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("计算机学院"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXRegisterController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("请选择你的入学年份"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral(" 年"), true)) << driver().describe().toStdString();
    pf::View* submit = button(driver(), QStringLiteral("注册"));
    ASSERT_TRUE(submit) << driver().describe().toStdString();
    driver().tap(submit);

    // The completion: a nickname, then the recommended users.
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCompleteController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("昵称2-5个字"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("小新")));
    ASSERT_TRUE(driver().tap(QStringLiteral("下一步"))) << driver().describe().toStdString();
    recommendedThenIn();
    if (HasFatalFailure()) return;
    meShows(driver(), QStringLiteral("小新"));
    if (HasFatalFailure()) return;

    // The next start logs in by itself as the new student.
    relaunch();
    EXPECT_NE(driver().screenClass(), "loginViewController");
    meShows(driver(), QStringLiteral("小新"));
    if (HasFatalFailure()) return;

    // Out, then in again with the e-mail and password.
    logOut(driver());
    if (HasFatalFailure()) return;
    communityLogIn(driver(), mail, password);
    if (HasFatalFailure()) return;
    meShows(driver(), QStringLiteral("小新"));
}

TEST_F(AccountRoadsTour, ANewCampusAccountThenRecommendedThenInAgainWithItsMail) {
    const QString mail = QStringLiteral("xiaogang@school.edu");
    const QString password = QStringLiteral("gang2026");
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "loginViewController"; }))
        << driver().describe().toStdString();
    dismissLateNotices(driver());
    // A campus account without a community account yet.
    campusLogIn(driver(), QStringLiteral("20260003"), QStringLiteral("demo123"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXImproveController"; }))
        << driver().describe().toStdString();
    fillFields(driver(), {mail, password});
    if (HasFatalFailure()) return;
    pf::View* enter = button(driver(), QStringLiteral("进入%1").arg(NSBundleGXExtend::appName()));
    ASSERT_TRUE(enter) << driver().describe().toStdString();
    driver().tap(enter);
    recommendedThenIn();
    if (HasFatalFailure()) return;
    meShows(driver(), QStringLiteral("小刚"));
    if (HasFatalFailure()) return;

    logOut(driver());
    if (HasFatalFailure()) return;
    communityLogIn(driver(), mail, password);
    if (HasFatalFailure()) return;
    meShows(driver(), QStringLiteral("小刚"));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
