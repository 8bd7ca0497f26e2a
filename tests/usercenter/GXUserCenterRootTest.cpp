// The current user's home against the home peer: fetching per appearance, the failed fetch, the
// header it fills, the sheets per picture, the improvement alert, the photo wall and visitors rows,
// and the uploads with their reverts (the picture caches' bound: PictureCacheBoundTest.cpp).
#include "UserCenterRootFixture.h"
#include "UserCenterScreenTest.h"

#include "emoji/OISingleView.h"
#include "emoji/OImage.h"
#include "kit/GXAppContext.h"
#include "kit/GXCachedImageView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTabBarItem.h"
#include "kit/UIImageScale.h"
#include "peers/UserHomePeer.h"
#include "platform/ActionSheet.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/CommunityCall.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXServiceURLs.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/CellUserPhoto.h"
#include "usercenter/CellVisitors.h"
#include "usercenter/GXBGImageController.h"
#include "usercenter/GXMoreHeadCell.h"
#include "usercenter/GXSetBGView.h"
#include "usercenter/GXTrimMaskView.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "usercenter/UserCenterScreens.h"
#include "usercenter/UserPhotoView.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"
#include "users/GXUserSocial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace usercenter_root_testing;
using peers::UserHomePeer;
using Reply = peers::HttpTestServer::Reply;

// Requests to the index path are counted on the test server, and each step is compared with the
// count taken after the first opening. The reload button and the table are checked as a pair: one
// is hidden while the other shows.
TEST_F(GXUserCenterRootTest, FetchesOnEveryAppearanceButTheOneAfterThePicker) {
    auto* screen = open();
    ASSERT_TRUE(shell.model);
    EXPECT_FALSE(screen->table()->isHidden());
    EXPECT_TRUE(screen->btnReload()->isHidden());
    ASSERT_TRUE(screen->navbar());
    EXPECT_EQ(screen->navbar()->title(), "我的家");
    // Only a lower bound is asserted for the opening, so the later checks are written relative to
    // this number and not as absolute counts.
    const int indexRequests = server.requestCount(UserHomePeer::kIndex);
    EXPECT_GE(indexRequests, 1);

    // Another appearance fetches again, forced, with the indicator.
    screen->viewWillAppear(false);
    // The count is read only after the screen has settled, as the request runs through the event
    // loop.
    settle();
    EXPECT_EQ(server.requestCount(UserHomePeer::kIndex), indexRequests + 1);

    // A cancelled picker marks the next appearance, which does not fetch.
    screen->userHomeCellDidHeadClicked(screen->userHomeCell());
    // The cancel is queued before the sheet's button is tapped, so that the picker opened by the
    // tap finds its answer waiting.
    pf::ImagePicker::shared().enqueueCancelForTesting();
    // Index 1 of the avatar sheet is "从相册上传"; index 0 is the camera and index 2 cancels.
    sheetOf(screen)->tapButtonForTesting(1);
    flush();
    EXPECT_TRUE(screen->backFromImagePicker());
    screen->viewWillAppear(false);
    settle();
    EXPECT_EQ(server.requestCount(UserHomePeer::kIndex), indexRequests + 1);
    // The mark is used up by the appearance it suppressed, so it holds back one fetch and not the
    // ones after it.
    EXPECT_FALSE(screen->backFromImagePicker());

    // A failed fetch hides the table even with a model held; the reload button fetches again.
    home.setFault(UserHomePeer::kIndex, Reply::withStatus(500));
    screen->refresh();
    settle();
    EXPECT_TRUE(screen->table()->isHidden());
    EXPECT_FALSE(screen->btnReload()->isHidden());
    // The fault has to go before the button is tapped, or the reload would meet the same 500 and
    // leave the table hidden.
    home.setFault(UserHomePeer::kIndex, std::nullopt);
    screen->btnReload()->sendActions(pf::Control::TouchUpInside);
    settle();
    EXPECT_FALSE(screen->table()->isHidden());
    EXPECT_TRUE(screen->btnReload()->isHidden());
    // A counter back at zero shows that every raise of the indicator was matched, on the failed
    // fetch as well as on the good ones.
    EXPECT_EQ(GXActivity::counter(), 0);
}

// The profile is prepared on the home peer, the screen fetches it, and the header cell is read
// back. Later the shared model is edited directly, to reach department, year and grade
// combinations without a fetch for each.
TEST_F(GXUserCenterRootTest, HeaderShowsTheModelTwelveMedalsAndTheFanMark) {
    QStringList medals;
    // Fifteen medals are more than the header takes, so the twelve views found below show the cut.
    for (int i = 0; i < 15; ++i) medals << QString("/fs/home/m%1.png").arg(i);
    home.setMedals(kMe, medals);
    home.setProfile(kMe, QJsonObject{{"nameUser", "小明"},
                                     {"flagFinish", 1},
                                     {"grade", ""},
                                     {"attentionCount", 7},
                                     {"fanCount", 8},
                                     {"nameDepartment", "计算机学院"},
                                     {"schoolYear", "2013"}});
    shell.newFan = true;
    // The screen is built here instead of through open(), so that the tab item is in place before
    // the first appearance sets the badge. The test made the item and deletes it at the end, after
    // the last read of its badge.
    auto* tab = new GXTabBarItem();
    auto* screen = new GXUserCenterRootViewController();
    screen->setTabItem(tab);
    push(screen);
    screen->viewWillAppear(false);
    settle();
    CellUserHome* cell = screen->userHomeCell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->arrMedalView().size(), 12);
    EXPECT_EQ(cell->labName()->text(), "小明");
    EXPECT_EQ(cell->labSchool()->text(), "计算机学院 ( 2013 )");
    EXPECT_EQ(cell->labLevel()->text(), "");
    EXPECT_EQ(cell->btnFollow()->labNumber()->text(), "7");
    EXPECT_EQ(cell->btnFan()->labNumber()->text(), "8");
    EXPECT_FALSE(cell->btnFan()->labNew()->isHidden());
    // The badge is a single space: not empty, so the mark shows, yet with no number in it. Opening
    // the fans list sets it back to the empty string.
    EXPECT_EQ(tab->badgeString(), " ");
    // The fixed parts come to 160 + 35 + 57 = 252 points; the signature's height for a width of
    // 320 is added to that.
    EXPECT_EQ(screen->heightForRow(screen->table(), {0, 0}),
              160 + 35 + CellUserHome::heightForSignature("", 320) + 57);

    // School lines and level texts from the model.
    struct Row {
        // Department and year are variants, so that a row can give a null value, as when the
        // server sends none. The brackets depend on the year alone: without a department the text
        // is " ( 2013 )", with its leading space.
        QVariant department, year;
        QString grade, school, level;
    } rows[] = {{"计算机学院", QVariant(), "3", "计算机学院", "LV:3"},
                {QVariant(), "2013", "", " ( 2013 )", ""},
                {QVariant(), QVariant(), "", "", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.school.toStdString());
        shell.model->academy.name = row.department;
        shell.model->schoolYear = row.year;
        shell.model->grade = row.grade;
        // The reload carries the edited model into the header. The cell pointer was taken before
        // the loop, so these checks also need the reload to keep using the same cell.
        screen->reloadTableData();
        EXPECT_EQ(cell->labSchool()->text(), row.school);
        EXPECT_EQ(cell->labLevel()->text(), row.level);
    }

    // The fans list clears the mark and the badge.
    cell->btnFan()->button()->sendActions(pf::Control::TouchUpInside);
    EXPECT_FALSE(shell.newFan);
    EXPECT_EQ(tab->badgeString(), "");
    // The pushed screen is recognised through its meta-object and a property, which needs no cast
    // to its type; personType 0 is the list opened from the fan button.
    EXPECT_STREQ(nav->topViewController()->metaObject()->className(), "GXUserCenterPersonsViewController");
    EXPECT_EQ(nav->topViewController()->property("personType").toInt(), 0);
    delete tab;
}

// Each row taps one place and compares the sheet's title and buttons. The order of the rows
// matters: the last one clears the model's background, and the checks after the loop read what the
// earlier rows left in the screen.
TEST_F(GXUserCenterRootTest, SheetsFollowThePicture) {
    // The custom background is set before the screen opens, so the fetched model already has one
    // when the fourth row asks for the sheet.
    home.setBackground(kMe, "/fs/home/p0.png");
    auto* screen = open();
    struct Row {
        const char* name;
        std::function<void()> tap;
        QString title;
        QStringList buttons;
    } rows[] = {
        {"avatar",
         [&] { screen->userHomeCellDidHeadClicked(nullptr); },
         "上传头像",
         {"拍照", "从相册上传", "取消"}},
        {"add slot",
         [&] {
             // Index 4 is the slot for adding, which stands apart from the four photo slots 0 to
             // 3. It has no photo to view, delete or use as background, so its sheet offers only
             // the two sources.
             screen->userPhotoCellDidPhotoClicked(screen->userPhotoCell(),
                                                  screen->userPhotoCell()->arrView()[4]);
         },
         "设置照片墙",
         {"拍照", "从相册中选择", "取消"}},
        {"photo",
         [&] {
             screen->userPhotoCellDidPhotoClicked(screen->userPhotoCell(),
                                                  screen->userPhotoCell()->arrView()[1]);
         },
         "设置照片墙",
         {"设为背景", "查看大图", "拍照", "从相册中选择", "删除", "取消"}},
        {"custom background",
         [&] { screen->userHomeCellDidEditBGButtonClicked(nullptr); },
         "设置背景墙",
         {"拍照", "从相册上传", "恢复默认背景", "取消"}},
        {"default background",
         [&] {
             // Without a background address in the model there is nothing to restore, and "恢复默认背景"
             // drops out of the sheet.
             shell.model->strbgimg.clear();
             screen->userHomeCellDidEditBGButtonClicked(nullptr);
         },
         "设置背景墙",
         {"拍照", "从相册上传", "取消"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.tap();
        pf::ActionSheet* sheet = sheetOf(screen);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), row.title);
        EXPECT_EQ(buttonsOf(sheet), row.buttons);
        // The cancel button's index is asked of the sheet because it moves with the number of
        // buttons: 2 for the avatar, 5 for a photo.
        sheet->tapButtonForTesting(sheet->cancelButtonIndex());
        flush();
    }
    // The index 1 comes from the photo row; neither cancelling its sheet nor the two background
    // rows after it changed it.
    EXPECT_EQ(screen->imgIndex(), 1);
    EXPECT_EQ(screen->flag(), GXUserCenterRootViewController::BackgroundDefault);
}

// Three screens are opened in turn, one offline and two online, and they share the stored
// "improveprofile" flag. The offline one must come first, since the first online one sets the flag
// and silences those after it.
TEST_F(GXUserCenterRootTest, ImprovementAlertOncePerLoginNeverOffline) {
    home.setProfile(kMe, QJsonObject{{"nameUser", "小明"}, {"flagFinish", 0}});
    shell.acquireCurrentUser(false, true);
    // The model with the unfinished profile is loaded before the network is switched off, so the
    // missing alert offline is not merely the result of a missing model.
    ASSERT_TRUE(testing_support::spinUntil([&] { return shell.model != nullptr; }));
    // Offline: no alert and the flag stays NO.
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::NotReachable);
    auto* offline = open();
    EXPECT_FALSE(offline->improvementAlert());
    EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().boolForKey("improveprofile"));

    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::ReachableViaWiFi);
    auto* first = open();
    ASSERT_TRUE(first->improvementAlert());
    EXPECT_EQ(first->improvementAlert()->message(), "系统检测到您还没有完善个人信息！现在就去完善一下吧。");
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().boolForKey("improveprofile"));
    // The alert is answered and the loop flushed before the next screen opens, so the second
    // screen is judged by the stored flag and not by an alert still showing.
    first->improvementAlert()->tapButtonForTesting(1);
    flush();
    auto* second = open();
    EXPECT_FALSE(second->improvementAlert());
}

TEST_F(GXUserCenterRootTest, WallSlotsAndVisitorsStrip) {
    // The cells stand alone here, outside a table, so the test gives them their frames and calls
    // layoutSubviews itself after each change of content.
    CellUserPhoto wall;
    wall.setFrame(QRectF(0, 0, 320, 90));
    for (int count : {0, 2, 4}) {
        SCOPED_TRACE(count);
        CellUserPhoto::Photos photos;
        for (int i = 0; i < count; ++i) {
            auto photo = std::make_shared<GXUserCenterPhotoWallModel>();
            photo->mdlPhoto = png(Qt::blue);
            photos << photo;
        }
        wall.setArrPhoto(photos);
        wall.layoutSubviews();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(wall.arrView()[i]->isHidden(), i >= count);
            if (i < count) {
                // The slots are 68 points wide with 5 between them, starting at 15: x is 15, 88,
                // 161 and 234. The fourth ends at 302, inside the 320-point cell.
                EXPECT_EQ(wall.arrView()[i]->frame(), QRectF(15 + 73 * i, 11, 68, 68));
            }
        }
        // The add slot takes the first free place: x is 15 on an empty wall and 161 after two
        // photos. With four photos no place is left and it hides.
        EXPECT_EQ(wall.arrView()[4]->isHidden(), count == 4);
        if (count < 4) {
            EXPECT_EQ(wall.arrView()[4]->frame().x(), 15 + 73 * count);
        }
        EXPECT_EQ(wall.ivWords()->isHidden(), count > 0);
    }

    CellVisitors visitors;
    visitors.setFrame(QRectF(0, 0, 320, 86));
    visitors.layoutSubviews();
    EXPECT_FALSE(visitors.labNoVisitor()->isHidden());
    EXPECT_TRUE(visitors.ivArrowLeft()->isHidden());
    // The ids run from 20001 to 20007 in order, so the view at index 3 must report 20004 when it
    // is tapped.
    CellVisitors::Visitors seven;
    for (int i = 0; i < 7; ++i) {
        auto v = std::make_shared<GXUserCenterVisitorModel>();
        v->mdlVisitorId = QString::number(20001 + i);
        v->gender = i == 0 ? 2 : 1;
        seven << v;
    }
    visitors.setArrVisitors(seven);
    struct Tapper : GXImgViewDelegate {
        QString code;
        void blimgDidTapped(GXImgView* view) override { code = view->object()->code(); }
    } tapper;
    visitors.setDelegate(&tapper);
    visitors.layoutSubviews();
    EXPECT_TRUE(visitors.labNoVisitor()->isHidden());
    // The strip keeps 24 points free on both sides, 320 - 48 = 272, and reaches from y 26 to the
    // bottom of the 86-point cell.
    EXPECT_EQ(visitors.scroll()->frame(), QRectF(24, 26, 272, 60));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(visitors.arrViews()[i]->frame(), QRectF(45 * i, 11, 35, 35));
    // Seven pictures at a step of 45 end at 6 * 45 + 35 = 305, with no gap after the last. That is
    // wider than the 272-point strip, so it can scroll.
    EXPECT_EQ(visitors.scroll()->contentSize().width(), 305);
    visitors.arrViews()[3]->tapped();
    EXPECT_EQ(tapper.code, "20004");
}

// The steps build on each other: the wall goes from p0, p1 to p0, p1, f1, then f2, p1, f1, then
// f2, f1. The failures afterwards must each lead back to that last state, so a step cannot be
// moved or dropped alone.
TEST_F(GXUserCenterRootTest, UploadsAddReplaceDeleteAndRevert) {
    auto* screen = open();
    CellUserPhoto* wall = screen->userPhotoCell();
    ASSERT_TRUE(wall);
    // The ids are read from the shared model and not from the views, so their order is the order
    // the photos are kept in.
    const auto wallIds = [&] {
        QStringList ids;
        for (const auto& p : shell.model->arrPhoto) ids << p->mdlPhotoId;
        return ids;
    };
    const pf::PickedImage small{picture(40, 40, Qt::yellow), 150 * 1024, "small.png"};

    // Add: the upload's multipart field, then "idNewPhoto" alone.
    screen->userPhotoCellDidPhotoClicked(wall, wall->arrView()[4]);
    pick(screen, "从相册中选择", small);
    auto upload = server.requests(UserHomePeer::kPhotoUpload).last();
    // The number of parts is asserted before the first is indexed, since a request without parts
    // would make parts[0] invalid.
    ASSERT_EQ(upload.parts.size(), 1);
    EXPECT_EQ(upload.parts[0].name, "photo");
    EXPECT_EQ(upload.parts[0].fileName, "img.jpg");
    EXPECT_EQ(upload.parts[0].contentType, "image/jpeg");
    auto change = server.requests(UserHomePeer::kNewUpdatePhoto).last();
    // The home peer names uploaded files f1, f2 and so on. The id it gave the upload must come
    // back in this second request, which puts the file on the wall.
    EXPECT_EQ(change.formField("idNewPhoto"), "f1");
    // This accepts an "idOldPhoto" that is absent or sent empty; a field with a value would turn
    // the add into a replacement.
    EXPECT_FALSE(change.formFields.contains({"idOldPhoto", change.formField("idOldPhoto")}) &&
                 !change.formField("idOldPhoto").isEmpty());
    EXPECT_EQ(wallIds(), (QStringList{"p0", "p1", "f1"}));
    EXPECT_EQ(shell.model->arrPhoto[2]->mdlPhotoUrl, shell.model->arrPhoto[2]->mdlLargePhotoUrl);
    EXPECT_EQ(home.photosOf(kMe).size(), 3);
    // The 150 KB picture went up as picked (a PNG of its pixels).
    EXPECT_EQ(QImage::fromData(home.uploadedBytes("f1")).size(), QSize(40, 40));
    // Reading the toasts also takes them away, as the later single-entry lists show, so each step
    // must read its own before the next one begins.
    EXPECT_EQ(toasts(), QStringList{"上传成功"});

    // Replace: both ids.
    screen->userPhotoCellDidPhotoClicked(wall, wall->arrView()[0]);
    pick(screen, "从相册中选择", small);
    change = server.requests(UserHomePeer::kNewUpdatePhoto).last();
    EXPECT_EQ(change.formField("idNewPhoto"), "f2");
    EXPECT_EQ(change.formField("idOldPhoto"), "p0");
    // The new photo takes the place of the old one: f2 stands first, where p0 was, and is not
    // appended.
    EXPECT_EQ(wallIds(), (QStringList{"f2", "p1", "f1"}));
    EXPECT_EQ(toasts(), QStringList{"更新成功"});

    // Delete: "idOldPhoto" alone.
    screen->userPhotoCellDidPhotoClicked(wall, wall->arrView()[1]);
    // Index 4 of a photo's sheet is "删除", after the background, view, camera and album buttons.
    sheetOf(screen)->tapButtonForTesting(4);
    settle();
    change = server.requests(UserHomePeer::kNewUpdatePhoto).last();
    EXPECT_EQ(change.formField("idOldPhoto"), "p1");
    EXPECT_TRUE(change.formField("idNewPhoto").isEmpty());
    EXPECT_EQ(wallIds(), (QStringList{"f2", "f1"}));

    // Failures revert: an added photo disappears, the toast says why.
    struct Fault {
        // The first three rows fail at the upload itself; the last lets the upload through and
        // fails at the wall change that follows. A refusal shows the server's own words, while an
        // empty file id counts as a network failure although the reply says ok.
        const char* name;
        QString path;
        Reply reply;
        QString toast;
    } faults[] = {
        {"empty file id", UserHomePeer::kPhotoUpload, Reply::ok(QJsonArray{QJsonObject{{"fileId", ""}}}),
         kNetworkFail},
        {"refused upload", UserHomePeer::kPhotoUpload, Reply::envelope(0, 1, "图片太大"), "图片太大"},
        {"network failure", UserHomePeer::kPhotoUpload, Reply::dropped(), kNetworkFail},
        {"refused add", UserHomePeer::kNewUpdatePhoto, Reply::envelope(0, 1, "照片墙已满"), "照片墙已满"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        home.setFault(fault.path, fault.reply);
        screen->userPhotoCellDidPhotoClicked(wall, wall->arrView()[4]);
        pick(screen, "拍照", small);
        // The picture is put on the wall before the server answers, so the unchanged list means
        // that it was taken out again.
        EXPECT_EQ(wallIds(), (QStringList{"f2", "f1"}));
        EXPECT_EQ(toasts(), QStringList{fault.toast});
        EXPECT_TRUE(screen->strImage().isEmpty());
        EXPECT_EQ(GXActivity::counter(), 0);
        // The faults sit on two different paths, so each row clears its own; one left behind would
        // also break the uploads after the loop.
        home.setFault(fault.path, std::nullopt);
    }

    // Avatar: the upload's field names, then the confirmation; the header's avatar comes from the
    // cache the upload wrote.
    screen->userHomeCellDidHeadClicked(nullptr);
    pick(screen, "从相册上传", small);
    upload = server.requests(UserHomePeer::kAvatarUpload).last();
    EXPECT_EQ(upload.parts[0].name, "photo");
    EXPECT_EQ(upload.parts[0].fileName, "img.png");
    // The folder "/fs/home/" is nine characters long, so mid(9, 2) cuts the file id out of the
    // avatar's path. This holds for ids of two characters, such as f1 or f2.
    EXPECT_EQ(server.requests(UserHomePeer::kUpdateUserPhoto).last().formField("fileId"),
              home.avatarOf(kMe).mid(9, 2));
    EXPECT_TRUE(shell.model->mdlUserPhotoUrl.endsWith(home.avatarOf(kMe)));
    EXPECT_FALSE(GXFileManager::headWithURL(QUrl(shell.model->mdlUserPhotoUrl)).isNull());

    // clearRequest cancels a held upload: no handler runs, the indicator is given back.
    home.setFault(UserHomePeer::kPhotoUpload, Reply::ok(QJsonArray{}).delay(400));
    const int uploadsBefore = server.requestCount(UserHomePeer::kPhotoUpload);
    screen->userPhotoCellDidPhotoClicked(wall, wall->arrView()[4]);
    // The pick is queued and the button tapped by hand here, without the pick() helper, because
    // the test must go on while the upload is still running.
    pf::ImagePicker::shared().enqueuePickForTesting(small);
    sheetOf(screen)->tapButtonForTesting(1);
    ASSERT_TRUE(testing_support::spinUntil([&] { return wallIds().size() == 3; }));
    // Waiting until the server has the request makes sure that clearRequest meets an upload under
    // way and not one that has yet to be sent.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return server.requestCount(UserHomePeer::kPhotoUpload) > uploadsBefore; }));
    EXPECT_GE(screen->runningRequests(), 1);
    screen->clearRequest();
    EXPECT_EQ(GXActivity::counter(), 0);
    // The condition never holds, so this only runs the event loop for 600 ms. That outlasts the
    // 400 ms delay of the reply, and a handler still attached would have had time to act.
    testing_support::spinUntil([] { return false; }, 600);
    EXPECT_EQ(wallIds().size(), 3);  // nothing reverted
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(GXUserCenterRootTest, BigPicturesAreReducedBeforeTheUpload) {
    // The 3000 x 2000 picture, given as 3 MB, is scaled by 0.4 on both sides to 1200 x 800 and
    // keeps its shape. The 300 x 200 one, given as 150 KB, comes back at its own size.
    const QImage big =
        UIImageScale::scaledImageInNSSS(pf::Image(picture(3000, 2000, Qt::gray)), 3 * 1024 * 1024).pixels();
    EXPECT_EQ(big.size(), QSize(1200, 800));
    const QImage kept =
        UIImageScale::scaledImageInNSSS(pf::Image(picture(300, 200, Qt::gray)), 150 * 1024).pixels();
    EXPECT_EQ(kept.size(), QSize(300, 200));
}

// The reset is tried twice on the same screen, first refused and then accepted. The refusal must
// leave both the header and the model's address alone, as the second try needs the restore button,
// which is offered only with a custom background.
TEST_F(GXUserCenterRootTest, BackgroundResetChangesTheHeaderOnlyOnSuccess) {
    home.setBackground(kMe, "/fs/home/p0.png");
    auto* screen = open();
    CellUserHome* cell = screen->userHomeCell();
    // The first wait is for an image at all, since reading a pixel of a null image gives nothing
    // usable; the second is for the red of the custom picture, which may come after another image.
    ASSERT_TRUE(testing_support::spinUntil([&] { return !cell->ivbg()->image().isNull(); }));
    const QRgb custom = QColor(Qt::red).rgb();
    ASSERT_TRUE(
        testing_support::spinUntil([&] { return cell->ivbg()->image().pixels().pixel(0, 0) == custom; }));

    home.setFault(UserHomePeer::kSetBgImg, Reply::envelope(0, 1, "稍后再试"));
    screen->userHomeCellDidEditBGButtonClicked(cell);
    // Index 2 is "恢复默认背景" here; without a custom background the same index would be the cancel
    // button.
    sheetOf(screen)->tapButtonForTesting(2);
    settle();
    EXPECT_EQ(toasts(), QStringList{"稍后再试"});
    EXPECT_EQ(cell->ivbg()->image().pixels().pixel(0, 0), custom);
    EXPECT_FALSE(shell.model->strbgimg.isEmpty());

    home.setFault(UserHomePeer::kSetBgImg, std::nullopt);
    screen->userHomeCellDidEditBGButtonClicked(cell);
    sheetOf(screen)->tapButtonForTesting(2);
    settle();
    const auto reset = server.requests(UserHomePeer::kSetBgImg).last();
    EXPECT_EQ(reset.formField("modeDirect"), "1");
    EXPECT_EQ(toasts(), QStringList{"已恢复默认"});
    EXPECT_TRUE(shell.model->strbgimg.isEmpty());
    EXPECT_TRUE(home.backgroundOf(kMe).isEmpty());
    // The header must have changed without a new fetch of the page; the test only asks that the
    // corner is no longer the custom red.
    EXPECT_NE(cell->ivbg()->image().pixels().pixel(0, 0), custom);
}

TEST_F(GXUserCenterRootTest, ALateDownloadLandsOnlyInAPhotoWithItsAddress) {
    // The 300 ms delay keeps the first photo's download open while the slot is given its second
    // photo.
    server.reply("GET", "/slow/a.png", Reply::raw(png(Qt::red), "image/png").delay(300));
    UserPhotoView slot(QRectF(0, 0, 68, 68));
    auto first = std::make_shared<GXUserCenterPhotoWallModel>();
    first->mdlPhotoUrl = server.url("/slow/a.png").toString();
    slot.setPhoto(first);
    auto second = std::make_shared<GXUserCenterPhotoWallModel>();
    second->mdlPhotoUrl = server.url("/other/b.png").toString();
    // The second photo has its own bytes as well as another address, so red bytes written into the
    // wrong record would show as a change from green.
    second->mdlPhoto = png(Qt::green);
    slot.setPhoto(second);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !slot.activity()->isAnimating(); }));
    EXPECT_EQ(second->mdlPhoto, png(Qt::green));
    // The record that was replaced stays empty too: the download belongs to what the slot shows,
    // not to the photo that started it.
    EXPECT_TRUE(first->mdlPhoto.isEmpty());
}

TEST_F(GXUserCenterRootTest, ViewerOfTheWallNumbersItsPagesAndSetsABackgroundOnceCached) {
    auto* screen = open();
    home.addFile("p2.png", png(Qt::blue));
    QVariantList urls;
    for (int i = 0; i < 3; ++i) {
        const QString url = server.url(QString("/fs/home/p%1.png").arg(i)).toString();
        urls << QVariantMap{{"small", url}, {"big", url}, {"imgid", QString("p%1").arg(i)}};
    }
    struct Row {
        QVariantList urls;
        int index;
        // A single picture gets no page numbers. The index 5 lies past the three pages and is
        // brought back to the last one, which gives 3/3.
        QString title;
    } rows[] = {{urls.mid(0, 1), 0, "查看原图"}, {urls, 5, "查看原图(3/3)"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        auto* viewer = new GXBGImageController();
        viewer->setArrUrls(row.urls);
        viewer->setInitIndex(row.index);
        nav->pushViewController(viewer, false);
        viewer->view();
        flush();
        ASSERT_TRUE(viewer->navbar());
        EXPECT_EQ(viewer->navbar()->title(), row.title);
    }
    // The viewer on top is the one from the last row, with three pages and the third shown. That
    // is why the cache entry handled below is the one for urls[2].
    auto* viewer = static_cast<GXBGImageController*>(nav->topViewController());
    // Nothing until the shown page's large picture is cached, then the setter on it.
    QFile::remove(GXFileManager::filePathForURL(QUrl(urls[2].toMap()["big"].toString())));
    viewer->setbg();
    EXPECT_FALSE(viewer->backgroundSetter());
    const QString cached = GXFileManager::filePathForURL(QUrl(urls[2].toMap()["big"].toString()));
    // The cache file is written by hand, so its folder must exist first, and the file is closed
    // before setbg() so that the whole picture is on disk when it is looked up.
    QDir().mkpath(QFileInfo(cached).absolutePath());
    QFile file(cached);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png(Qt::blue));
    file.close();
    viewer->setbg();
    ASSERT_TRUE(viewer->backgroundSetter());
    EXPECT_TRUE(viewer->backgroundSetter()->btnDone()->isEnabled());
    (void)screen;
}

// Given an object instead of pictures, the viewer asks the server for the object's pictures with
// the spinner turning; the bar fades as the viewer opens and comes back when there is nothing to
// show.
TEST_F(GXUserCenterRootTest, ViewerLoadsAnObjectsPicturesFromTheServer) {
    open();
    // The test server matches on paths, so the host is cut from the service's address.
    const QString listPath = QUrl(GXServiceURLs::imageViewImageList()).path();
    const QString big = server.url("/fs/home/p0.png").toString();
    struct Row {
        const char* name;
        Reply reply;
        int pages;
        QStringList toasts;
        double barAlpha;
    };
    const Row rows[] = {
        {"two pictures",
         Reply::ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"maxUrl", big}, {"thumbUrl", big}},
                                                   QJsonObject{{"maxUrl", big}, {"thumbUrl", big}}}}}),
         2,
         {},
         0},
        {"no pictures", Reply::ok(QJsonObject{{"list", QJsonArray{}}}), 0, {}, 1},
        {"refused", Reply::envelope(0, 1, QStringLiteral("帖子不存在")), 0, {"帖子不存在"}, 1},
        {"server error", Reply::withStatus(500), 0, {"网络异常, 请稍后再试"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.reply("POST", listPath, row.reply);
        server.clearRecord();
        // This call discards toasts left from before, so that the comparison below sees only those
        // of this row.
        toasts();
        auto* viewer = new GXBGImageController();
        viewer->setModule("post");
        viewer->setObjid("p9");
        nav->pushViewController(viewer, false);
        viewer->view();
        // The spinner is checked right after the view is made, before the event loop runs; once it
        // has, the reply could already have stopped it.
        EXPECT_TRUE(viewer->activity()->isAnimating());
        ASSERT_TRUE(testing_support::spinUntil([&] { return !viewer->activity()->isAnimating(); }));
        flush();
        const auto sent = server.requests(listPath);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].formField("module"), "post");
        EXPECT_EQ(sent[0].formField("id"), "p9");
        EXPECT_EQ(int(viewer->pages().size()), row.pages);
        EXPECT_EQ(toasts(), row.toasts);
        EXPECT_EQ(viewer->navbar()->alpha(), row.barAlpha);
        EXPECT_EQ(viewer->navbar()->title(), row.pages > 1 ? "查看原图(1/2)" : "查看原图");
        // The viewer is popped so that the next row starts from the same navigation stack.
        nav->popViewController(false);
        flush();
    }
    // Given pictures, it asks for none.
    server.clearRecord();
    auto* viewer = new GXBGImageController();
    // The pictures are given together with a module and an id, so that the missing request shows
    // that the pictures take precedence.
    viewer->setArrUrls({QVariantMap{{"big", big}, {"small", big}}});
    viewer->setModule("post");
    viewer->setObjid("p9");
    nav->pushViewController(viewer, false);
    viewer->view();
    flush();
    EXPECT_EQ(server.requestCount(listPath), 0);
    EXPECT_EQ(viewer->pages().size(), 1);
}

// Settled on a page, the pages beside it lose their zoom; between pages nothing changes.
TEST_F(GXUserCenterRootTest, ViewerResetsTheZoomOfTheNeighbourPages) {
    open();
    QVariantList urls;
    for (int i = 0; i < 3; ++i) {
        const QString url = server.url(QString("/fs/zoom/z%1.png").arg(i)).toString();
        const QString cached = GXFileManager::filePathForURL(QUrl(url));
        QDir().mkpath(QFileInfo(cached).absolutePath());
        // The pictures are placed in the cache under the pages' addresses, so showLocalImage() has
        // an image to show without a download.
        QFile file(cached);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png(Qt::blue));
        file.close();
        urls << QVariantMap{{"small", url}, {"big", url}};
    }
    auto* viewer = new GXBGImageController();
    viewer->setArrUrls(urls);
    viewer->setInitIndex(1);
    nav->pushViewController(viewer, false);
    viewer->view();
    flush();
    const QList<OISingleView*> pages = viewer->pages();
    ASSERT_EQ(pages.size(), 3);
    // A pinch from scale 1 to 2 around the image's centre leaves a page zoomed. An ASSERT in here
    // returns from the lambda only, not from the test.
    const auto zoomAll = [&] {
        for (OISingleView* page : pages) {
            page->showLocalImage();
            ASSERT_FALSE(page->imageView()->image().isNull());
            const QPointF middle = page->imageView()->frame().center();
            page->imgZoom(OISingleView::Pinch::Began, 1, middle);
            page->imgZoom(OISingleView::Pinch::Ended, 2, middle);
            ASSERT_TRUE(page->isZoomed());
        }
    };
    const double width = viewer->scroll()->bounds().width();
    struct Row {
        double offset;
        QList<bool> zoomedAfter;
    };
    // Offsets are counted in page widths. At page 0 only page 1 is reset, as page 2 is two away;
    // at page 1 both 0 and 2 are. At 0.5 the view rests on no page, so all three keep their zoom.
    for (const Row& row : {Row{0, {true, false, true}}, Row{1, {false, true, false}},
                           Row{2, {true, false, true}}, Row{0.5, {true, true, true}}}) {
        SCOPED_TRACE(row.offset);
        // Each row starts with every page zoomed again, because the row before it has reset some
        // of them.
        zoomAll();
        viewer->scroll()->setContentOffset(QPointF(row.offset * width, 0));
        // The end of the scroll is reported by hand, after the offset is set, since the page is
        // worked out from where the view stands.
        viewer->scrollViewDidEndDecelerating(viewer->scroll());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i]->isZoomed(), row.zoomedAfter[i]) << i;
    }
}

TEST_F(GXUserCenterRootTest, AlternativeHeaderFillsAndKeepsTheAvatarOnAFailedUpload) {
    shell.acquireCurrentUser(false, true);
    ASSERT_TRUE(testing_support::spinUntil([&] { return shell.model != nullptr; }));
    GXMoreHeadCell head;
    struct Row {
        int gender;
        QString name;
        QString icon;
        // The gender icon follows the name, starting 88 points past the name's width. The name is
        // held to 180 points, so the forty-character one puts the icon at 180 + 88 = 268.
        double genderX;
    } rows[] = {{2, "小红", "user_ic_girl", pf::Font::widthOfText("小红", pf::Font::systemFont(16)) + 88},
                {1, QString(40, QChar(0x540D)), "user_ic_boy", 268}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.icon.toStdString());
        shell.model->gender = row.gender;
        shell.model->mdlNameUser = row.name;
        head.setModelUser(shell.model.get());
        head.layoutSubviews();
        EXPECT_EQ(head.ivGender()->image().pixels(), pf::Image::named(row.icon).pixels());
        EXPECT_DOUBLE_EQ(head.ivGender()->frame().x(), row.genderX);
        EXPECT_LE(head.labName()->frame().width(), 180);
    }
    head.setContentOffset(-20);
    // Pulled down by 20 points, the background widens by 20 on each side, from 320 to 360, and at
    // 180 high it keeps its two-to-one shape.
    EXPECT_EQ(head.ivBackground()->frame(), QRectF(-20, 380, 360, 180));

    // A refused upload keeps the avatar the model had.
    const QString before = shell.model->mdlUserPhotoUrl;
    home.setFault(UserHomePeer::kAvatarUpload, Reply::envelope(0, 1, "上传失败"));
    // The picked picture is handed over directly, so this part needs neither a sheet nor the
    // picker.
    head.handlePicked(pf::PickedImage{picture(20, 20, Qt::red), 100, "a.png"});
    settle();
    EXPECT_EQ(shell.model->mdlUserPhotoUrl, before);
    EXPECT_TRUE(head.headImageURL().isEmpty());
    EXPECT_EQ(toasts(), QStringList{"上传失败"});
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(GXUserCenterRootTest, TrimmingTheBandAndSavingTheBackground) {
    auto* screen = open();
    // A photo of the wall as the background: the band starts centred in the 460-pt overlay.
    shell.model->arrPhoto[1]->mdlLargePhoto = png(Qt::green);
    screen->userPhotoCellDidPhotoClicked(screen->userPhotoCell(), screen->userPhotoCell()->arrView()[1]);
    sheetOf(screen)->tapButtonForTesting(0);
    flush();
    GXSetBGView* setter = screen->backgroundSetter();
    ASSERT_TRUE(setter);
    EXPECT_EQ(setter->frame(), QRectF(0, 20, 320, window->bounds().height() - 20));

    // On a 480-pt window: a 460-pt overlay, a 400-pt mask, the band centred in the 460 points.
    GXSetBGView small(QRectF(0, 20, 320, 460));
    small.layoutSubviews();
    GXTrimMaskView* mask = small.maskView();
    EXPECT_EQ(mask->frame(), QRectF(0, 0, 320, 400));
    // The band is centred in the overlay, not in the shorter mask: (460 - 160) / 2 = 150, where
    // the mask would give 120.
    EXPECT_EQ(mask->cropRect(), QRectF(0, 150, 320, 160));
    struct Drag {
        double dy, top;
    } drags[] = {{-200, 0}, {100, 100}, {500, 240}, {-10, 230}};
    for (const Drag& drag : drags) {
        mask->moveBand(drag.dy);
        EXPECT_EQ(mask->cropRect(), QRectF(0, drag.top, 320, 160));
    }
    EXPECT_TRUE(setter->btnDone()->isEnabled());
    EXPECT_EQ(setter->trimmedImage().size(), QSize(320, 160));
    setter->btnDone()->sendActions(pf::Control::TouchUpInside);
    settle();
    const auto save = server.requests(UserHomePeer::kSetBgImg).last();
    // The save names two files: idPhoto is the wall photo that was chosen, and idBgPhoto is the
    // trimmed band uploaded just before.
    EXPECT_EQ(save.formField("idPhoto"), "p1");
    const QString fileId = save.formField("idBgPhoto");
    EXPECT_TRUE(fileId.startsWith("f"));
    EXPECT_EQ(QImage::fromData(home.uploadedBytes(fileId)).size(), QSize(320, 160));
    EXPECT_TRUE(home.backgroundOf(kMe).contains(fileId));
    EXPECT_TRUE(shell.model->strbgimg.endsWith(home.backgroundOf(kMe)));
    // The header shows it from the cache the upload wrote.
    EXPECT_FALSE(GXFileManager::imageWithURL(QUrl(shell.model->strbgimg)).isNull());

    // A picture whose download fails leaves "确定" off: no empty band goes up.
    const int uploads = home.uploadCount();
    auto record = std::make_shared<OImage>();
    record->strurl = server.url("/missing/bg.png").toString();
    screen->showBackgroundSetter(record);
    settle();
    GXSetBGView* empty = screen->backgroundSetter();
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->btnDone()->isEnabled());
    // done() is called directly because the disabled button would not pass a tap on; the method
    // itself must refuse to save without a picture.
    empty->done();
    settle();
    EXPECT_EQ(home.uploadCount(), uploads);
}

TEST_F(GXUserCenterRootTest, AHiddenBackgroundSetterGoesOnceItsRequestsHaveEnded) {
    auto* screen = open();
    auto record = std::make_shared<OImage>();
    // The record carries its image, so no download is running for the setter and only the save can
    // keep it alive.
    record->image = pf::Image(picture(320, 480, Qt::blue));

    // Cancelled: nothing runs, it goes once hidden.
    screen->showBackgroundSetter(record);
    // A QPointer becomes null when its object is destroyed, which lets the test watch for the
    // deletion without touching a dead view.
    QPointer<GXSetBGView> cancelled = screen->backgroundSetter();
    ASSERT_TRUE(cancelled);
    cancelled->btnCancel()->sendActions(pf::Control::TouchUpInside);
    EXPECT_TRUE(testing_support::spinUntil([&] { return cancelled.isNull(); }));

    // Saved: hidden at once, yet kept until its upload and the background change have ended.
    const int uploads = home.uploadCount();
    screen->showBackgroundSetter(record);
    QPointer<GXSetBGView> saving = screen->backgroundSetter();
    ASSERT_TRUE(saving);
    saving->btnDone()->sendActions(pf::Control::TouchUpInside);
    // The wait is for the destruction, and only then are the requests checked. One finished upload
    // and one background change show that the view outlived both; the single change also shows
    // that the cancelled setter sent none.
    EXPECT_TRUE(testing_support::spinUntil([&] { return saving.isNull(); }));
    EXPECT_EQ(home.uploadCount(), uploads + 1);
    EXPECT_EQ(server.requests(UserHomePeer::kSetBgImg).size(), 1);
    EXPECT_FALSE(home.backgroundOf(kMe).isEmpty());
    EXPECT_TRUE(shell.model->strbgimg.endsWith(home.backgroundOf(kMe)));
    EXPECT_EQ(GXActivity::counter(), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
