// The share module's result hub: authorisations and shares reach the asker first, then the
// listening screens in their order (never one that left), and a share result is told in a tip.
#include "kit/GXTipView.h"
#include "platform/Application.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "sharing/ShareHandler.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareObj.h"
#include "sharing/ShareSheet.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

// Writes each result as one line tagged with its name. All recorders and the asker's block share
// one list, so a single comparison checks both the content and the order.
class Recorder final : public ShareHandlerListener {
public:
    Recorder(QString name, QStringList* heard) : _name(std::move(name)), _heard(heard) {}
    void shareManagerAuthorizeResp(const CredentialObj& credential) override {
        *_heard << QStringLiteral("%1:auth:%2:%3")
                       .arg(_name)
                       .arg(credential.type)
                       .arg(credential.err ? QString::number(credential.err->code) : credential.userID);
        // Runs after the line is written, so a listener that changes the hub's list from here has
        // already been recorded itself.
        if (onHear) onHear();
    }
    // Ends in the error code, or "ok" when there is none. A share without an owner leaves that
    // part empty, as in "first:share::ok".
    void shareManagerShareResp(const ShareObj& share) override {
        *_heard << QStringLiteral("%1:share:%2:%3")
                       .arg(_name, share.owner)
                       .arg(share.responseErr ? QString::number(*share.responseErr) : QStringLiteral("ok"));
    }
    std::function<void()> onHear;

private:
    QString _name;
    // Not owned: the list has to outlive the recorder.
    QStringList* _heard;
};

// Runs the real hub, manager and sheet in a real window, because tips are found among the window's
// subviews. All three are shared by the whole process, so each test has to start and end by
// clearing them.
class ShareHandlerTest : public ::testing::Test {
protected:
    // Builds from the bottom up: the context, the application, then the window. The manager and
    // the sheet are cleared of earlier state before the hub is registered as delegate.
    void SetUp() override {
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration("http://127.0.0.1:9"));
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        ShareManager::instance().resetForTesting();
        ShareSheet::resetForTesting();
        ShareManager::registerShareServiceWithDelegate(&ShareHandler::sharedInstance());
    }
    void TearDown() override {
        // The hub outlives the test and keeps plain pointers to its listeners, so a recorder left
        // in it would dangle. Some tests add only one of them, so removing an absent listener has
        // to be harmless.
        ShareHandler::sharedInstance().removeListener(&first);
        ShareHandler::sharedInstance().removeListener(&second);
        ShareManager::instance().resetForTesting();
        ShareSheet::resetForTesting();
        window.reset();
        app.reset();
        testing_support::spin();
        // Objects released with deleteLater wait for an event loop that a test does not run.
        // Sending the deletions by hand destroys the tips while the context still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        context.reset();
    }
    // Removes the tips it reads, so each call returns only those shown since the last one and the
    // rows of a table do not see each other's.
    QStringList takeTips() {
        QStringList titles;
        for (pf::View* v : window->subviews()) {
            if (auto* tip = qobject_cast<GXTipView*>(v)) {
                titles << tip->title();
                tip->removeFromSuperview();
                tip->deleteLater();
            }
        }
        return titles;
    }

    testing_support::ManualClock clock;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    QStringList heard;
    // Declared after heard, so the list is still there when the recorders are destroyed.
    Recorder first{"first", &heard};
    Recorder second{"second", &heard};
};

TEST_F(ShareHandlerTest, AuthorisationsReachTheAskerThenTheListenersInOrder) {
    ShareHandler& handler = ShareHandler::sharedInstance();
    // Added in the reverse of their names, so the expected order can only come from the order of
    // adding. Adding second again below neither moves it nor makes it hear twice.
    handler.addListener(&second);
    handler.addListener(&first);
    handler.addListener(&second);  // heard once all the same
    CredentialObj weibo;
    weibo.userID = "w1";
    ShareManager::instance().scriptAuthorisation(5, weibo);
    // Both logins are started before the loop runs, so their answers queue up. The first is told
    // to its asker and both listeners before the second is told to anyone.
    ShareManager::instance().loginTo(5, [this](const CredentialObj& c) { heard << "asker:" + c.userID; });
    ShareManager::instance().loginTo(0, {});  // nothing scripted: a failure, heard as such
    EXPECT_TRUE(heard.isEmpty());             // answers come later, on the main loop
    testing_support::spin();
    // The second login has no block, so it yields only listener lines, with code -1 in place of a
    // user id.
    EXPECT_EQ(heard, (QStringList{"asker:w1", "second:auth:5:w1", "first:auth:5:w1", "second:auth:0:-1",
                                  "first:auth:0:-1"}));
    EXPECT_TRUE(takeTips().isEmpty());  // the hub itself tells nothing of authorisations

    // A listener that leaves while another hears is skipped; one removed hears nothing more.
    heard.clear();
    // second is told before first, so the removal happens in the middle of the round. first must
    // be skipped in that same round, not just from the next one.
    second.onHear = [&] { handler.removeListener(&first); };
    ShareManager::instance().loginTo(5, {});
    testing_support::spin();
    EXPECT_EQ(heard, QStringList{"second:auth:5:w1"});
    EXPECT_FALSE(handler.hasListener(&first));
}

TEST_F(ShareHandlerTest, ShareResultsAreToldByCodeThenPassedOn) {
    ShareHandler::sharedInstance().addListener(&first);
    struct Case {
        const char* name;
        ShareSheet::Result result;
        QString heard;
        QStringList tips;
    };
    // Each result is a success flag, a message and a code. A success reaches listeners as "ok"
    // whatever its code. A failure passes its code on, and the code alone picks the tip: 1 and 2
    // have their own, 0 still shows the success tip, and 7 shows none, not even its message "x".
    const Case cases[] = {
        {"shared", {true, {}, -1}, "first:share:p1:ok", {"分享成功"}},
        {"cancelled", {false, {}, 1}, "first:share:p1:1", {"取消分享"}},
        {"a kind the platform refuses", {false, {}, 2}, "first:share:p1:2", {"不支持的分享类型"}},
        {"code 0", {false, {}, 0}, "first:share:p1:0", {"分享成功"}},
        {"any other failure", {false, "x", 7}, "first:share:p1:7", {}},
    };
    pf::ViewController asker;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        ShareObj post;
        post.type = ShareObj::Post;
        post.owner = "p1";
        int done = 0;
        ShareSheet::presentInController(&asker, post, [&](const ShareSheet::Result&) {
            heard << "asker";
            ++done;
        });
        ShareSheet::deliverResult(c.result);
        ShareSheet::deliverResult(c.result);  // a presentation is answered once
        EXPECT_EQ(done, 1);
        // The asker's block runs before the listeners, and the second delivery adds nothing to
        // either.
        EXPECT_EQ(heard, (QStringList{"asker", c.heard}));
        EXPECT_EQ(takeTips(), c.tips);
    }
    // The asker gone: the tip and the listeners still hear the result.
    heard.clear();
    auto gone = std::make_unique<pf::ViewController>();
    ShareSheet::presentInController(gone.get(), ShareObj{},
                                    [&](const ShareSheet::Result&) { heard << "asker"; });
    // The asker is destroyed while its share still awaits an answer, so its block must not run
    // when the result comes.
    gone.reset();
    ShareSheet::deliverResult({true, {}, -1});
    EXPECT_EQ(heard, QStringList{"first:share::ok"});
    EXPECT_EQ(takeTips(), QStringList{"分享成功"});
}

// Pictures can be large, so the sheet should keep one share at most and drop it once answered.
// Three presentations with 64 KiB each check this without any delivery in between.
TEST_F(ShareHandlerTest, TheSheetHoldsOnlyTheShareAwaitingItsAnswer) {
    // Recording is normally on in tests and would keep every presentation alive. The reset in
    // TearDown turns it back on for later tests.
    ShareSheet::resetForTesting(false);  // as the application runs: nothing recorded
    pf::ViewController asker;
    for (const char* owner : {"p1", "p2", "p3"}) {
        ShareObj post;
        post.type = ShareObj::Post;
        post.owner = owner;
        post.imgData = QByteArray(64 * 1024, 'x');
        ShareSheet::presentInController(&asker, post);
        // Asserted because the next line reads through it.
        ASSERT_TRUE(ShareSheet::pending());
        EXPECT_EQ(ShareSheet::pending()->owner, owner);  // the latest presentation replaces the last
        EXPECT_TRUE(ShareSheet::presented().isEmpty());
    }
    ShareSheet::deliverResult({true, {}, -1});
    EXPECT_FALSE(ShareSheet::pending());  // answered: its picture is let go
    EXPECT_TRUE(ShareSheet::presented().isEmpty());
    // One tip for three presentations: the two that were replaced are never answered.
    EXPECT_EQ(takeTips(), QStringList{"分享成功"});

    // A test that asks for them sees every presentation.
    ShareSheet::resetForTesting();
    ShareSheet::presentInController(&asker, ShareObj{});
    ShareSheet::presentInController(&asker, ShareObj{});
    EXPECT_EQ(ShareSheet::presented().size(), 2);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
