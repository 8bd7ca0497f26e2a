// The chat store's words at a launch, as a student reads them: a store another program holds is
// told once the tabs stand (the splash picture gone), for as long as the words take to read, and
// alone; the messages tab says itself that its history could not be read, until the other program
// lets the file go and the tab, read again a few seconds later, lists the conversations.
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "chat/ChatStoreProblem.h"
#include "chat/GXChatStore.h"
#include "kit/GXTabBarItem.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "services/GXFileManager.h"

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class ChatStoreWordsTour : public TourTest {};

TEST_F(ChatStoreWordsTour, AHeldStoreIsToldOnceTheTabsStandAndItsListSaysSoUntilTheFileIsBack) {
    const QString held = QStringLiteral("聊天记录正被其他程序使用，新消息暂时无法保存，稍后将重新接收");
    const QString unread = QString::fromUtf8(kChatHistoryUnreadText);
    expectFailure({}, held);
    const QString path = GXFileManager::documentPath() + "/" + GXChatStore::kFileName;
    std::unique_ptr<GXChatStore> other;

    // How long the words lie readable (drawn at least half opaque, nothing over them; their fades and
    // the watch's steps take up to half a second) over tabs that stand,
    // watched on the application's clock through the launch.
    qint64 readableMs = 0;
    const auto watch = pf::Clock::shared().repeat(100, [&] {
        AppDelegate* shell = AppDelegate::app();
        pf::Window* window = shell ? shell->window() : nullptr;
        if (!window || !qobject_cast<GXTabBarController*>(window->rootViewController()) ||
            window->viewWithTag(AppDelegate::kFlashImageTag))
            return;
        for (pf::View* view : window->subviews()) {
            auto* tip = qobject_cast<GXTipView*>(view);
            if (tip && tip->title() == held && tip->effectiveAlpha() > 0.5 && driver().isVisible(tip))
                readableMs += 100;
        }
    });
    relaunch([&] {
        other = std::make_unique<GXChatStore>(path);
        ASSERT_TRUE(other->isPersistent());
    });
    driver().settle(8000);
    pf::Clock::shared().cancel(watch);
    EXPECT_GE(readableMs, qint64(GXTipView::readingSeconds(held) * 1000) - 500);
    QStringList storeWords;
    for (const QString& toast : driver().toasts())
        if (toast.contains(QStringLiteral("聊天记录"))) storeWords << toast;
    EXPECT_EQ(storeWords, QStringList{held});

    // The messages tab, opened later: its list says its history could not be read.
    auto* tabs = driver().find<GXTabBar>();
    ASSERT_TRUE(tabs);
    driver().tap(tabs->itemChat()->button());
    EXPECT_TRUE(driver().waitForText(unread)) << driver().describe().toStdString();

    // The other program lets the file go; nothing is written meanwhile. The tab, shown again a few
    // seconds later, reads the store from its file.
    other.reset();
    driver().settle(GXChatStore::kFileRetryMs);
    driver().tap(tabs->itemMain()->button());
    driver().tap(tabs->itemChat()->button());
    EXPECT_TRUE(driver().waitFor([&] { return !driver().find(unread); }))
        << driver().describe().toStdString();
    EXPECT_TRUE(app()->managedObjectContext()->isPersistent());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
