// What a student acts on shows the act at once: a photo put on the wall, a long press on a head in
// a room (the moderation menu, and nothing else), a head changed on the rows that show it.
#include "TourSteps.h"

#include "chat/FriendCell.h"
#include "chat/GXChatCell.h"
#include "chat/GXChatRoomModerationMenu.h"
#include "circles/GXCircleDetailsView.h"
#include "demo/DemoAccounts.h"
#include "peers/UserHomePeer.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "platform/WindowCapture.h"
#include "services/GXSessionState.h"
#include "usercenter/CellUserPhoto.h"
#include "usercenter/UserCenterMetrics.h"
#include "usercenter/UserPhotoView.h"

#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <cstdlib>

namespace {
namespace CAMPUS_TEST_FILE {

using tour_steps::StepsTour;

bool sameColour(const QColor& drawn, const QColor& expected) {
    return drawn.isValid() && std::abs(drawn.red() - expected.red()) <= 12 &&
           std::abs(drawn.green() - expected.green()) <= 12 && std::abs(drawn.blue() - expected.blue()) <= 12;
}

QString colourName(const QColor& colour) {
    return colour.isValid() ? colour.name() : QStringLiteral("nothing");
}

// A picture of one colour, as a student picks it from the album.
void pickPicture(const QColor& colour, const QString& name) {
    QImage picture(240, 240, QImage::Format_RGB32);
    picture.fill(colour);
    pf::ImagePicker::shared().enqueuePickForTesting(pf::PickedImage{picture, 0, name});
}

class ActedOnTour : public StepsTour {
protected:
    void TearDown() override {
        pf::ImagePicker::resetForTesting();
        StepsTour::TearDown();
    }
    // The colour the window draws at the centre of a view.
    QColor drawnAtCentreOf(const pf::View* view) {
        constexpr double kScale = 2.0;
        const QImage shot = pf::WindowCapture::capture(driver().window(), kScale);
        const QPointF centre = QPointF(view->mapTo(driver().window(), QPoint(0, 0))) +
                               QPointF(view->width(), view->height()) / 2;
        const QPoint at = (centre * kScale).toPoint();
        return shot.rect().contains(at) ? shot.pixelColor(at) : QColor();
    }
    // The photo slots of the wall that show a photo.
    static int photosShown(const CellUserPhoto* wall) {
        int shown = 0;
        for (int i = 0; i < UserCenterMetrics::kWallPhotos; ++i)
            shown += !wall->arrView()[i]->isHidden() && wall->arrView()[i]->photo() != nullptr;
        return shown;
    }
    // A student changes their head on a phone of theirs: a picture of one colour uploaded and made
    // their head at the peers.
    void changeHeadElsewhere(const QByteArray& code, const QColor& colour) {
        QNetworkAccessManager manager;
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart photo;
        photo.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"photo\"; filename=\"head.png\""));
        photo.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
        photo.setBody(testing_support::pngOfColour(160, 160, colour));
        form->append(photo);
        QNetworkRequest request(
            testing_support::tourPeers()->http.url(QString::fromLatin1(peers::UserHomePeer::kAvatarUpload)));
        request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + code);
        QNetworkReply* reply = manager.post(request, form);
        form->setParent(reply);
        ASSERT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        const QString fileId = QJsonDocument::fromJson(body)
                                   .object()
                                   .value("json")
                                   .toObject()
                                   .value("data")
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value("fileId")
                                   .toVariant()
                                   .toString();
        ASSERT_FALSE(fileId.isEmpty()) << body.toStdString();
        const QByteArray answer = testing_support::askTourPeers(
            manager, "POST", QString::fromLatin1(peers::UserHomePeer::kUpdateUserPhoto), code,
            QUrlQuery{{QStringLiteral("fileId"), fileId}});
        ASSERT_EQ(QJsonDocument::fromJson(answer).object().value("json").toObject().value("state").toInt(), 1)
            << answer.toStdString();
    }
    // The messages tab's row of a partner, once it shows.
    FriendCell* messagesRow(const QString& name) {
        toTheTabs();
        if (!driver().tap(QStringLiteral("消息")) || !waitForScreen("FriendViewController")) return nullptr;
        FriendCell* row = nullptr;
        driver().waitFor([&] {
            for (pf::View* view : driver().findAll("FriendCell"))
                if (auto* cell = qobject_cast<FriendCell*>(view); cell && cell->textLabel()->text() == name)
                    row = cell;
            return row != nullptr;
        });
        return row;
    }
};

// 小明 puts a photo on his wall: with "上传成功" the wall shows it, without the tab opened again.
TEST_F(ActedOnTour, APhotoPutOnTheWallShowsWithItsSuccess) {
    ASSERT_TRUE(openHome()) << describe();
    CellUserPhoto* wall = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (wall = driver().find<CellUserPhoto>()) != nullptr; }))
        << describe();
    const int before = photosShown(wall);
    ASSERT_LT(before, UserCenterMetrics::kWallPhotos) << "the wall is full";
    const QColor colour("#c2185b");
    pickPicture(colour, QStringLiteral("wall.png"));
    driver().tap(wall->arrView()[UserCenterMetrics::kWallPhotos]);
    ASSERT_TRUE(tapSheetButton(QStringLiteral("从相册中选择"))) << describe();
    ASSERT_TRUE(toasted(QStringLiteral("上传成功"))) << driver().toasts().join(' ').toStdString();
    driver().settle();
    EXPECT_EQ(photosShown(wall), before + 1) << describe();
    UserPhotoView* added = wall->arrView()[before];
    ASSERT_TRUE(driver().isVisible(added)) << describe();
    EXPECT_TRUE(sameColour(drawnAtCentreOf(added), colour))
        << "the new slot draws " << colourName(drawnAtCentreOf(added)).toStdString();
    // The home as it stands once the message has gone.
    driver().waitFor([&] { return !driver().find(QStringLiteral("上传成功")); });
}

// 小明, who runs 棋艺社, holds a schoolmate's head in its room: the moderation menu comes, and his
// release opens nothing over it. A tap on the head still opens the schoolmate's page.
TEST_F(ActedOnTour, ALongPressOnAHeadInTheRoomOpensTheMenuAndNoPage) {
    ASSERT_TRUE(openCircleOfMine(QStringLiteral("棋艺社"), true)) << describe();
    driver().settle(1000);
    auto* page = driver().find<GXCircleDetailsView>();
    ASSERT_TRUE(page) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(page->btnChatRoom()); })) << describe();
    driver().tap(page->btnChatRoom());
    ASSERT_TRUE(waitForScreen("GXCircleChatroomController")) << describe();
    GXChatCell* line = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        for (pf::View* view : driver().findAll("GXChatCell"))
            if (auto* cell = qobject_cast<GXChatCell*>(view); cell && !cell->ismine() &&
                                                              !cell->msg().m_senderId.isEmpty() &&
                                                              driver().isVisible(cell->ivHead()))
                line = cell;
        return line != nullptr;
    })) << describe();
    driver().longPress(line->ivHead());
    auto* menu = driver().find<GXChatRoomModerationMenu>();
    ASSERT_TRUE(menu) << "no moderation menu: " << describe();
    EXPECT_EQ(driver().screenClass(), "GXCircleChatroomController") << describe();
    driver().settle(1000);
    EXPECT_EQ(driver().screenClass(), "GXCircleChatroomController") << describe();
    driver().tap(menu->cancelButton());
    EXPECT_FALSE(driver().find<GXChatRoomModerationMenu>()) << describe();
    driver().tap(line->ivHead());
    EXPECT_TRUE(waitForScreen("GXUserDetailsViewController")) << describe();
}

// 小红 changes her head on her phone while 小明's runs: when he comes back to 消息 from another tab,
// his row of their conversation draws her new head, as the conversation does.
TEST_F(ActedOnTour, AHeadChangedIsTheNewHeadOnTheMessagesRow) {
    const QColor colour("#3a7d44");
    FriendCell* row = messagesRow(QStringLiteral("小红"));
    ASSERT_TRUE(row) << describe();
    driver().settle(1500);
    ASSERT_FALSE(sameColour(drawnAtCentreOf(row->avatar()), colour));

    changeHeadElsewhere("10002", colour);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << describe();
    ASSERT_TRUE(waitForScreen("GXUserCenterRootViewController")) << describe();
    row = messagesRow(QStringLiteral("小红"));
    ASSERT_TRUE(row) << describe();
    // Her head has its download's time.
    driver().waitFor([&] { return sameColour(drawnAtCentreOf(row->avatar()), colour); }, 5000);
    EXPECT_TRUE(sameColour(drawnAtCentreOf(row->avatar()), colour))
        << "her row draws " << colourName(drawnAtCentreOf(row->avatar())).toStdString() << " ("
        << row->mchatter()->f_iconUrl.toStdString() << ")";
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
