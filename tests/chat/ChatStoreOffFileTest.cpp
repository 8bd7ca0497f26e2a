// A chat store that cannot reach its file (another program holds it, its upgrade waits for room, no
// file can be made): the messages tab and a conversation say the history could not be read, never
// show an empty one, and show it again once the file is back.
#include "ChatScreensFixture.h"
#include "FullDisk.h"
#include "OldChatStore.h"
#include "chat/ChatScreens.h"
#include "chat/ChatStoreProblem.h"
#include "chat/ChatingViewController.h"
#include "chat/FriendViewController.h"
#include "kit/GXTabBarItem.h"
#include "support/ScreenToasts.h"

#include <QDir>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

const char kHistory[] = "/sid/imService/vid/chatRecords";

class ChatStoreOffFileTest : public ChatScreensFixture {
protected:
    // The screens use store from here on, starting with a new messages tab.
    void useStore(GXChatStore* used) {
        offInbox = std::make_unique<GXChatInbox>(used);
        offInbox->setCurrentUser("me");
        GXChatServices::shared().store = used;
        GXChatServices::shared().inbox = offInbox.get();
        nav->popToRootViewController(false);
        flush();
        tab = new FriendViewController();
        tab->setManageContext(used);
        tab->setInbox(offInbox.get());
        item = std::make_unique<GXTabBarItem>();
        tab->setTabItem(item.get());
        nav->pushViewController(tab, false);
        tab->view();
        flush();
    }
    QStringList listed() const {
        QStringList ids;
        for (const auto& chatter : tab->currentChat()) ids << chatter->f_id;
        return ids;
    }
    // The conversation with u1 opened as a user's page opens it: by the partner's code.
    ChatingViewController* openConversation() {
        auto* screen = qobject_cast<ChatingViewController*>(
            GXScreenRegistry::createScreen("ChatingViewController", {{"userCode", "u1"}}));
        if (!screen) return nullptr;
        nav->pushViewController(screen, false);
        screen->view();
        testing_support::spinUntil([&] { return GXActivity::counter() == 0; }, 500);
        return screen;
    }
    void TearDown() override {
        tab = nullptr;
        ChatScreensFixture::TearDown();
        offInbox.reset();
        item.reset();
    }
    FriendViewController* tab = nullptr;
    std::unique_ptr<GXTabBarItem> item;
    std::unique_ptr<GXChatInbox> offInbox;
};

TEST_F(ChatStoreOffFileTest, AStoreOffItsFileSaysItsHistoryCouldNotBeReadUntilTheFileIsBack) {
    const QString unread = QString::fromUtf8(kChatHistoryUnreadText);
    registerChatScreens();
    // The history the store cannot reach: u1's conversation with its messages, in the fixture's
    // file (version 6) or in a version 4 file that waits for its upgrade.
    auto u1 = conversation("u1", 1, 1000);
    message(u1, "1", "kept words", 1000, "u1");
    message(u1, "1", "more kept words", 1001, "u1");
    const QString shortDisk = dir.path() + "/short";
    ASSERT_TRUE(QDir().mkpath(shortDisk));
    std::optional<FullDisk> disk(std::in_place, shortDisk);
    writeVersion4Layout(shortDisk + "/moraq.sqlite", "old store");
    const QString blocked = dir.path() + "/blocked/moraq.sqlite";

    struct Row {
        const char* name;
        QString path;
        ChatStoreProblem problem;
        std::function<void()> makeUnreachable;
        std::function<void()> giveBack;
        // What the tab lists and the conversation shows once the file is back.
        QStringList listedAfter;
        int historyAfter;
    } rows[] = {
        {"held by another program",
         dir.path() + "/moraq.sqlite",
         ChatStoreProblem::HeldElsewhere,
         [] {},  // the fixture's store holds it
         [&] {
             inbox.reset();
             store.reset();
         },
         {"u1"},
         2},
        {"an upgrade waiting for room",
         shortDisk + "/moraq.sqlite",
         ChatStoreProblem::UpgradeWaitingForSpace,
         [&] { disk->setFull(true); },
         [&] { disk->setFull(false); },
         {"u1"},
         1},
        {"a file that cannot be made",
         blocked,
         ChatStoreProblem::Unreadable,
         [&] { ASSERT_TRUE(QDir().mkpath(blocked + "/inside")); },
         [&] { ASSERT_TRUE(QDir(blocked).removeRecursively()); },
         {},
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.makeUnreachable();
        GXChatStore off(row.path);
        ASSERT_FALSE(off.isPersistent());
        EXPECT_EQ(off.problem(), row.problem);
        testing_support::takeToasts(*window);
        server.clearRecord();

        // The messages tab, opened and read again: the failure's words, once, and no conversations
        // taken for none.
        useStore(&off);
        tab->getSectionData();
        tab->getSectionData();
        EXPECT_EQ(testing_support::takeToasts(*window), QStringList{unread});
        EXPECT_TRUE(listed().isEmpty());
        // A conversation: the failure's words, no rows, and nothing downloaded into a store that
        // keeps nothing.
        ChatingViewController* chat = openConversation();
        ASSERT_TRUE(chat);
        EXPECT_EQ(testing_support::takeToasts(*window), QStringList{unread});
        EXPECT_EQ(chat->table()->numberOfSections(), 0);
        EXPECT_EQ(server.requestCount(kHistory), 0);
        // A room's history and a partner's look-up fail alike.
        EXPECT_FALSE(off.loadRoomHistory("c7"));
        EXPECT_FALSE(off.fetchChatters("u1"));
        nav->popToViewController(tab, false);
        flush();

        // The file back: the store finds it at its next question, and the screens read it.
        row.giveBack();
        ASSERT_TRUE(off.canWrite());
        tab->getSectionData();
        EXPECT_EQ(listed(), row.listedAfter);
        chat = openConversation();
        ASSERT_TRUE(chat);
        EXPECT_FALSE(chat->conversation()->loadFailed());
        EXPECT_EQ(chat->table()->numberOfSections(), row.historyAfter);
        EXPECT_TRUE(testing_support::takeToasts(*window).isEmpty());
        nav->popToViewController(tab, false);
        flush();
        tab->setInbox(nullptr);
        tab->setManageContext(nullptr);
        GXChatServices::shared().store = nullptr;
        GXChatServices::shared().inbox = nullptr;
        offInbox.reset();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
