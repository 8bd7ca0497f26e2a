// The share-target picker and the share editor: layout, choices, the text limit, sending,
// cancelling, and their pictures on the offscreen window.
#include "ShareTestSupport.h"

#include "platform/Button.h"
#include "platform/Render.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "sharing/MenuActionView.h"
#include "sharing/contentViewController.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

using share_testing::ShareFixture;

namespace {

// Drives the picker and the editor through the same controls a user taps. The window, clock,
// delegate and peer are not declared here but come from the shared fixture; this class adds the
// root controller and lookups that find whichever screen is up at the moment.
class SharePickerEditorTest : public ShareFixture {
protected:
    // The base set-up has to run first, because the window and clock used below belong to it.
    void SetUp() override {
        ShareFixture::SetUp();
        root = new pf::ViewController();
        window->setRootViewController(root);
        clock.advance(10);
    }
    // Looks among the window's direct subviews, as the picker is not a presented controller.
    // Returns null when none is up, and the first match if there were two, so a test must hide one
    // picker before it looks for the next.
    MenuActionView* picker() const {
        for (pf::View* v : window->subviews())
            if (auto* p = qobject_cast<MenuActionView*>(v)) return p;
        return nullptr;
    }
    // Null both when root presents nothing and when it presents something other than the editor,
    // since qobject_cast passes a null through.
    contentViewController* editor() const {
        return qobject_cast<contentViewController*>(root->presentedViewController());
    }
    // The type must be among those the picker shows, because buttonForType gives null for others.
    // ASSERT_TRUE leaves only this helper, not the calling test, so callers check editor() for
    // themselves afterwards.
    void choose(int type) {
        ASSERT_TRUE(picker());
        picker()->buttonForType(type)->sendActions(pf::Control::TouchUpInside);
        testing_support::spin();
        clock.advance(500);  // the editor slides in
    }
    static ShareObj post(const QString& title, const QString& content) {
        ShareObj object;
        object.type = ShareObj::Post;
        object.owner = "p1";
        object.title = title;
        object.content = content;
        object.shareLink = "http://share/p1";
        object.userId = "10001";
        return object;
    }
    // Opens the editor for Sina Weibo with a valid credential.
    contentViewController* openEditor(const ShareObj& object) {
        // The credential is stored before the type is chosen; with a valid one the choice leads
        // straight to the editor and asks for no login.
        manager().setCredentialObj(credential(5, "w1"));
        ShareManager::presentInController(root, object);
        choose(5);
        return editor();
    }
    // Whether the window's picture shows something; saved into $CAMPUS_SHOTS_DIR when that is set.
    bool shotIsDrawn(const QString& name) {
        const QImage image = pf::Render::toImage(window.get());
        if (const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR"); !folder.isEmpty())
            image.save(QDir(folder).filePath(name));
        return !pf::Render::isBlank(image);
    }
    // Set as the window's root in SetUp and therefore new for each test. The editor is found
    // through its presentedViewController.
    pf::ViewController* root = nullptr;
};

TEST_F(SharePickerEditorTest, PickerGridsAndTheirPictures) {
    ShareManager::presentInController(root, post("t", "c"));
    MenuActionView* six = picker();
    ASSERT_TRUE(six);
    // This order is the reading order of the grid, so index i here pairs with expected[i] below.
    EXPECT_EQ(six->shownTypes(), (QList<int>{1, 2, 4, 3, 0, 5}));
    EXPECT_EQ(six->contentBg()->frame().size(), QSizeF(200, 190));
    EXPECT_EQ(six->contentBg()->frame().center(), six->bounds().center());
    // Columns step by 60 and rows by 70, both from 10. Index 4 is the second row's second column:
    // 10 + 60 = 70 across, 10 + 70 = 80 down.
    const QPointF expected[] = {{10, 10}, {70, 10}, {130, 10}, {10, 80}, {70, 80}, {130, 80}};
    for (int i = 0; i < 6; ++i) {
        const int type = six->shownTypes()[i];
        SCOPED_TRACE(type);
        pf::Button* button = six->buttonForType(type);
        ASSERT_TRUE(button);
        // The cell around the button carries the grid position, hence the superview's frame.
        EXPECT_EQ(button->superview()->frame().topLeft(), expected[i]);
        EXPECT_FALSE(button->backgroundImage().isNull());
    }
    EXPECT_TRUE(shotIsDrawn("share-picker.png"));
    // Four or fewer: one row, 60 points a cell plus 20 wide, 130 high; unsupported codes get no cell.
    six->hide();
    // The 9 is dropped and the others keep the caller's order, 5, 0, 4. Three cells remain, so the
    // width is 3 * 60 + 20 = 200.
    manager().presentShareViewInController(root, {5, 9, 0, 4}, post("t", "c"));
    testing_support::spin();
    MenuActionView* row = picker();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->shownTypes(), (QList<int>{5, 0, 4}));
    EXPECT_EQ(row->contentBg()->frame().size(), QSizeF(200, 130));
    EXPECT_FALSE(row->buttonForType(9));
    // An absent list gives no view at all, so callers of this factory must be ready for null.
    EXPECT_FALSE(MenuActionView::initWithShareTypes(std::nullopt));
    for (int type = 0; type <= 5; ++type) EXPECT_FALSE(MenuActionView::imageForType(type).isNull()) << type;
}

TEST_F(SharePickerEditorTest, OutsideTapClosesSilently) {
    ShareManager::presentInController(root, post("t", "c"));
    // A QPointer turns null when its object is destroyed, which is how the test sees that the
    // picker was deleted and not merely hidden.
    QPointer<MenuActionView> shown = picker();
    ASSERT_TRUE(shown);
    auto* tap = qobject_cast<pf::TapGestureRecognizer*>(shown->dimming()->gestureRecognizers().first());
    ASSERT_TRUE(tap);
    tap->fireForTesting();
    testing_support::spin();
    // deleteLater only posts an event. Delivering the DeferredDelete events here, for all
    // receivers, makes the deletion happen before the check instead of at some later turn of the
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
    // Unlike cancelling the editor, which tells the delegate, closing the picker makes no recorded
    // manager call and reports nothing.
    EXPECT_TRUE(manager().recordedCalls().isEmpty());
    EXPECT_TRUE(delegate.heard.isEmpty());
    EXPECT_FALSE(editor());
}

TEST_F(SharePickerEditorTest, WeiboAndRenrenAuthoriseUnlessValidThenEdit) {
    struct Case {
        const char* name;
        int type;
        std::optional<qint64> storedExpiry;   // ms; none: nothing stored
        std::optional<CredentialObj> answer;  // the authorisation's answer
        bool asked;
        bool editor;
    };
    CredentialObj refused;
    // Having err set is what marks the answer as a refusal; a default Error is enough.
    refused.err = CredentialObj::Error{};
    // Expiries are absolute milliseconds around this moment: adding 3600000 puts one an hour
    // ahead, subtracting 86400000 a day back.
    const qint64 now = 1700000000000LL;
    const Case cases[] = {
        {"valid weibo", 5, now + 3600000, std::nullopt, false, true},
        {"expired yesterday", 5, now - 86400000, credential(5, "w2"), true, true},
        {"renren none stored", 0, std::nullopt, credential(0, "r2"), true, true},
        {"renren refused", 0, std::nullopt, refused, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a credential for its type. The last two cases share type 0, and
        // one left over from the first could spare the second its login.
        manager().deleteThird(c.type);
        if (c.storedExpiry) manager().setCredentialObj(credential(c.type, "old", *c.storedExpiry));
        if (c.answer) script().scriptCredential(c.type, *c.answer);
        // The recorded calls pile up over the whole loop, so only the difference from this count
        // belongs to the current case.
        const int before = int(manager().recordedCalls().filter("loginTo").size());
        ShareManager::presentInController(root, post("t", "c"));
        choose(c.type);
        EXPECT_EQ(manager().recordedCalls().filter("loginTo").size() - before, c.asked ? 1 : 0);
        ASSERT_EQ(editor() != nullptr, c.editor);
        if (!editor()) continue;
        EXPECT_EQ(editor()->type(), c.type);
        EXPECT_EQ(editor()->titleLab()->text(), c.type == 5 ? "分享到微博" : "分享到人人网");
        // The editor is dismissed without animation, so the next case starts with nothing
        // presented and needs no clock step.
        editor()->dismissViewController(false);
        testing_support::spin();
    }
}

TEST_F(SharePickerEditorTest, EditorKeepsTheTextWithinTheLimit) {
    // The two brackets and 60 letters of title take 62 of the 100 characters, which leaves room
    // for 38 of the 60 letters of content.
    contentViewController* screen = openEditor(post(QString(60, 'a'), QString(60, 'b')));
    ASSERT_TRUE(screen);
    pf::TextView* text = screen->textView();
    // Prefilled with the first 100 characters of 【title】content; both counters at 0.
    EXPECT_EQ(text->text(), "【" + QString(60, 'a') + "】" + QString(38, 'b'));
    EXPECT_EQ(screen->counterText(true), "0");
    EXPECT_EQ(screen->counterText(false), "0");
    EXPECT_TRUE(shotIsDrawn("share-editor.png"));
    // A tap on the keyboard bar's counter empties the text.
    auto* clear =
        qobject_cast<pf::TapGestureRecognizer*>(screen->textNumView()->gestureRecognizers().first());
    clear->fireForTesting();
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_EQ(screen->counterText(true), "100");
    struct Step {
        const char* name;
        std::function<void()> act;
        int length;
        QString left;
    };
    const QString ninetyEight(98, QChar(0x4e2d));
    // The steps build on one another's text, so their order matters: 98, then 98 + 3 = 101 is
    // refused whole and not cut to 100, then 98 + 2 = 100, back to 98, and a two-character commit
    // fills it again.
    const Step steps[] = {
        {"typed up to 98", [&] { text->typeForTesting(ninetyEight); }, 98, "2"},
        {"a paste past 100 refused whole", [&] { text->typeForTesting("xyz"); }, 98, "2"},
        {"an emoji counts two units", [&] { text->typeForTesting(QString::fromUtf8("😀")); }, 100, "0"},
        {"deleting takes the whole emoji", [&] { text->backspaceForTesting(); }, 98, "2"},
        {"composing leaves the text alone", [&] { text->composeForTesting("zhongwen"); }, 98, "2"},
        {"the composition commits within the limit", [&] { text->commitForTesting(QStringLiteral("中文")); },
         100, "0"},
        {"a commit past the limit is refused", [&] { text->commitForTesting(QStringLiteral("文")); }, 100,
         "0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // QString::size counts UTF-16 units, which is why one emoji adds two here and in the
        // counters.
        EXPECT_EQ(text->text().size(), step.length);
        EXPECT_EQ(screen->counterText(true), step.left);
        EXPECT_EQ(screen->counterText(false), step.left);
    }
    text->composeForTesting("pin");
    EXPECT_TRUE(text->hasMarkedText());
    // An empty composition ends the marked text without committing anything.
    text->composeForTesting(QString());
    EXPECT_FALSE(text->hasMarkedText());
}

TEST_F(SharePickerEditorTest, OnlyASimplifiedChineseCompositionMayRunPastTheLimit) {
    contentViewController* screen = openEditor(post(QStringLiteral("标题"), QStringLiteral("内容")));
    ASSERT_TRUE(screen);
    pf::TextView* text = screen->textView();
    struct Case {
        const char* language;
        int whileComposing;
    };
    // Each case starts from 120 characters. Only zh-Hans keeps them while text is marked; the
    // other three are cut to 100 at once.
    const Case cases[] = {{"zh-Hans", 120}, {"zh-Hant", 100}, {"en-US", 100}, {"ja", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        contentViewController::setInputLanguageForTesting(QString::fromLatin1(c.language));
        text->setText(QString(120, QChar(0x4e2d)));
        text->composeForTesting("pin");
        // The language matters only during a composition, so without marked text the next check
        // would prove nothing.
        ASSERT_TRUE(text->hasMarkedText());
        screen->textViewDidChange(text);
        EXPECT_EQ(text->text().size(), c.whileComposing);
        // Once the composition ends the text is cut whatever the keyboard.
        text->composeForTesting(QString());
        screen->textViewDidChange(text);
        EXPECT_EQ(text->text().size(), 100);
        EXPECT_EQ(screen->counterText(true), "0");
    }
    // The override is set through a static function and would outlive this screen, so it is
    // cleared for the tests that follow.
    contentViewController::setInputLanguageForTesting(QString());
}

TEST_F(SharePickerEditorTest, TextSplitsIntoTitleAndContent) {
    struct Case {
        QString text;
        QString title;
        QString content;
    };
    // The title runs from the first 【 to the next 】 and the content is all that follows. In 【甲】乙】丙
    // the title ends at the first 】, so the second one stays in the content.
    const Case cases[] = {
        {"【标题】内容", "标题", "内容"},
        {"前言【标题】内容", "标题", "内容"},  // text before the first 【 is dropped
        {"只有内容", "", "只有内容"},
        {"】先【后", "", "】先【后"},  // 】 before 【: all is content
        {"【甲】乙】丙", "甲", "乙】丙"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString title, content;
        contentViewController::splitText(c.text, &title, &content);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(content, c.content);
    }
}

TEST_F(SharePickerEditorTest, SendingFailingRetryingAndCancelling) {
    contentViewController* screen = openEditor(post("标题", "内容"));
    ASSERT_TRUE(screen);
    screen->textView()->setText(QStringLiteral("前言【新标题】新内容"));
    // A failed share stays open with its tip; a second tap while the first runs starts nothing.
    // The peer holds its answer so that the share is still running when the test looks.
    sharePeer->setAnswer(peers::SharePeer::Answer::Code1);
    sharePeer->holdAnswers();
    screen->sendButton()->sendActions(pf::Control::TouchUpInside);
    screen->sendButton()->sendActions(pf::Control::TouchUpInside);
    // The share starts 300 after the tap: at 299 the peer has received nothing, and one more makes
    // the screen busy.
    clock.advance(299);
    EXPECT_TRUE(sharePeer->received().isEmpty());
    clock.advance(1);
    EXPECT_TRUE(screen->isBusy());
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    // Called directly, since the disabled view would stop a tap; this shows that sendPost itself
    // ignores a call while busy. The clock then moves past another 300, so a second share would
    // have had time to start.
    screen->sendPost();
    clock.advance(300);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !sharePeer->received().isEmpty(); }));
    EXPECT_TRUE(screen->isSending());
    sharePeer->releaseAnswers();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !screen->isSending(); }));
    EXPECT_EQ(sharePeer->received().size(), 1);
    EXPECT_EQ(takeShareTips(), QStringList{"分享失败"});
    EXPECT_EQ(editor(), screen);
    EXPECT_FALSE(screen->isBusy());
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    // The peer's code 1 reaches the delegate as 3, the code reported for a failed share; the 5 is
    // the service.
    EXPECT_EQ(delegate.heard.last(), "delegate:share:5:3");
    // Sent again: the text before 【 is gone, title and content travel as 【title】content.
    sharePeer->setAnswer(peers::SharePeer::Answer::Code0);
    QPointer<contentViewController> alive(screen);
    screen->sendPost();
    clock.advance(300);
    // Both conditions are needed: the request is counted when it arrives, while the editor stops
    // sending only once the answer has been handled.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return sharePeer->received().size() == 2 && !screen->isSending(); }));
    clock.advance(500);  // the editor slides away
    EXPECT_FALSE(editor());
    EXPECT_EQ(QJsonDocument::fromJson(sharePeer->received().last().part("share").toUtf8())
                  .object()
                  .value("content")
                  .toString(),
              "【新标题】新内容");
    EXPECT_EQ(delegate.heard.last(), "delegate:share:5:ok");
    clock.advance(500);
    // Cancelled: code 1 to the delegate, nothing to the service, the editor goes.
    screen = openEditor(post("t", "c"));
    ASSERT_TRUE(screen);
    screen->backButton()->sendActions(pf::Control::TouchUpInside);
    clock.advance(500);
    testing_support::spin();
    EXPECT_EQ(delegate.heard.last(), "delegate:share:0:1");
    // Still the two requests from the sends above, so the cancel sent none.
    EXPECT_EQ(sharePeer->received().size(), 2);
    EXPECT_FALSE(editor());
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
