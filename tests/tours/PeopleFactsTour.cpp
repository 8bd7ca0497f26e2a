// What a student saves in 资料编辑 on her own phone is what the other student's lists show of her:
// his 我的粉丝 row of 小红 carries the nickname and the sex she saved, as her page does.
#include "support/TourFixture.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "usercenter/CellForUserCenterPersons.h"
#include "userrows/CellUserHome.h"
#include "userrows/GXUserCenterPersonModel.h"
#include "userrows/SocialInfoButton.h"
#include "users/GXUser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::askTourPeers;
using testing_support::TourTest;

constexpr char kHong[] = "10002";
const QString kSaveUserInfo = QStringLiteral("/sid/userCenterService/vid/saveUserInfo");

int stateOf(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object().value("json").toObject().value("state").toInt();
}

class PeopleFactsTour : public TourTest {
protected:
    std::string describe() { return driver().describe().toStdString(); }
};

// 小红 saves a new nickname and a man's sex (as from her phone); 小明's fans list names her so and
// draws the man's mark. The row kept her old sex before (the user centre's copy of her).
TEST_F(PeopleFactsTour, HerSavedNicknameAndSexShowOnHisFansRow) {
    QNetworkAccessManager manager;
    ASSERT_EQ(stateOf(askTourPeers(manager, "POST", kSaveUserInfo, kHong,
                                   QUrlQuery{{"nameUser", "小红同学"}, {"codeSex", "1"}})),
              1);
    struct Restore {
        QNetworkAccessManager& manager;
        ~Restore() {
            askTourPeers(manager, "POST", kSaveUserInfo, kHong,
                         QUrlQuery{{"nameUser", "小红"}, {"codeSex", "2"}});
        }
    } restore{manager};

    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << describe();
    CellUserHome* home = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (home = driver().find<CellUserHome>()) != nullptr; }))
        << describe();
    driver().tap(home->btnFan()->button());
    ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("CellForUserCenterPersons").isEmpty(); }))
        << describe();
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("小红同学"))) << describe();
    CellForUserCenterPersons* hers = nullptr;
    for (pf::View* view : driver().findAll("CellForUserCenterPersons")) {
        auto* row = qobject_cast<CellForUserCenterPersons*>(view);
        if (row && row->person() && row->person()->mdlCodeUser == QLatin1String(kHong)) hers = row;
    }
    ASSERT_TRUE(hers) << describe();
    EXPECT_EQ(hers->lblName()->text(), QStringLiteral("小红同学"));
    EXPECT_TRUE(hers->imgvGender()->image().pixels() ==
                pf::Image::named(GXUser::symbolImageForSex(1)).pixels())
        << "her row draws another sex than the one she saved";
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
