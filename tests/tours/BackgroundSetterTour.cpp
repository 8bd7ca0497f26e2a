// 设为背景 as a student reaches it by tapping, from a photo of her wall on 我的家 and from the
// pictures' viewer (查看大图): the overlay draws the picture and its 取消 and 确定, which she taps
// where they are drawn; in the viewer a tap on the picture brings the bar back. Failed before: the
// overlay stood black, without picture or buttons, and taps on it did nothing.
#include "TourSteps.h"

#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "peers/UserHomePeer.h"
#include "platform/ImagePicker.h"
#include "platform/WindowCapture.h"
#include "usercenter/CellUserPhoto.h"
#include "usercenter/GXSetBGView.h"
#include "usercenter/UserCenterMetrics.h"
#include "usercenter/UserPhotoView.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {
namespace CAMPUS_TEST_FILE {

using tour_steps::StepsTour;

const QColor kPhoto("#1e88e5");

class BackgroundSetterTour : public StepsTour {
protected:
    void TearDown() override {
        pf::ImagePicker::resetForTesting();
        StepsTour::TearDown();
    }
    // A photo of one colour put on her wall from the album, tapped: its sheet shows.
    void openPhotoSheet() {
        ASSERT_TRUE(openHome()) << describe();
        CellUserPhoto* wall = nullptr;
        ASSERT_TRUE(driver().waitFor([&] { return (wall = driver().find<CellUserPhoto>()) != nullptr; }))
            << describe();
        int shown = 0;
        for (int i = 0; i < UserCenterMetrics::kWallPhotos; ++i)
            shown += !wall->arrView()[i]->isHidden() && wall->arrView()[i]->photo() != nullptr;
        ASSERT_LT(shown, UserCenterMetrics::kWallPhotos) << "the wall is full";
        QImage picture(240, 240, QImage::Format_RGB32);
        picture.fill(kPhoto);
        pf::ImagePicker::shared().enqueuePickForTesting(
            pf::PickedImage{picture, 0, QStringLiteral("wall.png")});
        driver().tap(wall->arrView()[UserCenterMetrics::kWallPhotos]);
        ASSERT_TRUE(tapSheetButton(QStringLiteral("从相册中选择"))) << describe();
        ASSERT_TRUE(toasted(QStringLiteral("上传成功"))) << driver().toasts().join(' ').toStdString();
        driver().waitFor([&] { return !driver().find(QStringLiteral("上传成功")); });
        UserPhotoView* added = wall->arrView()[shown];
        ASSERT_TRUE(driver().isVisible(added)) << describe();
        driver().tap(added);
    }
    // The colour the window draws at a point of the window.
    QColor drawnAt(const QPointF& at) {
        const QImage shot = pf::WindowCapture::capture(driver().window(), 2.0);
        const QPoint pixel = (at * 2).toPoint();
        return shot.rect().contains(pixel) ? shot.pixelColor(pixel) : QColor();
    }
    // The overlay on show: its picture drawn in the middle of the room above its buttons, and
    // 取消 and 确定 shown where a finger finds them.
    GXSetBGView* overlayDrawn() {
        GXSetBGView* overlay = nullptr;
        driver().waitFor([&] {
            overlay = driver().find<GXSetBGView>();
            return overlay && driver().find(QStringLiteral("取消")) && driver().find(QStringLiteral("确定"));
        });
        EXPECT_TRUE(overlay) << describe();
        if (!overlay) return nullptr;
        EXPECT_TRUE(driver().find(QStringLiteral("取消"))) << "取消 is not drawn: " << describe();
        EXPECT_TRUE(driver().find(QStringLiteral("确定"))) << "确定 is not drawn: " << describe();
        const QRectF room = overlay->convertRectTo(
            QRectF(0, 0, overlay->frame().width(), overlay->frame().height() - 60), nullptr);
        const QColor drawn = drawnAt(room.center());
        EXPECT_TRUE(drawn.isValid() && std::abs(drawn.red() - kPhoto.red()) <= 12 &&
                    std::abs(drawn.green() - kPhoto.green()) <= 12 &&
                    std::abs(drawn.blue() - kPhoto.blue()) <= 12)
            << "the overlay draws " << (drawn.isValid() ? drawn.name().toStdString() : "nothing")
            << " where the picture goes";
        return overlay;
    }
    // 确定 tapped where it is drawn: the band goes up and the peers take it as her background.
    void saveWithDone() {
        const QString saved = QString::fromLatin1(peers::UserHomePeer::kSetBgImg);
        ASSERT_TRUE(peersAnswer("POST", saved).isEmpty());
        ASSERT_TRUE(driver().tap(QStringLiteral("确定"))) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return !peersAnswer("POST", saved).isEmpty(); })) << describe();
        EXPECT_EQ(QJsonDocument::fromJson(peersAnswer("POST", saved))
                      .object()
                      .value("json")
                      .toObject()
                      .value("state")
                      .toVariant()
                      .toInt(),
                  1)
            << peersAnswer("POST", saved).toStdString();
        EXPECT_TRUE(driver().waitFor([&] { return !driver().find<GXSetBGView>(); })) << describe();
    }
};

TEST_F(BackgroundSetterTour, APhotoOfHerWallSetAsBackgroundShowsItsPictureAndButtonsThatAnswerTaps) {
    ASSERT_NO_FATAL_FAILURE(openPhotoSheet());
    ASSERT_TRUE(tapSheetButton(QStringLiteral("设为背景"))) << describe();
    ASSERT_TRUE(overlayDrawn());
    // 取消: the overlay goes, the home is hers again.
    ASSERT_TRUE(driver().tap(QStringLiteral("取消"))) << describe();
    EXPECT_TRUE(driver().waitFor([&] { return !driver().find<GXSetBGView>(); })) << describe();
    EXPECT_TRUE(driver().find<CellUserPhoto>()) << describe();

    // Again, and 确定: the band goes up and becomes her background.
    ASSERT_NO_FATAL_FAILURE(openPhotoSheet());
    ASSERT_TRUE(tapSheetButton(QStringLiteral("设为背景"))) << describe();
    ASSERT_TRUE(overlayDrawn());
    saveWithDone();
}

TEST_F(BackgroundSetterTour, InTheViewerATapBringsTheBarBackAndItsSetterAnswersTaps) {
    ASSERT_NO_FATAL_FAILURE(openPhotoSheet());
    ASSERT_TRUE(tapSheetButton(QStringLiteral("查看大图"))) << describe();
    ASSERT_TRUE(waitForScreen("GXBGImageController")) << describe();
    auto* viewer = qobject_cast<GXController*>(driver().screen());
    GXNavigationBar* bar = viewer ? viewer->navbar() : nullptr;
    ASSERT_TRUE(bar) << describe();
    // The bar fades away as the picture comes; a tap on the picture brings it back.
    ASSERT_TRUE(driver().waitFor([&] { return bar->alpha() == 0; })) << describe();
    const QPointF middle(driver().window()->frame().width() / 2, driver().window()->frame().height() / 2);
    driver().tapAt(middle);
    EXPECT_TRUE(driver().waitFor([&] { return bar->alpha() == 1; }))
        << "after a tap on the picture the bar stands at " << bar->alpha();
    // The picture at the middle of the page, once its large picture arrived.
    EXPECT_TRUE(driver().waitFor([&] {
        const QColor drawn = drawnAt(middle);
        return std::abs(drawn.red() - kPhoto.red()) <= 12 && std::abs(drawn.blue() - kPhoto.blue()) <= 12;
    })) << "the viewer draws "
        << drawnAt(middle).name().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("设为背景"))) << describe();
    ASSERT_TRUE(overlayDrawn());
    saveWithDone();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
