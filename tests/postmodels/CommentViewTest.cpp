// The comment row: its height before it exists and its layout agree, pictures shrink to 70 points,
// the menu offers delete for one's own comment and report for others', copying takes the text
// without the reply prefix, reports name "item" and answer by their data, and deletion waits for
// the confirmation.
#include "emoji/GXEmojiButton.h"
#include "emoji/GXEmojiLabel.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Pasteboard.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Window.h"
#include "postmodels/CmtHeader.h"
#include "postmodels/CommentView.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXSessionState.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// Scripted answers, request counts and recorded requests for reports are all looked up under this
// path.
constexpr char kAccusePath[] = "/sid/accuseService/vid/postAccuse";

// Writes every callback as a string into one list, so a test can check the order across different
// kinds of event. The picture list is kept apart, holding what the latest picture tap passed.
struct Recorder final : CommentViewDelegate {
    QStringList events;
    QVariantList images;
    void didClickUser(const GXUser& user) override { events << "user " + user.code(); }
    void didClickLink(const QString& link) override { events << "link " + link; }
    void didClickComment(const std::shared_ptr<GXComment>& comment) override {
        events << "reply " + comment->cmtid;
    }
    void didSelectDeleteComment(CommentView* row) override { events << "delete " + row->comment()->cmtid; }
    void didClickCommentImage(const QVariantList& list, int index) override {
        images = list;
        events << QStringLiteral("picture %1").arg(index);
    }
};

// Builds a plain text comment on floor 3 without reply target, picture or voice; tests add those.
// The code is the author's, and "10001" makes it the session user's own.
std::shared_ptr<GXComment> comment(const QString& id, const QString& code, const QString& content) {
    auto c = std::make_shared<GXComment>();
    c->cmtid = id;
    c->replier.setCode(code);
    c->replier.setName("同学" + code);
    c->content = content;
    c->floor = 3;
    return c;
}

// Rows are placed in a real window, because the sheets, alerts and tips they open are found again
// among that window's subviews.
class CommentViewTest : public ::testing::Test {
protected:
    // The server starts before the context that needs its address, and the application exists
    // before the window. The session user is set before any row is built, since a row's menu
    // depends on whose comment it shows.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        GXSessionState::setUserCode("10001");
        GXActivity::resetForTesting();
        pf::Pasteboard::resetForTesting();
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    // Undoes the set-up in reverse. Deferred deletions are sent explicitly, because an ordinary
    // pass over the event queue can leave them pending, and they should run while the context
    // still exists.
    void TearDown() override {
        window.reset();
        app.reset();
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        context.reset();
    }
    // Gives the row the height computed from the model alone, then forces layout so that frames
    // can be read at once. The recorder is attached to every row made here.
    CommentView* row(const std::shared_ptr<GXComment>& c) {
        auto* view = new CommentView();
        view->setComment(c);
        view->setDelegate(&recorder);
        view->setFrame(QRectF(0, 0, 320, CommentView::heightForComment(*c, 320)));
        window->addSubview(view);
        view->layoutIfNeeded();
        return view;
    }
    // Returns the first visible subview of the type, or null. Checking visibility matters because
    // a test opens several sheets one after another and wants the current one.
    template <class T>
    T* shown() const {
        for (pf::View* v : window->subviews())
            if (auto* found = qobject_cast<T*>(v); found && found->isVisible()) return found;
        return nullptr;
    }
    // Removes each tip as it reads it, so a second call returns only tips shown since the first.
    // That lets a loop over cases compare exact lists.
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) {
                titles << tip->title();
                v->removeFromSuperview();
            }
        return titles;
    }
    // Stores a picture 100 pixels wide where the file manager looks for this address, so a row can
    // learn its size without a download. The ASSERT only leaves this helper; the calling test goes
    // on.
    static void cachePicture(const QUrl& url, int height) {
        QImage image(100, height, QImage::Format_RGB32);
        image.fill(Qt::gray);
        // The file name comes from the address, so the format is named explicitly when saving
        // instead of being taken from a suffix.
        QFile file(GXFileManager::filePathForURL(url));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        file.write(buffer.data());
    }

    // Constructed before the other members and destroyed after them, so it spans the whole life of
    // the server, context and views.
    testing_support::ManualClock clock;
    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    Recorder recorder;
};

TEST_F(CommentViewTest, HeightsMatchTheLaidOutRow) {
    const double line = pf::Font::lineHeight(pf::Font::systemFont(10));
    const QFont textFont = pf::Font::systemFont(13);
    const QUrl tall = server.url("/fs/tall.png");
    const QUrl flat = server.url("/fs/flat.png");
    // The limit is 70 points of height: 200 points shrink by 70 / 200 = 0.35, and the width of 50
    // follows to 17.5.
    cachePicture(tall, 400);  // 50 x 200 points at screen scale: shown 17.5 x 70
    cachePicture(flat, 100);  // 50 points: its own size
    struct Case {
        const char* name;
        QString content;
        std::optional<QString> repliedTo;
        QUrl picture;
        bool voice;
        double extra;  // over 55 + two small lines + 11
        QSizeF pictureSize;
    };
    // Measured with the label's own function at 257 points wide, so the expected heights follow
    // the installed font instead of fixed numbers.
    const double text = GXEmojiLabel::heightWithString("第一条评论", textFont, 257, 0, 2);
    const double reply = GXEmojiLabel::heightWithString("回复小红: ", textFont, 257, 0, 2);
    // Each part adds its own height plus a gap of 10: the tall picture 70 + 10 = 80, the flat one
    // 50 + 10 = 60. A picture whose size is not known yet reserves a 70 by 70 square. The last row
    // shows that the parts simply add up.
    const Case cases[] = {
        {"nothing", {}, std::nullopt, {}, false, 0, {}},
        {"text", "第一条评论", std::nullopt, {}, false, text + 10, {}},
        {"an empty reply measures its prefix", {}, QString("小红"), {}, false, reply + 10, {}},
        {"voice", {}, std::nullopt, {}, true, 40, {}},
        {"a tall cached picture", {}, std::nullopt, tall, false, 80, {17.5, 70}},
        {"a flat cached picture", {}, std::nullopt, flat, false, 60, {50, 50}},
        {"a picture not yet loaded", {}, std::nullopt, server.url("/fs/missing.png"), false, 80, {70, 70}},
        {"everything", "第一条评论", std::nullopt, flat, true, text + 10 + 40 + 60, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = comment("c1", "20002", c.content);
        // The name is set only in the row that replies to someone. With no content, that row's
        // height comes from the prefix "回复小红: " alone.
        if (c.repliedTo) {
            GXUser replied;
            replied.setName(*c.repliedTo);
            model->userReplied = replied;
        }
        model->urlPosterMin = c.picture;
        if (c.voice) model->urlAudio = server.url("/fs/note.aac");
        const double height = CommentView::heightForComment(*model, 320);
        EXPECT_NEAR(height, 55 + 2 * line + 11 + c.extra, 0.01);
        CommentView* view = row(model);
        // The dividing line closes the row, so its bottom edge meeting the computed height is what
        // ties the calculation to the real layout.
        EXPECT_NEAR(view->ivSplit()->frame().bottom(), height, 0.01);
        // Rows without a picture have an empty expected size; for them only the hidden state is
        // checked.
        if (!c.pictureSize.isEmpty()) {
            EXPECT_EQ(view->pictureView()->frame().size(), c.pictureSize);
        }
        EXPECT_EQ(view->pictureView()->isHidden(), c.picture.isEmpty());
        EXPECT_EQ(view->certificationView()->isHidden(), true);
        EXPECT_EQ(view->floorLabel()->text(), "3L");
        // Deleted directly so that rows do not pile up in the window from one case to the next.
        delete view;
    }
    CmtHeader header;
    EXPECT_EQ(header.frame(), QRectF(0, 0, 320, 20));
    EXPECT_EQ(header.backgroundColor(), QColor(215, 219, 221));
}

// The menu's entries are addressed by position: 0 replies, 1 copies, and 2 deletes one's own
// comment or reports someone else's.
TEST_F(CommentViewTest, MenuRepliesCopiesDeletesOwnAndReportsOthers) {
    GXUser replied;
    replied.setName("小红");
    // Author "10001" equals the session user's code, which is what turns entry 2 into deletion.
    auto own = comment("c7", "10001", "我的评论");
    own->userReplied = replied;
    CommentView* mine = row(own);
    mine->touchButton()->sendActions(pf::Control::TouchUpInside);
    auto* sheet = shown<pf::ActionSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "删除评论");
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), "取消");
    sheet->tapButtonForTesting(1);
    EXPECT_EQ(pf::Pasteboard::general().string(), "我的评论");  // without "回复小红: "
    EXPECT_EQ(mine->textLabel()->text(), "回复小红: 我的评论");

    mine->showMenu();
    // Choosing deletion only opens an alert. The event list must still be empty at that point, and
    // the delegate hears of it after button 0 is tapped.
    shown<pf::ActionSheet>()->tapButtonForTesting(2);
    auto* alert = shown<pf::AlertView>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "删除评论");
    EXPECT_EQ(alert->message(), "您确定要删除该条评论吗？");
    EXPECT_TRUE(recorder.events.isEmpty());
    alert->tapButtonForTesting(0);
    EXPECT_EQ(recorder.events, QStringList{"delete c7"});

    // Cleared so that the next comparison holds just the two replies, one from the menu and one
    // from the row's reply button.
    recorder.events.clear();
    mine->showMenu();
    shown<pf::ActionSheet>()->tapButtonForTesting(0);
    mine->replyButton()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(recorder.events, (QStringList{"reply c7", "reply c7"}));

    // The same menu on a comment by "20002" offers a report in the position where one's own
    // comment offers deletion.
    CommentView* other = row(comment("c8", "20002", "别人的评论"));
    other->showMenu();
    EXPECT_EQ(shown<pf::ActionSheet>()->buttonTitleAtIndex(2), "举报");
}

TEST_F(CommentViewTest, ReportsNameTheRowsKindAndAnswerByData) {
    struct Case {
        const char* name;
        Reply reply;
        QStringList toasts;
    };
    // Accepted replies are told apart by their data: "1" and "2" have their own tips and "3" shows
    // nothing. A refusal and a reply without an envelope share one tip, while an error status
    // gives the network tip instead.
    const Case cases[] = {
        {"accepted", Reply::envelope(1, 1, {}, "1"), {"举报成功，我们将对该信息进行核实后予以处理。"}},
        {"already reported", Reply::envelope(1, 1, {}, "2"), {"我们已收到您的举报，正在处理中。感谢支持！"}},
        {"other data", Reply::envelope(1, 1, {}, "3"), {}},
        {"refused", Reply::envelope(0, 1, "no"), {"您的举报未能提交，请重试。"}},
        {"no envelope", Reply::json(QJsonObject{{"x", 1}}), {"您的举报未能提交，请重试。"}},
        {"server error", Reply::withStatus(502), {"网络异常, 请稍后再试"}},
    };
    // One row serves every case, so reporting must work again after each outcome, failures
    // included.
    CommentView* view = row(comment("c9", "20002", "广告"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("POST", kAccusePath, c.reply);
        // Clearing the record makes the count of 1 awaited below refer to this case's request
        // alone.
        server.clearRecord();
        view->showMenu();
        shown<pf::ActionSheet>()->tapButtonForTesting(2);
        // Choosing the report entry replaces the menu with a second sheet listing reasons, so the
        // lookup is repeated for the sheet now visible.
        auto* reasons = shown<pf::ActionSheet>();
        ASSERT_NE(reasons, nullptr);
        EXPECT_EQ(reasons->buttonTitleAtIndex(1), "广告和恶意炒作");
        reasons->tapButtonForTesting(1);
        // The server having seen the request does not mean the reply has been handled. The second
        // wait holds until the queue has nothing running or waiting, and the pass after it lets
        // pending events run before the tips are read.
        ASSERT_TRUE(spinUntil([this] { return server.requestCount(kAccusePath) == 1; }));
        ASSERT_TRUE(spinUntil([] {
            return GXHTTPQueue::shared().runningCount() == 0 && GXHTTPQueue::shared().waitingCount() == 0;
        }));
        testing_support::spin();
        const auto request = server.requests(kAccusePath).value(0);
        EXPECT_EQ(request.formField("item"), "2");
        // The reason at index 1 is sent as "2", so the position in the sheet is not the value on
        // the wire.
        EXPECT_EQ(request.formField("type"), "2");
        EXPECT_EQ(request.formField("id"), "c9");
        EXPECT_EQ(toasts(), c.toasts);
    }
}

// The author, the mentioned user and both picture addresses all differ, so a mix-up between them
// would show in the recorded events.
TEST_F(CommentViewTest, TapsReachTheDelegate) {
    auto model = comment("c3", "20003", "看 @小红 的 http://127.0.0.1/a");
    GXUser mentioned;
    mentioned.setCode("20009");
    mentioned.setName("小红");
    // The text holds only the name after the "@"; the code reported for the tap comes from this
    // list.
    model->arrAT = {mentioned};
    model->urlPosterMin = server.url("/fs/s.png");
    model->urlPosterBig = server.url("/fs/b.png");
    CommentView* view = row(model);
    view->emojiLabelDidClickLink(view->textLabel(), "http://127.0.0.1/a");
    // Only buttons whose object is an integer are passed on here, which picks out the mention. The
    // link was already delivered by the direct call above.
    for (pf::View* v : view->textLabel()->subviews())
        if (auto* button = qobject_cast<GXEmojiButton*>(v);
            button && button->object().typeId() == QMetaType::Int)
            view->emojiLabelDidClickButton(view->textLabel(), button);
    for (auto* recognizer : view->avatarView()->gestureRecognizers())
        if (auto* tap = qobject_cast<pf::TapGestureRecognizer*>(recognizer)) tap->fireForTesting();
    for (auto* recognizer : view->pictureView()->gestureRecognizers())
        if (auto* tap = qobject_cast<pf::TapGestureRecognizer*>(recognizer)) tap->fireForTesting();
    // The events stand in the order of the taps: link, the mentioned user 20009, the author 20003
    // from the avatar, then picture 0, the comment's only one.
    EXPECT_EQ(recorder.events,
              (QStringList{"link http://127.0.0.1/a", "user 20009", "user 20003", "picture 0"}));
    ASSERT_EQ(recorder.images.size(), 1);
    // The delegate receives both addresses in one map per picture, the small one as shown in the
    // row and the big one beside it.
    EXPECT_EQ(recorder.images[0].toMap().value("small").toString(), model->urlPosterMin.toString());
    EXPECT_EQ(recorder.images[0].toMap().value("big").toString(), model->urlPosterBig.toString());
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
