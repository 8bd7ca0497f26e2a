// Toasts, the counted progress indicator, the confirmation dialog, the action list and the
// notice banner, on a headless application driven by the test clock.
#include "kit/GXActionSheetView.h"
#include "kit/GXActivity.h"
#include "kit/GXAlertBackgroundView.h"
#include "kit/GXAlertView.h"
#include "kit/GXIMMessage.h"
#include "kit/GXLineView.h"
#include "kit/GXPostNoticeView.h"
#include "kit/GXProgressIndicator.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "platform/Screen.h"
#include "platform/SwipeGestureRecognizer.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "services/GXHTTPRequest.h"
#include "services/PendingCall.h"
#include "support/RequestDeadlineCases.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

const QString kNetworkFail = QString::fromUtf8("网络异常, 请稍后再试");

// An application with two windows: the first (toasts, dialogs) and a second one made key
// (progress indicator, banner).
class KitFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<pf::Application>();
        first = std::make_unique<pf::Window>();
        key = std::make_unique<pf::Window>();
        first->makeKeyAndVisible();
        key->makeKeyAndVisible();
        GXActivity::resetForTesting();
    }
    void TearDown() override {
        flush();
        GXActivity::resetForTesting();
        key.reset();
        first.reset();
        app.reset();
    }
    // Lets released views go.
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename T>
    QList<T*> on(pf::Window* w) const {
        QList<T*> found;
        for (pf::View* v : w->subviews())
            if (auto* t = qobject_cast<T*>(v)) found.append(t);
        return found;
    }
    void screenshot(QWidget* view, const QString& name) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(pf::Render::toPng(view, path));
        QImage shot(path);
        EXPECT_FALSE(shot.isNull());
        EXPECT_FALSE(pf::Render::isBlank(shot)) << name.toStdString();
    }

    testing_support::ManualClock clock;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> first;
    std::unique_ptr<pf::Window> key;
    QTemporaryDir dir;
};

TEST_F(KitFeedbackTest, ToastWithUnusableTitleShowsNetworkFailure) {
    for (const QString& title : {QString(), QString(""), QString("  \n ")}) {
        QPointer<GXTipView> tip = GXTipView::showWithTitle(title);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->title(), kNetworkFail);
        EXPECT_EQ(tip->duration(), 1.6);
        tip->hide();
        clock.advance(400);
    }
}

TEST_F(KitFeedbackTest, ToastSitsCentredOnTheFirstWindowAndHonoursItsOffset) {
    QPointer<GXTipView> tip = GXTipView::showWithTitle("ok");
    ASSERT_EQ(tip->superview(), first.get());
    const double h = pf::Font::sizeOfText("ok", pf::Font::systemFont(20), QSizeF(200, 500)).height() + 20;
    const QSizeF w = first->bounds().size();
    EXPECT_EQ(tip->frame(), QRectF((w.width() - 220) / 2, (w.height() - h) / 2, 220, h));
    EXPECT_EQ(tip->labTitle()->frame(), QRectF(10, 10, 200, h - 20));

    QPointer<GXTipView> raised = GXTipView::showWithTitle("ok", 100);
    EXPECT_EQ(raised->frame().y(), tip->frame().y() - 100);

    // Wrapped text is measured in whole lines up to 500 points.
    QPointer<GXTipView> huge = GXTipView::showWithTitle(QString("long text ").repeated(400));
    EXPECT_LE(huge->frame().height(), 520);
    EXPECT_GT(huge->frame().height(), 480);
    screenshot(tip, "toast.png");
}

TEST_F(KitFeedbackTest, ToastsStackAndEachHidesOnItsOwnTimer) {
    QPointer<GXTipView> older = GXTipView::showWithTitle("first");
    clock.advance(1000);
    QPointer<GXTipView> newer = GXTipView::showWithTitle("second");
    EXPECT_EQ(newer->frame(), QRectF(older->frame().x(), newer->frame().y(), 220, newer->frame().height()));
    EXPECT_EQ(first->subviews().last(), newer.data());  // on top
    EXPECT_EQ(on<GXTipView>(first.get()).size(), 2);

    // The older one is fully visible for 1.6 s after it entered, then fades over 0.4 s.
    clock.advance(599);
    EXPECT_EQ(older->alpha(), 1.0);
    clock.advance(1);
    EXPECT_EQ(older->alpha(), 0.1);
    EXPECT_EQ(older->superview(), first.get());
    clock.advance(400);
    flush();
    EXPECT_FALSE(older);
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->superview(), first.get());

    clock.advance(600);  // 1.6 s after the newer one entered
    EXPECT_EQ(newer->alpha(), 0.1);
    clock.advance(400);
    flush();
    EXPECT_FALSE(newer);
    EXPECT_TRUE(on<GXTipView>(first.get()).isEmpty());
}

// Two toasts up at once (the store's words at a launch, a form's two refusals) are both read: each
// one's words are drawn in the window as they are with the other gone, whether they came to the
// middle, raised, or so low that the later one has no room below the earlier.
TEST_F(KitFeedbackTest, TwoToastsUpAtOnceAreBothRead) {
    first->makeKeyAndVisible();
    // The window drawn where a toast's words are.
    const auto wordsOf = [this](GXTipView* tip) {
        const QImage drawn = pf::Render::toImage(first.get()).convertToFormat(QImage::Format_RGB32);
        const QRectF text = tip->labTitle()->frame().translated(tip->frame().topLeft());
        return drawn.copy(
            QRectF(text.topLeft() * pf::Render::kScale, text.size() * pf::Render::kScale).toAlignedRect());
    };
    struct Case {
        const char* name;
        QString earlier, later;
        double offsetY;
    };
    const Case cases[] = {
        {"the store's words, in the middle",
         QStringLiteral("聊天记录文件已损坏，已另存备份，新消息将保存在新的记录中"),
         QStringLiteral("聊天记录读取失败，请稍后再试"), 0},
        {"a form's refusals, lowered", QStringLiteral("请选择圈子"), QStringLiteral("标题不能@哦"), -50},
        {"near the window's bottom", QStringLiteral("请选择圈子"), QStringLiteral("标题不能@哦"), -250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<GXTipView> earlier = GXTipView::showWithTitle(c.earlier, 0, c.offsetY);
        clock.advance(500);
        QPointer<GXTipView> later = GXTipView::showWithTitle(c.later, 0, c.offsetY);
        clock.advance(1000);  // both faded in
        ASSERT_TRUE(earlier && later);
        const QList<GXTipView*> both{earlier.data(), later.data()};
        QList<QImage> together;
        for (GXTipView* tip : both) together << wordsOf(tip);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "the earlier" : "the later");
            GXTipView* other = both[1 - i];
            other->setHidden(true);
            const QImage alone = wordsOf(both[i]);
            other->setHidden(false);
            EXPECT_FALSE(pf::Render::isBlank(alone));
            EXPECT_TRUE(together[i] == alone) << "the other toast is drawn over its words";
            EXPECT_TRUE(first->bounds().contains(both[i]->frame()));
        }
        earlier->hide();
        later->hide();
        clock.advance(1000);
        flush();
    }
}

TEST_F(KitFeedbackTest, ToastWithoutDurationStaysUntilHidden) {
    QPointer<GXTipView> tip = GXTipView::showWithTitle("stay", 0.0, 0.0);
    clock.advance(60000);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->alpha(), 1.0);
    tip->hide();
    clock.advance(400);
    flush();
    EXPECT_FALSE(tip);
}

TEST_F(KitFeedbackTest, ProgressIndicatorCountsNestedShows) {
    GXProgressIndicator* hud = GXActivity::sharedActivity();
    EXPECT_EQ(hud->superview(), key.get());
    EXPECT_EQ(hud->minShowTime(), 0.3);
    GXActivity::show(false);
    GXActivity::show(false);
    clock.advance(1000);
    GXActivity::hide(false);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_FALSE(hud->isHidden());
    GXActivity::hide(false);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_TRUE(hud->isHidden());
    GXActivity::hide(false);  // unmatched: the counter stays at 0
    EXPECT_EQ(GXActivity::counter(), 0);
    EXPECT_TRUE(hud->isHidden());
    GXActivity::show(false);
    EXPECT_EQ(GXActivity::counter(), 1);
    EXPECT_FALSE(hud->isHidden());
}

// A toast up when the indicator comes (the store's words at the launch) stays readable: the
// indicator's box sits in the middle, where the toast is, and is drawn under it. Read in the
// drawn window: the toast's white letters are as many with the indicator up as without it.
TEST_F(KitFeedbackTest, AToastStaysReadableOverTheProgressIndicator) {
    // One window for both, as the application has.
    first->makeKeyAndVisible();
    GXActivity::resetForTesting();
    const auto whiteInk = [this](GXTipView* tip) {
        const QImage drawn = pf::Render::toImage(first.get()).convertToFormat(QImage::Format_RGB32);
        const QRectF text = tip->labTitle()->frame().translated(tip->frame().topLeft());
        const QRect pixels = QRectF(text.topLeft() * pf::Render::kScale, text.size() * pf::Render::kScale)
                                 .toAlignedRect()
                                 .intersected(drawn.rect());
        int count = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (QColor(drawn.pixel(x, y)).lightness() > 200) ++count;
        return count;
    };
    for (const QString& words : {QStringLiteral("聊天记录文件已损坏，已另存备份，新消息将保存在新的记录中"),
                                 QStringLiteral("新消息暂时无法保存，稍后将重新接收")}) {
        SCOPED_TRACE(words.toStdString());
        QPointer<GXTipView> tip = GXTipView::showWithTitle(words, 0, 0);
        clock.advance(1000);  // faded in
        const int alone = whiteInk(tip);
        ASSERT_GT(alone, 100);
        GXActivity::show(false);
        ASSERT_EQ(GXActivity::sharedActivity()->superview(), tip->superview());
        EXPECT_GE(whiteInk(tip), alone * 95 / 100) << "the indicator covers the toast's words";
        // A toast that comes while the indicator is up lies over it as well.
        tip->hide();
        clock.advance(1000);
        flush();
        QPointer<GXTipView> later = GXTipView::showWithTitle(words, 0, 0);
        clock.advance(1000);
        EXPECT_GE(whiteInk(later), alone * 95 / 100);
        later->hide();
        GXActivity::hideAll(false);
        clock.advance(1000);
        flush();
    }
}

TEST_F(KitFeedbackTest, ProgressIndicatorStaysForItsMinimumTime) {
    GXProgressIndicator* hud = GXActivity::sharedActivity();
    GXActivity::show(true);
    clock.advance(100);
    GXActivity::hide(true);
    EXPECT_EQ(GXActivity::counter(), 0);
    clock.advance(199);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_FALSE(hud->isHidden());
    clock.advance(1);
    EXPECT_FALSE(hud->isShowing());
    clock.advance(300);  // the fade
    EXPECT_TRUE(hud->isHidden());

    // A show while a late hide waits keeps it up.
    GXActivity::show(false);
    clock.advance(100);
    GXActivity::hide(false);
    GXActivity::show(false);
    clock.advance(1000);
    EXPECT_FALSE(hud->isHidden());
    EXPECT_TRUE(hud->isShowing());
}

// The indicator keeps taps from the window while it is up; whatever its callers do, it comes down
// 65 s after its latest show, a little past the deadline of the requests it covers.
TEST_F(KitFeedbackTest, ProgressIndicatorComesDownAtItsBoundWhateverItsCallersDo) {
    auto* target = new pf::View(QRectF(100, 100, 50, 50));
    key->addSubview(target);
    const auto tapReachesTheWindow = [&] { return key->childAt(QPoint(125, 125)) == target; };
    const struct {
        const char* name;
        // Shows (positive: after that many ms) and hides (negative), from the first show at 0.
        QList<qint64> after;
        qint64 stillUpAt;  // ms after the first show
        qint64 downAt;
    } cases[] = {
        {"shown twice, never hidden", {0, 0}, 64900, 65000},
        {"shown again later", {0, 60000}, 124900, 125000},
        // The bound of a show that was hidden does not take down a later one.
        {"hidden, then shown again", {0, -30000, 30000}, 94900, 95000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GXActivity::resetForTesting();
        qint64 now = 0;
        for (const qint64 step : c.after) {
            clock.advance(std::abs(step) - now);
            now = std::abs(step);
            if (step < 0) {
                GXActivity::hide(false);
            } else {
                GXActivity::show(false);
            }
        }
        ASSERT_FALSE(tapReachesTheWindow());
        clock.advance(c.stillUpAt - now);
        EXPECT_FALSE(tapReachesTheWindow());
        clock.advance(c.downAt - c.stillUpAt);
        EXPECT_TRUE(tapReachesTheWindow());
        EXPECT_EQ(GXActivity::counter(), 0);
    }
}

// A show that covers a request lasts as long as the request may run and no longer, whatever its
// caller does: a download's deadline (180 s) and a slow service's outlast the default bound, a
// plain request's is shorter.
TEST_F(KitFeedbackTest, ProgressIndicatorCoveringARequestComesDownAtTheRequestsDeadline) {
    testing_support::ScopedApplicationContext context;
    peers::HttpTestServer server;
    ASSERT_TRUE(server.start());
    // A byte every 10 ms: the request runs until its deadline.
    server.reply("GET", "/trickle", peers::HttpTestServer::Reply::trickle(10));
    QTemporaryDir dir;
    auto* target = new pf::View(QRectF(100, 100, 50, 50));
    key->addSubview(target);
    const auto tapReachesTheWindow = [&] { return key->childAt(QPoint(125, 125)) == target; };
    for (const auto& c : testing_support::kRequestDeadlineCases) {
        SCOPED_TRACE(c.name);
        GXActivity::resetForTesting();
        auto request = GXHTTPRequest::requestWithURL(server.url("/trickle"));
        request->setNeedSessionCheck(false);
        if (c.download) request->setDownloadDestinationPath(dir.filePath("picture.png"));
        if (c.idleSeconds > 0) request->setTimeOutSeconds(c.idleSeconds);
        bool ended = false;
        request->setFailedBlock([&](GXHTTPRequest&) { ended = true; });
        request->startAsynchronous();
        // Shown for the request; its caller never hides it.
        GXActivity::show(false, PendingCall(request));
        const qint64 step = 5000;
        qint64 now = 0;
        for (qint64 at = step; at < c.deadlineMs; at += step) {
            // A few bytes taken in every step, well inside the idle time-out (the server's count
            // runs ahead of what the request has seen).
            const qint64 before = request->receivedBytes();
            ASSERT_TRUE(testing_support::spinUntil([&] { return request->receivedBytes() > before + 1; }));
            clock.advance(step);
            now = at;
            ASSERT_FALSE(ended) << "the request ended at " << at << " ms";
            if (tapReachesTheWindow()) {
                ADD_FAILURE() << "the indicator came down at " << at << " ms";
                break;
            }
        }
        clock.advance(c.deadlineMs - now);
        EXPECT_TRUE(tapReachesTheWindow());
        EXPECT_EQ(GXActivity::counter(), 0);
        EXPECT_TRUE(testing_support::spinUntil([&] { return ended; }));
    }
}

class AlertRecorder : public GXAlertViewDelegate {
public:
    void didClickDoneButton(GXAlertView*) override { calls.append("done"); }
    void didClickCancelButton(GXAlertView*) override { calls.append("cancel"); }
    QStringList calls;
};

TEST_F(KitFeedbackTest, AlertReportsTheTappedButtonAndGoes) {
    struct Case {
        bool done;
        const char* expected;
    } cases[] = {{true, "done"}, {false, "cancel"}};
    for (const auto& c : cases) {
        AlertRecorder recorder;
        QPointer<GXAlertView> alert = new GXAlertView("标题", "内容", &recorder);
        alert->show();
        ASSERT_EQ(alert->superview(), first.get());
        EXPECT_EQ(alert->frame(), QRectF(0, 0, 320, pf::Screen::mainScreen().bounds().height()));
        (c.done ? alert->btnDone() : alert->btnCancel())->sendActions(pf::Control::TouchUpInside);
        (c.done ? alert->btnDone() : alert->btnCancel())->sendActions(pf::Control::TouchUpInside);
        EXPECT_EQ(recorder.calls, QStringList{c.expected});
        EXPECT_EQ(alert->alpha(), 0.1);
        clock.advance(300);
        flush();
        EXPECT_FALSE(alert);
    }
    // Without a delegate a tap only closes it.
    QPointer<GXAlertView> alert = new GXAlertView("t", "c", nullptr);
    alert->show();
    alert->btnDone()->sendActions(pf::Control::TouchUpInside);
    clock.advance(300);
    flush();
    EXPECT_FALSE(alert);
}

TEST_F(KitFeedbackTest, AlertBoxGrowsWithItsContent) {
    QPointer<GXAlertView> alert = new GXAlertView("标题", "一行", nullptr);
    alert->show();
    alert->layoutSubviews();
    EXPECT_EQ(alert->container()->frame().height(), 181);
    EXPECT_EQ(alert->container()->frame().x(), 35);
    EXPECT_EQ(alert->btnDone()->frame(), QRectF(32, 138, 92, 33));
    EXPECT_EQ(alert->btnCancel()->frame(), QRectF(132, 138, 92, 33));
    EXPECT_EQ(alert->bgView()->frame(), QRectF(0, 0, 250, 181));
    screenshot(alert, "alert.png");

    alert->setContent(QString("很长的内容 ").repeated(40));
    alert->layoutSubviews();
    const double d = alert->labContent()->frame().height();
    ASSERT_GE(d, 65);
    EXPECT_EQ(alert->container()->frame().height(), d + 116);
    EXPECT_EQ(alert->btnDone()->frame().y(), d + 116 - 43);
    alert->hide();
    clock.advance(300);
}

TEST_F(KitFeedbackTest, AlertCardKeepsItsMinimumHeight) {
    GXAlertBackgroundView card;
    EXPECT_EQ(card.frame(), QRectF(0, 0, 250, 156));
    card.setFrame(QRectF(5, 6, 100, 50));
    card.layoutSubviews();
    EXPECT_EQ(card.frame(), QRectF(5, 6, 250, 156));
    card.setWidth(280);
    EXPECT_EQ(card.frame().width(), 280);
    EXPECT_EQ(card.ivSeparator()->frame(), QRectF(0, 39, 280, 0.5));
}

class SheetRecorder : public GXActionSheetViewDelegate {
public:
    void gxActionDidClickButtonIndex(int index) override { indexes.append(index); }
    QList<int> indexes;
};

TEST_F(KitFeedbackTest, ActionSheetReportsTheRowOrJustGoes) {
    pf::View screen(QRectF(0, 0, 320, 548));
    SheetRecorder recorder;
    QPointer<GXActionSheetView> sheet = new GXActionSheetView({"a", "b", "c", "d"}, &recorder);
    EXPECT_EQ(sheet->frame(),
              QRectF(35, (pf::Screen::mainScreen().applicationFrame().height() - 160) / 2, 250, 160));
    screen.addSubview(sheet);
    QPointer<pf::View> mask = sheet->maskView();
    ASSERT_TRUE(mask);
    EXPECT_EQ(screen.subviews(), (QList<pf::View*>{mask.data(), sheet.data()}));
    EXPECT_EQ(mask->frame(), QRectF(0, 0, 320, 548));
    screenshot(sheet, "actionsheet.png");

    sheet->buttonArray().at(2)->sendActions(pf::Control::TouchUpInside);
    flush();
    EXPECT_EQ(recorder.indexes, QList<int>{2});
    EXPECT_FALSE(sheet);
    EXPECT_FALSE(mask);

    sheet = new GXActionSheetView({"a", "b"}, &recorder);
    screen.addSubview(sheet);
    mask = sheet->maskView();
    static_cast<pf::TapGestureRecognizer*>(mask->gestureRecognizers().first())->fireForTesting(QPointF(5, 5));
    flush();
    EXPECT_FALSE(sheet);
    EXPECT_FALSE(mask);
    EXPECT_EQ(recorder.indexes, QList<int>{2});
    EXPECT_TRUE(screen.subviews().isEmpty());
}

TEST_F(KitFeedbackTest, ActionSheetUnreadBadge) {
    GXActionSheetView sheet({"消息", "设置"}, nullptr);
    sheet.setUnread("3", 7);
    sheet.setUnread("3", -1);
    EXPECT_EQ(sheet.badgeAtIndex(0), nullptr);
    struct Case {
        QString text;
        bool shown;
    } cases[] = {{"3", true}, {"", false}, {"0", false}, {"12条", true}, {"abc", false}};
    for (const auto& c : cases) {
        sheet.setUnread(c.text, 0);
        pf::Button* badge = sheet.badgeAtIndex(0);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(!badge->isHidden(), c.shown) << c.text.toStdString();
        if (c.shown) {
            EXPECT_EQ(badge->title(), c.text);
            EXPECT_EQ(badge->frame().x(), sheet.buttonArray().at(0)->titleLabel()->frame().right() + 5);
            EXPECT_EQ(badge->frame().size(), QSizeF(20, 21));
        }
    }
    EXPECT_EQ(sheet.badgeAtIndex(1), nullptr);
}

class BannerRecorder : public GXPostNoticing {
public:
    void didClickPostNoticeView(GXPostNoticeView* view) override { taps.append(view); }
    QList<GXPostNoticeView*> taps;
};

std::shared_ptr<GXIMMessage> notice(const QString& name, const QString& text) {
    return GXIMMessage::imMessageFromDic(QVariantMap{{"nameUser", name}, {"message", text}, {"type", "1"}});
}

TEST_F(KitFeedbackTest, NoticeBannerStateMachine) {
    QPointer<GXPostNoticeView> banner =
        GXPostNoticeView::noticeViewWithMessage(notice("小明", "评论了你"), nullptr);
    EXPECT_EQ(banner->frame(), QRectF(0, 20, key->frame().width(), 100));
    EXPECT_EQ(banner->state(), 0);
    EXPECT_EQ(banner->labName()->text(), "小明");
    EXPECT_EQ(banner->labContent()->text(), "评论了你");
    EXPECT_LE(banner->labContent()->frame().height(), 35);

    banner->show();
    EXPECT_EQ(banner->superview(), key.get());
    EXPECT_EQ(banner->state(), 1);
    clock.advance(399);
    EXPECT_EQ(banner->state(), 1);
    clock.advance(1);
    EXPECT_EQ(banner->state(), 2);
    EXPECT_EQ(banner->frame().y(), 20);  // below the status bar
    screenshot(banner, "banner.png");

    // A new notice while shown replaces the text and restarts the 8 s.
    clock.advance(7000);
    banner->setMessage(notice("小红", "关注了你"));
    banner->startCountingDown();
    clock.advance(7999);
    EXPECT_EQ(banner->state(), 2);
    EXPECT_EQ(banner->labName()->text(), "小红");
    clock.advance(1);
    EXPECT_EQ(banner->state(), 3);
    EXPECT_EQ(banner->frame().bottom(), 20);
    clock.advance(400);
    flush();
    EXPECT_FALSE(banner);  // removed and released
    EXPECT_TRUE(on<GXPostNoticeView>(key.get()).isEmpty());
}

TEST_F(KitFeedbackTest, NoticeBannerClosesBySwipeTapOrAtOnce) {
    BannerRecorder recorder;
    // Upward swipe while sliding in: slides out, and the slide-in's end changes nothing.
    QPointer<GXPostNoticeView> banner = GXPostNoticeView::noticeViewWithMessage(notice("a", "b"), &recorder);
    banner->show();
    clock.advance(100);
    static_cast<pf::SwipeGestureRecognizer*>(banner->gestureRecognizers().first())
        ->fireForTesting(QPointF(50, 80));
    EXPECT_EQ(banner->state(), 3);
    clock.advance(400);
    flush();
    EXPECT_FALSE(banner);

    // A tap reaches the delegate and closes the banner.
    banner = GXPostNoticeView::noticeViewWithMessage(notice("a", "b"), &recorder);
    banner->show();
    clock.advance(400);
    banner->button()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(recorder.taps.size(), 1);
    EXPECT_EQ(banner->state(), 3);
    EXPECT_FALSE(banner->isCountingDown());
    clock.advance(400);
    flush();
    EXPECT_FALSE(banner);

    // Without a delegate a tap does nothing.
    banner = GXPostNoticeView::noticeViewWithMessage(notice("a", "b"), nullptr);
    banner->show();
    clock.advance(400);
    banner->button()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(banner->state(), 2);

    // Removal without animation from any state.
    banner->hideAnimated(false);
    EXPECT_EQ(banner->state(), 0);
    EXPECT_EQ(banner->superview(), nullptr);
    flush();
    EXPECT_FALSE(banner);
}

TEST_F(KitFeedbackTest, NoticeSkipsNullValues) {
    EXPECT_EQ(GXIMMessage::imMessageFromDic(QVariant()), nullptr);
    auto msg = GXIMMessage::imMessageFromDic(QVariantMap{
        {"type", 2}, {"url", "77"}, {"codeUser", QVariant::fromValue(nullptr)}, {"timestamp", "1700"}});
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->type(), "2");
    EXPECT_EQ(msg->strurl(), "77");
    EXPECT_TRUE(msg->usercode().isNull());
    EXPECT_TRUE(msg->username().isNull());
    EXPECT_EQ(msg->timestamp(), "1700");
}

TEST_F(KitFeedbackTest, AnAlertForgetsADelegateThatGoesWhileItFades) {
    struct Delegate : pf::AlertViewDelegate {
        int dismissed = 0;
        void didDismissWithButtonIndex(pf::AlertView*, int) override { ++dismissed; }
    };
    auto kept = std::make_unique<Delegate>();
    auto gone = std::make_unique<Delegate>();
    QPointer<pf::AlertView> alertOfGone = new pf::AlertView("a", QString(), gone.get(), "取消");
    QPointer<pf::AlertView> alertOfKept = new pf::AlertView("b", QString(), kept.get(), "取消");
    alertOfGone->show();
    alertOfKept->show();
    alertOfGone->tapButtonForTesting(0);
    alertOfKept->tapButtonForTesting(0);
    gone.reset();  // the screen that asked goes while its alert fades out
    EXPECT_EQ(alertOfGone->delegate(), nullptr);
    clock.advance(1000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alertOfGone);
    EXPECT_FALSE(alertOfKept);
    EXPECT_EQ(kept->dismissed, 1);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
