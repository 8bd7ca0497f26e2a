// The post composer against the local composer peer: the order of the send tips, the posted
// fields per case, the parallel uploads and resends, the slot fix, the @ panel, the share
// switches, leaving, and the counts after a post.
#include "ComposerTestSupport.h"

#include "emoji/ExpressionInputView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Switch.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "posts/GXVoiceNote.h"
#include "posts/PicController.h"
#include "posts/PostController.h"

#include <QLoggingCategory>
#include <QMutex>

#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace composer_testing;

// A test opens the composer on the fixture's nav, acts on it through its accessors and lets
// settle() carry the requests through. It then looks at three places: the forms that reached the
// peer, the toasts, and the controller stack, which shows whether the composer closed.
class PostControllerTest : public ComposerFixture {
protected:
    PostController* open(const QVariantMap& values = {}) {
        auto* screen = new PostController();
        // The values are applied before the push, so that the circle, the vote flag and the rest
        // are known when the view is made.
        GXScreenRegistry::applyValues(screen, values);
        nav->pushViewController(screen, false);
        screen->view();
        settle();
        // Opening starts locating, and without a position that already puts up a toast. It is
        // dropped here so that tests see just the tips they cause; the test of that opening toast
        // doesn't use this helper for the same reason.
        clearToasts();
        return screen;
    }
    // The content as typed by the student (through the delegate's limits).
    static void type(pf::TextView* view, const QString& text) {
        view->becomeFirstResponder();
        view->typeForTesting(text);
    }
    bool isOnTop(PostController* screen) const { return nav->topViewController() == screen; }
};

TEST_F(PostControllerTest, TipsComeInOrderAndNothingIsSent) {
    struct Case {
        const char* name;
        bool vote;
        int options;
        QString circle;
        int titleLength, contentLength;
        QString tip;
    };
    // Each row repairs the fault of the row above and keeps the later ones, so the tip shows which
    // check comes first: the vote's options, then the circle, the title and the content. 21 and
    // 3001 are one over the limits, and a title of exactly 20 passes.
    const Case cases[] = {
        {"vote of one option before everything", true, 1, QString(), 21, 3001, "请至少编辑两个投票选项"},
        {"no circle", true, 2, QString(), 21, 3001, "请选择圈子"},
        {"long title", false, 0, "c1", 21, 3001, "帖子标题不能超过20个字"},
        {"long content", false, 0, "c1", 20, 3001, "帖子内容不能超过3000个字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostController* screen = open({{"isVotePost", c.vote}, {"circelid", c.circle}});
        for (int i = 0; i < c.options; ++i) screen->vote()->addItem()->content = QStringLiteral("选项");
        // Text set directly: the fields' own limits are tested below.
        screen->tfTitle()->setText(QString(c.titleLength, QLatin1Char('t')));
        screen->tvContent()->setText(QString(c.contentLength, QLatin1Char('c')));
        screen->commitButtonClicked();
        settle();
        // One tip alone, although the earlier rows have several faults: the first failed check
        // ends the sending.
        EXPECT_EQ(toasts(), QStringList{c.tip});
        EXPECT_EQ(peer->posts(), 0);
        clearToasts();
        nav->popToRootViewController(false);
        flush();
    }
    // Typing keeps the limits: 20 characters of title, 3000 of content.
    PostController* screen = open({{"circelid", "c1"}});
    screen->tfTitle()->becomeFirstResponder();
    screen->tfTitle()->typeForTesting(QString(20, QLatin1Char('t')));
    screen->tfTitle()->typeForTesting(QStringLiteral("u"));
    EXPECT_EQ(screen->tfTitle()->text().size(), 20);
    type(screen->tvContent(), QString(3000, QLatin1Char('c')));
    screen->tvContent()->typeForTesting(QStringLiteral("d"));
    EXPECT_EQ(screen->tvContent()->text().size(), 3000);
    // The clear button shows how many characters are left, 3000 - 3000 = 0 here, not how many were
    // typed.
    EXPECT_EQ(screen->btnClear()->title(), QStringLiteral("0"));
}

TEST_F(PostControllerTest, PostedFieldsPerCase) {
    // The four fields that each case expects, whatever was filled in. Everything else is in the
    // form only when there is something to send.
    const QStringList shares{"isPubLocation", "shareSina", "shareTencent", "shareRenRen"};
    // fields is the complete list of names in the order sent, so both a missing and an extra field
    // fail. values picks out the few whose content matters. act runs on the open composer just
    // before sending.
    struct Case {
        const char* name;
        QVariantMap open;
        std::function<void(PostController*)> act;
        QString path;
        QStringList fields;
        QList<QPair<QString, QString>> values;
    };
    const pf::Coordinate here{31.02, 121.43};
    const Case cases[] = {
        {"circle only, never located",
         {{"circelid", "c1"}},
         [](PostController*) {},  // no position: locating failed
         PostComposerPeer::kPost,
         QStringList{"idCircle"} + shares,
         {{"isPubLocation", "1"}, {"shareSina", "0"}}},
        {"blank title, padded content, located and looked up",
         {{"circelid", "c1"}, {"idLive", "L3"}},
         [here](PostController* s) {
             // The address is put together from the largest part to the smallest, 上海市, 闵行区, 东川路,
             // while the placemark lists the street first. The blank title is left out of the
             // form, but the content keeps the spaces around it. Coordinates go out with six
             // decimals: 31.02 becomes 31.020000.
             pf::Geocoder::setReverseGeocodeAnswer({pf::Placemark{{}, "东川路", "闵行区", "上海市", {}, {}}});
             pf::LocationManager::setSimulatedFix(here);
             s->delLocation();
             s->tfTitle()->setText(QStringLiteral("   "));
             s->tvContent()->setText(QStringLiteral(" 樱花 "));
         },
         PostComposerPeer::kPost,
         QStringList{"content", "idCircle", "idLive", "longitude", "latitude", "nameLocation"} + shares,
         {{"content", " 樱花 "},
          {"longitude", "121.430000"},
          {"latitude", "31.020000"},
          {"nameLocation", "上海市闵行区东川路"}}},
        {"the geocoder fails after a fix",
         {{"circelid", "c1"}},
         [here](PostController* s) {
             // A fix without a name is still a position: both coordinates are sent and
             // nameLocation is left out.
             pf::Geocoder::setReverseGeocodeAnswer({}, QStringLiteral("offline"));
             pf::LocationManager::setSimulatedFix(here);
             s->delLocation();
         },
         PostComposerPeer::kPost,
         QStringList{"idCircle", "longitude", "latitude"} + shares,
         {}},
        {"the place cleared after confirming",
         {{"circelid", "c1"}},
         [here, this](PostController* s) {
             pf::Geocoder::setReverseGeocodeAnswer({pf::Placemark{{}, {}, {}, "上海市", {}, {}}});
             pf::LocationManager::setSimulatedFix(here);
             s->delLocation();
             // The fix and its address arrive through the event queue. Without this flush the
             // second delLocation() would still find the locating under way and stop it, and no
             // question would be asked.
             flush();
             s->delLocation();
             EXPECT_EQ(alertMessage(), QStringLiteral("您确定清除位置信息吗?"));
             tapAlert(0);
         },
         PostComposerPeer::kPost,
         QStringList{"idCircle"} + shares,
         {}},
        {"a multiple-choice vote",
         {{"circelid", "c1"}, {"isVotePost", true}},
         [](PostController* s) {
             // A multiple-choice vote goes to its own path with voteType 2. The empty option
             // between the two others does not reach voteItem.
             s->vote()->isSingle = false;
             for (const char* text : {"红", "", "蓝"})
                 s->vote()->addItem()->content = QString::fromUtf8(text);
         },
         PostComposerPeer::kVotePost,
         QStringList{"idCircle"} + shares + QStringList{"voteType", "voteItem"},
         {{"voteType", "2"}, {"voteItem", "[\"红\",\"蓝\"]"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The simulated fix belongs to the whole program, not to a screen. Left in place, it would
        // give the next case a position that it expects not to have.
        pf::LocationManager::resetForTesting();
        // The user's count goes on growing from case to case, so each one compares with the number
        // just before its own post.
        const int before = me.numberPosts;
        PostController* screen = open(c.open);
        c.act(screen);
        flush();
        screen->commitButtonClicked();
        settle();
        const auto request = lastTo(c.path);
        EXPECT_EQ(fieldNames(request), c.fields);
        for (const auto& [name, expected] : c.values)
            EXPECT_EQ(request.formField(name), expected) << name.toStdString();
        // Accepted: the words of the envelope, one more post, and the composer is gone. (A fix
        // without a name said so on a toast of its own.)
        QStringList said = toasts();
        said.removeAll(QStringLiteral("未能查到当前位置的地名"));
        EXPECT_EQ(said, QStringList{QStringLiteral("发布成功")});
        EXPECT_EQ(me.numberPosts, before + 1);
        EXPECT_EQ(nav->viewControllers().size(), 1);
        clearToasts();
        // Empties the server's record, so that lastTo() in the next case can't find the form of
        // this one.
        server.clearRecord();
    }
}

// Screens of other folders the composer reaches after a post, as it reaches them: by name. Inside
// this file only: the real live-event page is in the program too.
class GXDirectDetailController final : public pf::ViewController {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method into the meta-object, where it can be called by its name as
    // text. Each call is counted, so a second reload would show as well as a missing one.
    Q_INVOKABLE void refreshHudong() { ++reloads; }
    int reloads = 0;
};

// The circle page as the composer is given it, through circledc. Q_OBJECT in a .cpp file needs the
// generated code included in the same file, which the .moc line at the end does.
class CirclePageStandIn final : public pf::ViewController {
    Q_OBJECT
public:
    Q_INVOKABLE void postAdded() { ++reloads; }
    int reloads = 0;
};

TEST_F(PostControllerTest, APostReachesTheCirclePageAndLiveEventsBelow) {
    QStringList counted;
    GXScreenRegistry::registerAction("GXCircleDetailsViewController::postChanged",
                                     [&counted](pf::ViewController* from, const QVariantMap& v) {
                                         // Writes each call down as one string of the page's
                                         // class, the posts, the essence posts and the refresh
                                         // flag. 1/0/0 therefore means one post more, no essence
                                         // post and no refresh.
                                         counted << QStringLiteral("%1:%2/%3/%4")
                                                        .arg(from->metaObject()->className())
                                                        .arg(v.value("posts").toInt())
                                                        .arg(v.value("essence").toInt())
                                                        .arg(v.value("refresh").toBool());
                                     });
    auto* live = new GXDirectDetailController();
    auto* circle = new CirclePageStandIn();
    // The live event lies under the circle page. It is not named in the composer's values, so its
    // reload shows that the pages below on the stack are reached too.
    nav->pushViewController(live, false);
    nav->pushViewController(circle, false);
    const int before = me.numberPosts;
    PostController* screen = open({{"circelid", "c1"}, {"circledc", QVariant::fromValue<QObject*>(circle)}});
    screen->tvContent()->setText(QStringLiteral("新帖"));
    screen->commitButtonClicked();
    settle();
    EXPECT_EQ(me.numberPosts, before + 1);
    EXPECT_EQ(counted, QStringList{"CirclePageStandIn:1/0/0"});
    EXPECT_EQ(circle->reloads, 1);
    EXPECT_EQ(live->reloads, 1);
    EXPECT_EQ(nav->topViewController(), circle);
    // A refused post reaches nobody.
    counted.clear();
    // The same opening and the same text, now refused. The user's count, the recorded actions and
    // the circle page must all stay as they were after the first post.
    peer->setFault(PostComposerPeer::kPost, Reply::envelope(0, 0, QStringLiteral("圈子已解散")));
    screen = open({{"circelid", "c1"}, {"circledc", QVariant::fromValue<QObject*>(circle)}});
    screen->tvContent()->setText(QStringLiteral("新帖"));
    screen->commitButtonClicked();
    settle();
    EXPECT_EQ(me.numberPosts, before + 1);
    EXPECT_TRUE(counted.isEmpty());
    EXPECT_EQ(circle->reloads, 1);
    // The registered action holds a reference to counted, a local of this test. It has to be gone
    // before the test returns, or a later post would write into a list that no longer exists.
    GXScreenRegistry::resetForTesting();
}

TEST_F(PostControllerTest, PostOutcomes) {
    struct Case {
        const char* name;
        std::optional<Reply> fault;
        QString message;
        QStringList toasts;
        bool left;
    };
    // An accepted post with an empty message closes the composer without a toast. Both kinds of
    // failure keep it open with its text, so the stack holds two controllers and not one.
    const Case cases[] = {
        {"accepted without words shows no failure", std::nullopt, QString(""), {}, true},
        {"refused", Reply::envelope(0, 0, QStringLiteral("圈子已解散")), {}, {"圈子已解散"}, false},
        {"transport failure", Reply::withStatus(500), {}, {"网络异常, 请稍后再试"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer->setFault(PostComposerPeer::kPost, c.fault);
        peer->setAcceptedMessage(c.message);
        PostController* screen = open({{"circelid", "c1"}});
        screen->tvContent()->setText(QStringLiteral("内容"));
        screen->commitButtonClicked();
        settle();
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(nav->viewControllers().size(), c.left ? 1 : 2);
        if (!c.left) {
            EXPECT_EQ(screen->tvContent()->text(), QStringLiteral("内容"));
        }
        clearToasts();
        nav->popToRootViewController(false);
        flush();
    }
}

TEST_F(PostControllerTest, UploadsRunTogetherAndThePostGoesOnceAfterTheLast) {
    PostController* screen = open({{"circelid", "c1"}});
    // Slots 0 and 2 are filled and slot 1 is left empty. The uploaded files are named after their
    // slots, img_0 and img_2, not after their count.
    screen->arrImage()[0].setImage(picture(40, qRgb(200, 0, 0)));
    screen->arrImage()[2].setImage(picture(40, qRgb(0, 200, 0)));
    screen->voice()->tap();
    clock.advance(3010);
    screen->voice()->tap();
    ASSERT_TRUE(screen->voice()->hasNote());
    // The voice answers last; the second picture is refused the first time.
    peer->scriptUploads("audio", {{std::nullopt, 150}});
    // Each entry is one answer in turn: the fault, if there is one, and then its delay. The first
    // picture is accepted after 30, the second refused at once and the voice accepted after 150,
    // so the failure comes while the other two are still on their way.
    peer->scriptUploads("photo", {{std::nullopt, 30}, {Reply::envelope(0, 0, QStringLiteral("太大")), 0}});
    screen->commitButtonClicked();
    EXPECT_TRUE(testing_support::spinUntil(
        [&] { return peer->uploads().size() == 3 && GXActivity::counter() == 0; }));
    settle();
    auto uploads = peer->uploads();
    ASSERT_EQ(uploads.size(), 3);
    QStringList parts;
    for (const auto& u : uploads) parts << u.field + " " + u.fileName + " " + u.contentType;
    // The uploads run side by side, so the order in which they arrive is not fixed. Sorting makes
    // the comparison independent of it.
    parts.sort();
    EXPECT_EQ(parts, (QStringList{"audio recorder.caf caf", "photo img_0.jpg image/jpg",
                                  "photo img_2.jpg image/jpg"}));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("图片上传失败")});
    // One upload failed, so no post goes out, not even one without the refused picture.
    EXPECT_EQ(peer->posts(), 0);
    clearToasts();

    // The resend uploads only the refused picture, then posts once with every id in slot order.
    screen->commitButtonClicked();
    settle();
    uploads = peer->uploads();
    // Three uploads from the first attempt and one more: the voice and the first picture keep the
    // ids they were given.
    ASSERT_EQ(uploads.size(), 4);
    EXPECT_EQ(uploads.last().fileName, QStringLiteral("img_2.jpg"));
    EXPECT_EQ(server.requests(PostComposerPeer::kPost).size(), 1);
    const auto post = lastTo(PostComposerPeer::kPost);
    // The voice may be any of the first three uploads, so it is looked for by its field and not by
    // its position.
    const QString voiceId = uploads[0].field == "audio"   ? uploads[0].fileId
                            : uploads[1].field == "audio" ? uploads[1].fileId
                                                          : uploads[2].fileId;
    EXPECT_EQ(post.formField("audio"), voiceId);
    QString first;
    for (const auto& u : uploads)
        if (u.fileName == "img_0.jpg") first = u.fileId;
    // The ids are joined in slot order: img_0 first and then the resent img_2, which came last of
    // all.
    EXPECT_EQ(post.formField("posters"), first + "," + uploads.last().fileId);
}

TEST_F(PostControllerTest, ARemovedOrReplacedPictureIsNotSentByItsOldId) {
    struct Case {
        const char* name;
        std::function<void(PostController*)> change;
        int newUploads;
        QStringList postersFromUploads;  // file names whose ids go out, in slot order
    };
    // Slots are counted from 1 in delImage() and from 0 in arrImage(), so delImage(1) empties the
    // slot of img_0.jpg. The picture that stays keeps its id and its name img_1.jpg; a replaced
    // one has to be uploaded anew, again as img_0.jpg.
    const Case cases[] = {
        {"nothing changed", [](PostController*) {}, 0, {"img_0.jpg", "img_1.jpg"}},
        {"first removed", [](PostController* s) { s->delImage(1); }, 0, {"img_1.jpg"}},
        {"first replaced",
         [](PostController* s) { s->arrImage()[0].setImage(picture(50, qRgb(9, 9, 9))); },
         1,
         {"img_0.jpg#2", "img_1.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first post is refused so that the composer stays with its uploaded ids.
        peer->setFault(PostComposerPeer::kPost, Reply::envelope(0, 0, QStringLiteral("稍后再试")));
        PostController* screen = open({{"circelid", "c1"}});
        screen->arrImage()[0].setImage(picture(30, qRgb(1, 2, 3)));
        screen->arrImage()[1].setImage(picture(30, qRgb(3, 2, 1)));
        // The peer keeps the uploads of all cases. Those before this index belong to earlier ones
        // and are cut off with mid() below.
        const int before = peer->uploads().size();
        screen->commitButtonClicked();
        settle();
        // From here the peer accepts posts again, so the second attempt goes through and its form
        // shows which ids were used after the change.
        peer->setFault(PostComposerPeer::kPost, std::nullopt);
        c.change(screen);
        screen->commitButtonClicked();
        settle();
        const auto uploads = peer->uploads().mid(before);
        EXPECT_EQ(uploads.size(), 2 + c.newUploads);
        QStringList expected;
        for (const QString& name : c.postersFromUploads) {
            // The mark #2 means the second upload under the same file name. Without it the search
            // stops at the first match; with it the loop runs on, so id ends as the last match,
            // the one of the new picture.
            const bool second = name.endsWith("#2");
            const QString file = second ? name.chopped(2) : name;
            QString id;
            for (const auto& u : uploads)
                if (u.fileName == file) {
                    id = u.fileId;
                    if (!second) break;
                }
            expected << id;
        }
        EXPECT_EQ(lastTo(PostComposerPeer::kPost).formField("posters"), expected.join(','));
        clearToasts();
        nav->popToRootViewController(false);
        flush();
    }
}

TEST_F(PostControllerTest, SendingWhileTheVoiceRunsDoesNothing) {
    PostController* screen = open({{"circelid", "c1"}});
    screen->voice()->tap();
    clock.advance(1010);
    // The recording has run for about a second and was not stopped, so there is no finished note
    // to upload. Sending must wait for the user and neither upload nor post anything.
    screen->commitButtonClicked();
    settle();
    EXPECT_TRUE(peer->uploads().isEmpty());
    EXPECT_EQ(peer->posts(), 0);
    // A recorder that cannot start leaves no note behind: nothing to upload, the post goes.
    screen->voice()->remove();
    // Makes the next start of the recorder fail, once. The alert tells the user, and the composer
    // must not go on believing that a recording runs, or the post below would be held back like
    // the one above.
    pf::AudioRecorder::failNextStartsForTesting(1);
    screen->voice()->tap();
    flush();
    EXPECT_EQ(alertMessage(), QStringLiteral("无法录音！"));
    clearToasts();
    screen->commitButtonClicked();
    settle();
    EXPECT_TRUE(peer->uploads().isEmpty());
    EXPECT_EQ(peer->posts(), 1);
}

TEST_F(PostControllerTest, MentionPanel) {
    PostController* screen = open({{"circelid", "c1"}});
    EXPECT_EQ(screen->arrATAll(), (QStringList{"小明", "Alice", "alex", "小红"}));
    // From the title: refused, nothing opens.
    screen->tfTitle()->becomeFirstResponder();
    screen->atButtonCliced();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("标题不能@哦")});
    EXPECT_EQ(screen->vATContainer()->alpha(), 0);
    clearToasts();

    type(screen->tvContent(), QStringLiteral("你好世界"));
    // Starts at character 2 and covers 2, so the name chosen later has to take the place of 世界 and
    // not be added at the end.
    screen->tvContent()->setSelectedRange(pf::TextRange{2, 2});  // "世界"
    screen->atButtonCliced();
    EXPECT_EQ(screen->vATContainer()->alpha(), 1);
    EXPECT_TRUE(screen->btnCommit()->isHidden());
    EXPECT_TRUE(screen->txdAT()->isEditing());
    EXPECT_EQ(screen->table()->numberOfRows(0), 5);  // four names and the search row

    // Case-insensitive local filter with the search row last.
    screen->txdAT()->typeForTesting(QStringLiteral("AL"));
    // Typing filters the four names already loaded, without a request. AL matches Alice and alex,
    // and with the search row that makes three rows.
    EXPECT_EQ(screen->arrATSearched(), (QStringList{"Alice", "alex"}));
    ASSERT_EQ(screen->table()->numberOfRows(0), 3);
    pf::TableViewDataSource* rows = screen;
    EXPECT_EQ(rows->cellForRow(screen->table(), pf::IndexPath{0, 2})->textLabel()->text(),
              QStringLiteral("搜索"));
    // The search row asks the server, which has the same names; its list has no search row.
    screen->table()->tapRowForTesting(pf::IndexPath{0, 2});
    settle();
    // 2 marks a list that came from the server. It has no search row, so the same two names now
    // make two rows.
    EXPECT_EQ(screen->atSearchFlag(), 2);
    EXPECT_EQ(screen->arrATSearched(), (QStringList{"Alice", "alex"}));
    EXPECT_EQ(lastTo(PostComposerPeer::kAtFind).formField("key"), QStringLiteral("AL"));
    EXPECT_EQ(screen->table()->numberOfRows(0), 2);
    // A name replaces the selection with "@name ".
    screen->table()->tapRowForTesting(pf::IndexPath{0, 1});
    flush();
    EXPECT_EQ(screen->tvContent()->text(), QStringLiteral("你好@alex "));
    EXPECT_EQ(screen->vATContainer()->alpha(), 0);
    EXPECT_FALSE(screen->btnCommit()->isHidden());
    // 你好 has 2 characters and \"@alex \" has 6 with its space, so 8 are used. The counter is
    // therefore brought up to date by an inserted name as well as by typing.
    EXPECT_EQ(screen->btnClear()->title(), QString::number(3000 - 8));

    // A search without result says so.
    screen->getATList(QStringLiteral("nobody"), true);
    settle();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("未找到此人")});
}

TEST_F(PostControllerTest, ShareSwitches) {
    // sina is bound and was on the last time, so its switch starts on. An empty string for tencent
    // counts as not bound. The third platform is not in the reply at all, and its case below
    // starts unbound.
    peer->setBoundList(QJsonObject{{"sina", 1}, {"lastSina", 1}, {"tencent", ""}, {"lastTencent", 0}});
    PostController* screen = open({{"circelid", "c1"}});
    EXPECT_TRUE(screen->isBound(0));
    EXPECT_TRUE(screen->shareSwitch(0)->isOn());
    EXPECT_FALSE(screen->isBound(1));
    EXPECT_FALSE(screen->shareSwitch(1)->isOn());

    struct Case {
        const char* name;
        int platform;
        std::optional<int> errorCode;  // none: authorised
        std::optional<Reply> bindFault;
        QStringList toasts;
        bool bound;
    };
    // The order matters, as all cases share one screen. Platform 1 has to stay unbound through its
    // failures, so the case that binds it comes last. An error code of 0 reads as cancelled by the
    // user, another one as a failure.
    const Case cases[] = {
        {"bound: nothing asked", 0, std::nullopt, std::nullopt, {}, true},
        {"cancelled", 1, 0, std::nullopt, {"已取消腾讯授权"}, false},
        {"failed", 2, 7, std::nullopt, {"人人网授权失败"}, false},
        {"bind refused",
         1,
         std::nullopt,
         Reply::envelope(0, 0, QStringLiteral("账号已被绑定")),
         {"账号已被绑定"},
         false},
        {"bind transport failure", 1, std::nullopt, Reply::withStatus(502), {"网络异常, 请稍后再试"}, false},
        {"authorised and bound", 1, std::nullopt, std::nullopt, {}, true},
    };
    // The type that the share manager takes for each switch: index 1, for example, goes with type
    // 3. The answer has to be scripted under that type.
    const int types[] = {5, 3, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int asked = ShareManager::instance().recordedCalls().size();
        CredentialObj credential;
        if (c.errorCode) credential.err = CredentialObj::Error{QStringLiteral("ShareSDK"), *c.errorCode};
        credential.userID = QStringLiteral("u1");
        credential.accessToken = QStringLiteral("secret-token");
        credential.expirationDate = QDateTime::fromSecsSinceEpoch(1800000000);
        ShareManager::instance().scriptAuthorisation(types[c.platform], credential);
        peer->setFault(PostComposerPeer::kAddBound, c.bindFault);
        screen->shareSwitch(c.platform)->setOn(true);
        screen->shareSwitch(c.platform)->sendActions(pf::Control::ValueChanged);
        flush();  // the authorisation answers on the main queue
        settle();
        const bool wasBound = c.platform == 0;
        // A platform that is bound already starts no authorisation, so the number of calls stays
        // the same; each of the others adds exactly one.
        EXPECT_EQ(ShareManager::instance().recordedCalls().size(), asked + (wasBound ? 0 : 1));
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(screen->isBound(c.platform), c.bound);
        // The user has moved the switch on before the answer is known. If the authorisation or the
        // binding fails, the composer has to move it back.
        EXPECT_EQ(screen->shareSwitch(c.platform)->isOn(), c.bound);
        clearToasts();
    }
    // Three bindings were sent for this platform, one refused, one failed on the way and one
    // accepted. Just the accepted one is in the peer's list.
    EXPECT_EQ(peer->boundSources(), QStringList{QStringLiteral("07")});
    const auto bind = lastTo(PostComposerPeer::kAddBound);
    EXPECT_EQ(fieldNames(bind), (QStringList{"source", "accountId", "accessToken", "reAccessToken",
                                             "tokenSecret", "expiresIn"}));
    // The expiry date goes out as seconds since 1970, the same number that the credential was made
    // from.
    EXPECT_EQ(bind.formField("expiresIn"), QStringLiteral("1800000000"));
    // A bound platform's switch now starts nothing.
    const int asked = ShareManager::instance().recordedCalls().size();
    screen->shareSwitch(1)->setOn(false);
    screen->shareSwitch(1)->sendActions(pf::Control::ValueChanged);
    EXPECT_EQ(ShareManager::instance().recordedCalls().size(), asked);
    // The post carries the switches.
    screen->commitButtonClicked();
    settle();
    const auto post = lastTo(PostComposerPeer::kPost);
    EXPECT_EQ(post.formField("shareSina"), "1");
    // Being bound is not enough to share: the platform is bound by now, but its switch was turned
    // off above, so the field says 0.
    EXPECT_EQ(post.formField("shareTencent"), "0");
}

TEST_F(PostControllerTest, LeavingAsksOnlyWithSomethingToLose) {
    QObject circlePage;
    struct Case {
        const char* name;
        QVariantMap open;
        std::function<void(PostController*)> act;
        bool asks;
    };
    // A circle that was passed in together with its page is no work of the user's, so leaving asks
    // nothing. With a circle and a live event but no circle page the composer does ask, even
    // untouched. An option without text already counts as something to lose.
    const Case cases[] = {
        {"from a circle page, untouched",
         {{"circelid", "c1"}, {"circledc", QVariant::fromValue<QObject*>(&circlePage)}},
         [](PostController*) {},
         false},
        {"from a live event, untouched",
         {{"circelid", "c9"}, {"idLive", "L1"}},
         [](PostController*) {},
         true},
        {"plain, untouched", {}, [](PostController*) {}, false},
        {"a title", {}, [](PostController* s) { s->tfTitle()->setText("t"); }, true},
        {"a voice note only",
         {},
         [this](PostController* s) {
             s->voice()->tap();
             clock.advance(2010);
             s->voice()->tap();
         },
         true},
        {"a vote with an option",
         {{"isVotePost", true}},
         [](PostController* s) { s->vote()->addItem(); },
         true},
        {"a picture",
         {},
         [](PostController* s) { s->arrImage()[1].setImage(picture(10, qRgb(0, 0, 0))); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostController* screen = open(c.open);
        c.act(screen);
        screen->back();
        flush();
        if (c.asks) {
            EXPECT_EQ(alertMessage(), QStringLiteral("放弃正在编辑的内容？"));
            // Tries both answers on the same screen. After the refusal back() has to ask again, so
            // the first answer must not leave anything behind that lets the second attempt pass
            // unasked.
            tapAlert(1);  // "否": stays
            EXPECT_TRUE(isOnTop(screen));
            screen->back();
            flush();
            tapAlert(0);  // "是": leaves
        }
        EXPECT_EQ(nav->viewControllers().size(), 1);
        // Recording may have changed the program-wide audio session, so leaving has to bring it to
        // Ambient, with or without a voice note.
        EXPECT_EQ(pf::AudioSession::shared().category(), pf::AudioSession::Category::Ambient);
        clearToasts();
    }
}

// Every tap on "获取位置" answers: the place, or why there is none, on a toast that stays long
// enough to read it (a second to notice, then six characters a second) and then goes. The opening's
// own locating says why as well.
TEST_F(PostControllerTest, EveryTapOnThePlaceButtonAnswersLongEnoughToRead) {
    const QString noPlace = QStringLiteral("无法获取当前位置，请检查电脑的定位服务");
    const QString unnamed = QStringLiteral("未能查到当前位置的地名");
    // Whether the toast of the text is still up ms after it came, and gone 1 s after its time.
    const auto readable = [this](const QString& text, int ms) {
        SCOPED_TRACE(text.toStdString());
        // Exactly one toast may be up. If this fails, the ASSERT leaves just the lambda, so the
        // clock is not advanced and the caller goes on.
        const QList<GXTipView*> tips = shown<GXTipView>();
        ASSERT_EQ(tips.size(), 1);
        EXPECT_EQ(tips.first()->title(), text);
        clock.advance(ms);
        flush();
        EXPECT_EQ(toasts(), QStringList{text}) << "gone before it could be read";
        clock.advance(1000 + 1000);  // past its time and its fading
        flush();
        EXPECT_TRUE(toasts().isEmpty());
    };
    // Built by hand and not with open(), which would clear the very toast that is checked here.
    auto* screen = new PostController();
    GXScreenRegistry::applyValues(screen, {{"circelid", "c1"}});
    nav->pushViewController(screen, false);
    screen->view();
    settle();  // the opening's requests, and a second of the clock
    EXPECT_EQ(screen->locating(), 3);
    // 19 characters need 1 + 19 / 6 = 4.17 s. settle() has already used one second, so after 3
    // more the toast is 4 s old and must still be there; 2 s later it must be gone.
    readable(noPlace, 3000);

    const struct {
        const char* name;
        std::function<void()> prepare;
        QString tip;
        // Just under the full time, counted from the moment the toast appears: 4000 of 4170 ms for
        // 19 characters and 2800 of 2830 ms for 11.
        int readMs;  // 19 characters: over 4 s; 11: over 2.8 s
    } taps[] = {
        {"no position service", [] {}, noPlace, 4000},
        {"no position service again", [] {}, noPlace, 4000},
        {"a position without a name",
         [] {
             pf::LocationManager::setSimulatedFix(pf::Coordinate{31, 121});
             pf::Geocoder::setReverseGeocodeAnswer({}, QStringLiteral("no result"));
         },
         unnamed, 2800},
    };
    // The same failure comes twice in a row, so a second toast with the same words must not be
    // swallowed as a repeat.
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.name);
        tap.prepare();
        screen->delLocation();
        // Checked before flush(), because the answer comes through the event queue: the button has
        // to show that it is working in the meantime.
        EXPECT_EQ(screen->btnLocID()->title(), QStringLiteral("正在定位中..."));
        flush();
        EXPECT_EQ(screen->btnLocID()->title(), QStringLiteral("获取位置"));
        readable(tap.tip, tap.readMs);
    }
}

TEST_F(PostControllerTest, ThePlaceButtonFollowsLocating) {
    PostController* screen = open({{"circelid", "c1"}});
    // No position on this desktop: locating failed at once.
    EXPECT_EQ(screen->locating(), 3);
    EXPECT_FALSE(screen->coordinate().isValid());
    EXPECT_EQ(screen->btnLocID()->title(), QStringLiteral("获取位置"));
    screen->delLocation();
    EXPECT_EQ(screen->locating(), 1);
    EXPECT_EQ(screen->btnLocID()->title(), QStringLiteral("正在定位中..."));
    screen->delLocation();  // tapped again while locating: stops
    EXPECT_EQ(screen->locating(), 0);
    EXPECT_EQ(screen->btnLocID()->title(), QStringLiteral("获取位置"));
    // Delivers whatever the stopped attempt had still queued. A late answer must not turn the
    // state into failed or located after the user has given up.
    flush();
    EXPECT_EQ(screen->locating(), 0);
    // Located and looked up: the address; tapping asks before clearing.
    pf::Geocoder::setReverseGeocodeAnswer({pf::Placemark{{}, "东川路", {}, "上海市", {}, {}}});
    pf::LocationManager::setSimulatedFix(pf::Coordinate{31, 121});
    screen->delLocation();
    flush();
    // The placemark has no district, and the address simply leaves it out, with no gap between the
    // city and the street.
    EXPECT_EQ(screen->locating(), 2);
    EXPECT_EQ(screen->btnLocID()->title(), QStringLiteral("上海市东川路"));
    screen->delLocation();
    tapAlert(1);  // "取消"
    // Cancelling keeps the position, so the next tap asks once more; clearing then drops the
    // coordinate together with the address on the button.
    EXPECT_TRUE(screen->coordinate().isValid());
    screen->delLocation();
    tapAlert(0);  // "清除"
    EXPECT_FALSE(screen->coordinate().isValid());
    EXPECT_EQ(screen->btnLocID()->title(), QStringLiteral("获取位置"));
}

TEST_F(PostControllerTest, PictureSlotsFromTheSheetTheViewerAndTheBadge) {
    PostController* screen = open({{"circelid", "c1"}});
    struct Case {
        const char* name;
        int slot;
        int sheetButton;  // 0 camera, 1 library, 2 cancel
        bool cameraAvailable;
        bool picked;
        int badge;  // 0: hidden
    };
    // The cases share one screen, so filled slots add up: slot 3 is filled first and shows 1, slot
    // 1 follows and shows 2. The two cases without a picture come first, while the badge is still
    // hidden.
    const Case cases[] = {
        {"camera not available: nothing", 3, 0, false, false, 0},
        {"cancel: nothing", 3, 2, true, false, 0},
        {"slot 3 first from the library", 3, 1, true, true, 1},
        {"slot 1 from the camera", 1, 0, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Source final : pf::ImagePickerSource {
            bool camera;
            explicit Source(bool cam) : camera(cam) {}
            bool isSourceTypeAvailable(pf::ImageSourceType type) const override {
                return type != pf::ImageSourceType::Camera || camera;
            }
            // Answers with no picture, as if the user had backed out. A case that expects a
            // picture gets it from the queued answer instead.
            void pickImage(pf::ImageSourceType, Completion done) override { done(std::nullopt); }
        };
        pf::ImagePicker::shared().setSource(std::make_unique<Source>(c.cameraAvailable));
        // A queued answer makes every source available: only queued when a pick is expected.
        if (c.picked)
            pf::ImagePicker::shared().enqueuePickForTesting(
                pf::PickedImage{picture(60, qRgb(0, 90, 0)).pixels(), 150 * 1024, "a.png"});
        screen->addImage(c.slot);
        flush();
        auto sheets = shown<pf::ActionSheet>();
        ASSERT_EQ(sheets.size(), 1);
        EXPECT_EQ(sheets[0]->buttonTitleAtIndex(0), QStringLiteral("拍照"));
        EXPECT_EQ(sheets[0]->buttonTitleAtIndex(1), QStringLiteral("从相册中选择"));
        sheets[0]->tapButtonForTesting(c.sheetButton);
        flush();
        // Slots are numbered from 1 for addImage() and the delete buttons, but arrImage() starts
        // at 0, hence slot 3 at index 2.
        EXPECT_EQ(screen->arrImage()[c.slot - 1].hasPicture(), c.picked);
        EXPECT_EQ(screen->slotDeleteButton(c.slot)->isHidden(), !c.picked);
        EXPECT_EQ(screen->btnImageCount()->isHidden(), c.badge == 0);
        if (c.badge) {
            EXPECT_EQ(screen->btnImageCount()->title(), QString::number(c.badge));
        }
        pf::ImagePicker::resetForTesting();
        clearToasts();
    }
    // A filled slot opens the viewer; its delete empties exactly that slot and comes back.
    screen->addImage(3);
    flush();
    auto* viewer = qobject_cast<PicController*>(nav->topViewController());
    ASSERT_TRUE(viewer);
    viewer->deleteimg();
    flush();
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_FALSE(screen->arrImage()[2].hasPicture());
    // The deletion must hit the slot that was opened and not the first filled one: slot 1 keeps
    // its picture and the badge falls from 2 to 1.
    EXPECT_TRUE(screen->arrImage()[0].hasPicture());
    EXPECT_EQ(screen->btnImageCount()->title(), QStringLiteral("1"));
    // Going back from the viewer keeps the picture.
    screen->addImage(1);
    flush();
    qobject_cast<PicController*>(nav->topViewController())->back();
    flush();
    EXPECT_TRUE(screen->arrImage()[0].hasPicture());
    screen->delImage(1);
    EXPECT_TRUE(screen->btnImageCount()->isHidden());
    // The picker is shared by the whole program, so the source of the last case is removed here
    // and doesn't reach into other tests.
    pf::ImagePicker::shared().setSource(nullptr);
}

TEST_F(PostControllerTest, EmojiGoIntoTheContentOnly) {
    PostController* screen = open({{"circelid", "c1"}});
    // The title is editing when the composer opens: emoji are refused there.
    ASSERT_TRUE(screen->tfTitle()->isEditing());
    screen->showEmoji();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("内容才可以加表情哦")});
    // The refusal has a second effect: the emoji panel opens and the editing moves from the title
    // to the content, so the next key already goes to the right place.
    EXPECT_TRUE(screen->isEmojiShowing());
    EXPECT_TRUE(screen->tvContent()->isEditing());
    EXPECT_EQ(screen->visiblePanel(), PostController::PanelEmoji);
    screen->tvContent()->typeForTesting(QStringLiteral("今天天气"));
    // Selects 天气, the last two of the four characters. The emoji's code replaces them, so the
    // content is 2 characters plus the code, and the counter drops by just that much.
    screen->tvContent()->setSelectedRange(pf::TextRange{2, 2});
    // value(0) gives an empty entry if the keyboard has no emoji; the check on the next line then
    // ends the test.
    const QString code = screen->emojiKeyboard()->expArray().value(0).code;
    ASSERT_FALSE(code.isEmpty());
    screen->emojiKeyboard()->tapKey(0);
    EXPECT_EQ(screen->tvContent()->text(), QStringLiteral("今天") + code);
    EXPECT_EQ(screen->btnClear()->title(), QString::number(3000 - 2 - code.size()));
    // Not editing the content: nothing goes in.
    screen->tfTitle()->becomeFirstResponder();
    screen->emojiKeyboard()->tapKey(1);
    EXPECT_EQ(screen->tvContent()->text(), QStringLiteral("今天") + code);
}

// Everything logged while binding, at every level of the application's categories.
QMutex logLock;
// A global because Qt's message handler is a plain function and can carry no state of its own.
// Null means that messages are dropped. Messages may come from other threads, so it is read and
// written under logLock.
QStringList* capturedLogs = nullptr;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    QMutexLocker locker(&logLock);
    if (capturedLogs) capturedLogs->append(message);
}

TEST_F(PostControllerTest, BindingTokensAndFormsAreNeverLogged) {
    QStringList logs;
    {
        // Locked for the assignment alone. QMutex is not recursive, so a message logged on this
        // thread while the lock was held would make captureLog wait for itself.
        QMutexLocker locker(&logLock);
        capturedLogs = &logs;
    }
    // Turns on the debug level too, which may be off by default, so that a token written at the
    // lowest level would be caught as well.
    QLoggingCategory::setFilterRules(QStringLiteral("campus.*=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    PostController* screen = open({{"circelid", "c1"}});
    // Goes through the three ways a binding can end: refused, failed on the way and accepted. The
    // accepted one comes last, because a bound platform's switch starts no further binding.
    for (const auto& fault : {std::optional<Reply>(Reply::envelope(0, 0, "refused")),
                              std::optional<Reply>(Reply::withStatus(500)), std::optional<Reply>()}) {
        peer->setFault(PostComposerPeer::kAddBound, fault);
        CredentialObj credential;
        credential.userID = QStringLiteral("weibo-user-77");
        credential.accessToken = QStringLiteral("tok-SECRET-123");
        credential.expirationDate = QDateTime::fromSecsSinceEpoch(1800000000);
        ShareManager::instance().scriptAuthorisation(3, credential);
        screen->shareSwitch(1)->setOn(true);
        screen->shareSwitch(1)->sendActions(pf::Control::ValueChanged);
        flush();
        settle();
    }
    // The old handler and rules come back before the list is let go. logs is a local of this test,
    // so the pointer to it has to be cleared before the test ends.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    {
        QMutexLocker locker(&logLock);
        capturedLogs = nullptr;
    }
    // These two checks give the loop below its weight: the binding really took place, and there
    // are lines to look through. With an empty list the loop would pass without testing anything.
    EXPECT_TRUE(screen->isBound(1));
    EXPECT_FALSE(logs.isEmpty());  // the failures were logged
    for (const QString& line : logs) {
        EXPECT_FALSE(line.contains(QStringLiteral("tok-SECRET-123"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("weibo-user-77"))) << line.toStdString();
        // The field's name followed by an equals sign would mean that the whole request form was
        // written out, even if the values in it had been masked.
        EXPECT_FALSE(line.contains(QStringLiteral("accessToken="))) << line.toStdString();
    }
}

TEST_F(PostControllerTest, TheChosenCircleIsShownAndPosted) {
    PostController* screen = open();
    // Opened without a circle, so the button to choose one is shown, and sending without a choice
    // is turned down with a tip.
    EXPECT_FALSE(screen->btnCircle()->isHidden());
    EXPECT_EQ(screen->btnCircle()->title(), QStringLiteral("选择圈子"));
    screen->commitButtonClicked();
    settle();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("请选择圈子")});
    clearToasts();
    // The picker's answer as it tells it.
    screen->circlePicked({{"idCircle", "c42"}, {"nameCircle", "摄影爱好者"}});
    EXPECT_EQ(screen->circelid(), QStringLiteral("c42"));
    EXPECT_EQ(screen->btnCircle()->title(), QStringLiteral("摄影爱好者"));
    // A circle chosen here counts as something to lose.
    EXPECT_TRUE(screen->hasUnsavedContent());
    screen->commitButtonClicked();
    settle();
    EXPECT_EQ(lastTo(PostComposerPeer::kPost).formField("idCircle"), QStringLiteral("c42"));
}

TEST_F(PostControllerTest, ThePanelAreaFollowsTheKeyboardAndThePanels) {
    PostController* screen = open({{"circelid", "c1"}});
    const double bottom = screen->viewToolbar()->superview()->bounds().height();
    // The top of the toolbar when the area is raised: the panel takes the bottom strip and the
    // toolbar sits directly on it. The same height holds for the keyboard and for the panels, so
    // changing between them doesn't move the toolbar.
    const double raised = bottom - PostController::kPanelHeight - PostController::kToolbarHeight;
    struct Case {
        const char* name;
        std::function<void()> act;
        bool raisedAfter;
        PostController::Panel panel;
    };
    // Each case goes on from the state that the one before left. The first does nothing, since the
    // title is already being edited when the composer opens. Touching the background lowers the
    // area but remembers the chosen panel, which is why the picture panel is still the current one
    // when the content is edited.
    const Case cases[] = {
        {"the title edits: above the keyboard", [] {}, true, PostController::PanelLocation},
        {"the picture panel in place of the keyboard",
         [screen] { screen->showPanel(PostController::PanelImage); }, true, PostController::PanelImage},
        {"the background touched: all down", [screen] { screen->backgroundTouched(); }, false,
         PostController::PanelImage},
        {"the content edits: up again", [screen] { screen->tvContent()->becomeFirstResponder(); }, true,
         PostController::PanelImage},
        {"the voice panel", [screen] { screen->showPanel(PostController::PanelRecord); }, true,
         PostController::PanelRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // Moves the clock past the sliding animation, so the frames below are read at rest.
        clock.advance(1000);
        flush();
        EXPECT_EQ(screen->isPanelRaised(), c.raisedAfter);
        const double top = screen->viewToolbar()->frame().top();
        // When lowered, the toolbar alone stays at the bottom edge. The panel keeps its place
        // directly under it, so its top is then at the edge itself and it is out of sight.
        EXPECT_EQ(top, c.raisedAfter ? raised : bottom - PostController::kToolbarHeight);
        EXPECT_EQ(screen->viewPanel()->frame().top(), top + PostController::kToolbarHeight);
        // The place button and the counter ride along, 9 points above the toolbar in both
        // positions, so they are not covered when the area comes up.
        EXPECT_EQ(screen->btnLocID()->frame().bottom(), top - 9);
        EXPECT_EQ(screen->btnClear()->frame().bottom(), top - 9);
        EXPECT_EQ(screen->visiblePanel(), c.panel);
    }
    // Tool buttons: the picture panel's button is marked, the content's editing unmarks it.
    screen->showPanel(PostController::PanelImage);
    screen->tvContent()->becomeFirstResponder();
    flush();
    EXPECT_EQ(screen->visiblePanel(), PostController::PanelImage);
}

#include "PostControllerTest.moc"

}  // namespace CAMPUS_TEST_FILE
}  // namespace
