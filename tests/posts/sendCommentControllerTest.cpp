// The comment composer against the composer peer: the request per module, the 500-character
// limit, the session probe before uploads, the uploads and their names, the share switch's start
// and what it stores, the finish block called once, and leaving.
#include "ComposerTestSupport.h"

#include "emoji/ExpressionInputView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "posts/GXVoiceNote.h"
#include "posts/sendCommentController.h"
#include "support/OnScreenKeyboard.h"

namespace {
namespace CAMPUS_TEST_FILE {

using namespace composer_testing;

// Each test works the same way: open() brings up a composer that has finished its own start-up
// requests, the test drives it through the methods its buttons call, settle() lets the answers
// arrive, and the peer's record, the toasts and the navigation stack are then compared with what
// the row expects.
class sendCommentControllerTest : public ComposerFixture {
protected:
    // The values are applied and the finish block is set before the push, because view() loads the
    // screen and the loading already needs them. settle() and clearToasts() then remove the traces
    // of opening, so a toast found later belongs to the test's own action. Requests made on
    // opening stay in the record, which is why tests call clearRecord() themselves before sending.
    // When a finish block pops the screen, the returned pointer must not be used any more.
    sendCommentController* open(const QVariantMap& values, int* finished = nullptr) {
        auto* screen = new sendCommentController();
        GXScreenRegistry::applyValues(screen, values);
        if (finished)
            screen->setOnCommentFinishBlock([this, finished] {
                // The counter shows how often the block ran, and the pop mimics an opener that
                // closes the composer. Without a counter no block is set, and the screen stays
                // until the test leaves it.
                ++*finished;
                nav->popViewController(false);
            });
        nav->pushViewController(screen, false);
        screen->view();
        settle();
        clearToasts();
        return screen;
    }
    // The paths the composer asked, in order, without the @ list of its opening.
    QStringList asked() const {
        QStringList paths;
        for (const auto& r : server.requests())
            if (r.path != PostComposerPeer::kAtFind) paths << r.path;
        return paths;
    }
};

// Each row sends one comment from a fresh screen and compares the path and the form fields. The
// field names are compared as a list, so their order counts too, not just their presence.
TEST_F(sendCommentControllerTest, RequestPerModule) {
    struct Case {
        int module;
        QString commentID;
        QString path;
        QStringList fields;
    };
    // These four fields end the form in every module, after the ids. For module 0 with "c7" the
    // whole list is idPost, idComments, isShareToFeed, nameLocation, isPubLocation, comments; with
    // an empty comment id, idComments is left out rather than sent empty.
    const QStringList tail{"isShareToFeed", "nameLocation", "isPubLocation", "comments"};
    const Case cases[] = {
        {0, {}, PostComposerPeer::kCommentPost, QStringList{"idPost"} + tail},
        {0, "c7", PostComposerPeer::kCommentPost, QStringList{"idPost", "idComments"} + tail},
        {1, "c7", PostComposerPeer::kCommentActivity, QStringList{"idActivity", "idActComment"} + tail},
        {2, "c7", PostComposerPeer::kCommentSubject, QStringList{"idSubject", "idComment"} + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + c.commentID.toStdString());
        int finished = 0;
        // The counter lives in the shared account and grows with each row, so the check is
        // relative: one more than before this send.
        const int before = me.numberComments;
        sendCommentController* screen =
            open({{"module", c.module}, {"postID", "p1"}, {"commentID", c.commentID}}, &finished);
        screen->textView()->becomeFirstResponder();
        // The leading blanks and the trailing tab are there to be cut off: the form must carry
        // only the two characters between them.
        screen->textView()->typeForTesting(QStringLiteral("  好帖\t"));
        EXPECT_TRUE(screen->btnSend()->isEnabled());
        server.clearRecord();
        screen->sendAudioAndImage();
        settle();
        // The probe first, then the comment.
        EXPECT_EQ(asked(), (QStringList{PostComposerPeer::kRecordInfo, c.path}));
        const auto request = lastTo(c.path);
        EXPECT_EQ(fieldNames(request), c.fields);
        EXPECT_EQ(request.formField("comments"), QStringLiteral("好帖"));
        EXPECT_EQ(toasts(), QStringList{QStringLiteral("评论成功")});
        EXPECT_EQ(me.numberComments, before + 1);
        EXPECT_EQ(finished, 1);
        // One controller left means only the root remains, so the finish block did pop the
        // composer.
        EXPECT_EQ(nav->viewControllers().size(), 1);
        clearToasts();
    }
}

// The rows follow a send as far as it gets. A wrong length stops it before any request, a failed
// or refused probe stops it before the comment, and a refused comment ends in a toast. In each of
// these the finish block must stay uncalled, and paths shows exactly where the send ended.
TEST_F(sendCommentControllerTest, LimitsProbeAndOutcomes) {
    struct Case {
        const char* name;
        int length;
        // An empty probe or comment leaves the peer's normal answer in place. Passing it to
        // setFault also takes away the fault of the row before, so faults do not leak from one row
        // into the next.
        std::optional<Reply> probe;
        std::optional<Reply> comment;
        QStringList toasts;
        QStringList paths;
        // Rows that leave this out are filled with an ordinary character. The blank rows replace
        // it so that the length is not zero, and the text passes the local check although nothing
        // remains of it once trimmed.
        QChar fill = QChar(0x597d);
    };
    const QString probe = PostComposerPeer::kRecordInfo;
    const QString post = PostComposerPeer::kCommentPost;
    // The row where the probe refuses the session expects no toast, unlike the one where the probe
    // fails with status 500. Both stop after the probe, so neither posts a comment.
    const Case cases[] = {
        {"nothing to send", 0, {}, {}, {"您还没有输入任何内容"}, {}},
        {"501 characters", 501, {}, {}, {"评论不能超过500字。"}, {}},
        {"500 characters", 500, {}, {}, {"评论成功"}, {probe, post}},
        // Sent without its blanks, that is with nothing: the campus's refusal is shown. Failed
        // before: "评论成功".
        {"blanks only", 3, {}, {}, {"您还没有输入任何内容"}, {probe, post}, QLatin1Char(' ')},
        // As blank: zero-width spaces. Failed before: "评论成功", an empty row kept.
        {"zero-width spaces only", 2, {}, {}, {"您还没有输入任何内容"}, {probe, post}, QChar(0x200B)},
        {"probe fails", 5, Reply::withStatus(500), {}, {"网络异常, 请稍后再试"}, {probe}},
        {"probe refuses the session", 5, Reply::envelope(1, 0, "expired"), {}, {}, {probe}},
        {"comment refused",
         5,
         {},
         Reply::envelope(0, 0, QStringLiteral("已被禁言")),
         {"已被禁言"},
         {probe, post}},
        {"comment refused without words",
         5,
         {},
         Reply::envelope(0, 0),
         {"网络异常, 请稍后再试"},
         {probe, post}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer->setFault(PostComposerPeer::kRecordInfo, c.probe);
        peer->setFault(PostComposerPeer::kCommentPost, c.comment);
        int finished = 0;
        sendCommentController* screen = open({{"postID", "p1"}}, &finished);
        screen->textView()->setText(QString(c.length, c.fill));
        // The composer opens with its text already editing, so the focus has to be given up first;
        // otherwise the next line would not be a new start of editing.
        screen->textView()->resignFirstResponder();
        screen->textView()->becomeFirstResponder();  // a start of editing refreshes the counter
        // The counter shows the room left, 500 minus the length, and does not stop at zero: 500 -
        // 501 gives -1.
        if (c.length == 501) {
            EXPECT_EQ(screen->btnWordCount()->title(), QStringLiteral("-1"));
        }
        server.clearRecord();
        screen->sendAudioAndImage();
        settle();
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(asked(), c.paths);
        // Only the row whose single toast is the success text may run the finish block, and it
        // runs once.
        EXPECT_EQ(finished, c.toasts == QStringList{"评论成功"} ? 1 : 0);
        clearToasts();
        // After a refused send the composer is still on the stack, since no finish block popped
        // it. Going back to the root lets the next row start from the same place; after a success
        // this changes nothing.
        nav->popToRootViewController(false);
        flush();
    }
}

// The first send loses its picture but gets its voice note through, so no comment may be posted.
// The second send must keep the id the note already has and upload the picture alone. Only then
// does the comment go out, with both ids, and the finish block run.
TEST_F(sendCommentControllerTest, UploadsAfterTheProbeAndOnlyWhatLacksAnId) {
    int finished = 0;
    sendCommentController* screen = open({{"postID", "p1"}}, &finished);
    screen->arrImage()[0].setImage(picture(20, qRgb(10, 20, 30)));
    // The first tap starts the recording and the second ends it. The manual clock supplies the
    // recorded time between them, so the test does not wait for real.
    screen->voice()->tap();
    clock.advance(2010);
    screen->voice()->tap();
    // One scripted answer serves one upload: the first picture gets the 503, and the picture of
    // the second send is accepted.
    peer->scriptUploads("photo", {{Reply::withStatus(503), 20}});
    peer->scriptUploads("audio", {{std::nullopt, 60}});
    server.clearRecord();
    // Sent as the note's file is still being written: the uploads start once it is.
    screen->sendAudioAndImage();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !screen->voice()->isWriting(); }));
    settle();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("图片上传失败")});
    // Only the first path is compared, because what follows the probe are two uploads whose order
    // is not fixed.
    EXPECT_EQ(asked().first(), QString(PostComposerPeer::kRecordInfo));
    EXPECT_EQ(server.requests(PostComposerPeer::kCommentPost).size(), 0);
    auto uploads = peer->uploads();
    ASSERT_EQ(uploads.size(), 2);
    QStringList parts;
    for (const auto& u : uploads) parts << u.field + " " + u.fileName + " " + u.contentType;
    // The picture and the voice note may arrive in either order, so the descriptions are sorted
    // before they are compared. For the same reason the voice id is later looked up by field name
    // and not by position.
    parts.sort();
    EXPECT_EQ(parts, (QStringList{"audio temp.caf caf", "photo icon.jpg image/jpeg"}));
    clearToasts();

    // Again: only the picture goes up, then one comment with both ids.
    screen->sendAudioAndImage();
    settle();
    uploads = peer->uploads();
    // The peer's list of uploads goes on across both sends: two from the first and one from the
    // second. Four would mean that the voice note had been uploaded again.
    ASSERT_EQ(uploads.size(), 3);
    EXPECT_EQ(uploads.last().field, QStringLiteral("photo"));
    const QString voiceId = uploads[0].field == "audio" ? uploads[0].fileId : uploads[1].fileId;
    const auto comment = lastTo(PostComposerPeer::kCommentPost);
    EXPECT_EQ(comment.formField("audio"), voiceId);
    EXPECT_EQ(comment.formField("poster"), uploads.last().fileId);
    EXPECT_FALSE(fieldNames(comment).contains("comments"));  // a picture and a voice note only
    EXPECT_EQ(finished, 1);
}

// The switch starts on for someone who has never commented and off for someone who has. With ever
// false it starts selected, one tap turns it off, "0" is stored at once and the form carries "0";
// with ever true the same tap leads to "1" in both places.
TEST_F(sendCommentControllerTest, ShareSwitchStartsByEverCommentedAndIsStored) {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    for (bool ever : {false, true}) {
        SCOPED_TRACE(ever);
        int finished = 0;
        sendCommentController* screen = open({{"postID", "p1"}, {"everCommented", ever}}, &finished);
        EXPECT_EQ(screen->btnShare()->isSelected(), !ever);
        screen->shareToDynamic();
        EXPECT_EQ(defaults.objectForKey("sharetodynamic").toString(), ever ? "1" : "0");
        // Some text is needed, or the send would stop at the empty check and no form would be
        // there to read.
        screen->textView()->setText(QStringLiteral("x"));
        screen->sendAudioAndImage();
        settle();
        EXPECT_EQ(lastTo(PostComposerPeer::kCommentPost).formField("isShareToFeed"), ever ? "1" : "0");
        // Read a second time after the send, which must leave the stored choice as the tap set it.
        EXPECT_EQ(defaults.objectForKey("sharetodynamic").toString(), ever ? "1" : "0");
        clearToasts();
    }
}

// Three composers are opened one after the other: one sends twice in a row, one is left with a
// voice note, and one has a recorder that fails. No settle() stands between the two sends, so the
// second call meets the first one still running.
TEST_F(sendCommentControllerTest, TheFinishBlockRunsOnceAndLeavingAsks) {
    int finished = 0;
    sendCommentController* screen = open({{"postID", "p1"}}, &finished);
    screen->textView()->setText(QStringLiteral("x"));
    // A second tap while the first send runs sends nothing more.
    screen->sendAudioAndImage();
    screen->sendAudioAndImage();
    settle();
    EXPECT_EQ(server.requests(PostComposerPeer::kCommentPost).size(), 1);
    EXPECT_EQ(finished, 1);

    // Only a voice note: leaving asks; "是" leaves with the audio session ambient.
    screen = open({{"postID", "p1"}});
    screen->voice()->tap();
    clock.advance(1010);
    screen->voice()->tap();
    // A voice note without any text counts as content, both for the send button here and for the
    // question asked on leaving below.
    EXPECT_TRUE(screen->btnSend()->isEnabled());
    screen->back();
    flush();
    EXPECT_EQ(alertMessage(), QStringLiteral("放弃正在编辑的内容？"));
    // The first button of the alert is the one that leaves, so the composer is gone from the stack
    // afterwards.
    tapAlert(0);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(pf::AudioSession::shared().category(), pf::AudioSession::Category::Ambient);

    // A recorder that cannot start leaves nothing to send.
    screen = open({{"postID", "p1"}});
    // Only the next start fails. The tap below must then leave the composer as empty as it was,
    // with the send button off and the length check still reporting that nothing was entered.
    pf::AudioRecorder::failNextStartsForTesting(1);
    screen->voice()->tap();
    flush();
    EXPECT_EQ(alertMessage(), QStringLiteral("无法录音！"));
    EXPECT_FALSE(screen->btnSend()->isEnabled());
    clearToasts();
    screen->sendAudioAndImage();
    settle();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("您还没有输入任何内容")});
    // This covers the whole test: the first composer sent text only, the note of the second was
    // given up with its screen, and the third recorded nothing.
    EXPECT_TRUE(peer->uploads().isEmpty());
}

// A refused source must leave the slot empty and say why in a toast, while a picked picture fills
// the slot and turns on its delete button, its count and the send button. All rows share one
// screen, so the row that fills the slot has to come last.
TEST_F(sendCommentControllerTest, PictureSourcesAndTheSlot) {
    struct Source final : pf::ImagePickerSource {
        bool camera, library;
        Source(bool cam, bool lib) : camera(cam), library(lib) {}
        bool isSourceTypeAvailable(pf::ImageSourceType type) const override {
            return type == pf::ImageSourceType::Camera ? camera : library;
        }
        // Completes without a picture, as a cancelled pick would. The last row still gets one,
        // because its picture comes from the pick queued with enqueuePickForTesting and not from
        // this source.
        void pickImage(pf::ImageSourceType, Completion done) override { done(std::nullopt); }
    };
    struct Case {
        const char* name;
        bool camera, library;
        // Index of the button on the action sheet: 0 asks for the camera and 1 for the library.
        int button;
        QStringList toasts;
        bool picked;
    };
    const Case cases[] = {
        {"no camera", false, true, 0, {"该设备无法拍照"}, false},
        {"no library", true, false, 1, {"该设备没有相册"}, false},
        {"from the library", true, true, 1, {}, true},
    };
    sendCommentController* screen = open({{"postID", "p1"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::ImagePicker::shared().setSource(std::make_unique<Source>(c.camera, c.library));
        if (c.picked)
            pf::ImagePicker::shared().enqueuePickForTesting(
                pf::PickedImage{picture(30, qRgb(5, 5, 5)).pixels(), 0, "b.png"});
        screen->addImage1();
        flush();
        auto sheets = shown<pf::ActionSheet>();
        // Exactly one sheet, so the sheet of the previous row must have gone by now.
        ASSERT_EQ(sheets.size(), 1);
        sheets[0]->tapButtonForTesting(c.button);
        flush();
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(screen->arrImage()[0].hasPicture(), c.picked);
        EXPECT_EQ(screen->btnDelImg()->isHidden(), !c.picked);
        EXPECT_EQ(screen->btnImageCount()->isHidden(), !c.picked);
        EXPECT_EQ(screen->btnSend()->isEnabled(), c.picked);
        pf::ImagePicker::resetForTesting();
        clearToasts();
    }
    // The picture was the only content, so deleting it must turn the send button off again as well
    // as hide the count.
    screen->delImage1();
    EXPECT_FALSE(screen->btnSend()->isEnabled());
    EXPECT_TRUE(screen->btnImageCount()->isHidden());
    pf::ImagePicker::shared().setSource(nullptr);
}

// The panel stands over the keyboard, or over the composer's own panels in its place (pictures,
// voice, emoji: 216 points). The desktop's keyboard covers nothing, so typing leaves no band under
// the panel; the emoji keyboard the composer draws keeps its place.
TEST_F(sendCommentControllerTest, PanelsFollowTheKeyboardAndTheTools) {
    for (const double keyboard : {pf::Keyboard::kDesktopHeight, pf::Keyboard::kOnScreenHeight}) {
        SCOPED_TRACE(testing::Message() << "keyboard " << keyboard << " pt");
        testing_support::OnScreenKeyboard drawn(keyboard);
        sendCommentController* screen = open({{"module", 0}, {"postID", "p1"}});
        // Where the top of the panel rests when nothing is raised: 36 points above the lower edge
        // of the view that holds it.
        const double bottom = screen->panel()->superview()->bounds().height() - 36;
        enum Shown { Keyboard, Emoji, Picture, Voice, Nothing };
        struct Case {
            const char* name;
            // The steps run in order on one screen, and each starts from the state the one before
            // left. The second emoji tap, for example, brings back the system keyboard only
            // because the first has just shown the emoji one, so rows cannot be moved or left out.
            std::function<void()> act;
            bool raisedAfter;
            Shown shown;
            int selectedTool;  // -1: none
        };
        // Lowering the panel does not clear the chosen tool: after the background is touched, the
        // voice panel is still the one shown and tool 3 stays selected, only lower down.
        const Case cases[] = {
            {"the text edits: above the keyboard", [] {}, true, Keyboard, -1},
            {"the picture panel in place of the keyboard",
             [screen] { screen->tools()[2]->sendActions(pf::Control::TouchUpInside); }, true, Picture, 2},
            {"the voice panel", [screen] { screen->tools()[3]->sendActions(pf::Control::TouchUpInside); },
             true, Voice, 3},
            {"the background touched: all down", [screen] { screen->backgroundTouched(); }, false, Voice, 3},
            {"emoji: the text edits again over the emoji keyboard",
             [screen] { screen->tools()[1]->sendActions(pf::Control::TouchUpInside); }, true, Emoji, 1},
            {"emoji again: the system keyboard",
             [screen] { screen->tools()[1]->sendActions(pf::Control::TouchUpInside); }, true, Keyboard, -1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.act();
            // Lets the panel's movement finish, so the frames below are read at their final
            // places.
            clock.advance(1000);
            flush();
            // Only the system keyboard brings its own height; the composer's panels take 216
            // points whichever keyboard is drawn. With the picture panel up, the top of the panel
            // is therefore at bottom - 216 in both passes.
            const double room = c.shown == Keyboard ? keyboard : 216;
            EXPECT_EQ(screen->isPanelRaised(), c.raisedAfter);
            EXPECT_EQ(screen->panel()->frame().top(), c.raisedAfter ? bottom - room : bottom);
            EXPECT_EQ(screen->btnWordCount()->frame().bottom(), screen->panel()->frame().top() - 9);
            // The text gives up as much height as the panel climbs, so no line of it lies behind
            // the panel.
            EXPECT_EQ(screen->textView()->frame().height(), screen->panel()->frame().top());
            EXPECT_EQ(!screen->emojiKeyboard()->isHidden(), c.shown == Emoji);
            EXPECT_EQ(screen->isEmojiShowing(), c.shown == Emoji);
            EXPECT_EQ(!screen->picturePanel()->isHidden(), c.shown == Picture);
            if (c.shown != Nothing && c.shown != Voice && c.shown != Picture) {
                EXPECT_TRUE(screen->textView()->isEditing());
            }
            // The picture and voice panels replace the keyboard, so the text must have stopped
            // editing. The emoji keyboard differs: there the text goes on editing, as checked
            // above.
            if (c.shown == Picture || c.shown == Voice) {
                EXPECT_FALSE(screen->textView()->isEditing());
            }
            if (c.shown == Voice) {
                EXPECT_FALSE(screen->recordPanel()->isHidden());
            }
            // Goes over every tool, so a tool left selected from an earlier step shows up. With -1
            // no index matches and all of them must be off.
            for (int i = 0; i < screen->tools().size(); ++i)
                EXPECT_EQ(screen->tools()[i]->isSelected(), i == c.selectedTool) << i;
        }
        // An emoji goes in at the caret while the text edits, and only then.
        screen->textView()->setText(QStringLiteral("好"));
        // Position 1 with length 0 is a caret just behind the single character, with nothing
        // selected.
        screen->textView()->setSelectedRange(pf::TextRange{1, 0});
        screen->expressionSelected(QStringLiteral("[微笑]"));
        EXPECT_EQ(screen->textView()->text(), QStringLiteral("好[微笑]"));
        // The emoji counts by the characters of its name: one character plus the four of "[微笑]"
        // make 5, which leaves 495.
        EXPECT_EQ(screen->btnWordCount()->title(), QString::number(500 - 5));
        screen->backgroundTouched();
        screen->expressionSelected(QStringLiteral("[大哭]"));
        EXPECT_EQ(screen->textView()->text(), QStringLiteral("好[微笑]"));
        // The text is emptied so that back() has no content to ask about and the screen leaves
        // without an alert. The next pass then opens its own composer.
        screen->textView()->setText(QString());
        screen->back();
        clock.advance(1000);
        flush();
    }
}

// Follows the panel through a whole use: refused while the text is not editing, opened over a
// selection, filtered, closed by a choice, closed by an emptied search field, and reopened in the
// middle of its fade.
TEST_F(sendCommentControllerTest, TheMentionPanelFadesInFiltersAndInserts) {
    sendCommentController* screen = open({{"module", 0}, {"postID", "p1"}});
    // Only while the text edits.
    screen->textView()->resignFirstResponder();
    screen->tools()[0]->sendActions(pf::Control::TouchUpInside);
    EXPECT_TRUE(screen->vATContainer()->isHidden());
    screen->textView()->becomeFirstResponder();
    screen->textView()->typeForTesting(QStringLiteral("你好世界"));
    // Two characters from position 2 on. The selection has to survive the focus moving to the
    // search field, since the chosen name is put in its place.
    screen->textView()->setSelectedRange(pf::TextRange{2, 2});  // "世界"
    screen->tools()[0]->sendActions(pf::Control::TouchUpInside);
    EXPECT_FALSE(screen->vATContainer()->isHidden());
    EXPECT_EQ(screen->vATContainer()->alpha(), 1);
    EXPECT_TRUE(screen->btnSend()->isHidden());
    EXPECT_TRUE(screen->txdAT()->isEditing());
    // A keyboard drawn on the screen would shorten the list to the space above it; the desktop's
    // covers nothing and leaves it the whole content.
    flush();
    EXPECT_EQ(screen->vATContainer()->frame().height(), screen->contentRect().height());
    EXPECT_EQ(screen->table()->numberOfRows(0), 4);  // every name, no search row yet
    screen->txdAT()->typeForTesting(QStringLiteral("AL"));
    // The search ignores case: "AL" finds both "Alice" and "alex".
    EXPECT_EQ(screen->arrATSearched(), (QStringList{"Alice", "alex"}));
    // Two matches plus the search row, which comes after them at index 2.
    ASSERT_EQ(screen->table()->numberOfRows(0), 3);
    pf::TableViewDataSource* rows = screen;
    EXPECT_EQ(rows->cellForRow(screen->table(), pf::IndexPath{0, 2})->textLabel()->text(),
              QStringLiteral("搜索"));
    // A name replaces the selection with "@name " and the panel fades out.
    screen->table()->tapRowForTesting(pf::IndexPath{0, 1});
    flush();
    EXPECT_EQ(screen->textView()->text(), QStringLiteral("你好@alex "));
    EXPECT_EQ(screen->vATContainer()->alpha(), 0);
    EXPECT_FALSE(screen->btnSend()->isHidden());
    EXPECT_TRUE(screen->textView()->isEditing());
    // The alpha is already 0 when the fade begins, but the panel is hidden only when it ends; the
    // clock is moved on by hand to get there.
    clock.advance(300);
    EXPECT_TRUE(screen->vATContainer()->isHidden());
    // Emptying the search field closes the panel, which reopens whole.
    screen->tools()[0]->sendActions(pf::Control::TouchUpInside);
    screen->txdAT()->typeForTesting(QStringLiteral("x"));
    // The field is emptied in code, so the next line sends the change event that makes the screen
    // look at it.
    screen->txdAT()->setText(QString());
    screen->txdAT()->sendActions(pf::Control::EditingChanged);
    flush();
    EXPECT_EQ(screen->vATContainer()->alpha(), 0);
    EXPECT_TRUE(screen->txdAT()->text().isEmpty());
    EXPECT_TRUE(screen->textView()->isEditing());
    // Reopened before the fade ended: it stays visible.
    screen->tools()[0]->sendActions(pf::Control::TouchUpInside);
    // By now the first fade would have ended. Its ending must not hide the panel that has been
    // opened again in the meantime.
    clock.advance(300);
    EXPECT_FALSE(screen->vATContainer()->isHidden());
    EXPECT_EQ(screen->vATContainer()->alpha(), 1);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
