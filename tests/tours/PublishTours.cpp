// What a student publishes stays where the servers put it: a vote post with a picture and a place
// shows in the circle tab's recent posts, on its circle's page and under their own posts, and
// opens there with its picture, its vote and its place; a comment's mention opens the person; a
// comment of only a voice note shows its voice note under the post.
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "activities/GXDirectDetailController.h"
#include "demo/CircleCounts.h"
#include "demo/CircleTabData.h"
#include "demo/DemoPeople.h"
#include "demo/PublishedPosts.h"
#include "feeditems/GXAudioButton.h"
#include "kit/GXNavigationBar.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "platform/Geocoder.h"
#include "platform/ImagePicker.h"
#include "platform/LocationManager.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "postmodels/CommentView.h"
#include "postmodels/GXComment.h"
#include "posts/GXVoiceNote.h"
#include "posts/PostController.h"
#include "posts/sendCommentController.h"
#include "router/GXScreenRegistry.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

const QColor kPicture(201, 37, 163);  // a colour no screen of the demo draws

// Whether the window draws the picture: a block of its colour at least side points wide.
bool drawsPicture(pf::Window* window, int side) {
    const QImage shot = window->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    const int step = qMax(1, int(side * scale) / 2);
    for (int y = 0; y + step < shot.height(); y += step)
        for (int x = 0; x + step < shot.width(); x += step) {
            const auto near = [&](int px, int py) {
                const QColor c = shot.pixelColor(px, py);
                return qAbs(c.red() - kPicture.red()) < 8 && qAbs(c.green() - kPicture.green()) < 8 &&
                       qAbs(c.blue() - kPicture.blue()) < 8;
            };
            if (near(x, y) && near(x + step, y) && near(x, y + step) && near(x + step, y + step)) return true;
        }
    return false;
}

// Whether the view's text lies on a white card (a post's own row), not on the grey box of a comment's
// row: the window's colour just left of the view.
bool onWhiteCard(pf::Window* window, pf::View* view) {
    const QRectF frame = view->convertRectTo(QRectF(QPointF(), view->frame().size()), window);
    const QImage shot = window->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    const QColor c = shot.pixelColor(int((frame.left() - 4) * scale), int(frame.center().y() * scale));
    return c.red() > 250 && c.green() > 250 && c.blue() > 250;
}

}  // namespace

class PublishTour : public TourTest {
protected:
    void TearDown() override {
        pf::LocationManager::resetForTesting();
        pf::ImagePicker::resetForTesting();
        TourTest::TearDown();
    }

    // The post's row in the list on screen is the student's own post, with its vote's options; its
    // detail, opened from the row: its title, its vote, its place and its picture.
    void opensWhole(const char* where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(driver().scrollTo(kTitle)) << driver().describe().toStdString();
        EXPECT_TRUE(onWhiteCard(driver().window(), driver().find(kTitle))) << "the row of a comment";
        for (const QString& option : {QStringLiteral("图书馆三楼"), QStringLiteral("二食堂")})
            EXPECT_TRUE(driver().scrollTo(option, true)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().scrollTo(kTitle)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(kTitle));
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
            << driver().describe().toStdString();
        EXPECT_TRUE(driver().waitForText(kContent, true)) << driver().describe().toStdString();
        for (const QString& option : {QStringLiteral("图书馆三楼"), QStringLiteral("二食堂")})
            EXPECT_TRUE(driver().scrollTo(option, true)) << driver().describe().toStdString();
        driver().scrollToTop();
        EXPECT_TRUE(driver().waitFor([&] { return drawsPicture(driver().window(), 40); }))
            << driver().describe().toStdString();
        EXPECT_TRUE(driver().scrollTo(kPlace, true)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().back());
    }

    // From 消息, 好友动态's post 周末去紫金山 and the comment composer under it.
    void opensCommentComposer() {
        ASSERT_NO_FATAL_FAILURE(tour_steps::openFriendsFeedPost(driver()));
        pf::View* comment = nullptr;
        for (pf::View* view : driver().findAll("pf::Button"))
            if (testing_support::TourDriver::textOf(view) == QStringLiteral("评论")) comment = view;
        ASSERT_TRUE(comment) << driver().describe().toStdString();
        driver().tap(comment);
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "sendCommentController"; }))
            << driver().describe().toStdString();
    }

    const QString kTitle = QStringLiteral("周五自习去哪");
    const QString kContent = QStringLiteral("投一票，顺便看看这张照片");
    const QString kPlace = QStringLiteral("上海市东川路");
};

// A vote post with a picture and a place, sent from the circle tab's post menu to a circle of the
// student's: it is in the recent posts, on the circle's page and under 我的帖子, and opens whole
// from each.
TEST_F(PublishTour, AVotePostWithAPictureAndAPlaceShowsWhereItBelongs) {
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleRoot2Controller"; }))
        << driver().describe().toStdString();
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().tap(QStringLiteral("发投票"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "PostController"; }))
        << driver().describe().toStdString();
    auto* composer = qobject_cast<PostController*>(driver().screen());
    ASSERT_TRUE(composer);

    ASSERT_TRUE(driver().tap(QStringLiteral("标题(选填)"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(kTitle));
    driver().tap(composer->tvContent());
    ASSERT_TRUE(driver().type(kContent));
    // The options.
    ASSERT_TRUE(driver().tap(QStringLiteral("编辑投票选项"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXVoteEditController"; }))
        << driver().describe().toStdString();
    for (const QString& option : {QStringLiteral("图书馆三楼"), QStringLiteral("二食堂")}) {
        ASSERT_TRUE(driver().tap(QStringLiteral("选项描述不超过15个字")))
            << driver().describe().toStdString();
        ASSERT_TRUE(driver().type(option));
    }
    auto* done = driver().find<GXNavigationBar>();
    ASSERT_TRUE(done && done->righView());
    driver().tap(done->righView());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "PostController"; }))
        << driver().describe().toStdString();
    // The circle.
    driver().tap(composer->btnCircle());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleListController"; }))
        << driver().describe().toStdString();
    const QString circle = QStringLiteral("篮球社0");
    ASSERT_TRUE(driver().tap(circle)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "PostController"; }))
        << driver().describe().toStdString();
    // The place: located and looked up.
    pf::Geocoder::setReverseGeocodeAnswer({pf::Placemark{{}, "东川路", {}, "上海市", {}, {}}});
    pf::LocationManager::setSimulatedFix(pf::Coordinate{31.02, 121.43});
    driver().tap(composer->btnLocID());
    ASSERT_TRUE(driver().waitForText(kPlace)) << driver().describe().toStdString();
    // The picture, from the library.
    QImage picture(240, 180, QImage::Format_RGB32);
    picture.fill(kPicture);
    pf::ImagePicker::shared().enqueuePickForTesting(pf::PickedImage{picture, 0, QStringLiteral("photo.png")});
    composer->addImage(1);
    driver().settle();
    ASSERT_TRUE(driver().tap(QStringLiteral("从相册中选择"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return composer->arrImage()[0].hasPicture(); }));

    // 篮球社0's posts before this one (its own and the recent posts that name it).
    const int postsBefore = peers::demo::circlePostCount(peers::demo::tabCircleId(0));
    ASSERT_GE(postsBefore, peers::demo::kCirclePosts);
    driver().tap(composer->btnCommit());
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("发布成功")); }))
        << driver().toasts().join(' ').toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleRoot2Controller"; }))
        << driver().describe().toStdString();

    // 刚刚发生.
    ASSERT_TRUE(driver().tap(QStringLiteral("刚刚发生"))) << driver().describe().toStdString();
    // It was loaded when the tab opened: a pull-down loads it again.
    ASSERT_TRUE(driver().waitForText(QStringLiteral("刚刚发生的事"), true))
        << driver().describe().toStdString();
    driver().swipe(QPointF(160, 140), QPointF(160, 420));
    driver().settle(1500);
    opensWhole("the recent posts");
    // The circle's page.
    ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().scrollTo(circle)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(circle));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << driver().describe().toStdString();
    // Its count has the new post.
    EXPECT_TRUE(driver().waitForText(QStringLiteral("帖子 %1").arg(postsBefore + 1)))
        << driver().describe().toStdString();
    opensWhole("the circle's page");
    ASSERT_TRUE(driver().back());
    // 我的帖子.
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserCenterRootViewController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("帖子"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXMyPostController"; }))
        << driver().describe().toStdString();
    opensWhole("my posts");
}

// A comment that mentions a person the campus knows (a demo student, someone a search finds, a
// member of 棋艺社's room): under the post the mention is a link, and it opens the person's page.
class MentionTour : public PublishTour, public ::testing::WithParamInterface<const char*> {};

TEST_P(MentionTour, ACommentsMentionOpensThePerson) {
    const auto person = peers::demo::demoPerson(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(person);
    ASSERT_NO_FATAL_FAILURE(opensCommentComposer());
    ASSERT_TRUE(driver().tap(QStringLiteral("内容(不超过500个字)"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("@%1 周六一起去吗").arg(person->name)));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
        << driver().describe().toStdString();
    // Under the post's pictures, once the comments are read again.
    ASSERT_TRUE(driver().waitFor([&] { return driver().scrollTo(QStringLiteral("周六一起去吗"), true); }))
        << driver().describe().toStdString();
    // The mention is a link of its own.
    pf::View* mention = nullptr;
    for (pf::View* view : driver().findAll("GXEmojiButton"))
        if (testing_support::TourDriver::textOf(view).endsWith(person->name)) mention = view;
    ASSERT_TRUE(mention) << driver().describe().toStdString();
    driver().tap(mention);
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserDetailsViewController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(person->name)) << driver().describe().toStdString();
    EXPECT_FALSE(driver().toasts().contains(QStringLiteral("用户不存在")))
        << driver().toasts().join(' ').toStdString();
}

// A comment of only a voice note, recorded in the comment composer: back on the post's page its row
// draws the voice button with the note's length. Failed before: the row came back without its voice
// note, and nothing under the post read "00:04".
TEST_F(PublishTour, AVoiceOnlyCommentShowsItsVoiceNoteUnderThePost) {
    ASSERT_NO_FATAL_FAILURE(opensCommentComposer());
    auto* composer = qobject_cast<sendCommentController*>(driver().screen());
    ASSERT_TRUE(composer);
    // A note of a little over three seconds, and no text.
    composer->voice()->tap();
    clock().advance(3010);
    composer->voice()->tap();
    ASSERT_TRUE(driver().waitFor([&] { return !composer->voice()->isWriting(); }));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
        << driver().describe().toStdString() << " " << driver().toasts().join(' ').toStdString();
    // Its row, once the comments are read again: 小明's voice note, without words, its voice button
    // showing the note's length.
    const auto mine = [&]() -> const CommentView* {
        for (pf::View* view : driver().findAll("CommentView"))
            if (auto* c = qobject_cast<CommentView*>(view);
                c && c->comment() && c->comment()->replier.code() == QStringLiteral("10001") &&
                !c->comment()->urlAudio.isEmpty())
                return c;
        return nullptr;
    };
    ASSERT_TRUE(driver().waitFor([&] { return driver().scrollTo(QStringLiteral("00:04")); }))
        << driver().describe().toStdString();
    const CommentView* row = mine();
    ASSERT_TRUE(row) << driver().describe().toStdString();
    EXPECT_TRUE(row->comment()->content.isEmpty());
    EXPECT_EQ(row->comment()->urlAudio.path().section('/', 0, 2), QStringLiteral("/fs/campus"));
    ASSERT_TRUE(row->voiceButton());
    EXPECT_FALSE(row->voiceButton()->isHidden());
    EXPECT_GT(row->voiceButton()->frame().height(), 0);
    EXPECT_EQ(row->voiceButton()->labTitle()->text(), QStringLiteral("00:04"));
}

INSTANTIATE_TEST_SUITE_P(, MentionTour, ::testing::Values("10002", "40002", "20101"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string("Of") + info.param;
                         });

// A post sent to a circle the student left after choosing it (from another phone, say) is refused:
// the composer shows the peers' words and stays with the post, and the circle's lists never have
// it. Failed before: the post was taken into the circle he had left.
TEST_F(PublishTour, APostIntoACircleTheStudentLeftIsRefusedWithTheServersWords) {
    const QString refusal = QStringLiteral("你还不是该圈子的成员");
    const QString postPath = QStringLiteral("/sid/postService/vid/topicPostWithCircle");
    expectFailure(postPath, refusal);
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleRoot2Controller"; }))
        << driver().describe().toStdString();
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().tap(QStringLiteral("发帖"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "PostController"; }))
        << driver().describe().toStdString();
    auto* composer = qobject_cast<PostController*>(driver().screen());
    ASSERT_TRUE(composer);
    const QString words = QStringLiteral("今晚谁来拍夜景");
    driver().tap(composer->tvContent());
    ASSERT_TRUE(driver().type(words));
    // One of the circles he is a member of (the tab's sixth), chosen in the picker.
    const QString circleId = peers::demo::tabCircleId(5);
    const QString circle = peers::demo::tabCircleName(5);
    driver().tap(composer->btnCircle());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleListController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().scrollTo(circle)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(circle)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "PostController"; }))
        << driver().describe().toStdString();
    // He leaves it meanwhile.
    QNetworkAccessManager manager;
    const QJsonObject left =
        QJsonDocument::fromJson(testing_support::askTourPeers(
                                    manager, "POST", QStringLiteral("/sid/circleService/vid/postJoinCircle"),
                                    "10001", {{"action", "exit"}, {"idCircle", circleId}}))
            .object()
            .value("json")
            .toObject();
    ASSERT_EQ(left.value("state").toInt(), 1);
    const int postsBefore = peers::demo::circlePostCount(circleId);
    driver().tap(composer->btnCommit());
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(refusal); }))
        << driver().toasts().join(' ').toStdString();
    driver().settle(500);
    EXPECT_EQ(driver().screenClass(), "PostController") << "the composer left with a refused post";
    EXPECT_FALSE(driver().toasts().contains(QStringLiteral("发布成功")));
    EXPECT_EQ(peers::demo::circlePostCount(circleId), postsBefore);
    EXPECT_TRUE(peers::demo::publishedPosts([&](const peers::demo::PublishedPost& post) {
                    return post.item.value("contentPost").toString() == words;
                }).isEmpty());
}

// A post from a live event's 互动 goes to the event's circle (joined on the way): the 互动 list
// shows it first.
TEST_F(PublishTour, ALiveEventsPostShowsInItsInteraction) {
    auto* nav = driver().screen()->navigationController();
    ASSERT_TRUE(nav);
    GXScreenRegistry::pushScreen(nav, QStringLiteral("GXDirectDetailController"), {{"idLive", "5"}});
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXDirectDetailController"; }))
        << driver().describe().toStdString();
    auto* live = qobject_cast<GXDirectDetailController*>(driver().screen());
    ASSERT_TRUE(live);
    ASSERT_TRUE(driver().tap(QStringLiteral("互动"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return live->hudongArray() && !live->hudongArray()->isEmpty(); }))
        << driver().describe().toStdString();
    ASSERT_TRUE(live->postButton());
    driver().tap(live->postButton());
    // Not a member of the event's circle yet: it asks to join first.
    if (driver().screenClass() != "PostController") {
        ASSERT_TRUE(driver().tap(QStringLiteral("加入"))) << driver().describe().toStdString();
    }
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "PostController"; }))
        << driver().describe().toStdString();
    auto* composer = qobject_cast<PostController*>(driver().screen());
    ASSERT_TRUE(composer);
    const QString words = QStringLiteral("现场气氛太好了，给三号节目加油");
    driver().tap(composer->tvContent());
    ASSERT_TRUE(driver().type(words));
    driver().tap(composer->btnCommit());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXDirectDetailController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("互动"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(words, true)) << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
