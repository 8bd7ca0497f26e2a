// The remark popup against the local user-centre peer: the length rules, clearing, refusals and
// a second "确定" replacing the first.
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/UserCenterPeer.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Render.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "services/GXSessionState.h"
#include "support/ScopedApplicationContext.h"
#include "support/ScreenToasts.h"
#include "support/TestSupport.h"
#include "userrows/GXRemarkView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::UserCenterPeer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace remark_tests {

// The signed-in user, who gives the remark, and the person the remark is about.
constexpr char kMe[] = "10001";
constexpr char kOther[] = "30001";

class GXRemarkViewTest : public ::testing::Test {
protected:
    // The server starts first because the context is configured with its base URL. The application
    // object exists before the window is made and shown.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        GXActivity::resetForTesting();
        GXSessionState::setUserCode(kMe);
        peer.addPerson({kMe, "小明", "计算机学院", 1, {}, {}});
        peer.addPerson({kOther, "小红", "外国语学院", 2, {}, {}});
        // Each request counts as coming from kMe, whatever it carries.
        peer.install(server, [](const HttpTestServer::Request&) { return QString::fromLatin1(kMe); });
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    // The window is dropped before the application, and the flush carries out pending deletions
    // while the context and the server are still alive. The activity counter is shared by all
    // tests, so it is reset here as well as in SetUp().
    void TearDown() override {
        window.reset();
        app.reset();
        flush();
        GXActivity::resetForTesting();
        context.reset();
    }
    // Spinning the event loop by hand does not reliably carry out deleteLater(), so the
    // DeferredDelete events are sent explicitly. Without this the QPointer checks could still see
    // a popup that is already due for deletion.
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Everything is set before show(). The tests never delete the returned view: it goes away by
    // itself after closing, so a test that looks at it later has to hold a QPointer.
    GXRemarkView* open(const QString& last) {
        auto* view = new GXRemarkView();
        view->setUserCode(kOther);
        view->setLastRemark(last);
        view->setCompletionBlock([this](bool success, const std::optional<QString>& remark) {
            results.append({success, remark});
        });
        view->show();
        flush();
        return view;
    }
    // Moves the manual clock past the fade instead of waiting in real time, then flushes so that a
    // popup that has finished fading is really deleted.
    void settleAnimations() {
        clock.advance(500);
        flush();
    }
    QStringList toasts() { return testing_support::takeToasts(*window); }

    HttpTestServer server;
    UserCenterPeer peer;
    std::optional<testing_support::ScopedApplicationContext> context;
    testing_support::ManualClock clock;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    // One entry per call of the completion block: whether it succeeded, and the remark if there is
    // one.
    QList<QPair<bool, std::optional<QString>>> results;
};

// The length is counted with a Chinese character as 2 and a letter as 1, and 4 to 10 is allowed,
// both ends included. "小明" gives 4 and passes, "小a" gives 3 and is refused, five characters give
// 10 and pass, six give 12 and are refused. Empty text skips this rule: it is sent when there was
// a remark to clear, and otherwise the popup closes without a request.
TEST_F(GXRemarkViewTest, DoneChecksTheCountedLengthAndSaves) {
    struct Case {
        const char* name;
        const char* last;
        const char* text;
        bool sent;
        QStringList toasts;
        // nullopt means the block is not called at all. That differs from {false, nullopt}, where
        // the popup reports that nothing was saved and closes.
        std::optional<QPair<bool, std::optional<QString>>> result;
    };
    const Case cases[] = {
        {"two characters", "", "小明", true, {}, QPair<bool, std::optional<QString>>{true, QString("小明")}},
        {"one character and a letter", "", "小a", false, {"备注长度须为4-10"}, std::nullopt},
        {"four letters", "", "abcd", true, {}, QPair<bool, std::optional<QString>>{true, QString("abcd")}},
        {"five characters",
         "",
         "五个汉字啊",
         true,
         {},
         QPair<bool, std::optional<QString>>{true, QString("五个汉字啊")}},
        {"six characters", "", "六个汉字啊啊", false, {"备注长度须为4-10"}, std::nullopt},
        {"clearing a remark",
         "旧的备注",
         "",
         true,
         {},
         QPair<bool, std::optional<QString>>{true, QString("")}},
        {"nothing to save", "", "", false, {}, QPair<bool, std::optional<QString>>{false, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        server.clearRecord();
        // The peer keeps its aliases from case to case, so a refused text is compared with what an
        // earlier case saved: after "小a" the alias is still "小明". The last remark of a case is
        // given to the view alone, not to the peer.
        const QString aliasBefore = peer.aliasOf(kMe, kOther);
        GXRemarkView* view = open(QString::fromUtf8(c.last));
        QPointer<GXRemarkView> watched(view);
        view->tfRemark()->setText(QString::fromUtf8(c.text));
        view->btnDone()->sendActions(pf::Control::TouchUpInside);
        // With nothing sent the counter is already 0 and this returns at once; otherwise it waits
        // for the save to end.
        EXPECT_TRUE(spinUntil([] { return GXActivity::counter() == 0; }));
        flush();
        EXPECT_EQ(server.requestCount(UserCenterPeer::kModifyAlias), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(server.lastRequest().formField("aliasAttention"), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(toasts(), c.toasts);
        // Has to be fatal, because first() below needs an entry.
        ASSERT_EQ(results.size(), c.result ? 1 : 0);
        if (c.result) {
            EXPECT_EQ(results.first(), *c.result);
        }
        // The popup fades out once it reported; with a length refusal it stays for another try.
        settleAnimations();
        EXPECT_EQ(watched.isNull(), c.result.has_value());
        EXPECT_EQ(peer.aliasOf(kMe, kOther), c.sent ? QString::fromUtf8(c.text) : aliasBefore);
        // A popup kept open by a length refusal is closed here, so it does not lie over the next
        // case. Anything it reports now is dropped by results.clear() there.
        if (watched) watched->cancel();
        settleAnimations();
        EXPECT_TRUE(watched.isNull());
    }
}

// The field's own limit is 15 characters whatever their kind, apart from the counted length that
// is checked on "确定". Sixteen are typed here and the last one is not taken.
TEST_F(GXRemarkViewTest, TheFieldTakesFifteenCharacters) {
    GXRemarkView* view = open(QString());
    view->tfRemark()->becomeFirstResponder();
    for (const QChar c : QStringLiteral("一二三四五六七八九十一二三四五六"))
        view->tfRemark()->typeForTesting(c);
    EXPECT_EQ(view->tfRemark()->text().size(), 15);
    // A paste that would go beyond is refused whole.
    view->tfRemark()->backspaceForTesting();
    // The field holds 14, so two more would make 16. Neither is taken, not even the one that would
    // fit, while a single character afterwards brings it to 15.
    view->tfRemark()->typeForTesting(QStringLiteral("七八"));
    EXPECT_EQ(view->tfRemark()->text().size(), 14);
    view->tfRemark()->typeForTesting(QStringLiteral("七"));
    EXPECT_EQ(view->tfRemark()->text().size(), 15);
    view->tfRemark()->backspaceForTesting();
    EXPECT_EQ(view->tfRemark()->text().size(), 14);
    // The popup over the window draws: its title, field and buttons, not an empty or one-colour frame.
    settleAnimations();
    // Taken after the animations have settled, so the popup is drawn at rest and not halfway
    // through its fade.
    const QImage shot = pf::Render::toImage(window.get(), 1);
    EXPECT_FALSE(pf::Render::isBlank(shot));
    // Saves the picture for viewing when the variable names a folder. The folder must exist
    // already, since QImage::save() does not create it.
    if (!qEnvironmentVariableIsEmpty("CAMPUS_USERCENTER_SHOTS"))
        shot.save(qEnvironmentVariable("CAMPUS_USERCENTER_SHOTS") + QStringLiteral("/remark.png"));
    view->btnClear()->sendActions(pf::Control::TouchUpInside);
    EXPECT_TRUE(view->tfRemark()->text().isEmpty());
}

// A refusal shows the server's message and a 500 shows the network text. Neither calls the
// completion block, so the same popup can be used for the next try.
TEST_F(GXRemarkViewTest, RefusalsKeepThePopupAndASecondDoneReplacesTheFirst) {
    GXRemarkView* view = open(QString());
    QPointer<GXRemarkView> watched(view);
    // Two Chinese characters count as 4, so the text passes the length check and the refusal
    // really comes from the server.
    view->tfRemark()->setText(QStringLiteral("同桌"));
    server.reply("POST", UserCenterPeer::kModifyAlias, Reply::envelope(0, 1, "备注含有敏感词"));
    view->btnDone()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(spinUntil([] { return GXActivity::counter() == 0; }));
    EXPECT_EQ(toasts(), QStringList{"备注含有敏感词"});
    server.reply("POST", UserCenterPeer::kModifyAlias, Reply::withStatus(500));
    view->btnDone()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(spinUntil([] { return GXActivity::counter() == 0; }));
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    EXPECT_TRUE(results.isEmpty());
    ASSERT_TRUE(watched);

    // The first save is held; the second one replaces it and alone reports.
    server.replySequence("POST", UserCenterPeer::kModifyAlias, {Reply::ok().delay(3000), Reply::ok()});
    // Emptied so that the count of 1 below means the held save has arrived.
    server.clearRecord();
    view->btnDone()->sendActions(pf::Control::TouchUpInside);
    // The second tap has to wait for this. If the first save had not reached the server yet, the
    // second could receive the delayed reply meant for the first.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
    view->tfRemark()->setText(QStringLiteral("老同桌"));
    view->btnDone()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(spinUntil([&] { return !results.isEmpty(); }));
    // Index 0 is the held request: its connection was given up, not merely its answer ignored.
    EXPECT_TRUE(spinUntil([&] { return server.droppedRequests() == QList<int>{0}; }));
    flush();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().second, QString("老同桌"));
    // The replaced save must give back its share of the counter too, or the activity display would
    // never end.
    EXPECT_EQ(GXActivity::counter(), 0);
    settleAnimations();
    EXPECT_TRUE(watched.isNull());
}

}  // namespace remark_tests

}  // namespace CAMPUS_TEST_FILE
}  // namespace
