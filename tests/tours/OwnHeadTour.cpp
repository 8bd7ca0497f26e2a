// A head a student chooses on their home is the head the other student sees on the rows that name
// them and on their page, after a relaunch of the application and of the peers.
#include "support/TourFixture.h"

#include "platform/Button.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::askTourPeers;
using testing_support::TourTest;

constexpr char kHong[] = "10002";
// Where the demo keeps the pictures people put up: a head chosen by 小红 is named after her.
const QString kHongsOwnPictures = QStringLiteral("/fs/campus/10002-");

QJsonValue dataOf(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object().value("json").toObject().value("data");
}

class OwnHeadTour : public TourTest {
protected:
    QString student() const override { return QStringLiteral("student2"); }
    void TearDown() override {
        pf::ImagePicker::resetForTesting();
        TourTest::TearDown();
    }
};

TEST_F(OwnHeadTour, AHeadChosenOnTheHomeIsHerHeadOnHisRowsAndHerPageAfterARelaunch) {
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    CellUserHome* home = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (home = driver().find<CellUserHome>()) != nullptr; }))
        << driver().describe().toStdString();
    driver().settle(1500);
    // Her profile is whole (name, sex, head): the home does not ask her to complete it.
    ASSERT_FALSE(driver().describe().contains(QStringLiteral("忽略"))) << driver().describe().toStdString();
    QImage picture(160, 160, QImage::Format_RGB32);
    picture.fill(QColor("#3a7d44"));
    pf::ImagePicker::shared().enqueuePickForTesting(pf::PickedImage{picture, 0, QStringLiteral("head.png")});
    driver().tap(home->ivHead());
    ASSERT_TRUE(driver().tap(QStringLiteral("从相册上传"))) << driver().describe().toStdString();
    const QString confirm = QStringLiteral("/sid/userCenterService/vid/updateUserPhoto");
    ASSERT_TRUE(driver().waitFor([&] { return !peersAnswer("POST", confirm).isEmpty(); }))
        << driver().describe().toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(peersAnswer("POST", confirm))
                  .object()
                  .value("json")
                  .toObject()
                  .value("state")
                  .toInt(),
              1)
        << peersAnswer("POST", confirm).toStdString();
    driver().settle(1500);

    relaunchWithPeers(QStringLiteral("student1"));
    // His fans: her row.
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return (home = driver().find<CellUserHome>()) != nullptr; }));
    driver().settle(1500);
    driver().tap(home->btnFan()->button());
    ASSERT_TRUE(driver().waitFor(
        [&] { return !peersAnswer("", "/sid/userCenterService/vid/getFanList").isEmpty(); }));
    driver().settle(1500);
    QString rowHead;
    for (const QJsonValue& row :
         dataOf(peersAnswer("", "/sid/userCenterService/vid/getFanList")).toObject().value("list").toArray())
        if (row.toObject().value("codeUser").toString() == QLatin1String(kHong))
            rowHead = row.toObject().value("iconUser").toString();
    EXPECT_TRUE(rowHead.contains(kHongsOwnPictures)) << rowHead.toStdString();
    // Her page as his: the same head.
    QNetworkAccessManager manager;
    const QString pageHead =
        dataOf(askTourPeers(manager, "POST", "/sid/userDetailService/vid/getUserInfo4New", "10001",
                            QUrlQuery{{"codeUser", kHong}}))
            .toObject()
            .value("photoUser")
            .toString();
    EXPECT_EQ(QUrl(rowHead).path(), QUrl(pageHead).path());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
